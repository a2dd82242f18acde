#!/usr/bin/env bash
# The app and tools packages, unpacked into a throw-away folder (no install, no root): their
# programs run from the package with this system's libraries, and the app's desktop entry names
# the program and icon the package holds.
#
#   tests/packaging/app-tools-packages.sh PATH/ombravela_*.deb PATH/ombravela-tools_*.deb
set -euo pipefail
app_deb=${1:?the ombravela .deb}
tools_deb=${2:?the ombravela-tools .deb}
say() { echo "package-test: $*"; }
fail() { echo "package-test: FAILED: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/omb-app-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$app_deb" "$work/root"
dpkg-deb -x "$tools_deb" "$work/root"

entry=$work/root/usr/share/applications/ombravela.desktop
[[ -f "$entry" ]] || fail "the app package has no desktop entry"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[[ -x "$work/root/usr/games/$exec_name" ]] || fail "the desktop entry starts $exec_name, which the package lacks"
[[ -f "$work/root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ]] || fail "the desktop entry's icon $icon_name is not in the package"

# The app opens its first screen offscreen and quits by itself; no service is needed for that.
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work timeout 60 "$work/root/usr/games/ombravela" \
  --data "$work/device" --quit-after 1500 >"$work/app.log" 2>&1 || { tail -10 "$work/app.log" >&2; fail "the packaged app did not run"; }
grep -q '^Quitting after' "$work/app.log" || { tail -10 "$work/app.log" >&2; fail "the packaged app did not reach its frame loop"; }
say "the packaged app runs and its desktop entry matches the package"

tools=()
for tool in "$work"/root/usr/bin/ombravela-*; do
  "$tool" --help >/dev/null 2>&1 || fail "$(basename "$tool") from the package does not run"
  tools+=("$(basename "$tool")")
done
(( ${#tools[@]} > 0 )) || fail "the tools package holds no tool"
say "the packaged tools run: ${tools[*]}"
