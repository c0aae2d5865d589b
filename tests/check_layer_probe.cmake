# Builds one layer probe. A probe that names an "expect-missing:" header must
# fail on exactly that include (a missing file); any other probe must build.
#   cmake -DBUILD_DIR=<build> -DPROBE=<target> -DSOURCE=<probe source> -P check_layer_probe.cmake
file(STRINGS ${SOURCE} expect REGEX "^// expect-missing: ")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${PROBE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT expect)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROBE} should build and does not:\n${out}${err}")
  endif()
  message(STATUS "${PROBE} builds")
  return()
endif()
string(REGEX REPLACE "^// expect-missing: " "" header "${expect}")
string(REPLACE "." "\\." header_re "${header}")
if(rc EQUAL 0)
  message(FATAL_ERROR "${PROBE} built: ${header} is visible from a layer that must not see it")
endif()
# gcc: "ui/X.h: No such file or directory"; clang: "'ui/X.h' file not found".
if(NOT "${out}${err}" MATCHES "${header_re}: No such file|'${header_re}' file not found")
  message(FATAL_ERROR "${PROBE} failed, but not on ${header}:\n${out}${err}")
endif()
message(STATUS "${PROBE}: ${header} is out of sight, as it must be")
