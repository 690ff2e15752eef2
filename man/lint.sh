#!/bin/sh
# Checks the manual pages with mandoc's linter, all at once so that their
# cross references resolve: any message at all fails. Skipped (status 77)
# where mandoc is not installed.
# Usage: lint.sh PAGE...
command -v mandoc >/dev/null || { echo "mandoc is not installed"; exit 77; }
# The footer names the project and its version on purpose (without it,
# viewers fill in a system name of their own): that style note is
# expected. So are notes on the system's own pages the text refers to
# (cat(1), write(2)), which a machine may lack or not have indexed.
messages=$(mandoc -Tlint "$@" 2>&1 |
  grep -v -e 'operating system explicitly specified' -e 'mandoc.db' \
    -e 'referenced manual not found: Xr \(cat 1\|write 2\)$' || true)
[ -z "$messages" ] || { printf '%s\n' "$messages"; exit 1; }
