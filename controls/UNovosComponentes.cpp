#include "controls/UNovosComponentes.h"
