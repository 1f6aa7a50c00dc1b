# Precompiled headers shared across targets. Most of the build's time went to
# parsing the same Qt, JSON, coroutine and GoogleTest headers in every file, so
# four small donor libraries each precompile one set once and every other
# target reuses the donor's artifact:
#   orvanta_pch_std        standard library + JSON          (targets without Qt)
#   orvanta_pch_qt         std + Qt Core/Qml/Network + QCoro (targets with Qt)
#   orvanta_pch_test_std   std + GoogleTest/GoogleMock       (tests without Qt)
#   orvanta_pch_test       qt + GoogleTest/GoogleMock        (tests with Qt)
#
# GCC takes a precompiled header only when the macros its headers test are
# defined the same way in the file that uses it (others may differ) and the
# code model (-fPIC) is the same. So the donors get the include folders of the
# libraries and, of their definitions, only QT_NO_DEBUG (which Qt's headers
# test; the QT_*_LIB ones they do not), and every file of the project is
# compiled -fPIC (executables too). A header that GCC refuses is parsed as
# text instead: slower, never wrong.
#
# GCC builds can use them, and so can clang builds such as the fuzz replay's
# (scripts/fuzz-replay turns them on): there every file has the same
# sanitizer options as the donors, which clang requires, and at -O0 clang
# spends much of a unit's time parsing headers (a fresh replay build took 512
# instead of 700 CPU seconds with them). The fuzzing build gives its targets
# options the libraries lack (-fsanitize=fuzzer), which clang refuses.
#
# With GCC each use maps a 100-220 MB header image, which costs kernel time (1.5-2.5 s
# a unit on this project's build machines). With eight files per unit, large
# library units came out a tenth to a quarter faster with them, but small ones
# slower, and test units (which spend their time instantiating GoogleTest and
# coroutine templates rather than parsing) the same or slower. A whole
# two-core build gained about 2 %, within the noise of the machine, so with
# GCC they are off by default: -DORVANTA_PCH=ON gives them to libraries and programs,
# and -DORVANTA_PCH_TESTS=ON to the test programs as well.
#
# clang loads a header image lazily, so there they pay everywhere: the tests'
# clang build took 1,430 instead of about 2,440 processor-seconds with them
# (test programs included), and they are on by default with clang.
set(_orvanta_pch_default OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(_orvanta_pch_default ON)
endif()
option(ORVANTA_PCH "Share precompiled headers across targets" ${_orvanta_pch_default})
option(ORVANTA_PCH_TESTS "Test programs take the precompiled headers too" ${_orvanta_pch_default})

if(ORVANTA_BUILD_FUZZ)
  if(NOT ORVANTA_FUZZ_REPLAY)
    set(ORVANTA_PCH OFF)
  endif()
elseif(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(ORVANTA_PCH OFF)
endif()

if(ORVANTA_PCH)
  # After CMake's -fPIE for executables, so that every file is compiled alike.
  add_compile_options(-fPIC)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # ccache keeps the files that use a clang header image only when the
    # image carries no timestamp (ninja still rebuilds it when a header changes).
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

set(_orvanta_pch_dir ${CMAKE_CURRENT_LIST_DIR}/pch)

function(_orvanta_pch_donor name header)
  cmake_parse_arguments(ARG "" "" "INCLUDES_OF;DEFINITIONS;OPTIONS" ${ARGN})
  add_library(${name} STATIC ${_orvanta_pch_dir}/anchor.cpp)
  foreach(lib IN LISTS ARG_INCLUDES_OF)
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_include_directories(${name} PRIVATE ${_orvanta_pch_dir})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${_orvanta_pch_dir}/${header})
endfunction()

if(ORVANTA_PCH)
  set(_std_libs nlohmann_json::nlohmann_json)
  set(_qt_libs ${_std_libs} Qt6::Core Qt6::Gui Qt6::Qml Qt6::Network QCoro6::Core)
  _orvanta_pch_donor(orvanta_pch_std std.h INCLUDES_OF ${_std_libs})
  set(_qt_definitions $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  _orvanta_pch_donor(orvanta_pch_qt qt.h INCLUDES_OF ${_qt_libs} DEFINITIONS ${_qt_definitions})
  if(ORVANTA_BUILD_TESTS AND ORVANTA_PCH_TESTS)
    # GoogleTest's headers test the definitions its target gives its users;
    # Debian's package passes them as compile options (-DGTEST_HAS_PTHREAD=1).
    set(_gtest_definitions $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_DEFINITIONS>)
    set(_gtest_options $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>)
    _orvanta_pch_donor(orvanta_pch_test_std test_std.h INCLUDES_OF ${_std_libs} GTest::gtest GTest::gmock
      DEFINITIONS ${_gtest_definitions} OPTIONS ${_gtest_options} $<$<CONFIG:Check>:-O0>)
    _orvanta_pch_donor(orvanta_pch_test test.h INCLUDES_OF ${_qt_libs} GTest::gtest GTest::gmock
      DEFINITIONS ${_qt_definitions} ${_gtest_definitions} OPTIONS ${_gtest_options} $<$<CONFIG:Check>:-O0>)
    _orvanta_pch_donor(orvanta_pch_qt_test qt.h INCLUDES_OF ${_qt_libs} DEFINITIONS ${_qt_definitions}
      OPTIONS $<$<CONFIG:Check>:-O0>)
  endif()
endif()

# True when `target` links Qt, directly or through the libraries it links.
function(_orvanta_links_qt target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^Qt6::" OR current MATCHES "^QCoro6::")
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # Plain target names only; generator expressions name no Qt module here.
      if(NOT link MATCHES "[$<>]")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} OFF PARENT_SCOPE)
endfunction()

function(_orvanta_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _orvanta_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level CMakeLists.txt: gives every C++
# target of the project the precompiled header that fits it.
function(orvanta_apply_precompiled_headers)
  if(NOT ORVANTA_PCH)
    return()
  endif()
  _orvanta_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    if(target MATCHES "^orvanta_pch_")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(no_pch ${target} ORVANTA_NO_PCH)
    if(no_pch)
      continue()
    endif()
    _orvanta_links_qt(${target} uses_qt)
    set(uses_gtest OFF)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links AND (links MATCHES "GTest::"))
      set(uses_gtest ON)
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    string(FIND "${source_dir}/" "${PROJECT_SOURCE_DIR}/tests/" in_tests)
    if((uses_gtest OR in_tests EQUAL 0) AND NOT ORVANTA_PCH_TESTS)
      continue()
    endif()
    # A test program's own code is compiled without optimisation in the Check
    # build, and clang takes a header only from a donor compiled at the same
    # level (GCC silently parses the text instead).
    get_target_property(test_code ${target} ORVANTA_TEST_CODE)
    if(test_code AND uses_gtest AND uses_qt)
      set(donor orvanta_pch_test)
    elseif(test_code AND uses_gtest)
      set(donor orvanta_pch_test_std)
    elseif(test_code AND uses_qt)
      set(donor orvanta_pch_qt_test)
    elseif(test_code)
      continue()
    elseif(uses_qt)
      set(donor orvanta_pch_qt)
    else()
      set(donor orvanta_pch_std)
    endif()
    if(TARGET ${donor})
      target_precompile_headers(${target} REUSE_FROM ${donor})
      if(uses_qt)
        # Should GCC refuse the precompiled header, its text still compiles.
        foreach(lib IN LISTS _qt_libs)
          target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
        endforeach()
      endif()
    endif()
  endforeach()
endfunction()
