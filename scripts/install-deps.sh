#!/bin/sh
# Installs the Debian 12 packages the build, the tests and headless runs need.
# Safe to run again: apt-get only adds what is missing.
set -eu

PACKAGES="
  build-essential cmake pkg-config git clang-format
  libbullet-dev libsdl2-dev libepoxy-dev libgl-dev libegl-dev libgles-dev
  libfreetype-dev fonts-dejavu-core libopenal-dev libsndfile1-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 xvfb xauth
  clang libclang-rt-14-dev
"

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
else
  SUDO="sudo"
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  # shellcheck disable=SC2086
  $SUDO apt-get install -y --no-install-recommends $missing
fi
