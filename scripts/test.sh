#!/usr/bin/env bash
# Builds every program and runs every test, under AddressSanitizer and UndefinedBehaviorSanitizer,
# with warnings treated as errors. Installs what is missing first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build/test"
jobs=$(nproc)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DGATEWARDEN_SANITIZE=ON -DGATEWARDEN_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"
# The rendering tests and the game's own runs need a display: without one, a virtual X server runs
# for the length of the tests (the first free display number from :99 up) and is stopped after.
if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null 2>&1; then
    display=99
    while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$display ]] && break
        sleep 0.1
    done
    # Without it the tests fall back to SDL's offscreen driver.
    [[ -e /tmp/.X11-unix/X$display ]] && export DISPLAY=":$display"
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The long search for battles that never end (label stuck) plays hundreds of battles: it runs only
# when asked for by label (-L stuck). Any other label selection keeps it out too.
args=()
asked_for_labels=false
excluding=false
for arg in "$@"; do
    if $excluding; then
        arg="$arg|stuck"
        excluding=false
    elif [[ $arg == -L || $arg == --label-regex ]]; then
        asked_for_labels=true
    elif [[ $arg == -LE || $arg == --label-exclude ]]; then
        asked_for_labels=true
        excluding=true
    fi
    args+=("$arg")
done
$asked_for_labels || args+=(-LE stuck)
ctest --test-dir "$build" --output-on-failure -j "$jobs" "${args[@]}"

# The web page's browser test, with the whole suite, when the web toolchain (Emscripten, Chromium)
# is installed; it is not installed from here: scripts/web.sh does, and CI (.ci/run) calls it first.
if [[ $# -gt 0 ]]; then
    echo "test: the web page's browser test runs with the whole suite only (no arguments)"
elif command -v emcc >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1; then
    echo "test: the web page's browser test (Emscripten and Chromium are installed)"
    "$root/scripts/web.sh" --build-only
    (cd "$root/web" && { [[ -d node_modules/puppeteer-core ]] || npm ci --no-audit --no-fund --silent; } &&
        node browser-test.mjs "$root/build/web/site" "$root/build/web/browser-test")
else
    echo "test: SKIPPED the web page's browser test: Emscripten (emcc) or Chromium is not installed;" \
        "scripts/web.sh --build-only installs them"
fi
