# The *.cpp files of the family sub-folders below DIR, DEPTH levels down.
function(_qel_family_sources OUT DIR DEPTH)
  set(_found "")
  if(DEPTH GREATER 0)
    file(GLOB _entries CONFIGURE_DEPENDS LIST_DIRECTORIES true "${DIR}/*")
    foreach(_entry ${_entries})
      get_filename_component(_leaf "${_entry}" NAME)
      if(IS_DIRECTORY "${_entry}" AND _leaf MATCHES "^[a-z][a-z0-9_]*$"
         AND NOT _leaf MATCHES "^(tests|wx|program|data)$"
         AND NOT EXISTS "${_entry}/CMakeLists.txt")
        file(GLOB _cpps CONFIGURE_DEPENDS "${_entry}/*.cpp")
        list(APPEND _found ${_cpps})
        math(EXPR _next "${DEPTH} - 1")
        _qel_family_sources(_deeper "${_entry}" ${_next})
        list(APPEND _found ${_deeper})
      endif()
    endforeach()
  endif()
  set(${OUT} ${_found} PARENT_SCOPE)
endfunction()

# qel_library(NAME [GUI|WX] [FOLDERS dir...] [DEPS lib...] [TEST_DEPS lib...])
#
# One static library from the *.cpp files of the calling folder and of its
# namespace-family sub-folders: every lower-case sub-folder that has no
# CMakeLists.txt of its own, other than tests/, wx/, program/ and data/ (a
# family may have families of its own, one level deeper). Its tests are
# FOLDER/tests/*.cpp (one GoogleTest executable NAME_tests) and, for tests that
# need a display, FOLDER/tests/gui/*.cpp (NAME_gui_tests, CTest label "gui").
# A GUI library is left out of headless builds (sanitize); a WX library (a
# wx/ bridge that needs no display) is built there but linked by no fuzz
# target. Every other library is headless: it includes no toolkit header,
# which qel_check_headless_includes() makes a test of.
#
# A folder with headers only (no *.cpp) makes an INTERFACE library.
#
# FOLDERS builds one library (a program's) from the listed sub-folders of the
# calling folder instead, each with its families and tests as above; the
# tests of all of them make the same two executables.
function(qel_library NAME)
  cmake_parse_arguments(ARG "GUI;WX" "" "FOLDERS;DEPS;TEST_DEPS" ${ARGN})
  set(_dirs "")
  foreach(_folder ${ARG_FOLDERS})
    if(NOT IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${_folder}")
      message(FATAL_ERROR "qel_library(${NAME}): no folder ${_folder}")
    endif()
    list(APPEND _dirs "${CMAKE_CURRENT_SOURCE_DIR}/${_folder}")
  endforeach()
  if(NOT _dirs)
    set(_dirs "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  # Every declaration, in order, for the layering test: a headless build
  # leaves out the GUI libraries but still checks their place in the order.
  string(REPLACE ";" "|" _dir_field "${_dirs}")
  string(REPLACE ";" "|" _dep_field "${ARG_DEPS}")
  set_property(GLOBAL APPEND PROPERTY QEL_LIBRARY_DECLARATIONS
    "decl\t${NAME}\t${_dir_field}\t${_dep_field}")
  if(ARG_GUI AND QEL_HEADLESS_ONLY)
    return()
  endif()
  list(GET _dirs 0 _first)
  set(_srcs "")
  set(_tests "")
  set(_gui_tests "")
  foreach(_dir ${_dirs})
    file(GLOB _own CONFIGURE_DEPENDS "${_dir}/*.cpp")
    _qel_family_sources(_family "${_dir}" 2)
    file(GLOB _own_tests CONFIGURE_DEPENDS "${_dir}/tests/*.cpp")
    file(GLOB _own_gui_tests CONFIGURE_DEPENDS "${_dir}/tests/gui/*.cpp")
    list(APPEND _srcs ${_own} ${_family})
    list(APPEND _tests ${_own_tests})
    list(APPEND _gui_tests ${_own_gui_tests})
  endforeach()
  if(NOT _srcs)
    # Headers only: nothing to compile, its users link what it names.
    add_library(${NAME} INTERFACE)
    target_include_directories(${NAME} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${NAME} INTERFACE ${ARG_DEPS})
    if(_tests OR _gui_tests)
      message(FATAL_ERROR "qel_library(${NAME}): a header-only library has no tests of its own")
    endif()
    if(NOT ARG_GUI AND NOT ARG_WX)
      set_property(GLOBAL APPEND PROPERTY QEL_HEADLESS_LIBS ${NAME})
      set_property(GLOBAL APPEND PROPERTY QEL_HEADLESS_DIRS ${_dirs})
    endif()
    return()
  endif()
  add_library(${NAME} STATIC ${_srcs})
  # The clang build (CI's sanitize stage) fails on any warning of a
  # library's own code; the tests' warnings stay warnings there.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${NAME} PRIVATE -Werror)
  endif()
  target_include_directories(${NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${NAME} PUBLIC ${ARG_DEPS})
  if(ARG_GUI)
    qel_build_speed(${NAME} GUI)
  else()
    qel_build_speed(${NAME} LIB)
  endif()
  if(NOT ARG_GUI AND NOT ARG_WX)
    set_property(GLOBAL APPEND PROPERTY QEL_HEADLESS_LIBS ${NAME})
    set_property(GLOBAL APPEND PROPERTY QEL_HEADLESS_DIRS ${_dirs})
    # The fuzz targets link these: optimised, as they were in the fuzz tree
    # of their own. The tests stay unoptimised (-O2 trebled a test batch's
    # compile); asserts stay on in both.
    if(QEL_FUZZ_TARGETS)
      target_compile_options(${NAME} PRIVATE -O2)
    endif()
  endif()
  if(_tests)
    add_executable(${NAME}_tests ${_tests})
    target_link_libraries(${NAME}_tests PRIVATE ${NAME} ${ARG_TEST_DEPS} testsupport GTest::gmock GTest::gtest_main)
    qel_build_speed(${NAME}_tests TESTS)
    qel_add_test_program(${NAME}_tests WORKING_DIRECTORY "${_first}/tests")
  endif()
  if(_gui_tests AND NOT QEL_HEADLESS_ONLY)
    add_executable(${NAME}_gui_tests ${_gui_tests})
    target_link_libraries(${NAME}_gui_tests PRIVATE ${NAME} ${ARG_TEST_DEPS} testsupport GTest::gmock GTest::gtest_main)
    qel_build_speed(${NAME}_gui_tests GUI_TESTS)
    # Each test holds one virtual display while it runs (scripts/test starts
    # them and hands ctest their list), so that display tests run in parallel.
    set_target_properties(${NAME}_gui_tests PROPERTIES
      CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/cmake/DisplaySlot.sh")
    # A toolkit critical or object-system warning fails the test: each has a
    # cause in our code (a call on the wrong kind of window, a size below a
    # widget's minimum), however the test itself ends.
    gtest_discover_tests(${NAME}_gui_tests
      WORKING_DIRECTORY "${_first}/tests"
      PROPERTIES LABELS gui RESOURCE_GROUPS displays:1
        FAIL_REGULAR_EXPRESSION "Gtk-CRITICAL|GLib-GObject-WARNING"
      DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# qel_add_test_program(TARGET [WORKING_DIRECTORY DIR] [LABELS L...] [LSAN_SUPPRESSIONS FILE])
#
# A headless test program runs once, whole, as one ctest test (scripts/test
# counts the tests it ran from its report): its start costs more than most
# of its tests, in either preset (2539 tests one a process took 172 s on two
# cores, the same programs whole 73 s). A single test runs as
# PROGRAM --gtest_filter=NAME. The display tests stay one a process, each on
# a display of its own. Under the sanitizers LSAN_SUPPRESSIONS names the
# leaks of libraries that keep allocations for the life of the process.
function(qel_add_test_program TARGET)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;LSAN_SUPPRESSIONS" "LABELS" ${ARGN})
  if(ARG_WORKING_DIRECTORY)
    add_test(NAME ${TARGET} COMMAND ${TARGET} WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}")
  else()
    add_test(NAME ${TARGET} COMMAND ${TARGET})
  endif()
  set_tests_properties(${TARGET} PROPERTIES TIMEOUT 1800)
  if(DEFINED QEL_TEST_COST_${TARGET})
    set_tests_properties(${TARGET} PROPERTIES COST ${QEL_TEST_COST_${TARGET}})
  endif()
  if(ARG_LABELS)
    set_tests_properties(${TARGET} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(QEL_SANITIZE AND ARG_LSAN_SUPPRESSIONS)
    # naming them takes the slow unwinder: the drivers are built without
    # frame pointers
    set_tests_properties(${TARGET} PROPERTIES ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${ARG_LSAN_SUPPRESSIONS}:fast_unwind_on_malloc=0")
  endif()
endfunction()

# A test that fails when the include closure of a headless library (its
# sources, headers and headless tests, and every project header they reach)
# names a toolkit header or a header of a wx/ folder.
function(qel_check_headless_includes)
  get_property(_dirs GLOBAL PROPERTY QEL_HEADLESS_DIRS)
  string(REPLACE ";" "|" _joined "${_dirs}")
  add_test(NAME Layout.HeadlessIncludesNoToolkit
    COMMAND "${CMAKE_COMMAND}" "-DROOT=${PROJECT_SOURCE_DIR}" "-DDIRS=${_joined}"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckHeadlessIncludes.cmake")
endfunction()

# The targets of FOLDER and of the folders below it, for the layering test.
function(_qel_folder_targets OUT FOLDER)
  get_property(_found DIRECTORY "${FOLDER}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subs DIRECTORY "${FOLDER}" PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subs})
    _qel_folder_targets(_deeper "${_sub}")
    list(APPEND _found ${_deeper})
  endforeach()
  set(${OUT} ${_found} PARENT_SCOPE)
endfunction()

# A test that fails when a file includes a header of a library its target
# does not link (directly or through the libraries it links), or when a
# library links one declared after it. Called last: it writes down every
# target's sources and links as the configuration left them.
function(qel_check_layering)
  _qel_folder_targets(_targets "${PROJECT_SOURCE_DIR}")
  get_property(_lines GLOBAL PROPERTY QEL_LIBRARY_DECLARATIONS)
  foreach(_target ${_targets})
    get_target_property(_type ${_target} TYPE)
    if(_type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(_dir ${_target} SOURCE_DIR)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      set(_sources "")
      get_target_property(_links ${_target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(_sources ${_target} SOURCES)
      get_target_property(_links ${_target} LINK_LIBRARIES)
    endif()
    if(NOT _sources)
      set(_sources "")
    endif()
    if(NOT _links)
      set(_links "")
    endif()
    string(REPLACE ";" "|" _sources "${_sources}")
    string(REPLACE ";" "|" _links "${_links}")
    list(APPEND _lines "target\t${_target}\t${_dir}\t${_sources}\t${_links}")
  endforeach()
  string(REPLACE ";" "\n" _text "${_lines}")
  file(WRITE "${PROJECT_BINARY_DIR}/layering.txt" "${_text}\n")
  add_test(NAME Layout.IncludesStayInLinkClosure
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/CheckLayering.py"
            "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/layering.txt")
endfunction()

# qel_test_path(TEST_TARGET DEFINE PATH)
# qel_test_program(TEST_TARGET DEFINE PROGRAM_TARGET)
#
# DEFINE names PATH (or PROGRAM_TARGET's executable) relative to
# TEST_TARGET's own folder, for testsupport::beside_test_program: an absolute
# path in a definition would differ in every clone and miss the compiler cache.
function(qel_test_path TEST_TARGET DEFINE PATH)
  get_target_property(_dir ${TEST_TARGET} BINARY_DIR)
  file(RELATIVE_PATH _relative "${_dir}" "${PATH}")
  target_compile_definitions(${TEST_TARGET} PRIVATE ${DEFINE}="${_relative}")
endfunction()

# qel_test_folder(TEST_TARGET DEFINE PATH)
#
# DEFINE is PATH as a std::string found beside the running test program, for
# folders the tests write into (an absolute path would miss the cache too).
function(qel_test_folder TEST_TARGET DEFINE PATH)
  get_target_property(_dir ${TEST_TARGET} BINARY_DIR)
  file(RELATIVE_PATH _relative "${_dir}" "${PATH}")
  target_compile_definitions(${TEST_TARGET} PRIVATE
    "${DEFINE}=testsupport::beside_test_program(\"${_relative}\")")
endfunction()

function(qel_test_program TEST_TARGET DEFINE PROGRAM_TARGET)
  get_target_property(_dir ${PROGRAM_TARGET} BINARY_DIR)
  get_target_property(_name ${PROGRAM_TARGET} OUTPUT_NAME)
  if(NOT _name)
    set(_name ${PROGRAM_TARGET})
  endif()
  add_dependencies(${TEST_TARGET} ${PROGRAM_TARGET})
  qel_test_path(${TEST_TARGET} ${DEFINE} "${_dir}/${_name}")
endfunction()
