#!/usr/bin/env bash
# Builds the game in release mode and starts it. Installs what is missing first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build/release"
# The tests are left to scripts/test.sh; the benchmarks come along for measurements.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGATEWARDEN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/app/gatewarden" "$@"
