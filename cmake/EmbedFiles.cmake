include_guard(GLOBAL)

# qel_embed_files(HEADER NAMESPACE FILE...)
#
# Writes, at configure time, the header HEADER that holds each FILE's bytes
# as `inline constexpr unsigned char NAME[]` in NAMESPACE, NAME being the
# file's name with every character other than a letter or digit made "_"
# ("plotwell-48.png" gives plotwell_48_png). The header is rewritten only
# when a file changed, and a change of a file configures again.
function(qel_embed_files HEADER NAMESPACE)
  string(MAKE_C_IDENTIFIER "${HEADER}" _guard)
  string(TOUPPER "${_guard}" _guard)
  set(_text "// Made by qel_embed_files from the files named below: edit those.\n#ifndef ${_guard}\n#define ${_guard}\n\nnamespace ${NAMESPACE}\n{\n")
  foreach(_file ${ARGN})
    get_filename_component(_name "${_file}" NAME)
    string(MAKE_C_IDENTIFIER "${_name}" _symbol)
    file(READ "${_file}" _hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n      " _bytes "${_bytes}")
    file(RELATIVE_PATH _relative "${PROJECT_SOURCE_DIR}" "${_file}")
    string(APPEND _text "   // ${_relative}\n   inline constexpr unsigned char ${_symbol}[] = {\n      ${_bytes}\n   };\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_file}")
  endforeach()
  string(APPEND _text "}\n\n#endif\n")
  file(CONFIGURE OUTPUT "${HEADER}" CONTENT "${_text}" @ONLY)
endfunction()
