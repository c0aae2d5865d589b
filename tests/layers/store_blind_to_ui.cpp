// Must not build: the store never sees the window's code.
#include "store/BackupCopies.h"
// expect-missing: ui/CheckFindings.h
#include "ui/CheckFindings.h"
