#!/usr/bin/env bash
# Installs the Debian packages Kelvora builds, runs and tests with.
# Idempotent: packages already present are left alone. Works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev
  libsdl2-dev
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 mesa-utils
  libstb-dev fonts-dejavu-core
  libjpeg62-turbo-dev libpng-dev
  nlohmann-json3-dev
  libcurl4-openssl-dev ca-certificates
  libsqlite3-dev
  libcli11-dev
  libspdlog-dev libfmt-dev
  libcpp-httplib-dev libssl-dev
  desktop-file-utils appstream man-db dpkg-dev file
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  xvfb xauth
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
