#!/usr/bin/env bash
# Checks the licence where an install states it: the copyright file in Debian's machine-readable
# format, carrying the MIT text of LICENSE word for word; the changelog beside it; and the
# licence fields of the AppStream metainfo.
# Usage: licence.sh PREFIX VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"
prefix=$1 version=$2
need python3 gzip dpkg-parsechangelog

doc=$prefix/share/doc/quenlor
licence=$(dirname "$0")/../../LICENSE

copyright=$doc/copyright
if [[ ! -f "$copyright" || -L "$copyright" ]]; then
  fault "$copyright is not a plain file"
else
  python3 - "$copyright" "$licence" <<'PY' || fault "the copyright file is not as it should be"
import re, sys

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
ok = True
def fault(text):
    global ok
    ok = False
    print("FAULT:", text, file=sys.stderr)

raw = open(sys.argv[1], encoding="utf-8").read()
licence = open(sys.argv[2], encoding="utf-8").read()

# Paragraphs of "Field: value" lines, a value going on in lines that start with a blank; the
# paragraphs are parted by empty lines.
paragraphs, fields, name = [], {}, None
for number, line in enumerate(raw.split("\n"), 1):
    if line.strip() == "":
        if fields:
            paragraphs.append(fields)
        fields, name = {}, None
    elif line[0] in " \t":
        if name is None:
            fault(f"line {number} goes on a field that is not there: {line!r}")
        else:
            fields[name] += "\n" + line
    elif m := re.fullmatch(r"([!-9;-~][!-9;-~]*):(.*)", line):
        name = m.group(1)
        if name in fields:
            fault(f"line {number} repeats the field {name}")
        fields[name] = m.group(2)
    else:
        fault(f"line {number} is neither a field nor its continuation: {line!r}")
if fields:
    paragraphs.append(fields)
if not raw.endswith("\n") or raw.endswith("\n\n"):
    fault("the file does not end in exactly one newline")

def first_line(value):
    return value.split("\n")[0].strip()

def text_of(value):
    """A field's lines after its first, without their leading blank; "." is an empty line."""
    lines = [l[1:] for l in value.split("\n")[1:]]
    return "\n".join("" if l == "." else l for l in lines).strip("\n")

if not raw.startswith(f"Format: {FORMAT}\n"):
    fault(f"the first line is not 'Format: {FORMAT}'")
header, rest = (paragraphs[0], paragraphs[1:]) if paragraphs else ({}, [])
if first_line(header.get("Upstream-Name", "")) != "Quenlor":
    fault(f"Upstream-Name is {first_line(header.get('Upstream-Name', ''))!r}, not Quenlor")

files = [p for p in rest if "Files" in p]
stand_alone = {first_line(p["License"]): text_of(p["License"])
               for p in rest if "Files" not in p and "License" in p}
for p in rest:
    if "Files" not in p and "License" not in p:
        fault(f"a paragraph is neither Files nor License: {sorted(p)}")
for p in files:
    for field in ("Copyright", "License"):
        if not p.get(field, "").strip():
            fault(f"Files: {first_line(p['Files'])} has no {field}")
    name = first_line(p.get("License", ""))
    if name and not text_of(p["License"]) and not stand_alone.get(name):
        fault(f"Files: {first_line(p['Files'])} names {name}, whose text is nowhere")
for name, text in stand_alone.items():
    if not text:
        fault(f"the License paragraph of {name} has no text")

# Later Files paragraphs override earlier ones, so the one for every file comes first.
if not files or first_line(files[0]["Files"]) != "*":
    fault("the first Files paragraph is not Files: *")
else:
    every = files[0]
    if first_line(every.get("License", "")) != "MIT":
        fault(f"Files: * is under {first_line(every.get('License', ''))!r}, not MIT")
    holder = re.search(r"^Copyright \(c\) (.+)$", licence, re.M)
    if not holder or holder.group(1) not in every.get("Copyright", ""):
        fault(f"Files: * does not name the holder of LICENSE: {every.get('Copyright', '')!r}")

# The MIT text is LICENSE's own, apart from where the lines break.
words = lambda text: text.split()
body = licence[licence.find("Permission is hereby granted"):]
if "MIT" not in stand_alone:
    fault("there is no License: MIT paragraph with the licence text")
elif words(stand_alone["MIT"]) != words(body):
    fault("the MIT text differs from LICENSE")
sys.exit(0 if ok else 1)
PY
fi

# The changelog of a package whose version has no Debian revision is changelog.gz; its newest
# entry is this version.
changelog=$doc/changelog.gz
if ! gzip -t "$changelog"; then
  fault "$changelog is not a valid gzip file"
else
  parsed=$(zcat "$changelog" | dpkg-parsechangelog -l - -S Version 2>&1) ||
    fault "dpkg-parsechangelog cannot read $changelog"
  [[ "$parsed" == "$version" ]] || fault "the changelog's newest entry is not $version: $parsed"
fi

python3 - "$prefix" <<'PY' || fault "the metainfo does not state the licences"
import pathlib, sys, xml.etree.ElementTree as ET
paths = list((pathlib.Path(sys.argv[1]) / "share/metainfo").glob("*.metainfo.xml"))
ok = bool(paths)
for path in paths:
    root = ET.parse(path).getroot()
    if root.findtext("project_license") != "MIT":
        ok = False
        print(f"FAULT: {path.name}: project_license is {root.findtext('project_license')!r}",
              file=sys.stderr)
    if root.findtext("metadata_license") not in ("FSFAP", "CC0-1.0"):
        ok = False
        print(f"FAULT: {path.name}: metadata_license is {root.findtext('metadata_license')!r}",
              file=sys.stderr)
sys.exit(0 if ok else 1)
PY

finish
