#!/usr/bin/env bash
# The Linux veldbuild and veldbuild.exe under Wine build the same filelist.txt from the
# same demo files in the same place (archive times aside: each build writes its archives
# anew).
#   same_build.sh NATIVE_VELDBUILD WIN32_VELDBUILD_EXE DIST_DIR WORK_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/build_demo.sh" "$1" "$3" "$4/demo" >/dev/null
mv "$4/demo/filelist.txt" "$4/native-filelist.txt"
"$here/build_demo.sh" "$2" "$3" "$4/demo" wine >/dev/null
# File-set lines end with the archive's local time (two hex fields).
mask() { sed -E 's/^(\$[0-9]+,[0-9]+,[0-9]+),[0-9a-f]{8},[0-9a-f]{8}/\1,TIME,TIME/' "$1"; }
if ! diff <(mask "$4/native-filelist.txt") <(mask "$4/demo/filelist.txt"); then
  echo "the two builds made different file lists" >&2
  exit 1
fi
wc -l <"$4/native-filelist.txt"
