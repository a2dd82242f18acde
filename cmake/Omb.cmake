# Shared build helpers.

set(OMB_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(OMB_WERROR)
  list(APPEND OMB_WARNINGS -Werror)
endif()
include(OmbUnity)

# mold, where it is installed (scripts/deps), links our eighty-odd executables in a third of
# the CPU time GNU ld takes.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold OMB_LINKER_MOLD)
if(OMB_LINKER_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Address and undefined-behaviour sanitizers. The null and alignment checks are left out: they
# instrument every pointer use, which doubles the compile time at -O1, and a null use still stops
# the run under the address sanitizer (a SEGV report with its stack); x86 and arm64 phones read
# misaligned data without fault.
if(OMB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=null,alignment -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Qt's private moc/qrc sources are not ours to warn about; only our own targets get the flags.
function(omb_warnings target)
  target_compile_options(${target} PRIVATE ${OMB_WARNINGS})
endfunction()

# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt, in name order.
function(omb_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# omb_library(name SOURCES ... LIBS ...): a static library of ours with warnings on.
function(omb_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PUBLIC_INCLUDE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  omb_warnings(${name})
endfunction()

# omb_test(name SOURCES ... LIBS ... [LABELS ...] [ENV ...] [SHARDS n]): a GoogleTest executable
# registered with CTest. With SHARDS, CTest runs it as n tests side by side (name_0 ...), each
# given its share of the cases by GoogleTest's own sharding.
function(omb_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  omb_warnings(${name})
  # The test's own code is compiled unoptimised (the code under test keeps the build's level): a
  # fifth less compile time for the tests, and the suite runs no slower.
  target_compile_options(${name} PRIVATE -O0)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;OMB_SOURCE_DIR=${PROJECT_SOURCE_DIR};${ARG_ENV}")
  set(tests ${name})
  set(envs "${env}")
  if(ARG_SHARDS)
    set(tests "")
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
      list(APPEND tests ${name}_${shard})
    endforeach()
  endif()
  set(shard 0)
  foreach(test ${tests})
    add_test(NAME ${test} COMMAND ${name})
    set(test_env "${env}")
    if(ARG_SHARDS)
      list(APPEND test_env GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${shard})
      math(EXPR shard "${shard} + 1")
    endif()
    set_tests_properties(${test} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${test_env}")
    if(ARG_LABELS)
      set_tests_properties(${test} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  endforeach()
endfunction()
