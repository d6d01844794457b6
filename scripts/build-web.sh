#!/usr/bin/env bash
# Builds the browser version of the showcase and the model viewer into build-web/
# (showcase.html, viewer.html and their files), with Debian's emscripten. FreeType and GLU's
# tessellator are built from Debian's source packages with the same compiler into a cache
# outside the tree (~/.cache/palvento-web/, one folder per compiler and source version), so
# that a second build compiles only the project.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh --web

# Debian's compiler runs under Debian's python and finds its JavaScript passes' modules (acorn)
# where Debian's node packages live.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
jobs=$(nproc)

source_version() {
  apt-cache showsrc --only-source "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1
}
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
freetype_version=$(source_version freetype)
glu_version=$(source_version libglu)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/palvento-web/emscripten-${emscripten_version}"
freetype_prefix="$cache/freetype-$freetype_version"
glu_prefix="$cache/glu-tess-$glu_version"

# Unpacks Debian's source package $1 into folder $2 (empty first) and prints the source tree.
# Where the archive lacks the package's Debian part (a mirror without the diff), the upstream
# tarball is used after its checksum is checked against the package's .dsc.
fetch_source() {
  local package=$1 work=$2
  rm -rf "$work" && mkdir -p "$work"
  (
    cd "$work"
    if ! apt-get source -qq "$package" >/dev/null 2>apt-source.log; then
      apt-get source -qq --download-only "$package" >/dev/null 2>>apt-source.log || true
      local dsc orig sum
      dsc=$(ls ./*.dsc 2>/dev/null | head -1)
      orig=$(ls ./*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1)
      if [ -z "$dsc" ] || [ -z "$orig" ]; then cat apt-source.log >&2; exit 1; fi
      orig=$(basename "$orig")
      sum=$(awk '/^Checksums-Sha256:/ {f = 1; next} /^[^ ]/ {f = 0} f && $3 == "'"$orig"'" {print $1}' "$dsc")
      echo "$sum  $orig" | sha256sum -c --quiet
      tar xf "$orig"
    fi
  ) >&2
  find "$work" -mindepth 1 -maxdepth 1 -type d | head -1
}

# FreeType: outlines only, without the optional compressors, PNG glyphs or shaping.
build_freetype() {
  [ -f "$freetype_prefix/done" ] && return 0
  echo "build-web: building FreeType $freetype_version with emscripten"
  local work src
  work=$(mktemp -d)
  src=$(fetch_source freetype "$work/src")
  emcmake cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$freetype_prefix" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$work/build" -j "$jobs" >/dev/null
  cmake --install "$work/build" >/dev/null
  rm -rf "$work"
  touch "$freetype_prefix/done"
}

# GLU's tessellator (the portable GL layer has GLU's projection helpers itself).
build_glu() {
  [ -f "$glu_prefix/done" ] && return 0
  echo "build-web: building GLU's tessellator $glu_version with emscripten"
  local work src
  work=$(mktemp -d)
  src=$(fetch_source libglu "$work/src")
  mkdir -p "$work/obj" "$glu_prefix/lib" "$glu_prefix/include/GL"
  local f
  for f in dict geom memalloc mesh normal priorityq render sweep tess tessmono; do
    emcc -O2 -DNDEBUG -I"$src/include" -I"$src/src/include" -c "$src/src/libtess/$f.c" -o "$work/obj/$f.o" 2>/dev/null
  done
  emar rcs "$glu_prefix/lib/libGLU.a" "$work"/obj/*.o
  cp "$src/include/GL/glu.h" "$glu_prefix/include/GL/glu.h"
  rm -rf "$work"
  touch "$glu_prefix/done"
}

build_freetype
build_glu

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DPALVENTO_TESTS=OFF -DPALVENTO_INSTALL=OFF \
  -DPALVENTO_WEB_FREETYPE="$freetype_prefix" -DPALVENTO_WEB_GLU="$glu_prefix" >/dev/null
cmake --build build-web -j "$jobs" --target web_pages
echo "build-web: build-web/showcase.html and build-web/viewer.html are ready"
