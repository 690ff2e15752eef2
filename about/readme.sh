#!/bin/sh
# Writes the regions of README.md made from the descriptions in about/: the
# command line every program shares (about/common) and a section for each
# program, each between its begin and end marker lines. With --check it
# changes nothing, and fails where README.md is not what it would write
# (the test readme_descriptions).
# Usage: about/readme.sh [--check]
set -eu
about=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$about")
readme=$root/README.md
# The programs in the build's order, and the most threads --threads takes,
# from where the build takes them.
programs=$(sed -n 's/^set(PROGRAMS \(.*\))$/\1/p' "$root/CMakeLists.txt")
max_threads=$(sed -n 's/.*kMaxThreads = \([0-9][0-9]*\);.*/\1/p' "$root/cli/cli.cc")
[ -n "$programs" ] || { echo "readme.sh: no set(PROGRAMS ...) in CMakeLists.txt" >&2; exit 1; }
[ -n "$max_threads" ] || { echo "readme.sh: no kMaxThreads in cli/cli.cc" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
render() {
  awk -f "$about/render.awk" -v mode=readme -v dir="$about" -v max_threads="$max_threads" "$@"
}
render >"$work/common"
render -v programs="$programs" >"$work/programs"

# Each region is the lines between "<!-- begin NAME: ... -->" and
# "<!-- end NAME -->", with an empty line on either side.
awk -v work="$work" '
  function fail(message) { print "readme.sh: README.md: " message > "/dev/stderr"; failed = 1; exit 1 }
  /^<!-- begin [a-z]+: / {
    if (region != "") fail("line " NR ": a begin marker inside " region)
    region = $3
    sub(/:$/, "", region)
    print
    print ""
    file = work "/" region
    started = 0
    while ((status = (getline line < file)) > 0) {
      if (line == "" && !started) continue
      started = 1
      print line
    }
    if (status < 0) fail("line " NR ": no region named " region)
    close(file)
    print ""
    done[region] = 1
    next
  }
  /^<!-- end [a-z]+ -->$/ {
    if ($3 != region) fail("line " NR ": end " $3 " outside its region")
    region = ""
  }
  region == "" { print }
  END {
    if (failed) exit 1
    if (region != "") fail("no end of " region)
    if (!done["common"] || !done["programs"]) fail("the markers of the regions common and programs are missing")
  }
' "$readme" >"$work/README.md"

if [ "${1-}" = --check ]; then
  if ! cmp -s "$readme" "$work/README.md"; then
    diff -u "$readme" "$work/README.md" || true
    echo "README.md differs from its descriptions in about/ (above): run about/readme.sh"
    exit 1
  fi
else
  cat "$work/README.md" >"$readme"
fi
