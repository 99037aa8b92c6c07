#!/usr/bin/env bash
# Builds the Debian package of the build tree at $1 with CPack into a temporary folder (the same
# configuration scripts/package uses) and checks it: its file list, and that its dependencies are
# the run-time packages, with no build tool among them.
set -euo pipefail
build=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/mattress_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $out"

contents=$(dpkg-deb -c "$deb")
listed=$(echo "$contents" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
expected=$(grep -v '^#' "$here/expected-files" | sort)
[ "$listed" = "$expected" ] || fail "package files differ from expected-files:
$(diff <(echo "$expected") <(echo "$listed") || true)"
echo "$contents" | awk '$1 !~ /^d/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x" {exit 1}' || fail "a program is not executable"

[ "$(dpkg-deb -f "$deb" Package)" = mattress ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
description=$(dpkg-deb -f "$deb" Description)
case "$description" in *";"*) fail "the description came apart: $description" ;; esac
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6quick6 libqt6network6 libqt6websockets6 libqt6texttospeech6 \
  libqt6keychain1 libssl3 libbrotli1 qml6-module-qtquick-controls qml6-module-qtcharts qt6-qpa-plugins \
  qt6-speech-speechd-plugin speech-dispatcher; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$needed\b" || fail "Depends lacks $needed: $depends"
done
echo "$depends" | tr ',' '\n' | grep -Eq '^ *(cmake|ninja-build|clang[^ ]*|g\+\+[^ ]*|gcc[^ ]*|build-essential|pkg-config|[^ ]+-dev|[^ ]+-dev-tools)( |$)' &&
  fail "Depends names a build tool: $depends"
echo "package ok: $(basename "$deb")"
