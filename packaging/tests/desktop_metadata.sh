#!/usr/bin/env bash
# Validates the installed desktop entry and AppStream metainfo with the freedesktop tools, and
# checks that what they name (program, icon, desktop entry, version) is really installed.
# Usage: desktop_metadata.sh PREFIX VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"
prefix=$1 version=$2
need desktop-file-validate appstreamcli python3

desktop=$prefix/share/applications/quenlor.desktop
desktop-file-validate "$desktop" || fault "desktop-file-validate rejects $desktop"

key() { sed -n "s/^$1=//p" "$desktop"; }
exec_program=$(key Exec)
exec_program=${exec_program%% *}
[[ -x "$prefix/bin/$exec_program" ]] || fault "Exec=$exec_program is not installed in bin/"
icon=$(key Icon)
for size in 32x32/apps/$icon.png scalable/apps/$icon.svg; do
  [[ -f "$prefix/share/icons/hicolor/$size" ]] || fault "Icon=$icon has no hicolor/$size"
done
[[ -n "$(key 'Name\[zh_TW\]')" && -n "$(key 'Comment\[zh_TW\]')" ]] ||
  fault "the desktop entry has no Traditional Chinese Name or Comment"

for metainfo in "$prefix"/share/metainfo/*.xml; do
  appstreamcli validate --no-net "$metainfo" || fault "appstreamcli rejects $metainfo"
done
# The whole tree: each metainfo file together with the desktop entry it launches.
appstreamcli validate-tree --no-net "$prefix/.." || fault "appstreamcli validate-tree fails"

# Its file name carries its id, the programs it provides are there, and its newest release
# is this version.
python3 - "$prefix" "$version" <<'PY' || fault "the metainfo does not match the install"
import pathlib, sys, xml.etree.ElementTree as ET
prefix, version = pathlib.Path(sys.argv[1]), sys.argv[2]
ok = True
def fault(text):
    global ok
    ok = False
    print("FAULT:", text, file=sys.stderr)
for path in (prefix / "share/metainfo").glob("*.metainfo.xml"):
    root = ET.parse(path).getroot()
    cid = root.findtext("id")
    if path.name != f"{cid}.metainfo.xml":
        fault(f"{path.name} does not carry the component id {cid}")
    for binary in root.findall("provides/binary"):
        if not (prefix / "bin" / binary.text).is_file():
            fault(f"provided binary {binary.text} is not installed")
    releases = [r.get("version") for r in root.findall("releases/release")]
    if not releases or releases[0] != version:
        fault(f"newest release is {releases[:1]}, not {version}")
sys.exit(0 if ok else 1)
PY

finish
