// Builds: the store links the access layer and the error type.
#include "core/Error.h"
#include "platform/db/Connection.h"
#include "store/SettingsRow.h"
