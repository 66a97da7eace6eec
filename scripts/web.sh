#!/usr/bin/env bash
# Builds the game for a web browser (WebAssembly and WebGL2) into build/web/ and serves it on
# 127.0.0.1. Installs what is missing first: Debian's Emscripten, Chromium (for the browser test)
# and Ninja, and the Debian sources of SDL2, SDL2_mixer and Bullet, which are built for the web
# once into build/web-deps/ and reused from there. Emscripten's own "ports" download their
# sources at build time, so none is used.
#
#   scripts/web.sh                 build, then serve on http://127.0.0.1:8080/ (PORT=... to change)
#   scripts/web.sh --build-only    build, do not serve (tests, CI)
#   JOBS=N scripts/web.sh ...      build with N parallel jobs (all cores otherwise)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
serve=1
for arg in "$@"; do
    case "$arg" in
    --build-only) serve=0 ;;
    -h | --help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option $arg (try --help)" >&2; exit 2 ;;
    esac
done
jobs=${JOBS:-$(nproc)}

# The content is made by the native content generator, so the native build's packages come too.
"$root/scripts/setup.sh"

as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "web: needs root for: $*; run as root or install sudo" >&2
        exit 1
    fi
}

packages=(emscripten chromium ninja-build dpkg-dev)
missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# Node and npm may come from elsewhere than Debian; what counts is that the commands are there.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "web: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Node does not look in Debian's module folder by itself; Emscripten's tools need it to.
export NODE_PATH=/usr/share/nodejs

deps="$root/build/web-deps"
prefix="$deps/prefix"
if [[ ! -e "$prefix/.complete" ]]; then
    mkdir -p "$deps/src"
    if ! compgen -G "$deps/src/libsdl2-2*/CMakeLists.txt" >/dev/null ||
        ! compgen -G "$deps/src/libsdl2-mixer-*/CMakeLists.txt" >/dev/null ||
        ! compgen -G "$deps/src/bullet-*/CMakeLists.txt" >/dev/null; then
        list=/etc/apt/sources.list.d/gatewarden-sources.sources
        if ! apt-get source --print-uris libsdl2 >/dev/null 2>&1; then
            echo "web: adding Debian's source packages to apt ($list)"
            . /etc/os-release
            printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
                "$VERSION_CODENAME" "$VERSION_CODENAME" | as_root tee "$list" >/dev/null
            as_root apt-get update -qq
        fi
        (cd "$deps/src" && apt-get source -qq libsdl2 libsdl2-mixer bullet)
    fi
    sdl_src=$(compgen -G "$deps/src/libsdl2-2*/CMakeLists.txt" | head -1 | xargs dirname)
    mixer_src=$(compgen -G "$deps/src/libsdl2-mixer-*/CMakeLists.txt" | head -1 | xargs dirname)
    bullet_src=$(compgen -G "$deps/src/bullet-*/CMakeLists.txt" | head -1 | xargs dirname)

    common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF)
    echo "web: building SDL2 for the web (its configure step takes a few minutes, once)"
    emcmake cmake -S "$sdl_src" -B "$deps/build/sdl2" "${common[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
        -DSDL_TEST=OFF -DSDL_THREADS=OFF >"$deps/sdl2-configure.log"
    cmake --build "$deps/build/sdl2" -j "$jobs" --target install >/dev/null

    echo "web: building SDL2_mixer (WAV and Ogg Vorbis through stb_vorbis)"
    emcmake cmake -S "$mixer_src" -B "$deps/build/mixer" "${common[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON >"$deps/mixer-configure.log"
    cmake --build "$deps/build/mixer" -j "$jobs" --target install >/dev/null

    echo "web: building Bullet (collision, dynamics and its maths only)"
    emcmake cmake -S "$bullet_src" -B "$deps/build/bullet" "${common[@]}" -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
        -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DBUILD_PYBULLET=OFF \
        -DUSE_DOUBLE_PRECISION=OFF >"$deps/bullet-configure.log"
    cmake --build "$deps/build/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
    mkdir -p "$prefix/lib" "$prefix/include/bullet"
    cp "$deps/build/bullet/src/BulletDynamics/libBulletDynamics.a" "$deps/build/bullet/src/BulletCollision/libBulletCollision.a" \
        "$deps/build/bullet/src/LinearMath/libLinearMath.a" "$prefix/lib/"
    (cd "$bullet_src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
    touch "$prefix/.complete"
fi

# The content comes from the native generator, built alone in a folder of its own.
host="$root/build/web-host"
cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=Release -DGATEWARDEN_TESTS=OFF -DGATEWARDEN_BENCH=OFF >/dev/null
cmake --build "$host" -j "$jobs" --target gw_content_assets gw_scene_files >/dev/null

# Warnings stop this build as they stop the native ones, and the web's compiler sees more of them:
# std::size_t has 32 bits here, so a shift that is fine on a 64-bit machine is undefined behaviour.
out="$root/build/web"
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGATEWARDEN_TESTS=OFF \
    -DGATEWARDEN_BENCH=OFF -DGATEWARDEN_WERROR=ON -DGATEWARDEN_WEB_DEPS="$prefix" -DGATEWARDEN_WEB_CONTENT="$host/content" >/dev/null
cmake --build "$out" -j "$jobs"
echo "web: the game is in $out/site/"

[[ $serve -eq 1 ]] || exit 0
port=${PORT:-8080}
exec node "$root/web/serve.mjs" "$out/site" "$port"
