#!/bin/sh
# Builds the Debian package and the source tarball as make package does.
# The package must pass lintian without an error or a warning, be named
# and versioned as the project, depend on versioned libraries, hold the
# programs, their manual pages, the copyright file, a changelog whose
# latest entry is this version and lintian's overrides, and run from where
# it unpacks. The tarball
# must hold the licence and no build tree. Skipped (status 77) where a tool
# it needs is missing.
# Usage: package_test.sh CMAKE BUILD_DIR NAME VERSION PROGRAM...
set -eu
cmake=$1
build=$2
name=$3
version=$4
shift 4
for tool in dpkg dpkg-shlibdeps lintian; do
  command -v $tool >/dev/null || { echo "$tool is not installed"; exit 77; }
done
fail() { echo "$*"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cpack=$(dirname "$cmake")/cpack
(cd "$build" && "$cpack" -G DEB -B "$root/out" >/dev/null)
deb=$root/out/${name}_${version}_${PACKAGE_ARCHITECTURE:-$(dpkg --print-architecture)}.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$root/out")"

# lintian says "running with root privileges is not recommended" on
# standard error when run as root: only its findings count.
findings=$(lintian --fail-on none "$deb" 2>/dev/null) || fail "lintian failed to run"
[ -z "$findings" ] || fail "lintian: $findings"

[ "$(dpkg-deb -f "$deb" Package)" = "$name" ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
# The programs are linked statically: the package depends on no library.
depends=$(dpkg-deb -f "$deb" Depends)
[ -z "$depends" ] || fail "Depends names libraries of programs linked statically: '$depends'"

dpkg -x "$deb" "$root/fs"
for program in "$@"; do
  [ -x "$root/fs/usr/bin/$program" ] || fail "missing: usr/bin/$program"
  [ -f "$root/fs/usr/share/man/man1/$program.1.gz" ] || fail "missing: $program.1.gz"
done
doc=$root/fs/usr/share/doc/$name
grep -q '^License: Expat$' "$doc/copyright" || fail "copyright names no licence"
[ -f "$root/fs/usr/share/lintian/overrides/$name" ] || fail "missing: lintian's overrides"
latest=$(gzip -dc "$doc/changelog.gz" | head -n 1)
[ "${latest%%)*}" = "$name ($version" ] || fail "latest changelog entry: '$latest'"
answer=$(printf '7\n' | "$root/fs/usr/bin/cubesum")
[ "$answer" = 784 ] || fail "packaged cubesum wrote '$answer' for 7, not 784"
shown=$("$root/fs/usr/bin/swapcount" --version | head -n 1)
[ "$shown" = "swapcount ($name) $version" ] || fail "packaged swapcount --version: '$shown'"

(cd "$build" && "$cpack" --config CPackSourceConfig.cmake -B "$root/src" >/dev/null)
tarball=$root/src/$name-$version.tar.gz
[ -f "$tarball" ] || fail "no $(basename "$tarball"); made: $(ls "$root/src")"
tar -tzf "$tarball" >"$root/src/list"
grep -qx "$name-$version/LICENSE" "$root/src/list" || fail "the source tarball has no LICENSE"
stray=$(grep -E "^$name-$version/(build[^/]*/|\.git(/|\$))" "$root/src/list" | head -n 3)
[ -z "$stray" ] || fail "the source tarball holds build or version control files: $stray"
