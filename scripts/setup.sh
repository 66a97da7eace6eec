#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test. Safe to call every time: when
# nothing is missing it installs nothing and asks for no privileges.
set -euo pipefail

packages=(
    # build
    cmake g++ pkg-config
    libsdl2-dev libsdl2-mixer-dev libbullet-dev libglm-dev nlohmann-json3-dev
    libstb-dev libtinygltf-dev libepoxy-dev libgtest-dev libgmock-dev libbenchmark-dev
    # run and test: a virtual X server, Mesa's software GL, the URL opener, the font, the pictures folder
    xvfb xauth libgl1-mesa-dri libegl1 xdg-utils fonts-dejavu-core xdg-user-dirs
    # the desktop package's checks: its desktop entry and its AppStream metainfo
    desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup: these Debian packages are missing: ${missing[*]}" >&2
    echo "setup: run this script as root or install sudo, or install them yourself with apt-get." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
