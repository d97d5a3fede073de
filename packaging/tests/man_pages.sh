#!/usr/bin/env bash
# Checks that every installed program has a man page that renders without warnings, and that
# the page of quenlor-cli names every option its --help lists.
# Usage: man_pages.sh PREFIX VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"
prefix=$1
need man gzip

man1=$prefix/share/man/man1
for exe in "$prefix"/bin/*; do
  page=$man1/$(basename "$exe").1.gz
  [[ -f "$page" ]] || { fault "$(basename "$exe") has no man page"; continue; }
  gzip -t "$page" || { fault "$page is not a valid gzip file"; continue; }
  # The way lintian renders a page to catch roff mistakes: any warning is a fault.
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null || echo "man failed")
  [[ -z "$warnings" ]] || fault "$page renders with warnings: $warnings"
done

# Options as --help shows them, for the program and for each command.
cli=$prefix/bin/quenlor-cli
page_text=$(zcat "$man1/quenlor-cli.1.gz" | sed 's/\\-/-/g')
for command in "" check make; do
  # shellcheck disable=SC2086  # an empty command is no argument
  help=$("$cli" $command --help 2>&1) || fault "quenlor-cli $command --help fails"
  for option in $(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
    grep -qE -e "$option([^a-z0-9-]|\$)" <<<"$page_text" ||
      fault "quenlor-cli${command:+ $command} has $option, which its man page does not describe"
  done
  [[ -z "$command" || "$page_text" == *".B $command"* ]] ||
    fault "the man page does not describe the command $command"
done

finish
