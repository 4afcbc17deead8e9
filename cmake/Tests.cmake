# The unit and scene tests, the end-to-end scripts, the benchmarks and the fuzz targets.
# Included only with BUILD_TESTING.

enable_testing()
find_package(GTest REQUIRED)
file(GLOB_RECURSE VELMORA_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
add_executable(velmora_tests ${VELMORA_TEST_SOURCES})
target_include_directories(velmora_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
velmora_warnings(velmora_tests tests)
# GCC 12 warns of an overlapping copy inside libstdc++ for `"literal" + std::string` at -O3
# (GCC bug 105329, mended in 13); the tests build strings that way throughout.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(velmora_tests PRIVATE -Wno-restrict)
endif()
target_compile_definitions(velmora_tests PRIVATE
  VELMORA_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
  VELMORA_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
target_link_libraries(velmora_tests PRIVATE ${VELMORA_MODULE_TARGETS} velmora_content SDL2::SDL2 SDL2_image::SDL2_image
  PkgConfig::LIBPNG GTest::gtest GTest::gmock GTest::gtest_main)
include(GoogleTest)
gtest_discover_tests(velmora_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")

# Whole-program checks through the simulator and the real executable. The cursor probe tells
# the window checks whether the pointer is shown (libXfixes comes with SDL's development files).
pkg_check_modules(XFIXES REQUIRED IMPORTED_TARGET xfixes x11)
add_executable(cursor_probe tests/probes/cursor_probe.c)
target_link_libraries(cursor_probe PRIVATE PkgConfig::XFIXES)
file(GLOB VELMORA_SHELL_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.sh)
foreach(script ${VELMORA_SHELL_TESTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e.${name} COMMAND bash ${script} $<TARGET_FILE:velmora> $<TARGET_FILE:velmora-sim> ${CMAKE_SOURCE_DIR})
endforeach()

if(VELMORA_BENCH)
  find_package(benchmark REQUIRED)
  file(GLOB VELMORA_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  if(VELMORA_BENCH_SOURCES)
    add_executable(velmora_bench ${VELMORA_BENCH_SOURCES})
    target_link_libraries(velmora_bench PRIVATE ${VELMORA_MODULE_TARGETS} velmora_content benchmark::benchmark)
  endif()
endif()

# Fuzzing of the loaders of outside bytes; see FUZZING.md. Each fuzz/<name>.cpp is one target.
# Always: fuzz_replay_<name> runs the target over its corpus and past findings as a test.
# With VELMORA_FUZZ (clang only): fuzz_<name>, the libFuzzer executable, and the whole tree
# instrumented for it.
option(VELMORA_FUZZ "Build the libFuzzer targets (needs clang 16 or later)" OFF)
set(VELMORA_FUZZ_TARGETS scenario recall map_data variables save_data conditions input_script settings read_history png ui_texts rich_text animation novel_texts sound)
# What each target links: the module it reads through, which brings its own dependencies.
set(VELMORA_FUZZ_LINK_scenario velmora_assets)
set(VELMORA_FUZZ_LINK_recall velmora_assets)
set(VELMORA_FUZZ_LINK_map_data velmora_localization)
set(VELMORA_FUZZ_LINK_variables velmora_state)
set(VELMORA_FUZZ_LINK_save_data velmora_state)
set(VELMORA_FUZZ_LINK_conditions velmora_state)
set(VELMORA_FUZZ_LINK_settings velmora_state)
set(VELMORA_FUZZ_LINK_read_history velmora_state)
set(VELMORA_FUZZ_LINK_png velmora_platform SDL2::SDL2)
set(VELMORA_FUZZ_LINK_ui_texts velmora_localization)
set(VELMORA_FUZZ_LINK_rich_text velmora_ui)
set(VELMORA_FUZZ_LINK_animation velmora_animation)
set(VELMORA_FUZZ_LINK_novel_texts velmora_assets)
set(VELMORA_FUZZ_LINK_sound velmora_platform)
set(VELMORA_FUZZ_LINK_input_script velmora_platform)
if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 16)
    message(FATAL_ERROR "VELMORA_FUZZ needs clang 16 or later: configure with "
                        "-DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19")
  endif()
  set(VELMORA_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # The whole tree, so that every program of this build links with the same runtime.
  foreach(target ${VELMORA_MODULE_TARGETS} velmora velmora-sim velmora_tests velmora_bench)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link ${VELMORA_FUZZ_FLAGS})
    endif()
  endforeach()
  foreach(target velmora velmora-sim velmora_tests velmora_bench)
    if(TARGET ${target})
      target_link_options(${target} PRIVATE ${VELMORA_FUZZ_FLAGS})
    endif()
  endforeach()
endif()
foreach(name ${VELMORA_FUZZ_TARGETS})
  add_executable(fuzz_replay_${name} fuzz/${name}.cpp fuzz/replay_main.cpp)
  velmora_warnings(fuzz_replay_${name} tests)
  target_link_libraries(fuzz_replay_${name} PRIVATE ${VELMORA_FUZZ_LINK_${name}} velmora_types)
  add_test(NAME fuzz.replay.${name} COMMAND fuzz_replay_${name}
    ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name} ${CMAKE_SOURCE_DIR}/fuzz/findings/${name})
  if(VELMORA_FUZZ)
    target_compile_options(fuzz_replay_${name} PRIVATE ${VELMORA_FUZZ_FLAGS})
    target_link_options(fuzz_replay_${name} PRIVATE ${VELMORA_FUZZ_FLAGS})
    add_executable(fuzz_${name} fuzz/${name}.cpp)
    velmora_warnings(fuzz_${name} tests)
    target_link_libraries(fuzz_${name} PRIVATE ${VELMORA_FUZZ_LINK_${name}} velmora_types)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${VELMORA_FUZZ_FLAGS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${VELMORA_FUZZ_FLAGS})
  endif()
endforeach()
