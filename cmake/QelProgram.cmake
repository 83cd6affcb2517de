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
    add_dependencies(${LIBRARY}_gui_tests ${NAME})
    target_compile_definitions(${LIBRARY}_gui_tests PRIVATE
      TDWLSIM_SCENARIOS="${PROJECT_SOURCE_DIR}/tools/tdwlsim/scenarios"
      ${PROGRAM_DEFINE}="$<TARGET_FILE:${NAME}>")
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
