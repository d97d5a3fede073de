#!/usr/bin/env bash
# Builds the .deb with CPack and checks its control fields and its contents with dpkg-deb.
# Usage: debian_package.sh CPACK BUILD_DIR OUT_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"
cpack=$1 build=$2 out=$3 version=$4
need dpkg dpkg-deb dpkg-shlibdeps file lintian

rm -rf "$out"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out.log" 2>&1 ||
  { cat "$out.log" >&2; echo "cpack failed" >&2; exit 1; }

deb=$out/quenlor_${version}_$(dpkg --print-architecture).deb
[[ -f "$deb" ]] || { ls "$out" >&2; echo "no $deb" >&2; exit 1; }
dpkg-deb --info "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == quenlor ]] || fault "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fault "Version is '$(field Version)', not $version"
[[ "$(field Section)" == utils ]] || fault "Section is '$(field Section)'"
[[ "$(field Maintainer)" == *?"<"*@*">" ]] || fault "Maintainer '$(field Maintainer)' has no address"
description=$(field Description)
[[ "$description" == *$'\n'* ]] || fault "Description has no long text after its summary"

# dpkg-shlibdeps turns the libraries the programs link into versioned dependencies.
depends=$(field Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  [[ ", $depends," == *", $library (>= "*")," ]] || fault "Depends lacks a versioned $library: $depends"
done
[[ "$(field Recommends)" == *fonts-arphic-uming* ]] ||
  fault "Recommends lacks the window's fallback font: $(field Recommends)"

# The same files as a staged install, under /usr, owned by root.
listing=$(dpkg-deb --contents "$deb")
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | sed 's|^\./usr/||' | LC_ALL=C sort)
if [[ "$files" != "$(expected_files)" ]]; then
  fault "package files differ from expected_files.txt (< expected, > packaged):"
  diff <(expected_files) <(echo "$files") >&2 || true
fi
outside=$(awk '$6 !~ /^\.\/(usr\/.*)?$/ { print $6 }' <<<"$listing")
[[ -z "$outside" ]] || fault "files outside /usr: $outside"
owners=$(awk '$2 != "root/root" { print $2, $6 }' <<<"$listing")
[[ -z "$owners" ]] || fault "not owned by root: $owners"

# Programs ship without their debugging symbols.
dpkg-deb --extract "$deb" "$out/root"
for program in quenlor quenlor-cli; do
  kind=$(file -b "$out/root/usr/bin/$program")
  [[ "$kind" == ELF*", stripped"* ]] || fault "$program is not stripped: $kind"
done

# Lintian, with its informational, experimental and pedantic tags too, has nothing to say about
# the licence and the changelog; its other tags are shown for the log only. With --fail-on none no
# tag changes its exit status, so any status but 0 is lintian itself failing. Run as root, it
# warns on standard error, which is no tag.
status=0
tags=$(lintian --fail-on none --display-info --display-experimental --pedantic "$deb" 2>&1) ||
  status=$?
tags=$(grep -v '^running with root privileges' <<<"$tags" || true)
echo "lintian:"
echo "${tags:-(no tags)}"
((status == 0)) || fault "lintian failed (status $status)"
about=$(grep -Ei 'copyright|changelog|licen[cs]e|usr/share/doc/' <<<"$tags" || true)
[[ -z "$about" ]] || fault "lintian on the licence or the changelog: $about"

finish
