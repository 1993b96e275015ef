#!/usr/bin/env bash
# `veldbuild build` on a copy of the demo project: the web installation directory holds
# exactly the Package, every archive passes `unzip -t`, the single-exe installer ends with
# its trailer; then a project whose output directory is its own directory is refused and
# nothing there is erased.
#   build_demo.sh VELDBUILD DIST_DIR WORK_DIR [wine]
# The program is copied into WORK_DIR/bin beside setup.exe and unicows.dll from DIST_DIR,
# as the builder finds them. With "wine" the program is veldbuild.exe, run under Wine.
# Leaves WORK_DIR/filelist.txt (the built file list) for a comparison between builds.
set -eu
program=$1 dist=$2 work=$3 mode=${4:-native}
top=$(cd "$(dirname "$0")/../.." && pwd)
wine_run=$top/tests/wine/run

rm -rf "$work"
mkdir -p "$work/bin"
cp "$program" "$dist/setup.exe" "$dist/unicows.dll" "$work/bin/"
cp -rp "$top/examples/demo" "$work/demo"
rm -rf "$work/demo/output"

run_build() {  # run_build PROJECT.isf: the build's output in $work/out.txt, its status returned
  if [ "$mode" = wine ]; then
    LANG=C "$wine_run" "$work/bin/$(basename "$program")" build "Z:$1" >"$work/out.txt" 2>&1
  else
    LANG=C "$work/bin/$(basename "$program")" build "$1" >"$work/out.txt" 2>&1
  fi
}
fail() { echo "FAIL: $*" >&2; cat "$work/out.txt" >&2; exit 1; }

run_build "$work/demo/demo.isf" || fail "the build of the demo failed"
grep -q '^Done : success.$' "$work/out.txt" || fail "no success message"
web=$work/demo/output/web
expected="0-0.zip 0-1.zip 1-0.zip 1-1.zip 2-0.zip filelist.zip instinfo.txt setup.exe"
[ "$(cd "$web" && ls | sort | tr '\n' ' ')" = "$expected " ] || fail "web directory holds: $(ls "$web")"
for archive in "$web"/*.zip; do
  unzip -tq "$archive" >/dev/null || fail "unzip -t rejects $archive"
done
exe=$work/demo/output/VeldDemoSetup.exe
[ "$(tail -c 14 "$exe" | head -c 13)" = VELDSETUPDATA ] || fail "no trailer at the end of $exe"
cmp -n "$(stat -c %s "$web/setup.exe")" "$web/setup.exe" "$exe" || fail "the single-exe does not start with setup.exe"
grep -q '^VELDSETUP,Veld Demo,1.0,Veld,<ProgramFiles>\\Veld Demo,' "$web/instinfo.txt" || fail "header: $(cat "$web/instinfo.txt")"
unzip -p "$web/filelist.zip" '*/filelist.txt' >"$work/filelist.txt"
unzip -l "$web/filelist.zip" | grep -q 'unicows.dll$' || fail "filelist.zip lacks unicows.dll"

# An output directory that holds the project file is refused before anything is erased.
sed 's#<web-files-directory value="[^"]*"#<web-files-directory value="."#' "$work/demo/demo.isf" >"$work/demo/self.isf"
echo keep >"$work/demo/sentinel.txt"
if run_build "$work/demo/self.isf"; then fail "a build into the project's directory was not refused"; fi
grep -q 'nothing was erased or built' "$work/out.txt" || fail "no refusal message"
[ -f "$work/demo/sentinel.txt" ] && [ -f "$work/demo/demo.isf" ] || fail "the refused build erased files"
echo "built and checked in $work"
