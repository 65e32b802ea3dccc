#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the desktop finds
# what it needs there: a valid menu entry, the program it starts and the icon
# it names, in every size.
#   check.sh BUILD_DIR
set -euo pipefail

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

status=0
expect() {
    [ -e "$prefix/$1" ] || { echo "missing after install: $1"; status=1; }
}

entry=share/applications/taufwerk.desktop
expect "$entry"
desktop-file-validate "$prefix/$entry" || status=1
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix/$entry")
icon=$(sed -n 's/^Icon=//p' "$prefix/$entry")
expect "bin/$program"
for size in 16 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/$icon.png"
done
expect "share/icons/hicolor/scalable/apps/$icon.svg"
exit "$status"
