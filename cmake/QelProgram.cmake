include_guard(GLOBAL)

# qel_program(NAME LIBRARY PROGRAM_DEFINE TEST_PREFIX)
#
# One of the GUI programs: NAME from program/main.cpp over its program
# library; the library's display tests get the program (its path in
# PROGRAM_DEFINE) and the simulated server's scenarios; the program, its
# desktop entry and icons from desktop/ are installed, and the entry is
# checked as TEST_PREFIX.DesktopEntryIsValid.
function(qel_program NAME LIBRARY PROGRAM_DEFINE TEST_PREFIX)
  add_executable(${NAME} program/main.cpp)
  target_link_libraries(${NAME} PRIVATE ${LIBRARY})
  if(TARGET ${LIBRARY}_gui_tests)
    qel_test_path(${LIBRARY}_gui_tests TDWLSIM_SCENARIOS_REL "${PROJECT_SOURCE_DIR}/tools/tdwlsim/scenarios")
    qel_test_program(${LIBRARY}_gui_tests ${PROGRAM_DEFINE}_REL ${NAME})
  endif()

  install(TARGETS ${NAME} RUNTIME DESTINATION bin)
  install(FILES desktop/${NAME}.desktop DESTINATION share/applications)
  foreach(_size 32 48)
    install(FILES desktop/${NAME}-${_size}.png DESTINATION share/icons/hicolor/${_size}x${_size}/apps
            RENAME ${NAME}.png)
  endforeach()
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  add_test(NAME ${TEST_PREFIX}.DesktopEntryIsValid
    COMMAND "${DESKTOP_FILE_VALIDATE}" "${CMAKE_CURRENT_SOURCE_DIR}/desktop/${NAME}.desktop")
endfunction()
