#!/usr/bin/env bash
# Installs a finished build into a scratch prefix and checks that the desktop learns the record
# file type from it: the shared-mime-info entry names *.qd application/x-durarodi-record with its
# comment and icon, xdg-mime finds the type and the program for it, and the desktop entry is valid.
#   CheckInstalledFileType.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
type=application/x-durarodi-record

# The tools are part of the test: a missing one fails it (scripts/bootstrap installs them).
for tool in xdg-mime update-mime-database update-desktop-database desktop-file-validate; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/bootstrap)"
done

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
share="$prefix/share"
[ -f "$share/mime/packages/durarodi.xml" ] || fail "no shared-mime-info entry installed"

# Only the scratch prefix is looked at: neither this machine's databases nor the user's.
mkdir -p "$scratch/home"
query() {
  env -u XDG_CURRENT_DESKTOP HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" \
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_CONFIG_DIRS="$scratch/etc" \
    XDG_DATA_DIRS="$share" xdg-mime query "$@"
}
# A record file as the program writes one: the parameter block's bytes, no magic.
sample="$scratch/x.qd"
head -c 228 /dev/zero | tr '\0' '\244' >"$sample"
printf '\003\000\000\000' >>"$sample"

before=$(query filetype "$sample" 2>/dev/null || true)
[ "$before" != "$type" ] || fail "the type is known before its database was built"

XDG_DATA_DIRS="$share" update-mime-database "$share/mime"
after=$(query filetype "$sample")
[ "$after" = "$type" ] || fail "xdg-mime query filetype x.qd gave '$after', not $type"
described="$share/mime/$type.xml"
grep -q '<comment>记录仪数据文件</comment>' "$described" || fail "comment: $(cat "$described")"
icon=$(sed -n 's/.*<icon name="\([^"]*\)".*/\1/p' "$described")
[ "$icon" = application-x-durarodi-record ] || fail "icon name '$icon'"
[ -f "$share/icons/hicolor/scalable/mimetypes/$icon.svg" ] || fail "icon $icon.svg not installed"

entry="$share/applications/durarodi.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refused $entry"
grep -qx "MimeType=$type;" "$entry" || fail "the desktop entry names no MimeType"
grep -qx 'Exec=durarodi %F' "$entry" || fail "the desktop entry's Exec passes no files"
update-desktop-database "$share/applications"
handler=$(query default "$type")
[ "$handler" = durarodi.desktop ] || fail "xdg-mime query default $type gave '$handler'"
echo "file type ok: $after, opened by $handler"
