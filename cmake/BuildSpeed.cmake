# What makes a build of this tree fast on a small machine, each step used only when present:
# - ccache, keyed on paths relative to the source tree, so that a clone in another folder (or a
#   build folder deleted and made again) takes the objects compiled before;
# - the Qt headers compiled once per target as a precompiled header;
# - mold, or else lld, as the linker of the program, the tests and the benchmarks.
# VELMARINE_FAST_BUILD=OFF turns all three off.
option(VELMARINE_FAST_BUILD "Use ccache, precompiled Qt headers and a fast linker when available" ON)

if(NOT VELMARINE_FAST_BUILD)
  function(velmarine_precompile_qt target)
  endfunction()
  return()
endif()

find_program(VELMARINE_CCACHE ccache)
if(VELMARINE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # pch_defines and time_macros let ccache cache compilations that use the precompiled header;
  # the mtime/ctime sloppiness keeps a fresh clone's newer file times from missing the cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
    CCACHE_NOHASHDIR=1
    CCACHE_MAXSIZE=20G
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${VELMARINE_CCACHE})
  message(STATUS "Compiling through ccache (${VELMARINE_CCACHE})")
endif()

include(CheckCXXSourceCompiles)
foreach(linker mold lld)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=${linker})
  check_cxx_source_compiles("int main() { return 0; }" VELMARINE_LINKER_${linker})
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(VELMARINE_LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    message(STATUS "Linking with ${linker}")
    break()
  endif()
endforeach()

# The Qt headers almost every file of the program and of the tests includes, compiled once per
# target. A target named in REUSE takes that target's precompiled header as it stands.
function(velmarine_precompile_qt target)
  cmake_parse_arguments(ARG "" "REUSE" "HEADERS" ${ARGN})
  # Named as <header>, never by an absolute path, so that the precompiled header's source is
  # the same in every clone and ccache takes it (and every file built on it) from the cache.
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch)
  if(ARG_REUSE)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE})
  else()
    target_precompile_headers(${target} PRIVATE <PrecompiledQt.h> ${ARG_HEADERS})
  endif()
  if(VELMARINE_CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Lets ccache see the precompiled header in the preprocessed text it hashes.
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()
