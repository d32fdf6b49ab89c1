# Helpers that give every target of ours the same language level, warnings and sanitizers.

# -Wrestrict is off: g++ 12 reports false overlaps inside std::string at -O3 (GCC bug 105329).
set(KELVORA_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers -Wno-restrict)

# The sanitizer build runs at -O1 (the preset), which keeps its binaries small enough for a CI
# disk; g++ 12 then reports uninitialized reads inside std::regex and std::function that the
# instrumentation itself invents, so that one warning is left to the release build.
if(KELVORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  list(APPEND KELVORA_WARNINGS -Wno-maybe-uninitialized)
endif()

# The fuzz build: every library instrumented for libFuzzer's coverage and the sanitizers; the
# fuzz targets add libFuzzer's main. Its warnings are left to the g++ builds. (clang 14 cannot
# emit the function-type check together with the coverage counters in coroutines.)
if(KELVORA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  set(KELVORA_WARNINGS -Wall)
endif()

# The ThreadSanitizer build looks for races; warnings are the other builds' gate (g++ warns
# differently at its -O2).
if(KELVORA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  list(REMOVE_ITEM KELVORA_WARNINGS -Werror)
endif()

# kel_library(NAME SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library whose include root is the source tree, so headers read "engine/core/scene.h".
function(kel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${KELVORA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# kel_executable(NAME SOURCES ... [DEPS ...])
function(kel_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KELVORA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# kel_test(NAME SOURCES ... [DEPS ...] [LABELS ...])
# One GoogleTest binary; each test case becomes a CTest test.
function(kel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KELVORA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kelvora_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  set(props)
  if(ARG_LABELS)
    set(props PROPERTIES LABELS "${ARG_LABELS}")
    # Windows of tests running side by side on one display steal each other's pointer and
    # focus: tests that open one run alone.
    if("display" IN_LIST ARG_LABELS)
      list(APPEND props RUN_SERIAL TRUE)
      # At exit, LeakSanitizer's thread-stopping tracer now and then crashes among the software
      # renderer's and the window system's threads; these tests keep their address checks and
      # leave leak checking to the headless tests, which cover the same code of ours.
      if(KELVORA_SANITIZE)
        list(APPEND props ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
      endif()
    endif()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST ${props})
endfunction()

# kel_bench(NAME SOURCES ... [DEPS ...])
function(kel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KELVORA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# kel_module(LAYER NAME SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A module of one layer (engine, packages, sdk, game); the layer's umbrella target
# (`kel_engine`, `kelvora_packages`, `kelvora_sdk`, `kelvora_game`) links every module.
# The game's subsystems call one another through the hub, so the game is one library: a game
# module adds its sources to `kelvora_game`, and its name is an alias that links it.
#
# SMALL marks a module whose code runs once or seldom (outside services' stand-ins, their
# pages, command-line parsing): an optimised build makes it for size, not speed. Its code is
# mapped into the running game whole, page by page, so smaller code is memory the game does
# not hold.
set(KELVORA_SMALL_OPTIONS $<$<CONFIG:Release>:-Os>)
function(kel_module layer name)
  cmake_parse_arguments(MOD "SMALL" "" "" ${ARGN})
  set(args ${MOD_UNPARSED_ARGUMENTS})
  if(layer STREQUAL "GAME")
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${args})
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_property(GLOBAL APPEND PROPERTY KELVORA_GAME_SOURCES ${ARG_SOURCES})
    if(MOD_SMALL)
      set_property(GLOBAL APPEND PROPERTY KELVORA_GAME_SMALL_SOURCES ${ARG_SOURCES})
    endif()
    set_property(GLOBAL APPEND PROPERTY KELVORA_GAME_PUBLIC_DEPS ${ARG_PUBLIC_DEPS})
    set_property(GLOBAL APPEND PROPERTY KELVORA_GAME_PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE kelvora_game)
    return()
  endif()
  kel_library(${name} ${args})
  if(MOD_SMALL)
    target_compile_options(${name} PRIVATE ${KELVORA_SMALL_OPTIONS})
  endif()
  set_property(GLOBAL APPEND PROPERTY KELVORA_${layer}_MODULES ${name})
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in name order.
function(kel_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

# Makes the umbrella target of a layer from the modules its folders registered.
function(kel_layer layer target)
  if(layer STREQUAL "GAME")
    get_property(sources GLOBAL PROPERTY KELVORA_GAME_SOURCES)
    get_property(public GLOBAL PROPERTY KELVORA_GAME_PUBLIC_DEPS)
    get_property(private GLOBAL PROPERTY KELVORA_GAME_PRIVATE_DEPS)
    list(FILTER public EXCLUDE REGEX "^kelvora_game")
    list(FILTER private EXCLUDE REGEX "^kelvora_game")
    list(REMOVE_DUPLICATES public)
    list(REMOVE_DUPLICATES private)
    kel_library(${target} SOURCES ${sources} PUBLIC_DEPS ${public} PRIVATE_DEPS ${private})
    get_property(small GLOBAL PROPERTY KELVORA_GAME_SMALL_SOURCES)
    if(small)
      set_source_files_properties(${small} PROPERTIES COMPILE_OPTIONS "${KELVORA_SMALL_OPTIONS}")
    endif()
    return()
  endif()
  get_property(modules GLOBAL PROPERTY KELVORA_${layer}_MODULES)
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${modules})
endfunction()
