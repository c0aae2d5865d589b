#include "platform/widgets/TSpinEdit.h"
