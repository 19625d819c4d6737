#!/bin/sh
# Builds the game for the browser (WebAssembly + WebGL 2) into build/web/ and serves it on
# 127.0.0.1. The libraries are built once from Debian's source packages into build/web-deps/.
#   ./scripts/web.sh [--build-only] [--port N]
set -eu
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 [--build-only] [--port N]" >&2
  exit 2
}

build_only=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port)
      [ $# -ge 2 ] || usage
      port="$2"
      shift
      ;;
    --port=*) port="${1#--port=}" ;;
    -h | --help) usage ;;
    *)
      echo "web: unknown option '$1'" >&2
      usage
      ;;
  esac
  shift
done
case "$port" in
  '' | *[!0-9]*)
    echo "web: --port needs a number from 1 to 65535, not '$port'" >&2
    exit 2
    ;;
esac
if [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "web: --port needs a number from 1 to 65535, not '$port'" >&2
  exit 2
fi

./scripts/install-deps.sh emscripten chromium tcl dpkg-dev python3 node-acorn

# Debian's emcc finds its JavaScript tools (acorn and friends) only through NODE_PATH when the
# machine's node is not Debian's own.
NODE_PATH="$(dpkg -L node-acorn | sed -n 's|\(.*/node_modules\)/acorn/.*|\1|p' | head -1)${NODE_PATH:+:$NODE_PATH}"
[ -n "${NODE_PATH%%:*}" ] || NODE_PATH=/usr/share/nodejs
export NODE_PATH

jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 4 ] && jobs=4
export WEB_JOBS="$jobs"

deps="build/web-deps"
out="$PWD/build/web"
web/build-deps.sh "$deps"

emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release \
  -DRAGMERGE_WEB_DEPS="$PWD/$deps/prefix" -DRAGMERGE_WEB_OUTPUT="$out" >build/web-build.log 2>&1 ||
  { tail -30 build/web-build.log >&2; exit 1; }
cmake --build build/web-build -j "$jobs" --target ragmerge

# The page around the program.
cp web/index.html web/main.js web/manifest.webmanifest "$out/"
cp content/sprites/icon.png "$out/icon-256.png"
rm -f "$out"/*.gz
files="index.html main.js manifest.webmanifest icon-256.png ragmerge.js ragmerge.wasm ragmerge.data"
build_id="$(cd "$out" && cat $files | sha256sum | cut -c1-16)"
list="'./'"
for f in $files; do list="$list, '$f'"; done
sed -e "s/@BUILD@/$build_id/" -e "s|@FILES@|$list|" web/sw.js >"$out/sw.js"
echo "web: build $build_id in build/web/"

if [ "$build_only" -eq 1 ]; then
  exit 0
fi
echo "web: on a phone on this network, forward the port (the server listens on 127.0.0.1 only)"
exec python3 web/serve.py "$out" --port "$port"
