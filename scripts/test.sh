#!/usr/bin/env bash
# Every test: set up the machine, build both targets and the fuzz targets, run ctest once.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" tests
cd "${VELD_BUILD:-$top/build}"
exec ctest --output-on-failure -j "${VELD_JOBS:-$(nproc)}" "$@"
