#!/usr/bin/env bash
# Checks that a staged install holds the expected files, of the right kinds, and nothing else,
# and that the installed programs load their libraries and run.
# Usage: installed_files.sh PREFIX VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"
prefix=$1 version=$2
need file ldd

actual=$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
if [[ "$actual" != "$(expected_files)" ]]; then
  fault "installed files differ from expected_files.txt (< expected, > installed):"
  diff <(expected_files) <(echo "$actual") >&2 || true
fi

for program in quenlor quenlor-cli; do
  exe=$prefix/bin/$program
  [[ -x "$exe" ]] || { fault "$exe is not an executable"; continue; }
  missing=$(ldd "$exe" | grep 'not found' || true)
  [[ -z "$missing" ]] || fault "$program does not find all its libraries: $missing"
done

icons=$prefix/share/icons/hicolor
kind=$(file -b "$icons/32x32/apps/quenlor.png")
[[ "$kind" == "PNG image data, 32 x 32,"* ]] || fault "the 32x32 icon is not a 32 x 32 PNG: $kind"
kind=$(file -b "$icons/scalable/apps/quenlor.svg")
[[ "$kind" == *SVG* ]] || fault "the scalable icon is not an SVG: $kind"

if out=$("$prefix/bin/quenlor-cli" --version 2>&1); then
  [[ "$out" == *"$version"* ]] || fault "quenlor-cli --version says '$out', not $version"
else
  fault "quenlor-cli --version failed: $out"
fi

finish
