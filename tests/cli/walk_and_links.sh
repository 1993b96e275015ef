#!/usr/bin/env bash
# `veldbuild build` on small projects whose folders hold links and long paths, checked
# from outside on the real file system (natively, or under Wine with Linux symbolic
# links, which Wine shows as folders):
#   - a recursive group whose tree holds a link back to its own folder packs each file once;
#   - a file whose path is longer than 260 characters is packed natively; under Wine the
#     ANSI calls cannot reach it, so the build stops and names the folder;
#   - an output directory that is a link to the project's directory is refused before
#     anything is erased, and so is a single-exe file in a linked source folder.
#   walk_and_links.sh VELDBUILD DIST_DIR WORK_DIR [wine]
set -eu
program=$1 dist=$2 work=$3 mode=${4:-native}
top=$(cd "$(dirname "$0")/../.." && pwd)
wine_run=$top/tests/wine/run

rm -rf "$work"
mkdir -p "$work/bin" "$work/proj/src/lib/sub"
cp "$program" "$dist/setup.exe" "$dist/unicows.dll" "$work/bin/"
proj=$work/proj
echo a >"$proj/src/lib/a.dll"
echo x >"$proj/src/lib/sub/x.dll"
ln -s .. "$proj/src/lib/sub/back"
long=$proj/src/long
for part in 1 2 3 4 5; do long=$long/$(printf 'folder%s_%048d' "$part" 0); done
mkdir -p "$long"
echo y >"$long/y.dll"
ln -s proj "$work/linked"

windows_path() { echo "Z:$1" | tr / '\\'; }  # drive Z: is the root on both systems
# write_project NAME FOLDER OUTPUT EXE: one Feature with a recursive *.dll group in FOLDER.
write_project() {
  cat >"$proj/$1.isf" <<ISF
<veld-project><cs-general><application-name value="Walk" /><application-version value="1" />
<company-name value="Veld" /><install-path value="C:\\Walk" /></cs-general>
<cs-create-setup><setup-filename value="$(windows_path "$4")" /><web-files-directory value="$(windows_path "$3")" />
<build-what value="0" /></cs-create-setup>
<cs-files><installation-item name="Main" flags="3" ><files><folder value="$(windows_path "$2")" >
<file-set mask="*.dll" destination="d" recursive="1" /></folder></files></installation-item></cs-files></veld-project>
ISF
}
run_build() {  # run_build NAME: the build's output in $work/out.txt, its status returned
  if [ "$mode" = wine ]; then
    LANG=C "$wine_run" "$work/bin/$(basename "$program")" build "$(windows_path "$proj/$1.isf")" >"$work/out.txt" 2>&1
  else
    LANG=C "$work/bin/$(basename "$program")" build "$proj/$1.isf" >"$work/out.txt" 2>&1
  fi
}
fail() { echo "FAIL: $*" >&2; cat "$work/out.txt" >&2; exit 1; }

write_project loop "$proj/src/lib" "$work/out/loop" "$work/out/loop.exe"
run_build loop || fail "the build with a link loop failed"
grep -q '^Done : success.$' "$work/out.txt" || fail "no success message"
entries=$(unzip -Z1 "$work/out/loop/0-0.zip" | grep -c '\.dll$') || true
[ "$entries" = 2 ] || fail "the archive holds $entries .dll entries: $(unzip -Z1 "$work/out/loop/0-0.zip")"

write_project long "$proj/src/long" "$work/out/long" "$work/out/long.exe"
if [ "$mode" = wine ]; then
  if run_build long; then fail "a build that cannot reach a file succeeded"; fi
  grep -q "^Can't read folder Z:.*long.folder1_0*.folder2_" "$work/out.txt" || fail "no message naming the folder"
  grep -q 'Done : success' "$work/out.txt" && fail "success reported"
else
  run_build long || fail "the build with a long path failed"
  unzip -Z1 "$work/out/long/0-0.zip" | grep -q 'y\.dll$' || fail "y.dll is not packed"
fi

echo keep >"$proj/keep.txt"
write_project output "$proj/src/lib" "$work/linked" "$work/out/output.exe"
if run_build output; then fail "an output directory linked to the project was not refused"; fi
grep -q 'holds .*output.isf, which the build would erase: nothing was erased or built' "$work/out.txt" ||
  fail "no refusal message"
write_project exe "$proj/src/lib" "$work/out/exe" "$work/linked/src/lib/sub/new.dll"
if run_build exe; then fail "a single-exe file in a linked source folder was not refused"; fi
grep -q '^The single EXE file .*new.dll would erase or take in' "$work/out.txt" || fail "no refusal message"
[ -f "$proj/keep.txt" ] && [ -f "$proj/output.isf" ] && [ -f "$proj/src/lib/a.dll" ] || fail "a refused build erased files"
echo "checked in $work"
