#!/bin/sh
# Installs what is missing, builds the sanitizer preset and runs every test.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
