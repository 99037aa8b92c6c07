#!/usr/bin/env bash
# Installs the build tree at $1 into a temporary root (DESTDIR, prefix /usr) and checks what
# arrived: exactly the expected files, icons of the size their folder names, a desktop entry and
# AppStream metainfo that their validators accept, and programs that start from there.
set -euo pipefail
build=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

expected=$(grep -v '^#' "$here/expected-files" | sort)
actual=$(cd "$root/usr" && find . -type f | sed 's|^\./||' | sort)
[ "$expected" = "$actual" ] || fail "installed files differ from expected-files:
$(diff <(echo "$expected") <(echo "$actual") || true)"

for dir in "$root"/usr/share/icons/hicolor/*x*; do
  size=${dir##*/}
  got=$(file -b "$dir/apps/com.lanhe.matterss.png")
  case "$got" in
    "PNG image data, ${size%x*} x ${size#*x},"*) ;;
    *) fail "icon $size is $got" ;;
  esac
done

desktop-file-validate "$root/usr/share/applications/com.lanhe.matterss.desktop" ||
  fail "desktop-file-validate refused the desktop entry"
grep -qx 'Exec=mattress-client' "$root/usr/share/applications/com.lanhe.matterss.desktop" ||
  fail "the desktop entry does not start mattress-client"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.lanhe.matterss.metainfo.xml" ||
  fail "appstreamcli refused the metainfo"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/com.lanhe.matterss.metainfo.xml" ||
  fail "the metainfo does not name release $version"
cmp -s "$here/../../LICENSE" "$root/usr/share/doc/mattress/LICENSE" || fail "LICENSE differs"

out=$("$root/usr/bin/mattress-client" --version) || fail "the installed client did not start"
[ "$out" = "客户管理 $version" ] || fail "the installed client says '$out'"
out=$("$root/usr/bin/mattress-sim" --version) || fail "the installed simulator did not start"
[ "$out" = "mattress-sim $version" ] || fail "the installed simulator says '$out'"

# The installed simulator starts and listens (its libraries and its key are found from there).
log="$root/sim.log"
"$root/usr/bin/mattress-sim" --listen 127.0.0.1:0 --interval 0 --residents 1 >"$log" 2>&1 &
sim=$!
for _ in $(seq 100); do grep -q 'listening on' "$log" && break; sleep 0.1; done
kill "$sim" 2>/dev/null || true
wait "$sim" 2>/dev/null || true
grep -q '^mattress-sim listening on 127.0.0.1:' "$log" || fail "the installed simulator did not start: $(cat "$log")"
echo "install tree ok"
