#!/bin/sh
# Builds the game's libraries for WebAssembly from Debian's source packages into PREFIX (include/,
# lib/), once: a library whose stamp is there is not built again.
# Usage: build-deps.sh DEPS_DIR   (sources in DEPS_DIR/src, results in DEPS_DIR/prefix)
# Expects emcc, emcmake and emmake on PATH and NODE_PATH set (scripts/web.sh does both).
set -eu
mkdir -p "$1"
deps="$(cd "$1" && pwd)"
src="$deps/src"
prefix="$deps/prefix"
work="$deps/work"
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
[ "$jobs" -gt 4 ] && jobs=4
mkdir -p "$prefix/include" "$prefix/lib" "$work"

"$here/fetch-sources.sh" "$src" bullet freetype sqlite3 zlib libogg libvorbis

source_dir() {
  # The unpacked tree of one source package, e.g. bullet-3.24+dfsg.
  for d in "$src/$1"-*/; do
    [ -d "$d" ] && { echo "${d%/}"; return 0; }
  done
  echo "web: no unpacked source of $1 in $src" >&2
  return 1
}

done_already() { [ -f "$prefix/.built-$1" ]; }
mark_done() { touch "$prefix/.built-$1"; }

# CMake projects, configured for Emscripten, built and installed into the prefix.
cmake_lib() {
  name="$1"
  tree="$2"
  shift 2
  done_already "$name" && return 0
  echo "web: building $name for WebAssembly" >&2
  rm -rf "$work/$name"
  emcmake cmake -S "$tree" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; return 1; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; return 1; }
  mark_done "$name"
}

# zlib: a handful of C files (its CMake wants Windows resources that the Debian tree leaves out).
if ! done_already zlib; then
  echo "web: building zlib for WebAssembly" >&2
  tree="$(source_dir zlib)"
  rm -rf "$work/zlib"
  mkdir -p "$work/zlib"
  for f in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -c "$tree/$f.c" -o "$work/zlib/$f.o"
  done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "$work/zlib"/*.o
  cp "$tree/zlib.h" "$tree/zconf.h" "$prefix/include/"
  mark_done zlib
fi

cmake_lib bullet "$(source_dir bullet)" \
  -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_SOFTBODY=OFF

# FreeType reads gzip through the zlib above, not a copy of its own (whose names would clash).
cmake_lib freetype "$(source_dir freetype)" \
  -DFT_REQUIRE_ZLIB=TRUE -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE

# libogg and libvorbis (the decoder and vorbisfile): plain C files; their CMake checks run
# test programs that a cross build cannot run.
if ! done_already vorbis; then
  echo "web: building ogg and vorbis for WebAssembly" >&2
  ogg="$(source_dir libogg)"
  vorbis="$(source_dir libvorbis)"
  rm -rf "$work/vorbis"
  mkdir -p "$work/vorbis" "$prefix/include/ogg" "$prefix/include/vorbis"
  sed -e 's/@INCLUDE_INTTYPES_H@/1/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/1/' \
    -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/' \
    -e 's/@USIZE32@/uint32_t/; s/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' \
    "$ogg/include/ogg/config_types.h.in" >"$prefix/include/ogg/config_types.h"
  cp "$ogg/include/ogg/ogg.h" "$ogg/include/ogg/os_types.h" "$prefix/include/ogg/"
  cp "$vorbis/include/vorbis/codec.h" "$vorbis/include/vorbis/vorbisfile.h" "$prefix/include/vorbis/"
  for f in bitwise framing; do
    emcc -O2 -I"$prefix/include" -c "$ogg/src/$f.c" -o "$work/vorbis/ogg-$f.o"
  done
  for f in analysis bitrate block codebook envelope floor0 floor1 info lookup lpc lsp mapping0 \
    mdct psy registry res0 sharedbook smallft synthesis vorbisfile window; do
    emcc -O2 -I"$prefix/include" -I"$vorbis/lib" -c "$vorbis/lib/$f.c" -o "$work/vorbis/vorbis-$f.o"
  done
  rm -f "$prefix/lib/libvorbis.a"
  emar rcs "$prefix/lib/libvorbis.a" "$work/vorbis"/*.o
  mark_done vorbis
fi

# SQLite: its source tree makes the one-file amalgamation (a native build step that needs
# tclsh), which emcc then compiles. One thread only in the browser; no extensions to load.
if ! done_already sqlite; then
  echo "web: building sqlite for WebAssembly" >&2
  tree="$(source_dir sqlite3)"
  rm -rf "$work/sqlite"
  mkdir -p "$work/sqlite"
  (cd "$work/sqlite" && "$tree/configure" --disable-tcl >"$work/sqlite.log" 2>&1 &&
    make sqlite3.c >>"$work/sqlite.log" 2>&1) || { tail -30 "$work/sqlite.log" >&2; exit 1; }
  emcc -O2 -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_DEPRECATED -DSQLITE_DQS=0
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
  cp "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$prefix/include/"
  mark_done sqlite
fi

# Header-only libraries come from the system's own -dev packages, copied so that no other
# system header is on the WebAssembly include path.
for d in nlohmann glm stb; do
  if [ ! -d "$prefix/include/$d" ]; then
    cp -r "/usr/include/$d" "$prefix/include/$d"
  fi
done
echo "web: libraries ready in $prefix" >&2
