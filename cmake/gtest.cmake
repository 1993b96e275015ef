# GoogleTest from Debian's sources, built with this tree's compiler (native or mingw).
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main)
  target_compile_options(${t} PRIVATE -w)
endforeach()
include(GoogleTest)

# veld_test(name SOURCES... LIBS...): a GoogleTest program, run natively or under Wine.
function(veld_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest_main)
  if(WIN32)
    # One ctest entry per program: every Wine start costs time.
    add_test(NAME win32.${name} COMMAND ${name})
    set_tests_properties(win32.${name} PROPERTIES LABELS wine FIXTURES_REQUIRED wine
      ENVIRONMENT "VELD_DIST=${VELD_DIST_DIR};VELD_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
  else()
    gtest_discover_tests(${name} TEST_PREFIX native. DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "VELD_DIST=${VELD_DIST_DIR}")
  endif()
endfunction()

# Wine tests share one prefix per build directory, made ready by a fixture.
if(WIN32)
  set(VELD_WINE_RUN ${CMAKE_SOURCE_DIR}/tests/wine/run CACHE INTERNAL "")
  add_test(NAME win32.wine_ready COMMAND env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
    ${CMAKE_SOURCE_DIR}/tests/wine/prefix)
  add_test(NAME win32.wine_stop COMMAND env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
    ${CMAKE_SOURCE_DIR}/tests/wine/prefix --stop)
  set_tests_properties(win32.wine_ready PROPERTIES FIXTURES_SETUP wine LABELS wine)
  set_tests_properties(win32.wine_stop PROPERTIES FIXTURES_CLEANUP wine LABELS wine)
endif()

# veld_wine_test(name COMMAND...): a script or program that runs Windows programs
# itself; it gets VELD_WINE_RUN (the wrapper), VELD_WIN32_BUILD and VELD_DIST.
function(veld_wine_test name)
  cmake_parse_arguments(T "" "" "COMMAND" ${ARGN})
  add_test(NAME win32.${name} COMMAND ${T_COMMAND})
  set(env "VELD_WINE_RUN=${VELD_WINE_RUN}" "VELD_WIN32_BUILD=${CMAKE_BINARY_DIR}"
    "VELD_DIST=${VELD_DIST_DIR}" "VELD_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
  set_tests_properties(win32.${name} PROPERTIES LABELS wine FIXTURES_REQUIRED wine
    ENVIRONMENT "${env}")
endfunction()
