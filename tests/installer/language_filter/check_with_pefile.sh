#!/usr/bin/env bash
# The language reduction checked from outside: copies of the samples are reduced under
# Wine by language_filter_run, then their resources are read back with pefile.
#   check_with_pefile.sh RUN_TOOL UNICOWS_DLL SAMPLE SAMPLE_WITHOUT_ENGLISH
set -u
tool=$1 unicows=$2 sample=$3 without_english=$4
here=$(cd "$(dirname "$0")" && pwd)
read_resources() { /usr/bin/python3 "$here/pefile_languages.py" "$1"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The languages that stay of every resource, sorted, as "type/name:language" lines.
expect() {  # what, file, expected lines
  local got
  got=$(read_resources "$2" | sort) || { echo "FAIL $1: pefile could not read $2"; failures=$((failures+1)); return; }
  if [ "$got" != "$(printf '%s\n' "$3" | sort)" ]; then
    echo "FAIL $1:"; diff <(printf '%s\n' "$3" | sort) <(printf '%s\n' "$got"); failures=$((failures+1))
  else
    echo "ok   $1"
  fi
}

every() {  # the lines of a sample reduced to one language; "neutral" adds the neutral-only resource
  printf 'PAYLOAD/5:%s\n5/100:%s\n6/1:%s\n10/GREETING:%s\n16/1:%s' "$1" "$1" "$1" "$1" "$1"
  [ "${2:-}" = neutral ] && printf '\n10/7:0000'
}

# The sample itself holds several languages per resource (the check can fail).
[ "$(read_resources "$sample" | grep -c '^6/1:')" = 3 ] && echo "ok   sample has three string tables" ||
  { echo "FAIL sample should have three string tables"; failures=$((failures+1)); }

run() {  # source, copy name, language code
  cp "$1" "$work/$2" && "$VELD_WINE_RUN" "$tool" "Z:$unicows" "Z:$work/$2" "$3" >/dev/null ||
    { echo "FAIL the filter on $2 for $3"; failures=$((failures+1)); }
}

run "$sample" french.exe 5
expect "French kept" "$work/french.exe" "$(every 040C neutral)"
run "$sample" spanish.exe 3
expect "English kept when Spanish is absent" "$work/spanish.exe" "$(every 0409 neutral)"
run "$without_english" first.exe 3
expect "the first kept without English" "$work/first.exe" "$(every 0407)"

exit $((failures > 0))
