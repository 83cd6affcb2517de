# wx::gui: the toolkit's html, core and base libraries as wx-config gives them, for
# the GUI libraries and their display tests. Headless builds never need it.
find_program(WX_CONFIG_EXECUTABLE wx-config REQUIRED)
execute_process(COMMAND "${WX_CONFIG_EXECUTABLE}" --cxxflags html,core,base
  OUTPUT_VARIABLE _wx_cxxflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${WX_CONFIG_EXECUTABLE}" --libs html,core,base
  OUTPUT_VARIABLE _wx_libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(_wx_cxxflags UNIX_COMMAND "${_wx_cxxflags}")
separate_arguments(_wx_libs UNIX_COMMAND "${_wx_libs}")
add_library(wx::gui INTERFACE IMPORTED)
target_compile_options(wx::gui INTERFACE ${_wx_cxxflags})
target_link_libraries(wx::gui INTERFACE ${_wx_libs})
