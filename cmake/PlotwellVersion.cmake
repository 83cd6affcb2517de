# plotwell_version_record(TARGET VERSION major.minor.release.build
#    [COMPANY text] [DESCRIPTION text] [INTERNAL_NAME text] [COPYRIGHT text]
#    [TRADEMARKS text] [ORIGINAL_FILENAME text] [PRODUCT text]
#    [PRODUCT_VERSION text] [COMMENTS text])
# Generates, at configure time, the source that gives the executable TARGET
# its version record (plotwell/runtime/VersionRecord.h) and adds it to it.
# An executable's own sources are always linked, so its record is installed
# before main runs.
function(plotwell_version_record TARGET)
  cmake_parse_arguments(PARSE_ARGV 1 ARG ""
    "VERSION;COMPANY;DESCRIPTION;INTERNAL_NAME;COPYRIGHT;TRADEMARKS;ORIGINAL_FILENAME;PRODUCT;PRODUCT_VERSION;COMMENTS" "")
  if(NOT ARG_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "plotwell_version_record: VERSION must be four numbers, not '${ARG_VERSION}'")
  endif()
  foreach(_n 1 2 3 4)
    if(CMAKE_MATCH_${_n} GREATER 65535)
      message(FATAL_ERROR "plotwell_version_record: each number of VERSION fits 16 bits")
    endif()
  endforeach()
  set(QEL_VR_MAJOR ${CMAKE_MATCH_1})
  set(QEL_VR_MINOR ${CMAKE_MATCH_2})
  set(QEL_VR_RELEASE ${CMAKE_MATCH_3})
  set(QEL_VR_BUILD ${CMAKE_MATCH_4})
  set(ARG_FILE_VERSION "${ARG_VERSION}")
  foreach(_key COMPANY DESCRIPTION FILE_VERSION INTERNAL_NAME COPYRIGHT TRADEMARKS ORIGINAL_FILENAME PRODUCT PRODUCT_VERSION COMMENTS)
    # C++ string literals: backslashes and quotes escaped, line breaks refused.
    set(_text "${ARG_${_key}}")
    if(_text MATCHES "[\r\n]")
      message(FATAL_ERROR "plotwell_version_record: ${_key} holds a line break")
    endif()
    string(REPLACE "\\" "\\\\" _text "${_text}")
    string(REPLACE "\"" "\\\"" _text "${_text}")
    set(QEL_VR_${_key} "${_text}")
  endforeach()
  set(_out "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_version_record.cpp")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/PlotwellVersionRecord.cpp.in" "${_out}" @ONLY)
  target_sources(${TARGET} PRIVATE "${_out}")
endfunction()

# The program's own record: plotwell's, and that of the tests that show it.
function(plotwell_program_version_record TARGET)
  plotwell_version_record(${TARGET} VERSION 4.2.0.0
    COMPANY "Brenmoor Instruments" DESCRIPTION "Plotwell data viewer" INTERNAL_NAME "plotwell"
    COPYRIGHT "Copyright Brenmoor Instruments" ORIGINAL_FILENAME "plotwell" PRODUCT "Plotwell" PRODUCT_VERSION "4.2")
endfunction()
