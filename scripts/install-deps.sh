#!/usr/bin/env bash
# Installs every Debian package the game, its tools and its tests need.
# Idempotent: checks first, runs apt-get update once only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git
  libsdl2-dev libx11-dev libepoxy-dev libgl1-mesa-dev libgl1-mesa-dri
  libopenal-dev libopenal1 libvorbis-dev libogg-dev
  libpng-dev libfreetype-dev
  libluajit-5.1-dev libvlc-dev vlc-plugin-base
  libpcre2-dev nlohmann-json3-dev libpugixml-dev libfmt-dev
  libcairo2-dev libglib2.0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth ffmpeg clang libclang-rt-14-dev lua5.1
  zenity xdotool
  fonts-dejavu-core fonts-dotgothic16 fonts-comic-neue fonts-league-mono
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
