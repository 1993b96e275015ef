#!/usr/bin/env bash
# Watch the demo's installation under Wine, up to the options dialog.
#   scripts/try-installer.sh [single|web]
# single (the default) starts the demo's single-exe installer; web starts its web
# installer, which downloads the Package from a web server on 127.0.0.1 (tests/web/
# server.py). The tool chain comes from dist/ (built first when it is not there); the
# demo is built into build/try-installer/. Wine runs in its own prefix,
# build/try-installer-prefix. With $DISPLAY set the installer opens on your display and
# the script ends with it; without, it runs on a private Xvfb display and a screenshot
# is saved as build/try-installer/<kind>.png.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-single}
case $kind in single | web) ;; *) echo "usage: $0 [single|web]" >&2; exit 2 ;; esac

[ -x "$top/dist/veldbuild" ] && [ -f "$top/dist/setup.exe" ] || "$top/scripts/build.sh" dist
work=$top/build/try-installer
export WINEPREFIX=$top/build/try-installer-prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
rm -rf "$work"
mkdir -p "$work"
cp -r "$top/examples/demo" "$work/demo"

server=$work/server
cleanup() {
  python3 "$top/tests/web/server.py" stop "$server" >/dev/null 2>&1 || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# The web installation fetches from the loopback server's /files/ folder.
port=$(python3 "$top/tests/web/server.py" start "$server" | cut -d' ' -f1)
sed -i -e "s|\"downloads.example.com\"|\"127.0.0.1:$port\"|" -e 's|"/veld-demo/"|"/files/"|' "$work/demo/demo.isf"
"$top/dist/veldbuild" build "$work/demo/demo.isf" >"$work/build.log" || { cat "$work/build.log" >&2; exit 1; }
cp -r "$work/demo/output/web" "$server/files"
if [ "$kind" = web ]; then
  installer=$work/demo/output/web/setup.exe
else
  installer=$work/demo/output/VeldDemoSetup.exe
fi

if [ -n "${DISPLAY:-}" ]; then
  echo "starting $installer on $DISPLAY"
  wine "$installer"
  wineserver -w
  exit 0
fi

command -v Xvfb >/dev/null && command -v import >/dev/null || { echo "Xvfb and ImageMagick are needed (scripts/setup.sh)" >&2; exit 1; }
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:$n
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
wineboot -i >/dev/null 2>&1 || true
echo "starting $installer on the private display $DISPLAY"
wine "$installer" >/dev/null 2>&1 &
sleep "${TRY_INSTALLER_WAIT:-15}"  # Wine's start and the Package's acquisition
import -window root "$work/$kind.png"
echo "screenshot: $work/$kind.png"
wineserver -k
