#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the game and the scripts need (clang with its
# format and tidy tools for the clang build and the source checks; python3 for
# the soak's server; xdotool, xwd from x11-apps and strace for the window check); quiet and quick
# when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang clang-format clang-tidy
  rapidjson-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libpugixml-dev libcli11-dev libcpp-httplib-dev
  libcairo2-dev libpango1.0-dev libstb-dev libmp3lame-dev
  fonts-droid-fallback fonts-dejavu-core fonts-wqy-microhei fonts-ipafont-gothic libgl1-mesa-dri libegl-mesa0 xvfb xauth
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 xdotool x11-apps strace
  desktop-file-utils appstream dpkg-dev file groff-base
  openjdk-17-jdk-headless
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
