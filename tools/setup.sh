#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are not yet installed, and
# with the argument `web` those of tools/debian-packages-web.txt too, then checks for Node.js.
# Safe to run again: it does nothing when everything is there. Uses sudo unless run as root.
#
#   tools/setup.sh        what the window, the command line and their tests need
#   tools/setup.sh web    and what the WebAssembly build, the npm package and the page need
set -euo pipefail

here=$(dirname "$0")
lists=("$here/debian-packages.txt")
web=false
if [[ "${1:-}" == web ]]; then
  web=true
  lists+=("$here/debian-packages-web.txt")
elif (($# > 0)); then
  echo "usage: tools/setup.sh [web]" >&2
  exit 2
fi

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == installed ]] || missing+=("$pkg")
done < <(cat "${lists[@]}")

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
  if $web; then check_node; fi
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
((EUID == 0)) || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
if $web; then check_node; fi
