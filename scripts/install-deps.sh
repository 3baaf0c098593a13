#!/usr/bin/env bash
# Installs the Debian packages Twang builds and runs with. Safe to run again: only missing
# packages are installed. Needs root (or sudo) on a Debian machine.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config git
  libsdl2-dev libsdl2-mixer-dev
  libbullet-dev
  libsqlite3-dev
  nlohmann-json3-dev
  libfmt-dev libspdlog-dev
  libstb-dev
  libepoxy-dev
  libimgui-dev
  libgtest-dev libgmock-dev
  libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0
  fonts-dejavu-core fonts-droid-fallback
  python3  # the content test reruns the asset generators
  clang-format  # the style check of the suite
  dpkg-dev file  # cpack's .deb: dpkg-shlibdeps reads the program's libraries, file finds the program
  translate-toolkit gettext  # the translators' PO files (tools/locale/po.py) and their checks
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
