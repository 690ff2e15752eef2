#!/bin/sh
# Writes the regions of README.md rendered from the manual pages: each is
# the lines between
#   <!-- begin PAGE: SECTION, ...; ... -->   and   <!-- end PAGE -->
# and holds those sections of BUILD_DIR/man/PAGE as mandoc -T markdown
# renders them, in the page's order. A section's heading goes one level
# below the README's heading before the region ("EXIT STATUS" as "### Exit
# status" under a "##"), a subsection's two; NAME and DESCRIPTION, the
# page's lead, go without theirs. mandoc keeps the lines of the page's
# source, a macro's word alone on its own; so the lines of a paragraph (or
# of a quoted one, "> ") are joined again and wrapped at 76 columns, never
# before a word that would begin a list, a quote or a heading there; code
# blocks (indented by a tab) stay as they are. With --check it changes nothing, and
# fails where README.md is not what it would write (the test
# readme_regions). Skipped (status 77) where mandoc is not installed.
# Usage: man/readme.sh [--check] BUILD_DIR
set -eu
check=
[ "${1-}" = --check ] && { check=1; shift; }
[ $# -eq 1 ] || { echo "usage: man/readme.sh [--check] BUILD_DIR" >&2; exit 2; }
command -v mandoc >/dev/null || { echo "mandoc is not installed"; exit 77; }
root=$(cd "$(dirname "$0")/.." && pwd)
readme=$root/README.md
pages=$1/man
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for page in $(sed -n 's/^<!-- begin \([^:]*\): .*/\1/p' "$readme" | sort -u); do
  [ -f "$pages/$page" ] || { echo "readme.sh: no $pages/$page: build $1 first" >&2; exit 1; }
  # Without the last line, the page's footer.
  mandoc -T markdown "$pages/$page" | sed '$d' >"$work/$page"
done

awk -v work="$work" '
  function fail(message) { print "readme.sh: README.md:" NR ": " message > "/dev/stderr"; failed = 1; exit 1 }
  function title(s) { return substr(s, 1, 1) tolower(substr(s, 2)) }
  function hashes(n,    s) { s = ""; while (n-- > 0) s = s "#"; return s }
  # The paragraph gathered so far, wrapped, after the prefix of its lines.
  function flush(    n, words, i, line, out) {
    if (text == "") return
    n = split(text, words, " ")
    line = prefix words[1]
    for (i = 2; i <= n; i++) {
      if (length(line) + 1 + length(words[i]) > 76 && words[i] !~ /^([-+*>|#=]+|[0-9]+[.)])$/) {
        out = out line "\n"
        line = prefix words[i]
      } else {
        line = line " " words[i]
      }
    }
    region = region out line "\n"
    text = ""
  }
  function add(line, quoted) {
    if (text != "" && quoted != (prefix == "> ")) flush()
    prefix = quoted ? "> " : ""
    if (quoted) line = substr(line, 3)
    text = text (text == "" ? "" : " ") line
  }
  /^<!-- begin [^:]+: / {
    if (page != "") fail("a begin marker inside the region of " page)
    page = $3
    sub(/:$/, "", page)
    wanted = $0
    sub(/^<!-- begin [^:]+: /, "", wanted)
    sub(/;.*/, "", wanted)
    split(wanted, names, /, */)
    split("", keep)
    for (i in names) keep[names[i]] = 1
    print
    region = ""
    file = work "/" page
    section = ""
    text = ""
    while ((status = (getline line < file)) > 0) {
      if (line ~ /^# /) {
        flush()
        section = substr(line, 3)
        if (section in keep && section != "NAME" && section != "DESCRIPTION")
          region = region "\n" hashes(level + 1) " " title(section) "\n"
        continue
      }
      if (!(section in keep)) continue
      if (line ~ /^## /) {
        flush()
        region = region hashes(level + 2) " " substr(line, 4) "\n"
      } else if (line == "" || line ~ /^\t/) {
        flush()
        region = region line "\n"
      } else {
        add(line, line ~ /^> /)
      }
    }
    flush()
    if (status < 0) fail("cannot read the page " page)
    close(file)
    gsub(/\n\n\n+/, "\n\n", region)
    sub(/^\n+/, "", region)
    sub(/\n+$/, "", region)
    if (region == "") fail("nothing of " wanted " in " page)
    print ""
    print region
    print ""
    next
  }
  /^<!-- end [^ ]+ -->$/ {
    if ($3 != page) fail("end " $3 " outside its region")
    page = ""
  }
  page != "" { next }
  /^#+ / { level = index($0, " ") - 1 }
  { print }
  END {
    if (failed) exit 1
    if (page != "") fail("no end of the region of " page)
  }
' "$readme" >"$work/README.md"

if [ -n "$check" ]; then
  if ! cmp -s "$readme" "$work/README.md"; then
    diff -u "$readme" "$work/README.md" || true
    echo "README.md differs from the manual pages (above): run man/readme.sh $1"
    exit 1
  fi
else
  cat "$work/README.md" >"$readme"
fi
