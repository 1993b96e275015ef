#!/usr/bin/env bash
# Takes the manual's pictures (docs/images/*.png) from the real programs.
#   docs/screenshots.sh DIST_DIR WINEPREFIX [IMAGES_DIR]
# DIST_DIR holds the Windows programs as `cmake --install build/win32` puts them;
# WINEPREFIX is a private prefix (tests/wine/prefix makes it and its X display).
# The demo project is built with veldbuild.exe under Wine, its installer is started, and
# its window is taken from the screen. The builder's windows and the options dialog are
# the pictures their GUI tests saved in VELD_SCREENSHOTS (default
# build/win32/screenshots). IMAGES_DIR (default docs/images) lets a test take the
# pictures without touching the tree.
set -euo pipefail
docs=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$docs")
[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: $0 DIST_DIR WINEPREFIX [IMAGES_DIR]" >&2; exit 2; }
dist=$(cd "$1" && pwd)
mkdir -p "$(dirname "$2")"
prefix=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
export VELD_WINEPREFIX=$prefix WINEPREFIX=$prefix
images=${3:-$docs/images}
shots=${VELD_SCREENSHOTS:-$top/build/win32/screenshots}
run=$top/tests/wine/run
pictures() { python3 "$docs/pictures.py" "$@"; }

work=$(mktemp -d)
installer_pid=
finish() {
  if [ -n "$installer_pid" ]; then kill "$installer_pid" 2>/dev/null || true; fi
  # A copy started from the temporary folder is not our child: end it by its window.
  for id in $(xdotool search --name '^VeldSetup$' 2>/dev/null); do
    kill "$(xdotool getwindowpid "$id" 2>/dev/null)" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT

# The demo's Package, made the way an author makes it.
cp -r "$top/examples/demo" "$work/demo"
"$run" "$dist/veldbuild.exe" build "Z:$work/demo/demo.isf" >"$work/build.log" 2>&1 || {
  cat "$work/build.log" >&2
  echo "$0: the demo did not build" >&2
  exit 1
}

# Waits for the window titled $1 and dumps it to $2; prints the process that shows it.
# The installer may relaunch itself from the temporary folder, so the window is looked
# for by its title; the tests that start installers hold one lock, so no other program
# shows such a window meanwhile. A window not painted yet is one flat colour: it is
# dumped again until it has its texts (a loaded machine can take seconds).
dump_window() {
  local title=$1 out=$2 id= painted=
  for _ in $(seq 300); do
    # The window and the boxes it shows share the title: take the first one painted.
    for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
      # The screen's pixels in the window's place: a box the window shows over itself
      # is in the picture too (a dump of the window alone leaves its place black).
      if eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" && [ "${WIDTH:-0}" -ge 200 ] &&
         import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "PNG24:$out" 2>/dev/null &&
         [ "$(identify -format %k "$out" 2>/dev/null || echo 0)" -gt 8 ]; then
        painted=1
        break 2
      fi
    done
    sleep 0.2
  done
  [ -n "$painted" ] || { echo "$0: no painted window \"$title\"" >&2; return 1; }
  xdotool getwindowpid "$id" 2>/dev/null || true
}

# Waits up to ten seconds for process $1 to end, then ends it: a key lost on a busy
# display must not hold the pictures back for ever.
end_process() {
  local pid=$1
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

mkdir -p "$images"
"$top/tests/wine/prefix" >/dev/null
DISPLAY=$(cut -d' ' -f1 "$VELD_WINEPREFIX.display")
export DISPLAY

# The installer of the web installation, as the end user starts it today.
"$run" "$work/demo/output/web/setup.exe" </dev/null >/dev/null 2>&1 &
installer_pid=$!
shown_by=$(dump_window VeldSetup "$images/installer-window.png")
if [ -n "$shown_by" ]; then kill "$shown_by" 2>/dev/null || true; fi
end_process "$installer_pid"
installer_pid=

# The builder's pages and dialogs and the installer's options dialog, as the GUI tests
# saved them (win32.builder_ui_tests, win32.options_dialog_screenshots).
for shot in page0:builder-information page1:builder-components page2:builder-build \
            feature:feature-dialog files:fileset-dialog; do
  bmp=$shots/builder-english-${shot%%:*}.bmp
  [ -f "$bmp" ] || { echo "$0: $bmp is missing: run the test win32.builder_ui_tests first" >&2; exit 1; }
  pictures bmp-to-png "$bmp" "$images/${shot#*:}.png"
done
# That picture is the whole screen: the dialog is what stands out from the empty screen.
[ -f "$shots/options_en.png" ] || {
  echo "$0: $shots/options_en.png is missing: run the test win32.options_dialog_screenshots first" >&2
  exit 1
}
convert "$shots/options_en.png" -trim +repage "PNG24:$images/options-dialog.png"
echo "pictures written to $images"
