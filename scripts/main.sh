#!/usr/bin/env bash
# The main job: set up the machine, build the tool chain into dist/, and build the demo
# project into its web installation directory and single-exe installer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" dist
"$top/dist/veldbuild" list "$top/examples/demo/demo.isf"
"$top/dist/veldbuild" build "$top/examples/demo/demo.isf"
echo "web installation: $top/examples/demo/output/web"
echo "single-exe installer: $top/examples/demo/output/VeldDemoSetup.exe"

# The demo installed silently under Wine, in a prefix of its own, as an administrator's
# deployment would run it; a private X display holds the installer's hidden window.
prefix=$top/build/demo-prefix
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
log='C:\veld-demo-install.log'
set +e
xvfb-run -a sh -c 'wineboot -i >/dev/null 2>&1; wine "$1" /silent "/log=$2"; code=$?; wineserver -w; exit $code' \
  sh "$top/examples/demo/output/VeldDemoSetup.exe" "$log"
code=$?
set -e
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Veld Demo1.0'
folder=$(wine reg query "$key" /v InstallLocation 2>/dev/null | sed -n 's/.*REG_SZ *//p' | tr -d '\r')
echo "silent installation: exit code $code; its log:"
cat "$(winepath -u "$log" 2>/dev/null)" 2>/dev/null | sed 's/^/  /'
if [ "$code" -ne 0 ] || [ -z "$folder" ]; then
  echo "the silent installation failed" >&2
  exit 1
fi
echo "installed into $folder, that is $(winepath -u "$folder" 2>/dev/null):"
ls -R "$(winepath -u "$folder")" | sed 's/^/  /'
