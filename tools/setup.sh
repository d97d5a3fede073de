#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are not yet installed.
# Safe to run again: it does nothing when everything is there. Uses sudo unless run as root.
set -euo pipefail

list="$(dirname "$0")/debian-packages.txt"
missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == installed ]] || missing+=("$pkg")
done <"$list"

# Node.js builds and tests the npm package and the page; Debian 12's own is too old.
check_node() {
  local version
  if ! version=$(node --version 2>/dev/null) || ! command -v npm >/dev/null; then
    echo "setup: Node.js 20 or later, with npm, is needed to build and test web/ (the npm package" >&2
    echo "and the page), and node or npm is not on PATH. Install Node.js 20 from nodejs.org or" >&2
    echo "NodeSource; Debian 12's nodejs package is too old." >&2
    exit 1
  fi
  local major=${version#v}
  major=${major%%.*}
  if ((major < 20)); then
    echo "setup: Node.js 20 or later is needed to build and test web/; node is $version." >&2
    exit 1
  fi
}

if ((${#missing[@]} == 0)); then
  check_node
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
((EUID == 0)) || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
check_node
