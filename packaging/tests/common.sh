# shellcheck shell=bash
# Shared by the packaging checks: report every fault found, then fail once at the end.
faults=0

fault() {
  echo "FAULT: $*" >&2
  faults=$((faults + 1))
}

finish() {
  if ((faults > 0)); then
    echo "$faults fault(s)" >&2
    exit 1
  fi
  echo "all good"
}

# The expected file list without its comments, sorted.
expected_files() {
  grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/expected_files.txt" | sed '/^$/d' | LC_ALL=C sort
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; run tools/setup.sh" >&2; exit 1; }
  done
}
