# Precompiled library headers (-DPARTYRUN_PCH=ON; scripts/build.sh turns it on).
#
# Nearly every source includes nlohmann/json through the engine's world and reflection
# headers, and every test includes GoogleTest and GoogleMock: parsing them is about half of
# a typical compile. Two precompiled headers built once are reused by every target: one for
# the engine, the game, the program and the benchmarks, one (with GoogleTest) for the test programs.
# Only library and standard headers go in, so editing our own headers never rebuilds them.
# g++ only: clang (the fuzz build) refuses a header precompiled without a target's -D flags.
option(PARTYRUN_PCH "Precompile the heavy library headers once for all targets (g++)" OFF)

set(partyrun_pch_common <nlohmann/json.hpp> <algorithm> <coroutine> <functional> <map> <memory> <optional>
    <string> <string_view> <unordered_map> <vector>)

# partyrun_apply_pch(): run at the end of the top-level directory, when every target exists.
function(partyrun_apply_pch)
  add_library(partyrun_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_stub.cpp)
  target_link_libraries(partyrun_pch PRIVATE nlohmann_json::nlohmann_json)
  target_precompile_headers(partyrun_pch PRIVATE ${partyrun_pch_common})
  if(PARTYRUN_TESTS)
    add_library(partyrun_pch_tests OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_stub.cpp)
    target_link_libraries(partyrun_pch_tests PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)
    target_precompile_headers(partyrun_pch_tests PRIVATE ${partyrun_pch_common} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  partyrun_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(reuse ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR own OR reuse
       OR t MATCHES "^partyrun_pch")
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(PARTYRUN_TESTS AND "GTest::gtest" IN_LIST libs)
      target_precompile_headers(${t} REUSE_FROM partyrun_pch_tests)
    else()
      target_precompile_headers(${t} REUSE_FROM partyrun_pch)
    endif()
  endforeach()
endfunction()

# Every target defined in `dir` and below.
function(partyrun_collect_targets dir out)
  get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    partyrun_collect_targets(${sub} below)
    list(APPEND here ${below})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()

if(PARTYRUN_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL partyrun_apply_pch)
endif()
