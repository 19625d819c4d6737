#!/bin/sh
# Installs what is missing, builds the sanitizer preset, runs every test and then the short form
# of the fault harnesses (scripts/harness.sh).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
./scripts/harness.sh
