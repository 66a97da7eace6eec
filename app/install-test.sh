#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the package there: the desktop entry and the
# metainfo validate, every picture they name is installed, and the installed game starts with the
# content of the prefix and draws a frame. Usage: install-test.sh CMAKE BUILD_DIR WORK_DIR
set -euo pipefail
cmake=$1
build=$2
work=$3
app_id=io.github.gatewarden.Gatewarden

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log"

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"

icon=$(sed -n 's/^Icon=//p' "$prefix/share/applications/$app_id.desktop")
for size in 48 64 128 256; do
    test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" || { echo "no $size px icon" >&2; exit 1; }
done
shots=$(grep -o 'screenshots/[A-Za-z0-9_-]*\.png' "$prefix/share/metainfo/$app_id.metainfo.xml")
[[ -n "$shots" ]] || { echo "the metainfo names no screenshot" >&2; exit 1; }
for shot in $shots; do
    test -s "$prefix/share/gatewarden/$shot" || { echo "$shot is not installed" >&2; exit 1; }
done

# From the prefix alone: the build folder's content must not be what it finds. Without a display
# SDL's offscreen driver draws the frame, as for the other tests of the game.
[[ -n "${DISPLAY:-}" ]] || export SDL_VIDEODRIVER=offscreen
exec_name=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$app_id.desktop")
test ! -e "$prefix/content"
"$prefix/bin/$exec_name" --frames 10 --data-dir "$work/data" --screenshot "$work/first-frame.png" > "$work/run.log" 2>&1 ||
    { cat "$work/run.log" >&2; exit 1; }
test -s "$work/first-frame.png" || { echo "the installed game drew nothing" >&2; exit 1; }
echo "installed and started from $prefix"
