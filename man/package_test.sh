#!/bin/sh
# Builds the Debian package as make package does, unpacks it into a scratch
# root and runs one program from there, and checks that its manual pages
# are in it.
# Usage: package_test.sh CMAKE BUILD_DIR VERSION PROGRAM...
set -eu
cmake=$1
build=$2
version=$3
shift 3
command -v dpkg >/dev/null || { echo "dpkg is not installed"; exit 77; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
(cd "$build" && "$(dirname "$cmake")/cpack" -G DEB -B "$root/out" >/dev/null)
deb=$(ls "$root"/out/*.deb)
dpkg -x "$deb" "$root/fs"
for program in "$@"; do
  [ -x "$root/fs/usr/bin/$program" ] || { echo "missing: usr/bin/$program"; exit 1; }
  [ -f "$root/fs/usr/share/man/man1/$program.1" ] || { echo "missing: $program.1"; exit 1; }
done
answer=$(printf '7\n' | "$root/fs/usr/bin/cubesum")
[ "$answer" = 784 ] || { echo "packaged cubesum wrote '$answer' for 7, not 784"; exit 1; }
shown=$("$root/fs/usr/bin/swapcount" --version | head -n 1)
[ "$shown" = "swapcount $version" ] || { echo "packaged swapcount --version: '$shown'"; exit 1; }
