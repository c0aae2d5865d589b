# The manual page carries the date of the newest debian/changelog entry, as
# dpkg reads it, so that a rebuild of the same release gives the same page.
# Run as: cmake -DSOURCE_DIR=<source> -DMANUAL=<generated page> -P check_manual.cmake
execute_process(COMMAND dpkg-parsechangelog -l ${SOURCE_DIR}/debian/changelog -S Date
                OUTPUT_VARIABLE changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-parsechangelog falhou: ${rc}")
endif()
execute_process(COMMAND date -u -d "${changelog_date}" +%F
                OUTPUT_VARIABLE expected OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "date não leu '${changelog_date}'")
endif()
file(STRINGS ${MANUAL} th REGEX "^\\.TH ")
if(NOT th MATCHES "^\\.TH PDVCONFIG 1 \"([^\"]*)\"")
  message(FATAL_ERROR "página de manual sem .TH: ${th}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL expected)
  message(FATAL_ERROR "a página de manual diz ${CMAKE_MATCH_1}; o debian/changelog, ${expected}")
endif()
message(STATUS "A página de manual tem a data do debian/changelog: ${expected}")
