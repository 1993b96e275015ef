#!/usr/bin/env bash
# Installs the programs of a Win32 build into an empty prefix and checks the layout:
# veldsetup.exe, its copy setup.exe (the installer image) and unicows.dll in the root,
# the launcher in launcher/setup.exe, and nothing else.
#   install_layout.sh BUILD_DIR
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --component programs --prefix "$prefix" >/dev/null || exit 1

status=0
expect() { # installed file, built file it must equal
  if ! cmp -s "$prefix/$1" "$build/$2"; then
    echo "FAIL: $1 is missing or differs from $2"
    status=1
  fi
}
expect veldsetup.exe installer/veldsetup.exe
expect setup.exe installer/veldsetup.exe
expect unicows.dll unicows/unicows.dll
expect launcher/setup.exe launcher/setup.exe

found=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
wanted="./launcher/setup.exe ./setup.exe ./unicows.dll ./veldsetup.exe "
if [ "$found" != "$wanted" ]; then
  echo "FAIL: installed files: $found; expected: $wanted"
  status=1
fi
[ $status = 0 ] && echo "install layout: 4 files as expected"
exit $status
