# The one place that decides, target by target, on precompiled headers and
# unity builds. Both change only how a target is compiled, never what; a
# target with no kind below and not listed here builds as it always did.
#
# qel_build_speed(NAME KIND), KIND one of
#   TESTS      a test executable: GoogleTest's headers precompiled;
#   GUI        a library that needs the toolkit: its headers precompiled;
#   GUI_TESTS  a display test executable: both;
#   LIB        a headless library: nothing precompiled.
# The precompiled headers are third-party ones that every source of such a
# target reaches anyway; a source still includes what it uses.
# QEL_PCH is off by default: measured (gcc 12, Debug, one core), a unity
# batch of the display tests, six sources, took 35 s of CPU without and 40 s
# with the toolkit's and GoogleTest's headers precompiled, and precompiling
# them took 29 s and 260 MB more for every target. -DQEL_PCH=ON turns it on.
#
# Every target with more than one source builds as a unity build: its C++
# sources, QEL_UNITY_BATCH at most to a batch, are included by generated
# files under the build folder, one translation unit per batch. The headers
# they all reach are then read once per batch instead of once per source,
# which is most of a cold build (eight test sources: 38 s of CPU apart, 8 s
# together; on 2 cores two display-test and data-file test targets took 262 s
# in batches of 8, 179 s in batches of 24). The generated files name their sources by a path relative to
# themselves, so that a clone in another folder writes the same files and
# hits the shared cache (CMake's own unity files name them by absolute path).
# cmake/UnityBatches.py puts two sources into one batch only when their
# file-local names (anonymous namespaces, statics, a namespace's constants)
# and their using-directives allow it, and a source that defines a macro
# alone; Build.UnitySourcesShareNoFileLocalName checks the built batches for
# file-local functions of one name from two sources, which would overload
# each other quietly. A target listed in QEL_NO_UNITY_TARGETS builds each
# source alone, and so does everything with -DQEL_UNITY=OFF: the way to find
# a source that compiles only after another one's includes.
option(QEL_UNITY "Build each target's sources in batches, one translation unit per batch" ON)
if(QEL_UNITY)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()
set(QEL_UNITY_BATCH 24 CACHE STRING "Sources per translation unit of a unity build")
set(QEL_NO_UNITY_TARGETS "")
set(QEL_NO_PCH_TARGETS "")

# lld links the debug builds' test programs in a fifth of the time the
# default linker takes (measured on the display tests' program, 75 MB).
option(QEL_LLD "Link with lld when the compiler can use it" ON)
if(QEL_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld QEL_HAVE_LLD)
  if(QEL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

set(_qel_pch_gtest <gtest/gtest.h> <gmock/gmock.h>)
set(_qel_pch_wx <wx/wx.h>)

# ccache caches the compiles that use a precompiled header only with these
# sloppinesses and gcc's -fpch-preprocess; the project uses no __DATE__ or
# __TIME__, and the header is read first, before any #define of a source.
set(QEL_CCACHE_ENV "")
if(QEL_PCH)
  set(QEL_CCACHE_ENV env CCACHE_SLOPPINESS=pch_defines,time_macros)
endif()

function(qel_build_speed NAME KIND)
  if(QEL_PCH AND NOT NAME IN_LIST QEL_NO_PCH_TARGETS)
    set(_headers "")
    if(KIND STREQUAL "TESTS" OR KIND STREQUAL "GUI_TESTS")
      list(APPEND _headers ${_qel_pch_gtest})
    endif()
    if(KIND STREQUAL "GUI" OR KIND STREQUAL "GUI_TESTS")
      list(APPEND _headers ${_qel_pch_wx})
    endif()
    if(_headers)
      target_precompile_headers(${NAME} PRIVATE ${_headers})
      target_compile_options(${NAME} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)
    endif()
  endif()
  if(QEL_UNITY AND NOT NAME IN_LIST QEL_NO_UNITY_TARGETS)
    set_property(GLOBAL APPEND PROPERTY QEL_UNITY_CANDIDATES ${NAME})
  endif()
  # Every test starts a process of its own: a position-dependent test program
  # has none of the loader's relocations to apply first (half of the start of
  # a sanitized one). The shipped programs stay position-independent.
  if(KIND STREQUAL "TESTS" OR KIND STREQUAL "GUI_TESTS")
    target_link_options(${NAME} PRIVATE -no-pie)
    # A test program's own code keeps its lines and function names (a
    # failure's backtrace, a sanitizer's report) but not its variables: the
    # debug information of the test macros was a tenth of a test batch's
    # compile. The libraries they test keep all of theirs.
    target_compile_options(${NAME} PRIVATE
      $<$<AND:$<CONFIG:Debug>,$<CXX_COMPILER_ID:GNU>>:-g1>
      $<$<AND:$<CONFIG:Debug>,$<CXX_COMPILER_ID:Clang>>:-gline-tables-only>)
  endif()
endfunction()

# Once every target is defined: replaces the C++ sources of each target of
# qel_build_speed by its batches, all targets in one run of
# cmake/UnityBatches.py. The sources stay in their targets as headers, so that
# the build still lists them. Then the test that no batch mixes file-local
# names of two sources (cmake/CheckUnityNames.py).
function(qel_finish_build_speed)
  get_property(_targets GLOBAL PROPERTY QEL_UNITY_CANDIDATES)
  if(NOT _targets)
    return()
  endif()
  set(_request "")
  foreach(_target ${_targets})
    get_target_property(_sources ${_target} SOURCES)
    get_target_property(_dir ${_target} SOURCE_DIR)
    get_target_property(_bin ${_target} BINARY_DIR)
    set(_cpps "")
    foreach(_src ${_sources})
      if(_src MATCHES "\\.cpp$" AND NOT _src MATCHES "^\\$<")
        cmake_path(ABSOLUTE_PATH _src BASE_DIRECTORY "${_dir}" NORMALIZE)
        list(APPEND _cpps "${_src}")
      endif()
    endforeach()
    list(LENGTH _cpps _count)
    if(_count GREATER 1)
      string(APPEND _request "TARGET ${_target} ${_bin}/unity\n")
      foreach(_src ${_cpps})
        string(APPEND _request "SOURCE ${_src}\n")
      endforeach()
      set(_cpps_${_target} ${_cpps})
    endif()
  endforeach()
  set(_request_file "${CMAKE_BINARY_DIR}/unity-request.txt")
  file(WRITE "${_request_file}" "${_request}")
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/UnityBatches.py" ${QEL_UNITY_BATCH} "${_request_file}"
    OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cmake/UnityBatches.py: ${_err}")
  endif()
  string(REPLACE "\n" ";" _lines "${_out}")
  set(_unity_targets "")
  foreach(_line ${_lines})
    if(_line MATCHES "^TARGET (.*)$")
      set(_target "${CMAKE_MATCH_1}")
      list(APPEND _unity_targets ${_target})
      set(_batches_${_target} "")
      set(_alone_${_target} "")
    elseif(_line MATCHES "^BATCH (.*)$")
      list(APPEND _batches_${_target} "${CMAKE_MATCH_1}")
    elseif(_line MATCHES "^ALONE (.*)$")
      list(APPEND _alone_${_target} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(_objects "")
  foreach(_target ${_unity_targets})
    if(NOT _batches_${_target})
      continue()
    endif()
    get_target_property(_sources ${_target} SOURCES)
    get_target_property(_dir ${_target} SOURCE_DIR)
    set(_others "")
    foreach(_src ${_sources})
      if(NOT _src MATCHES "\\.cpp$" OR _src MATCHES "^\\$<")
        list(APPEND _others "${_src}")
      endif()
    endforeach()
    set(_batched ${_cpps_${_target}})
    if(_alone_${_target})
      list(REMOVE_ITEM _batched ${_alone_${_target}})
    endif()
    set_source_files_properties(${_batched} TARGET_DIRECTORY ${_target} PROPERTIES HEADER_FILE_ONLY ON)
    # gcc takes the included sources for headers, and a test fixture of an
    # anonymous namespace for one that every includer would get anew
    set_source_files_properties(${_batches_${_target}} TARGET_DIRECTORY ${_target} PROPERTIES
      COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
    set_property(TARGET ${_target} PROPERTY SOURCES
      ${_batches_${_target}} ${_alone_${_target}} ${_batched} ${_others})
    list(APPEND _objects "$<FILTER:$<TARGET_OBJECTS:${_target}>,INCLUDE,/unity/>")
  endforeach()
  # The sanitize preset batches the same sources the same way: checked once,
  # in the default preset.
  if(_objects AND NOT QEL_SANITIZE)
    add_test(NAME Build.UnitySourcesShareNoFileLocalName
      COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/CheckUnityNames.py" ${_objects}
      COMMAND_EXPAND_LISTS)
    # reads the symbols and some of the debug information of every batch
    set_tests_properties(Build.UnitySourcesShareNoFileLocalName PROPERTIES TIMEOUT 600 COST 20)
  endif()
endfunction()
