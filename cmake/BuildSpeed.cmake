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
# QEL_PCH is off by default: measured on a loaded machine (gcc 12, Debug), a
# test source took a quarter less user time with it but more system time,
# no less in all, the headers precompiling to 130 MB (GoogleTest) and 260 MB
# (with the toolkit's) for every target. -DQEL_PCH=ON turns it on.
#
# A target in QEL_UNITY_TARGETS builds as a unity build, in batches of
# QEL_UNITY_BATCH sources, once its sources' file-local names (anonymous
# namespaces, statics) are known not to collide or overload each other in one
# translation unit. None is listed yet: CMake's unity sources name their
# sources by absolute path, so a clone in another folder would miss the shared
# cache for every one of them.
option(QEL_PCH "Precompile the toolkit's and GoogleTest's headers" OFF)
option(QEL_UNITY "Build the targets of QEL_UNITY_TARGETS as unity builds" ON)
set(QEL_UNITY_BATCH 8)
set(QEL_UNITY_TARGETS "")
set(QEL_NO_PCH_TARGETS "")

set(_qel_pch_gtest <gtest/gtest.h> <gmock/gmock.h>)
set(_qel_pch_wx <wx/wx.h>)

# ccache caches the compiles that use a precompiled header only with these
# sloppinesses; the project uses no __DATE__ or __TIME__, and the header is
# read first, before any #define of a source.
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
    endif()
  endif()
  if(QEL_UNITY AND NAME IN_LIST QEL_UNITY_TARGETS)
    set_target_properties(${NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QEL_UNITY_BATCH})
  endif()
endfunction()
