#pragma once

// Set from the project version in the top CMakeLists.txt; the Debian package and
// its changelog carry the same number.
#define PDVCONFIG_VERSION "1.1.0"
