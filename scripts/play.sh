#!/usr/bin/env bash
# Builds the game in release mode and starts it. Installs what is missing first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
if [[ ! -x "$build/app/gatewarden" ]]; then
    echo "Gatewarden is not playable yet: the engine builds and its tests pass, but the renderer and"
    echo "the desktop front end have not landed. Run scripts/test.sh to check the build."
    exit 0
fi
exec "$build/app/gatewarden" "$@"
