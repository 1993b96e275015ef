#!/usr/bin/env bash
# The main job: set up the machine, build the tool chain into dist/, and show the demo project.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" dist
"$top/dist/veldbuild" list "$top/examples/demo/demo.isf"
