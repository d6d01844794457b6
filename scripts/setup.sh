#!/usr/bin/env bash
# Installs the Debian packages the project needs, idempotently (only what is missing; sudo when
# not run as root).
#   bash scripts/setup.sh            what building and running the showcase, the tools and the
#                                    library need
#   bash scripts/setup.sh --tests    that, plus the test and benchmark tools (GoogleTest, Xvfb and
#                                    the X tools of the end-to-end tests, Google Benchmark and the
#                                    peer libraries, the export checkers, the it_IT.UTF-8 locale),
#                                    and what --es gives
#   bash scripts/setup.sh --es       GLU's source (Debian's source package, unpacked into .deps/glu)
#                                    for the build on the portable GL layer (-DPALVENTO_GL=es)
#   bash scripts/setup.sh --web      what the browser build needs: the emscripten compiler, the
#                                    source lines of the package archive (its libraries are built
#                                    from Debian's sources), Chromium and the page tests' node
#                                    modules (tests/browser/)
# Further package names given as arguments are installed too (the fuzzing script adds clang).
set -euo pipefail

with_tests=0
with_web=0
with_es=0
extra=()
for arg in "$@"; do
  case "$arg" in
    --tests) with_tests=1; with_es=1 ;;
    --es) with_es=1 ;;
    --web) with_web=1 ;;
    *) extra+=("$arg") ;;
  esac
done

# Build tools, GL and GLU with Mesa's drivers, SDL2, FreeType and fontconfig with the outline
# text's face, libpng for the vorm tool's export.
packages=(
  build-essential cmake ninja-build pkg-config
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libsdl2-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libpng-dev
)
if [ $with_tests -eq 1 ]; then
  packages+=(
    googletest libgtest-dev
    xvfb xauth xdotool x11-utils x11-xkb-utils xkb-data imagemagick xfonts-base xfonts-75dpi xfonts-100dpi
    libx11-dev
    libbenchmark-dev libstb-dev libsdl2-image-dev libftgl-dev
    assimp-utils nodejs
    locales
  )
fi
if [ $with_web -eq 1 ]; then
  packages+=(emscripten dpkg-dev fonts-dejavu-core python3 chromium nodejs)
fi
packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# The Khronos glTF validator (a node module) checks the exporter's files in the tests.
install_gltf_validator() {
  if [ -d "$(npm root -g 2>/dev/null)/gltf-validator" ]; then return 0; fi
  echo "setup: installing the gltf-validator node module"
  "${sudo_cmd[@]}" npm install -g --no-audit --no-fund gltf-validator
}

# three.js (a node module): the tests read the OBJ's materials with its MTL loader.
install_three() {
  if [ -d "$(npm root -g 2>/dev/null)/three" ]; then return 0; fi
  echo "setup: installing the three node module"
  "${sudo_cmd[@]}" npm install -g --no-audit --no-fund three
}

# The tests read model files under a desktop locale whose decimal separator is the comma.
generate_locales() {
  if locale -a 2>/dev/null | grep -qix 'it_IT.utf8'; then return 0; fi
  echo "setup: generating the it_IT.UTF-8 locale"
  "${sudo_cmd[@]}" localedef -i it_IT -f UTF-8 it_IT.UTF-8
}

# The browser build fetches FreeType's and GLU's sources with apt-get source: the archive's
# source lines, next to the binary ones the machine already has.
add_source_lines() {
  if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx 'Sources'; then return 0; fi
  echo "setup: adding the package archive's source lines"
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" "$codename" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/palvento-src.sources >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
}
if [ $with_web -eq 1 ]; then add_source_lines; fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
else
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's nodejs brings no npm of its own; a node from elsewhere usually does.
if { [ $with_tests -eq 1 ] || [ $with_web -eq 1 ]; } && ! command -v npm >/dev/null; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
fi

if [ $with_tests -eq 1 ]; then
  install_gltf_validator
  install_three
  generate_locales
fi

# The portable GL build links no system GL library, and Debian's libGLU brings one (it needs
# libOpenGL): the build compiles GLU's tessellator from Debian's source package instead. Its
# upstream tarball is all it takes; a deb-src entry is added for it when there is none.
fetch_glu_source() {
  local root dest work
  root="$(cd "$(dirname "$0")/.." && pwd)"
  dest="$root/.deps/glu"
  if [ -f "$dest/src/libtess/tess.c" ]; then return 0; fi
  echo "setup: fetching GLU's source package"
  add_source_lines
  work="$(mktemp -d)"
  (cd "$work" && apt-get source --tar-only -qq libglu)
  mkdir -p "$root/.deps"
  rm -rf "$dest"
  tar -xzf "$work"/libglu_*.orig.tar.* -C "$work"
  mv "$work"/glu-*/ "$dest"
  rm -rf "$work"
}

if [ $with_es -eq 1 ]; then
  fetch_glu_source
fi

# The page tests drive Chromium with puppeteer-core, installed into tests/browser/ at the
# version its lock file pins.
browser_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/browser"
if [ $with_web -eq 1 ] && [ ! -d "$browser_tests/node_modules/puppeteer-core" ]; then
  echo "setup: installing the page tests' node modules"
  (cd "$browser_tests" && npm ci --no-audit --no-fund --silent)
fi
