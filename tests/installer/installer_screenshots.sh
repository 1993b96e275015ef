#!/usr/bin/env bash
# Pictures of the installer's progress window and options dialog in English and in
# French (progress_en.png, options_en.png, progress_fr.png, options_fr.png in the given
# folder), taken from the Wine prefix's private display while the demo's single-exe runs.
#   installer_screenshots.sh <installer_options_tests.exe> <folder> <locale folder>
# The test program writes the name of the picture it wants into want and waits for taken.
set -euo pipefail
program=$1
out=$2
locales=$3
mkdir -p "$out" "$locales"
command -v import >/dev/null || { echo "ImageMagick's import is missing (scripts/setup.sh)" >&2; exit 1; }
[ -d "$locales/fr_FR.UTF-8" ] || localedef -i fr_FR -f UTF-8 "$locales/fr_FR.UTF-8" || true
"$VELD_WINE_RUN" cmd /c exit  # the prefix and its display are up
DISPLAY=$(cut -d' ' -f1 "$VELD_WINEPREFIX.display")
export DISPLAY
for language in en fr; do
  handshake=$(mktemp -d)
  locale=()
  [ "$language" = fr ] && locale=(LOCPATH="$locales" LC_ALL=fr_FR.UTF-8)
  env "${locale[@]}" VELD_INSTALLER_SHOTS="$handshake" \
    "$VELD_WINE_RUN" "$program" --gtest_filter='*Screenshots' >"$handshake/log" 2>&1 &
  runner=$!
  while kill -0 "$runner" 2>/dev/null; do
    if [ -e "$handshake/want" ]; then
      name=$(cat "$handshake/want")
      rm "$handshake/want"
      sleep 0.5  # the last paint
      import -window root "$out/${name}_$language.png"
      touch "$handshake/taken"
    fi
    sleep 0.1
  done
  if ! wait "$runner"; then
    cat "$handshake/log" >&2
    exit 1
  fi
  rm -rf "$handshake"
done
ls -l "$out"/progress_*.png "$out"/options_??.png
