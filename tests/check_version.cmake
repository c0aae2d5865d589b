# The Debian package's changelog carries the version set in CMakeLists.txt.
# Run as: cmake -DSOURCE_DIR=<source> -DVERSION=<project version> -P check_version.cmake
file(STRINGS ${SOURCE_DIR}/debian/changelog first LIMIT_COUNT 1)
if(NOT first MATCHES "^pdvconfig \\(([^)]+)\\)")
  message(FATAL_ERROR "debian/changelog: primeira linha inesperada: ${first}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "debian/changelog diz ${CMAKE_MATCH_1}, CMakeLists.txt diz ${VERSION}")
endif()
