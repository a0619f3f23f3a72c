#!/usr/bin/env bash
# The Windows build under Wine, each part in a Wine prefix of its own in a temporary folder:
#  - every test program of build-win/bin (the core tests and the fuzz corpus replays);
#  - durarodi-cli.exe against the Linux build's emulated logger through a COM port (the prefix's
#    dosdevices/com7 link onto the emulator's pseudo-terminal): info, download and export must
#    give, byte for byte, what the Linux build gives from the same logger.
# Usage: tests/wine/run-wine-tests.sh BUILD_DIR BUILD_WIN_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
linux="$(cd "${1:-build}" && pwd)"
windows="$(cd "${2:-build-win}" && pwd)"
wine="$(command -v wine || command -v wine64)"

work="$(mktemp -d)"
emulator=""
cleanup() {
  [ -n "$emulator" ] && kill "$emulator" 2>/dev/null && wait "$emulator" 2>/dev/null
  for prefix in "$work"/prefix-*; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

export WINEDEBUG=-all
# A zone both C runtimes read the same way (China Standard Time, no summer time).
export TZ=CST-8
export SOURCE_DATE_EPOCH=1714550400

new_prefix() {
  local prefix="$work/prefix-$1"
  mkdir -p "$prefix"
  WINEPREFIX="$prefix" wineboot -i >/dev/null 2>&1
  WINEPREFIX="$prefix" wineserver -w
  echo "$prefix"
}

failures=0
fail() {
  echo "wine: FAILED: $*" >&2
  failures=$((failures + 1))
}

# --- the Windows test programs ----------------------------------------------------------------
prefix="$(new_prefix tests)"
total=0
for exe in "$windows"/bin/test_*.exe; do
  name="$(basename "$exe" .exe)"
  if output="$(cd "$work" && WINEPREFIX="$prefix" timeout 600 "$wine" "$exe" 2>&1)"; then
    count="$(printf '%s\n' "$output" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p')"
    total=$((total + ${count:-0}))
    echo "wine: $name: ${count:-0} tests passed"
  else
    printf '%s\n' "$output" | grep -E '^\[  FAILED  \]|Failure' | head -20 >&2
    fail "$name"
  fi
done
for exe in "$windows"/bin/*_replay.exe; do
  name="$(basename "$exe" _replay.exe)"
  corpus="$source_dir/tests/fuzz/corpus/$name"
  if (cd "$work" && WINEPREFIX="$prefix" timeout 600 "$wine" "$exe" "$corpus" >/dev/null 2>&1); then
    total=$((total + 1))
    echo "wine: $name corpus replayed"
  else
    fail "$name corpus"
  fi
done
echo "wine: $total tests passed in the Windows test programs"

# --- durarodi-cli.exe through a COM port -------------------------------------------------------
prefix="$(new_prefix cli)"
"$linux/bin/durarodi-cli" emulate --state "$here/logger.ini" >"$work/emulator.out" 2>/dev/null &
emulator=$!
for _ in $(seq 100); do
  [ -s "$work/emulator.out" ] && break
  sleep 0.1
done
pty="$(head -n 1 "$work/emulator.out")"
[ -c "$pty" ] || { fail "the emulator gave no pseudo-terminal"; exit 1; }
ln -sfn "$pty" "$prefix/dosdevices/com7"

# Chinese folder and file names: the command line reaches the program as UTF-16.
win="$work/Windows 导出"
lin="$work/linux"
mkdir -p "$win" "$lin"
cp "$windows/bin/durarodi-cli.exe" "$win/"
cli_exe() { (cd "$win" && WINEPREFIX="$prefix" timeout 300 "$wine" durarodi-cli.exe "$@"); }
cli_linux() { (cd "$lin" && timeout 300 "$linux/bin/durarodi-cli" "$@"); }

step() {
  local what="$1"
  shift
  if "$@"; then echo "wine: $what"; else fail "$what"; fi
}

info_windows() { cli_exe info --port 7 >"$work/info-windows.txt"; }
info_linux() { cli_linux info --device "$pty" >"$work/info-linux.txt"; }
step "info --port 7" info_windows
step "Linux info" info_linux
step "download --port 7" cli_exe download --port 7 -o "历史记录.qd" --trace "跟踪.txt" 2>/dev/null
step "Linux download" cli_linux download --device "$pty" -o history.qd 2>/dev/null
for format in csv txt; do
  step "export .$format" cli_exe export "历史记录.qd" -o "历史记录.$format"
  step "Linux export .$format" cli_linux export history.qd -o "history.$format"
done

same() {
  if cmp -s "$1" "$2"; then echo "wine: $3 byte for byte as on Linux"; else fail "$3 differs"; fi
}
same "$win/历史记录.qd" "$lin/history.qd" "record file"
same "$win/历史记录.csv" "$lin/history.csv" "CSV export"
same "$win/历史记录.txt" "$lin/history.txt" "TXT export"
# Text on a redirected stdout keeps the C runtime's CR LF line ends; the words are the same.
if diff <(tr -d '\r' <"$work/info-windows.txt") "$work/info-linux.txt" >/dev/null; then
  echo "wine: info prints what Linux prints"
else
  fail "info differs"
fi
[ "$(find "$win" -name '.~dr*' | wc -l)" -eq 0 ] || fail "a temporary was left behind"
if grep -q '^[0-9.]* outcome' "$win/跟踪.txt" 2>/dev/null; then
  echo "wine: the protocol trace went into a Chinese-named file"
else
  fail "no protocol trace"
fi

if [ "$failures" -ne 0 ]; then
  echo "wine: $failures failures" >&2
  exit 1
fi
echo "wine: all passed"
