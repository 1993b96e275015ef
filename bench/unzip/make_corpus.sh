#!/usr/bin/env bash
# Builds a bench corpus from files on this machine: about 100 MB in a few thousand files
# of mixed kinds (C headers, Python sources, documentation, shared libraries), with
# their folders. The choice is stable: the same machine gives the same corpus. Also
# for the zip engine's bench: nothing in it is particular to extraction.
#   make_corpus.sh DIR [MEGABYTES]
set -euo pipefail
out=${1:?usage: make_corpus.sh DIR [MEGABYTES]}
limit=$(( ${2:-100} * 1024 * 1024 ))
rm -rf "$out"
mkdir -p "$out"
total=0
count=0
# Names that differ only in case are one file on Windows: keep the first.
declare -A seen
# Each source gives its share of the total, smaller files first within a source up to
# 4 MB each, so that the corpus has many files and some large ones.
sources=(/usr/include:30 /usr/lib/python3.11:20 /usr/share/doc:15 /usr/lib/x86_64-linux-gnu:35)
for entry in "${sources[@]}"; do
  source=${entry%%:*}
  share=$(( limit * ${entry##*:} / 100 ))
  taken=0
  while IFS= read -r -d '' file; do
    size=$(stat -c %s "$file")
    (( size > 4 * 1024 * 1024 )) && continue
    (( taken + size > share )) && break
    target="$out/${source#/}/${file#$source/}"
    key=${target,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    mkdir -p "$(dirname "$target")"
    cp -p "$file" "$target"
    taken=$(( taken + size ))
    count=$(( count + 1 ))
  done < <(find "$source" -type f -readable -print0 2>/dev/null | sort -z)
  total=$(( total + taken ))
done
echo "$count files, $(( total / 1024 / 1024 )) MB in $out"
