#!/usr/bin/env bash
# One entry point for both builds.
#   scripts/build.sh dist    Windows programs and the native command line into dist/
#   scripts/build.sh tests   dist/ plus the native test build (sanitizers) and the fuzz build
# Build directories live under build/ (override with VELD_BUILD).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VELD_BUILD:-$top/build}
jobs=${VELD_JOBS:-$(nproc)}
what=${1:-dist}

configure() { # dir, cmake arguments...
  local dir=$1; shift
  [ -f "$build/$dir/CMakeCache.txt" ] || cmake -S "$top" -B "$build/$dir" -G Ninja "$@" >/dev/null
}
make_dir() { cmake --build "$build/$1" -j "$jobs"; }

configure win32 -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw32.cmake" -DVELD_TESTS=ON
make_dir win32
cmake --install "$build/win32" --prefix "$top/dist" >/dev/null

case $what in
  dist)
    configure native -DCMAKE_BUILD_TYPE=Release -DVELD_TESTS=OFF
    make_dir native
    cmake --install "$build/native" --prefix "$top/dist" >/dev/null
    ;;
  tests)
    configure native-test -DVELD_SANITIZE=ON -DVELD_TESTS=ON
    make_dir native-test
    configure fuzz -DVELD_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    make_dir fuzz
    # One ctest run over the three builds, with one summary, and the checks that need
    # both builds.
    {
      printf 'subdirs("native-test")\nsubdirs("win32")\nsubdirs("fuzz")\n'
      printf 'add_test(both.veldbuild_list "%s/tests/cli/same_listing.sh" "%s/native-test/builder/cli/veldbuild" "%s/win32/builder/cli/veldbuild.exe" "%s/examples/demo/demo.isf")\n' \
        "$top" "$build" "$build" "$top"
      printf 'set_tests_properties(both.veldbuild_list PROPERTIES FIXTURES_REQUIRED wine LABELS wine ENVIRONMENT "VELD_WINEPREFIX=%s/win32/wineprefix")\n' "$build"
      printf 'add_test(both.veldbuild_build "%s/tests/cli/same_build.sh" "%s/native-test/builder/cli/veldbuild" "%s/win32/builder/cli/veldbuild.exe" "%s/dist" "%s/win32/same_build")\n' \
        "$top" "$build" "$build" "$top" "$build"
      printf 'set_tests_properties(both.veldbuild_build PROPERTIES FIXTURES_REQUIRED wine LABELS wine ENVIRONMENT "VELD_WINEPREFIX=%s/win32/wineprefix")\n' "$build"
    } >"$build/CTestTestfile.cmake"
    ;;
  *) echo "usage: $0 dist|tests" >&2; exit 2 ;;
esac
