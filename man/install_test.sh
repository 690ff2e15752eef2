#!/bin/sh
# Installs the build as make install does, under a prefix and a staging
# DESTDIR in a fresh directory, then checks that the programs, their
# compressed manual pages, the copyright file and the changelog are in
# place, and nothing else (lintian's overrides are the package's alone),
# and runs one program from there.
# Usage: install_test.sh CMAKE BUILD_DIR NAME PROGRAM...
set -eu
cmake=$1
build=$2
name=$3
shift 3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage "$cmake" --install "$build" --prefix /opt/exact-filters >/dev/null
root=$stage/opt/exact-filters
for file in "$@"; do
  echo "bin/$file"
  echo "share/man/man1/$file.1.gz"
done >"$stage/expected"
echo "share/doc/$name/copyright" >>"$stage/expected"
echo "share/doc/$name/changelog.gz" >>"$stage/expected"
(cd "$root" && find . -type f | sed 's|^\./||') | sort >"$stage/installed"
sort -o "$stage/expected" "$stage/expected"
diff -u "$stage/expected" "$stage/installed" || { echo "installed files differ from expected (above)"; exit 1; }
for program in "$@"; do
  [ -x "$root/bin/$program" ] || { echo "not executable: bin/$program"; exit 1; }
done
answer=$(printf '7\n' | "$root/bin/cubesum")
[ "$answer" = 784 ] || { echo "installed cubesum wrote '$answer' for 7, not 784"; exit 1; }
