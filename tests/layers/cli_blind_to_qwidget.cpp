// Must not build: the commands do not link Qt Widgets, so its headers are not there.
#include "cli/Command.h"
// expect-missing: QWidget
#include <QWidget>
