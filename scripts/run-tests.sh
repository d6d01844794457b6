#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, GL in an offscreen context, end-to-end under Xvfb,
# the browser build's pages in headless Chromium),
# first on the system's OpenGL (build/), then on the portable GL layer over OpenGL ES (build-es/,
# -DPALVENTO_GL=es), where the pixel proof compares the frames of both builds. Arguments go to
# both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
# The browser build, whose pages the page tests of the first build drive in headless Chromium.
bash scripts/build-web.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_TESTS=ON -DPALVENTO_BROWSER_TESTS=ON
cmake --build build
cmake -S . -B build-es -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_TESTS=ON -DPALVENTO_GL=es \
      -DPALVENTO_SYSTEM_GL_BUILD="$PWD/build"
cmake --build build-es
status=0
(cd build && ctest --output-on-failure --timeout 600 "$@") || status=$?
echo "== the same tests on the portable GL layer (build-es)"
(cd build-es && ctest --output-on-failure --timeout 600 "$@") || status=$?
exit $status
