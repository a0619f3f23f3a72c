#!/usr/bin/env bash
# Builds the Debian package from a finished build, unpacks it into a scratch directory and checks
# its control fields and maintainer scripts, its file list, the desktop entry and that the unpacked
# command line runs.
#   CheckDebPackage.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/out/durarodi_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one durarodi_*.deb, got: ${debs[*]}"
deb=${debs[0]}

# Control fields: the Qt libraries, the platform plugins, the translations and the UI font.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6printsupport6 libqt6network6 qt6-qpa-plugins qt6-translations-l10n \
    fonts-wqy-zenhei libc6 libstdc++6; do
  grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = durarodi ] || fail "package name"

# After installing and removing, the MIME and desktop databases are brought up to date, each only
# where its tool is installed.
control="$scratch/control"
dpkg-deb -e "$deb" "$control"
for script in postinst postrm; do
  [ -x "$control/$script" ] || fail "no executable $script"
  sh -n "$control/$script" || fail "$script is not a valid shell script"
  for tool in update-mime-database update-desktop-database; do
    grep -q "command -v $tool" "$control/$script" || fail "$script does not guard $tool"
    grep -q "^ *$tool " "$control/$script" || fail "$script does not run $tool"
  done
done

# The file list, exactly the installed layout (directories left out).
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort >"$scratch/files"
cat >"$scratch/expected" <<'LIST'
usr/bin/durarodi
usr/bin/durarodi-cli
usr/lib/durarodi/DURarodi_Conifg.ini
usr/lib/durarodi/durarodi
usr/lib/durarodi/durarodi-cli
usr/share/applications/durarodi.desktop
usr/share/icons/hicolor/scalable/apps/durarodi.svg
usr/share/icons/hicolor/scalable/mimetypes/application-x-durarodi-record.svg
usr/share/mime/packages/durarodi.xml
LIST
# Skins appear once the build generates them; they are checked apart from the fixed list.
grep -v '^usr/lib/durarodi/[^/]*/' "$scratch/files" >"$scratch/fixed" || true
diff -u "$scratch/expected" "$scratch/fixed" || fail "file list differs"
for skin in "$build"/bin/*/TitleBar_config.ini; do
  [ -e "$skin" ] || continue
  name=$(basename "$(dirname "$skin")")
  grep -qx "usr/lib/durarodi/$name/TitleBar_config.ini" "$scratch/files" ||
    fail "skin $name not packaged"
done

# Unpacked: links into the program directory, the shipped defaults read-only, a valid entry.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
[ "$(readlink "$root/usr/bin/durarodi")" = ../lib/durarodi/durarodi ] || fail "bin/durarodi link"
[ -x "$root/usr/lib/durarodi/durarodi" ] || fail "program not executable"
perms=$(stat -c %a "$root/usr/lib/durarodi/DURarodi_Conifg.ini")
[ "$perms" = 444 ] || fail "shipped configuration is $perms, not read-only"
grep -qx 'Skin_Path=SkinConfig' "$root/usr/lib/durarodi/DURarodi_Conifg.ini" || fail "defaults"
desktop-file-validate "$root/usr/share/applications/durarodi.desktop" || fail "desktop entry"
grep -qx 'Exec=durarodi %F' "$root/usr/share/applications/durarodi.desktop" || fail "Exec"
grep -qx 'MimeType=application/x-durarodi-record;' "$root/usr/share/applications/durarodi.desktop" ||
  fail "MimeType"

# The unpacked command line runs through its link. The shipped configuration cannot be written
# by an ordinary user, so the user's own copy in the XDG directory is made from it. Root may
# write anything: then the check runs as nobody.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv is needed to run as an ordinary user"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$scratch"
fi
home="$scratch/home"
mkdir -p "$home"
[ "$(id -u)" -eq 0 ] && chown 65534:65534 "$home"
HOME="$home" XDG_CONFIG_HOME="$home/.config" "${as_user[@]}" \
  "$root/usr/bin/durarodi-cli" help >"$scratch/help" || fail "durarodi-cli help"
grep -q '^  download ' "$scratch/help" || fail "help text: $(cat "$scratch/help")"
HOME="$home" XDG_CONFIG_HOME="$home/.config" "${as_user[@]}" \
  "$root/usr/bin/durarodi-cli" ports >/dev/null || fail "durarodi-cli ports"
user_config="$home/.config/DURarodi/DURarodi_Conifg.ini"
cmp -s "$user_config" "$root/usr/lib/durarodi/DURarodi_Conifg.ini" ||
  fail "the user's configuration was not made from the shipped one"
echo "package ok: $(basename "$deb"), $(wc -l <"$scratch/files") files"
