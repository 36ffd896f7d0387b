#!/usr/bin/env bash
# Installs, on a Debian machine, every package the build, the game and the tests need.
# Only what is missing is installed, so running it again is cheap and changes nothing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    clang libclang-rt-14-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    zlib1g-dev libpng-dev libcairo2-dev
    libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
    xvfb xauth xdotool x11-utils imagemagick
    libpixman-1-dev hyperfine
    sox espeak-ng
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "deps: installing ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
