# Shared build helpers. Modules, tests, benchmarks and probe ops register
# themselves by living in a folder with a CMakeLists.txt; nothing central needs
# editing when one is added.

set(ORVANTA_SRC_DIR ${PROJECT_SOURCE_DIR}/src)

function(_orvanta_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  endif()
endfunction()

# AutoMoc runs a scan and compiles a moc file for every target, also for the
# many that declare no Qt meta-object; it stays on only where a listed source
# declares one (a header of another target is moc'ed by that target).
function(_orvanta_automoc_where_needed target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${dir}/${source})
    endif()
    if(EXISTS ${source})
      file(STRINGS ${source} declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|QML_ELEMENT|QML_NAMED_ELEMENT" LIMIT_COUNT 1)
      if(declares)
        return()
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# Adds every folder below `root` that holds a CMakeLists.txt. Each such folder
# is a leaf (a module, a test folder, a benchmark); nested folders are found
# here too, so a CMakeLists.txt never adds its own children.
function(orvanta_add_subdirectories root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${root}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    if(dir MATCHES "/node_modules/")
      continue()
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# orvanta_library(<name> SOURCES ... [DEPS ...])
# A static library of the application (PIC), linked into `app`, the probe and
# tests. Include paths are rooted at src/ ("core/calendar/x.h").
# Library files spend most of their compile time parsing the same Qt,
# standard and JSON headers and instantiating the same templates; compiled a
# few at a time in one unit, they do it once per batch. A file's own helpers
# live in an anonymous namespace, and two files of one library must not give
# theirs the same name.
option(ORVANTA_UNITY_LIBS "Compile the files of a library in small batches" ON)
set(ORVANTA_UNITY_LIB_BATCH 8 CACHE STRING "Library files compiled together in one unit")

function(orvanta_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ORVANTA_UNITY_LIBS)
    set_target_properties(${name} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${ORVANTA_UNITY_LIB_BATCH})
  endif()
  target_include_directories(${name} PUBLIC ${ORVANTA_SRC_DIR} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  _orvanta_warnings(${name})
  _orvanta_automoc_where_needed(${name})
  set_property(GLOBAL APPEND PROPERTY ORVANTA_MODULES ${name})
endfunction()

# orvanta_qml_files(<files relative to the current folder>...)
# QML files that join the `Orvanta` QML module of the app library.
function(orvanta_qml_files)
  foreach(f IN LISTS ARGN)
    file(RELATIVE_PATH rel ${ORVANTA_SRC_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    set_property(GLOBAL APPEND PROPERTY ORVANTA_QML_FILES ${rel})
  endforeach()
endfunction()

# orvanta_qml_sources(<C++ files with QML_ELEMENT types>...)
# C++ sources compiled into `app` itself so their QML types are registered in
# the `Orvanta` module.
function(orvanta_qml_sources)
  foreach(f IN LISTS ARGN)
    file(RELATIVE_PATH rel ${ORVANTA_SRC_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    set_property(GLOBAL APPEND PROPERTY ORVANTA_QML_SOURCES ${rel})
  endforeach()
endfunction()

# Test files spend most of their compile time in the same GoogleTest, Qt and
# standard headers; compiled a few at a time in one unit, they parse those once
# per batch. Eight files per batch halve the parsing of four while a touched
# test file still rebuilds only its own batch. A test file's own helpers live in an anonymous namespace, and two
# files of one test target must not give theirs the same name.
option(ORVANTA_UNITY_TESTS "Compile the files of a test target in small batches" ON)
set(ORVANTA_UNITY_BATCH 8 CACHE STRING "Test files compiled together in one unit")

function(_orvanta_unity_test target)
  if(ORVANTA_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${ORVANTA_UNITY_BATCH})
  endif()
  _orvanta_unoptimised_test_code(${target})
endfunction()

# In the Check build a test program's own files are compiled without
# optimisation (the option comes after the build's -O1, so it wins). They
# spend their compile time instantiating GoogleTest, mock and coroutine
# templates for code that runs a handful of times, and optimising it took a
# fifth of that time. The libraries under test keep -O1: the tests still
# check the code the program runs.
function(_orvanta_unoptimised_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Check>:-O0>)
  # The precompiled headers follow the optimisation level (cmake/OrvantaPch.cmake).
  set_property(TARGET ${target} PROPERTY ORVANTA_TEST_CODE ON)
endfunction()

# Tests are grouped by their folder under tests/ ("features/settings",
# "core/calendar/formatting"). Every test of a folder carries the folder as a
# label, and the target tests.<folder, dots for slashes> builds the test
# programs of the folder and of those below it, so one area can be rebuilt and
# re-run alone after an edit (scripts/test-area). A folder whose tests run a
# program of their own (not a test program) names it with
# orvanta_test_area_needs(<target>).
function(_orvanta_test_area out)
  file(RELATIVE_PATH area ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} "${area}" PARENT_SCOPE)
endfunction()

function(_orvanta_label_folder_tests)
  _orvanta_test_area(area)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY LABELS "${area}")
  endforeach()
endfunction()

function(orvanta_test_area_needs target)
  _orvanta_test_area(area)
  string(REPLACE "/" ";" parts "${area}")
  set(path "tests")
  foreach(part IN LISTS parts)
    set(path "${path}.${part}")
    if(NOT TARGET ${path})
      add_custom_target(${path})
    endif()
    add_dependencies(${path} ${target})
  endforeach()
  # Plain add_test calls of the folder are labelled once it has been read.
  get_property(scheduled DIRECTORY PROPERTY ORVANTA_AREA_LABELS_SCHEDULED)
  if(NOT scheduled)
    set_property(DIRECTORY PROPERTY ORVANTA_AREA_LABELS_SCHEDULED ON)
    cmake_language(DEFER CALL _orvanta_label_folder_tests)
  endif()
endfunction()

# orvanta_gtest(<name> SOURCES ... [LIBS ...] [LABELS ...])
function(orvanta_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _orvanta_unity_test(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${ORVANTA_SRC_DIR} ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    ORVANTA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVANTA_PROBE_PATH="$<TARGET_FILE:orvanta-probe>")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  _orvanta_warnings(${name})
  _orvanta_automoc_where_needed(${name})
  orvanta_test_area_needs(${name})
  _orvanta_test_area(area)
  # Discovered tests exist only when ctest runs, so they get the folder's
  # label here rather than from the folder's test list.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${ARG_LABELS};${area}")
endfunction()

# Oracle tests compare against npm reference implementations and Python's
# standard library (zoneinfo, datetime). They must not vanish without a word:
# when Node, the oracle packages or Python 3 are missing, configuring fails
# under CI, and elsewhere unless they are skipped on purpose with
# -DORVANTA_SKIP_ORACLE_TESTS=ON.
option(ORVANTA_SKIP_ORACLE_TESTS "Register no oracle tests (a developer machine without Node)" OFF)

function(_orvanta_oracles_available out)
  get_property(checked GLOBAL PROPERTY ORVANTA_ORACLES_CHECKED)
  if(checked)
    get_property(available GLOBAL PROPERTY ORVANTA_ORACLES_AVAILABLE)
    set(${out} ${available} PARENT_SCOPE)
    return()
  endif()
  find_program(NODE_PROGRAM node)
  find_program(PYTHON3_PROGRAM python3)
  set(available ON)
  set(why "")
  if(NOT NODE_PROGRAM OR NOT EXISTS "${NODE_PROGRAM}")
    set(available OFF)
    set(why "Node.js (node) is not installed")
  elseif(NOT EXISTS ${PROJECT_SOURCE_DIR}/tools/oracles/node_modules/.package-lock.json)
    set(available OFF)
    set(why "the oracle packages are not installed (tools/oracles/node_modules)")
  elseif(NOT PYTHON3_PROGRAM OR NOT EXISTS "${PYTHON3_PROGRAM}")
    set(available OFF)
    set(why "Python 3 (python3) is not installed")
  endif()
  if(NOT available)
    if(DEFINED ENV{CI})
      message(FATAL_ERROR "Oracle tests cannot run: ${why}. Run scripts/setup; under CI they cannot be skipped.")
    elseif(NOT ORVANTA_SKIP_ORACLE_TESTS)
      message(FATAL_ERROR "Oracle tests cannot run: ${why}. Run scripts/setup, or configure with "
                          "-DORVANTA_SKIP_ORACLE_TESTS=ON to build without them.")
    endif()
    message(WARNING "Oracle tests skipped (ORVANTA_SKIP_ORACLE_TESTS): ${why}")
  elseif(ORVANTA_SKIP_ORACLE_TESTS)
    if(DEFINED ENV{CI})
      message(FATAL_ERROR "ORVANTA_SKIP_ORACLE_TESTS is not allowed under CI")
    endif()
    set(available OFF)
    message(WARNING "Oracle tests skipped (ORVANTA_SKIP_ORACLE_TESTS)")
  endif()
  set_property(GLOBAL PROPERTY ORVANTA_ORACLES_CHECKED ON)
  set_property(GLOBAL PROPERTY ORVANTA_ORACLES_AVAILABLE ${available})
  set(${out} ${available} PARENT_SCOPE)
endfunction()

# orvanta_node_test(<name> <script relative to tools/oracles> [NO_PROBE] [args...])
# A live comparison against an npm reference, given the probe's path as its
# first argument. Each such test has a twin that runs the same script with a
# probe that dies part way through and passes only when the script fails
# because of it (NO_PROBE: the script does not use the probe; no twin).
function(orvanta_node_test name script)
  cmake_parse_arguments(ARG "NO_PROBE" "" "" ${ARGN})
  _orvanta_oracles_available(available)
  if(NOT available)
    return()
  endif()
  set(oracles ${PROJECT_SOURCE_DIR}/tools/oracles)
  orvanta_test_area_needs(orvanta-probe)
  add_test(NAME ${name}
    COMMAND ${NODE_PROGRAM} ${oracles}/${script} $<TARGET_FILE:orvanta-probe> ${ARG_UNPARSED_ARGUMENTS}
    WORKING_DIRECTORY ${oracles})
  set_tests_properties(${name} PROPERTIES LABELS oracle TIMEOUT 600)
  if(NOT ARG_NO_PROBE)
    list(JOIN ARG_UNPARSED_ARGUMENTS " " args)
    add_test(NAME ${name}_fails_when_probe_dies
      COMMAND sh -c "'${NODE_PROGRAM}' '${oracles}/${script}' '${oracles}/testing/dying_probe.sh' ${args}; echo exit=$?"
      WORKING_DIRECTORY ${oracles})
    set_tests_properties(${name}_fails_when_probe_dies PROPERTIES
      LABELS oracle TIMEOUT 600
      ENVIRONMENT "ORVANTA_REAL_PROBE=$<TARGET_FILE:orvanta-probe>;ORVANTA_DYING_PROBE_MODE=crash"
      PASS_REGULAR_EXPRESSION "probe (died of|exited with status|answered [0-9]+ of|could not run).*exit=[1-9]")
  endif()
endfunction()

# orvanta_python_test(<name> <script relative to tools/oracles> [args...])
# A check against Python's standard library; registered under the same rule
# as the Node oracles (never left out quietly).
function(orvanta_python_test name script)
  _orvanta_oracles_available(available)
  if(NOT available)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${PYTHON3_PROGRAM} ${PROJECT_SOURCE_DIR}/tools/oracles/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS oracle)
  _orvanta_test_area(area)
  set_property(TEST ${name} APPEND PROPERTY LABELS "${area}")
endfunction()

# orvanta_benchmark(<name> SOURCES ... [LIBS ...])
function(orvanta_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${ORVANTA_SRC_DIR} ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    ORVANTA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  _orvanta_automoc_where_needed(${name})
endfunction()

# orvanta_fuzzer(<name> SOURCES ... [LIBS ...])
# A libFuzzer target (clang only); scripts/fuzz builds build-fuzz/ with the
# whole tree instrumented and runs every target. With ORVANTA_FUZZ_REPLAY
# (scripts/fuzz-replay) the targets only replay their committed cases, so
# nothing is instrumented for coverage: libFuzzer just drives the replay.
option(ORVANTA_FUZZ_REPLAY "Fuzz targets that only replay committed cases (no coverage instrumentation)" OFF)
function(orvanta_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${ORVANTA_SRC_DIR} ${PROJECT_SOURCE_DIR})
  if(NOT ORVANTA_FUZZ_REPLAY)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  endif()
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  _orvanta_automoc_where_needed(${name})
  set_property(GLOBAL APPEND PROPERTY ORVANTA_FUZZERS ${name})
endfunction()

# orvanta_quick_test(<name> QML_DIR <folder of tst_*.qml> [SOURCES ...] [LIBS ...])
# A QtQuickTest runner over the `Orvanta` QML module (offscreen). Without
# SOURCES the runner only adds the module's import path; a runner that needs
# more (a provider scope, a store) brings its own main, which hands its set-up
# object to orvanta::testing::quickTestMain: every warning it logs fails the
# test function that logs it.
function(orvanta_quick_test name)
  cmake_parse_arguments(ARG "" "QML_DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/quick_test_main.cpp)
  endif()
  # A warning fails the test that logs it only through quickTestMain.
  foreach(source IN LISTS ARG_SOURCES)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
    if(EXISTS ${source})
      file(STRINGS ${source} plain REGEX "quick_test_main(_with_setup)?\\(|QUICK_TEST_MAIN")
      if(plain)
        message(FATAL_ERROR "${source}: a QtQuickTest runner calls orvanta::testing::quickTestMain "
                            "(tests/support/qt_message_faults.h), not QtQuickTest's own main")
      endif()
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  _orvanta_unity_test(${name})
  target_link_libraries(${name} PRIVATE app ${ARG_LIBS} orvanta_qt_message_faults Qt6::QuickTest Qt6::Qml Qt6::Quick)
  # The runner calls nothing of `app` itself: keep it linked so that its QML
  # module registers when the runner starts.
  if(NOT WIN32)
    target_link_options(${name} PRIVATE -Wl,--no-as-needed)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${ORVANTA_SRC_DIR} ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    QUICK_TEST_SOURCE_DIR="${ARG_QML_DIR}"
    ORVANTA_QUICK_TEST_NAME="${name}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  _orvanta_warnings(${name})
  _orvanta_automoc_where_needed(${name})
  orvanta_test_area_needs(${name})
  add_test(NAME ${name} COMMAND ${name} -input ${ARG_QML_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS qml TIMEOUT 120)
endfunction()
