#!/usr/bin/env bash
# Installs the build tree into a fresh staging prefix, as `cmake --install` does for a user.
# Usage: stage_install.sh CMAKE BUILD_DIR STAGE_DIR
set -euo pipefail
cmake=$1 build=$2 stage=$3
rm -rf "$stage"
"$cmake" --install "$build" --prefix "$stage/usr"
