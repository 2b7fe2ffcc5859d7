# Test data from outside the project (see each README in it). Tests that need
# it skip themselves where the folder is missing.
set(ZV_CORPUS_DIR "${PROJECT_SOURCE_DIR}/../shared/corpus" CACHE PATH
    "Folder of the outside test data (BMP and JPEG suites, Shift-JIS texts, holidays)")

# Every GoogleTest program is made here, so they all see the same source and
# corpus folders and run with the same environment: the offscreen platform
# (no window ever shows), a UTF-8 C locale (no user's locale leaks in), and a
# home and runtime folder of each run's own (tests/session/OwnHomeMain.cpp).
#   zv_test_program(<name> SOURCES <files> LINKS <libraries> [SCALES <factor>...])
# SCALES runs the whole program once per Qt scale factor, with the factor as
# a suffix of each test's name: Qt takes it only before the application exists.
# A script test runs under this: a home and runtime folder of its own, a
# UTF-8 locale (whole-program tests get it through tests/e2e/xvfb-session.sh).
set(ZV_OWN_HOME ${PROJECT_SOURCE_DIR}/tests/session/own-home.sh)

add_library(zv_own_home_main STATIC ${PROJECT_SOURCE_DIR}/tests/session/OwnHomeMain.cpp)
target_link_libraries(zv_own_home_main PUBLIC GTest::gtest)

function(zv_test_program name)
  cmake_parse_arguments(T "" "" "SOURCES;LINKS;SCALES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LINKS} zv_own_home_main GTest::gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZV_CORPUS_DIR="${ZV_CORPUS_DIR}")
  # The offscreen platform and the locale are set by the programs' main
  # (OwnHomeMain.cpp): a list of variables given to the discovered tests'
  # ENVIRONMENT would arrive as its first item alone.
  if(NOT T_SCALES)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
  foreach(_factor ${T_SCALES})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_SUFFIX .scale${_factor}
      PROPERTIES ENVIRONMENT QT_SCALE_FACTOR=${_factor})
  endforeach()
endfunction()

# One test program of every test source in the calling folder.
function(zv_gtest name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  zv_test_program(${name} SOURCES ${_src} ${ARGN})
endfunction()
