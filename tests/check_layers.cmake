# Fails when a source file includes a header of a layer it must not see. The
# libraries already keep widgets out of the store at link time; this keeps the
# project's own headers in their layers too.
#   cmake -DSOURCE_DIR=<root> -P check_layers.cmake

# folder glob -> regular expression of the project headers it may include
set(rules
  "platform/db|^(platform/db/|platform/app/Error\\.h$)"
  "store|^(store/|platform/db/|platform/app/Error\\.h$)"
  "cli|^(cli/|store/|till/|platform/db/|platform/app/Error\\.h$)"
  "platform/app|^platform/app/"
  "platform/widgets|^platform/(app|widgets)/"
  "platform/dialogs|^platform/(app|widgets|dialogs|cert)/"
  "platform/cert|^(platform/cert/|platform/app/Error\\.h$)"
  "till|^(till/|store/|platform/(db|cert)/|platform/app/Error\\.h$|backoffice/BackofficeAccount\\.h$)"
  "backoffice|^(backoffice/|platform/)"
  "controls|^(controls/|platform/)"
  "ui|^(ui/|controls/|store/|platform/)"
)

set(failures "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 allowed_parts)
  string(JOIN "|" allowed ${allowed_parts})
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  # A folder renamed or emptied would otherwise pass unchecked.
  if(NOT sources)
    string(APPEND failures "  ${folder}/ holds no .h or .cpp file: the rule checks nothing\n")
  endif()
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "${allowed}")
        file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
        string(APPEND failures "  ${relative} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "The layers are not kept:\n${failures}")
endif()
message(STATUS "Every include stays within its layer.")
