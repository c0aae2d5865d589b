// Must not build: the commands never see a widget of the project.
#include "cli/Command.h"
// expect-missing: platform/widgets/TCheckBox.h
#include "platform/widgets/TCheckBox.h"
