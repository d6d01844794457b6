#!/usr/bin/env bash
# Sets up, builds and runs the showcase from the repository root (its data folders
# modelli/ and immagini/ are read relative to the working directory).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_TESTS=OFF
cmake --build build --target showcase
# The showcase reads numbers with the decimal separator of the LC_NUMERIC locale, and its models
# are written with the point: run it under LC_NUMERIC=C whatever the desktop's language. LC_ALL
# would override LC_NUMERIC, so its value moves to LANG (the other categories keep it).
if [ -n "${LC_ALL:-}" ]; then
  export LANG="$LC_ALL"
  unset LC_ALL
fi
export LC_NUMERIC=C
exec ./build/showcase
