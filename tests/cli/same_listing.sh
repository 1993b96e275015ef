#!/usr/bin/env bash
# The Linux veldbuild and veldbuild.exe under Wine list the same project identically.
#   same_listing.sh NATIVE_VELDBUILD WIN32_VELDBUILD_EXE PROJECT.isf
set -eu
native=$1 windows=$2 project=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
here=$(cd "$(dirname "$0")/../wine" && pwd)
a=$(LANG=C "$native" list "$project")
b=$(LANG=C "$here/run" "$windows" list "Z:$project")
if [ "$a" != "$b" ]; then
  diff <(printf '%s\n' "$a") <(printf '%s\n' "$b") || true
  echo "the two listings differ" >&2
  exit 1
fi
printf '%s\n' "$a" | head -3
