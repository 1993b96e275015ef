#!/usr/bin/env bash
# The built manual: a PDF of 10 to 20 pages with its seven pictures, speaking of what an
# author needs, and with no troff or tbl source leaking into the text.
#   manual_test.sh veldsetup.pdf
set -u
pdf=$1
status=0
fail() { echo "FAIL: $*"; status=1; }

pages=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
[ -n "$pages" ] || { echo "FAIL: $pdf is missing or not a PDF"; exit 1; }
{ [ "$pages" -ge 10 ] && [ "$pages" -le 20 ]; } || fail "$pages pages, expected 10 to 20"

images=$(pdfimages -list "$pdf" | tail -n +3 | wc -l)
[ "$images" -eq 7 ] || fail "$images pictures, expected 7"

text=$(pdftotext -layout "$pdf" -)
for term in "Feature" "FileSet" "installation-item" "file-set" "advanced-condition" \
    "<InstallDir>\\doc" "<ProgramFiles>" "Windows 2000" "shortcut-title" "launchuninst" \
    "veldbuild build" "veldbuild list" "Exit code" "Z:" "web path" "instinfo.txt" \
    "filelist.txt" "filelist.zip" "VELDSETUPDATA" "unicows.dll" "/uninstall=" \
    "Lisez-moi[5]|Read me" "Warning : no file"; do
  grep -qF -- "$term" <<<"$text" || fail "the manual does not mention \"$term\""
done
# Escapes and table blocks that groff did not take show up as such in the text.
for leak in '\f(' '\fP' 'T{' 'T}' '.PDFPIC' '.TS'; do
  grep -qF -- "$leak" <<<"$text" && fail "source text \"$leak\" in the manual"
done
[ $status = 0 ] && echo "manual: $pages pages, $images pictures, every term found"
exit $status
