#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and runs
# each on its corpus: bash scripts/fuzz.sh [SECONDS] [TARGET...]. SECONDS per target, 30 unless
# given; targets tga, pcx, bmp, imagebutton, vorm, regionscan, export_image, vorm_cli (all unless
# named). FUZZ_JOBS targets run at
# once (default 1). The corpora grow in fuzz-out/corpus/, findings land in fuzz-out/findings/;
# the script fails when any target reports a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(tga pcx bmp imagebutton vorm regionscan export_image vorm_cli)
jobs=${FUZZ_JOBS:-1}

bash scripts/setup.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPALVENTO_FUZZ=ON -DPALVENTO_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzzers

# Seeds: the generated fixtures, and the showcase's own data files.
seeds=build-fuzz/seeds
rm -rf "$seeds"
./build-fuzz/fuzz/make_fuzz_seeds "$seeds"
cp immagini/*.tga "$seeds/tga/"
cp immagini/*.bmp "$seeds/bmp/"
cp immagini/*.bmp "$seeds/imagebutton/"
for f in modelli/*.vorm; do
  { printf '\0'; cat "$f"; } >"$seeds/vorm/$(basename "$f")"
done
# The exporter's image path: the first byte picks the file's ending (0 .tga, 1 .bmp, 2 .pcx).
mkdir -p "$seeds/export_image" "$seeds/vorm_cli"
for f in immagini/*.tga; do { printf '\0'; cat "$f"; } >"$seeds/export_image/$(basename "$f")"; done
for f in immagini/*.bmp; do { printf '\1'; cat "$f"; } >"$seeds/export_image/$(basename "$f")"; done
for f in "$seeds"/pcx/*; do { printf '\2'; cat "$f"; } >"$seeds/export_image/pcx-$(basename "$f")"; done
# The command line: the first byte picks the command, then one word a line, naming the target's
# scratch folder's files (a model, images, FIFOs and a folder under output names).
i=0
for words in 'model.vorm' 'model.vorm\n--image\nimage.tga\n-o\nout.glb' 'model.vorm\n-o\nfifo.glb' \
  'model.vorm\n-o\nmodel.vorm' 'out\n--from\n.' 'model.vorm\n--image\nimage.pcx\n-o\nout.obj' \
  'model.vorm\n-o\nfolder.glb' 'model.vorm\n--image\nimage.bmp\n-o\nout.gltf' 'fifo.vorm\nzero.vorm'; do
  for c in 0 1 2 3 4 5 6 7; do printf "\\$c%b" "$words" >"$seeds/vorm_cli/$c-$i"; done
  i=$((i + 1))
done

mkdir -p fuzz-out/findings fuzz-out/logs
scratch=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm

run_target() {
  local t=$1 dict=()
  [ -f "fuzz/$t.dict" ] && dict=("-dict=fuzz/$t.dict")
  mkdir -p "fuzz-out/corpus/$t"
  # A hang over 5 s, an allocation over 1 GiB or any sanitizer report is a finding; the
  # program's own controlled stops are handled inside the targets. 5 s, not less: an image at
  # the size cap (8192 x 8192 from a kilobyte of PCX) takes the exporter's path about 3 s under
  # the sanitizers and coverage, and a busy machine stretches any unit.
  TMPDIR=$scratch "./build-fuzz/fuzz/${t}_fuzz" "fuzz-out/corpus/$t" "$seeds/$t" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=5 -malloc_limit_mb=1024 -rss_limit_mb=2048 -max_len=262144 \
    -print_final_stats=1 -artifact_prefix="fuzz-out/findings/$t-" >"fuzz-out/logs/$t.log" 2>&1
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=($!)
  names+=("$t")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
for i in "${!pids[@]}"; do
  t=${names[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FINDING; status=1; fi
  stats=$(grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "fuzz-out/logs/$t.log" | tr '\n' ' ')
  cov=$(grep -E '#[0-9]+.*(DONE|pulse|NEW|REDUCE).*cov:' "fuzz-out/logs/$t.log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  echo "fuzz $t: $result  $cov  $stats  (log fuzz-out/logs/$t.log)"
done
exit $status
