#!/bin/sh
# Builds the Debian package twice, as users and distributions check a
# package: once from this build tree, and once from a copy of the sources
# in another directory, configured and built afresh a little later. The two
# must be the same bytes, with SOURCE_DATE_EPOCH the time of the last
# commit (as make package sets it), or else this run's. Where they differ,
# diffoscope (if installed) says how. Skipped (status 77) where a tool it
# needs is missing.
# Usage: reproducible_test.sh CMAKE SOURCE_DIR BUILD_DIR [-DVAR=VALUE]...
# (the settings BUILD_DIR was configured with)
set -eu
cmake=$1
source=$2
build=$3
shift 3
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v $tool >/dev/null || { echo "$tool is not installed"; exit 77; }
done
fail() { echo "$*"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cpack=$(dirname "$cmake")/cpack
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH

(cd "$build" && "$cpack" -G DEB -B "$root/first" >/dev/null)

# The sources git tracks (all of them, outside a git checkout), elsewhere.
mkdir "$root/copy"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$root/copy"
else
  (cd "$source" && tar -cf - --exclude='./build*' .) | tar -xf - -C "$root/copy"
fi
sleep 1
(cd "$root/copy" && "$cmake" -S . -B build -DBUILD_TESTING=OFF "$@" >/dev/null &&
  "$cmake" --build build --target installable -j 2 >/dev/null &&
  cd build && "$cpack" -G DEB -B "$root/second" >/dev/null) || fail "the second build failed"

first=$(ls "$root"/first/*.deb)
second=$(ls "$root"/second/*.deb)
if ! cmp -s "$first" "$second"; then
  command -v diffoscope >/dev/null && diffoscope "$first" "$second" | head -n 40
  fail "two builds of the same sources made different packages"
fi
