// Builds: the commands link the store and the till.
#include "cli/Command.h"
#include "store/SettingsChecks.h"
#include "till/TillSystem.h"
