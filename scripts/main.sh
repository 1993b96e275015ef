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
