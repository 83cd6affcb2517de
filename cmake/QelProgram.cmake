include_guard(GLOBAL)

# qel_program(NAME LIBRARY PROGRAM_DEFINE TEST_PREFIX
#             [MAIN source] [DESKTOP folder] [ICON_SIZES size...])
#
# One of the GUI programs: NAME from MAIN (default program/main.cpp) over its
# program library; the library's display tests get the program (its path in
# PROGRAM_DEFINE) and the simulated server's scenarios; the program, its
# desktop entry and the icons NAME-SIZE.png of the folder DESKTOP (default
# desktop/, sizes 32 and 48) are installed as the component NAME, and the
# entry is checked as TEST_PREFIX.DesktopEntryIsValid. Relative paths are
# the calling folder's.
function(qel_program NAME LIBRARY PROGRAM_DEFINE TEST_PREFIX)
  cmake_parse_arguments(ARG "" "MAIN;DESKTOP" "ICON_SIZES" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN program/main.cpp)
  endif()
  if(NOT ARG_DESKTOP)
    set(ARG_DESKTOP desktop)
  endif()
  if(NOT ARG_ICON_SIZES)
    set(ARG_ICON_SIZES 32 48)
  endif()
  get_filename_component(_desktop "${ARG_DESKTOP}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")

  add_executable(${NAME} ${ARG_MAIN})
  target_link_libraries(${NAME} PRIVATE ${LIBRARY})
  if(TARGET ${LIBRARY}_gui_tests)
    qel_test_path(${LIBRARY}_gui_tests TDWLSIM_SCENARIOS_REL "${PROJECT_SOURCE_DIR}/tools/tdwlsim/scenarios")
    qel_test_program(${LIBRARY}_gui_tests ${PROGRAM_DEFINE}_REL ${NAME})
  endif()

  install(TARGETS ${NAME} RUNTIME DESTINATION bin COMPONENT ${NAME})
  install(FILES "${_desktop}/${NAME}.desktop" DESTINATION share/applications COMPONENT ${NAME})
  foreach(_size ${ARG_ICON_SIZES})
    install(FILES "${_desktop}/${NAME}-${_size}.png" DESTINATION share/icons/hicolor/${_size}x${_size}/apps
            RENAME ${NAME}.png COMPONENT ${NAME})
  endforeach()
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  add_test(NAME ${TEST_PREFIX}.DesktopEntryIsValid
    COMMAND "${DESKTOP_FILE_VALIDATE}" "${_desktop}/${NAME}.desktop")
endfunction()
