#!/bin/sh
# Runs the examples of the README as a reader would type them: each
# indented line "$ COMMAND" (four blanks or, where rendered from a manual
# page, a tab), in order and in one shell, in a scratch directory where
# build/ is the build tree; each must print exactly the lines indented
# alike that follow it, standard error included.
# Usage: readme_test.sh README BUILD_DIR
set -eu
readme=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$build" "$work/build"
awk -v dir="$work" '
  /^(    |\t)\$ / {
    indent = substr($0, 1, 1) == "\t" ? 1 : 4
    n++; print substr($0, indent + 3) > (dir "/command" n); printf "" > (dir "/want" n)
    shown = 1; next
  }
  shown && substr($0, 1, indent) == (indent == 1 ? "\t" : "    ") {
    print substr($0, indent + 1) > (dir "/want" n); next
  }
  { shown = 0 }
  END { print n + 0 > (dir "/count") }
' "$readme"
cd "$work"
count=$(cat count)
[ "$count" -gt 0 ] || { echo "no examples in $readme"; exit 1; }
status=0
i=1
while [ $i -le "$count" ]; do
  command=$(cat command$i)
  eval "$command" >got$i 2>&1 || true
  if ! cmp -s want$i got$i; then
    echo "\$ $command"
    diff want$i got$i || true
    status=1
  fi
  i=$((i + 1))
done
exit $status
