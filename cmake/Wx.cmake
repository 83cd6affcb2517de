# The imported targets of the toolkit, read once from wx-config:
#   wx::base  the base library (strings, conversions), for the wx/ bridges;
#   wx::gui   the html, core and base libraries, for the GUI libraries and
#             programs;
#   wx::aui   the docking library with those, for the programs' frames.
# Only wx/ folders and the programs link them.
find_program(QEL_WX_CONFIG NAMES wx-config REQUIRED)

function(_qel_wx_target TARGET COMPONENTS)
  execute_process(COMMAND "${QEL_WX_CONFIG}" --cxxflags ${COMPONENTS}
    OUTPUT_VARIABLE _cxxflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${QEL_WX_CONFIG}" --libs ${COMPONENTS}
    OUTPUT_VARIABLE _libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(_cxxflags UNIX_COMMAND "${_cxxflags}")
  separate_arguments(_libs UNIX_COMMAND "${_libs}")
  set(_includes "")
  set(_defines "")
  set(_options "")
  foreach(_flag IN LISTS _cxxflags)
    if(_flag MATCHES "^-I(.+)")
      list(APPEND _includes "${CMAKE_MATCH_1}")
    elseif(_flag MATCHES "^-D(.+)")
      # wxUSE_GUI=0 of the base flags would follow a bridge into the GUI
      # libraries that link it too.
      if(NOT CMAKE_MATCH_1 STREQUAL "wxUSE_GUI=0")
        list(APPEND _defines "${CMAKE_MATCH_1}")
      endif()
    else()
      list(APPEND _options "${_flag}")
    endif()
  endforeach()
  add_library(${TARGET} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${TARGET} PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_includes}"
    INTERFACE_INCLUDE_DIRECTORIES "${_includes}"
    INTERFACE_COMPILE_DEFINITIONS "${_defines}"
    INTERFACE_COMPILE_OPTIONS "${_options}"
    INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

if(NOT TARGET wx::base)
  _qel_wx_target(wx::base base)
  _qel_wx_target(wx::gui "html,core,base")
  _qel_wx_target(wx::aui "aui,html,core,base")
endif()
