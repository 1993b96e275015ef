#!/usr/bin/env bash
# Takes a picture of the options dialog in English and in French (options_en.png,
# options_fr.png in the given folder) from the Wine prefix's private display.
#   options_screenshots.sh <options_dialog_tests.exe> <folder>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
command -v import >/dev/null || { echo "ImageMagick's import is missing (scripts/setup.sh)" >&2; exit 1; }
"$VELD_WINE_RUN" cmd /c exit  # the prefix and its display are up
DISPLAY=$(cut -d' ' -f1 "$VELD_WINEPREFIX.display")
export DISPLAY
for language in en fr; do
  handshake=$(mktemp -d)
  VELD_OPTIONS_SHOTS=$handshake VELD_OPTIONS_SHOT_LANGUAGE=$language \
    "$VELD_WINE_RUN" "$program" --gtest_filter='*Screenshot' >"$handshake/log" 2>&1 &
  runner=$!
  for _ in $(seq 300); do [ -e "$handshake/ready" ] && break; sleep 0.1; done
  if [ ! -e "$handshake/ready" ]; then
    cat "$handshake/log" >&2
    kill "$runner" 2>/dev/null || true
    exit 1
  fi
  sleep 0.5  # the last paint
  import -window root "$out/options_$language.png"
  touch "$handshake/taken"
  wait "$runner"
  rm -rf "$handshake"
done
ls -l "$out"/options_*.png
