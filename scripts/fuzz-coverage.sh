#!/usr/bin/env bash
# Source coverage of the readers reached by the fuzz corpora in fuzz-out/corpus/ (grown by
# scripts/fuzz.sh): builds the targets with clang's coverage mapping into build-fuzzcov/,
# replays each corpus once and prints llvm-cov's per-file report of the reader's sources.
# Usage: bash scripts/fuzz-coverage.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(tga pcx bmp imagebutton vorm regionscan)

declare -A sources=(
  [tga]="toolkit/image/tga.cpp toolkit/image/pixelswap.cpp"
  [pcx]="toolkit/image/pcx.cpp"
  [bmp]="toolkit/image/bmp.cpp"
  [imagebutton]="toolkit/image/bmp.cpp toolkit/window/imagebutton.cpp toolkit/winsys/region.cpp"
  [vorm]="toolkit/io/valuefile.cpp model/loader.cpp model/builder.cpp model/tubes.cpp model/faces.cpp toolkit/render/solids.cpp"
  [regionscan]="toolkit/image/regionscan.cpp toolkit/winsys/region.cpp"
)

bash scripts/setup.sh clang libclang-rt-14-dev llvm-14
CC=clang CXX=clang++ cmake -S . -B build-fuzzcov -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPALVENTO_FUZZ=ON -DPALVENTO_FUZZ_COVERAGE=ON -DPALVENTO_TESTS=OFF >/dev/null
cmake --build build-fuzzcov --target fuzzers >/dev/null

out=build-fuzzcov/coverage
mkdir -p "$out"
for t in "${targets[@]}"; do
  [ -d "fuzz-out/corpus/$t" ] || { echo "no corpus for $t: run scripts/fuzz.sh first" >&2; exit 1; }
  rm -f "$out/$t".*.profraw
  TMPDIR=/tmp LLVM_PROFILE_FILE="$out/$t.%p.profraw" "./build-fuzzcov/fuzz/${t}_fuzz" -runs=0 \
    "fuzz-out/corpus/$t" >/dev/null 2>&1
  llvm-profdata-14 merge -sparse "$out/$t".*.profraw -o "$out/$t.profdata"
  echo "== $t"
  # shellcheck disable=SC2086
  llvm-cov-14 report "./build-fuzzcov/fuzz/${t}_fuzz" -instr-profile="$out/$t.profdata" ${sources[$t]} |
    sed -n '3,$p'
done
