# Whole-project sanitizer and fuzzing builds (see CMakePresets.json and scripts/sanitize.sh).
#
#   -DPARTYRUN_SANITIZE=address,undefined   AddressSanitizer + UndefinedBehaviorSanitizer
#   -DPARTYRUN_SANITIZE=thread              ThreadSanitizer
#   -DPARTYRUN_FUZZ=ON                      clang only: coverage for libFuzzer everywhere, adds fuzz/
#
# Every target gets the flags, so the engine, the game, the tests and the executable are all
# instrumented. The libraries from Debian (Bullet, Detour, SDL, Mesa, SQLite) are not: their
# leaks are suppressed in cmake/lsan.supp, never ours.
set(PARTYRUN_SANITIZE "" CACHE STRING "Sanitizers for the whole build: address,undefined | thread (empty = none)")
set_property(CACHE PARTYRUN_SANITIZE PROPERTY STRINGS "" "address,undefined" "thread")
option(PARTYRUN_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)

if(PARTYRUN_SANITIZE)
  if(PARTYRUN_SANITIZE STREQUAL "thread")
    set(partyrun_sanitize_flags -fsanitize=thread)
  elseif(PARTYRUN_SANITIZE STREQUAL "address,undefined" OR PARTYRUN_SANITIZE STREQUAL "address"
         OR PARTYRUN_SANITIZE STREQUAL "undefined")
    # Undefined behaviour stops the program like a crash would, so a test cannot pass over it.
    set(partyrun_sanitize_flags -fsanitize=${PARTYRUN_SANITIZE} -fno-sanitize-recover=all)
  else()
    message(FATAL_ERROR "PARTYRUN_SANITIZE: expected address,undefined or thread, not '${PARTYRUN_SANITIZE}'")
  endif()
  # Frame pointers give the sanitizers' stack traces every frame.
  add_compile_options(${partyrun_sanitize_flags} -fno-omit-frame-pointer)
  add_link_options(${partyrun_sanitize_flags})
  message(STATUS "partyrun: sanitizers ${PARTYRUN_SANITIZE}")
endif()

if(PARTYRUN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PARTYRUN_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage feedback from all our code; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
  # The engine and game targets fuzz/ links are defined later; CMake resolves them when it generates.
  add_subdirectory(${CMAKE_SOURCE_DIR}/fuzz ${CMAKE_BINARY_DIR}/fuzz)
endif()
