#!/usr/bin/env bash
# Builds every benchmark (into build-bench/), runs them, and prints one table: each row a ratio
# of two medians measured in the same run (ours over a real floor or a real peer), with its goal.
#   bash scripts/bench.sh                 build, run everything, print the table
#   BENCH_REPETITIONS=5 STARTUP_RUNS=15 bash scripts/bench.sh     more samples per median
#   bash scripts/bench.sh --table-only    reprint the table of the last run's results
# Results (Google Benchmark JSON) stay in build-bench/results/. The machine should be quiet:
# the load average before and after the run is printed under the table.
set -euo pipefail
cd "$(dirname "$0")/.."

OUT=build-bench/results
REPS=${BENCH_REPETITIONS:-3}
STARTUP_RUNS=${STARTUP_RUNS:-9}
XVFB_SCREEN="-screen 0 1024x768x24 -nolisten tcp -noreset"

offscreen() { env -u DISPLAY SDL_VIDEODRIVER=offscreen "$@"; }
xvfb() { xvfb-run -a -s "$XVFB_SCREEN" env -u SDL_VIDEODRIVER "$@"; }

# run_bench RESULT_NAME DISPLAY BENCHMARK: one Google Benchmark program, medians of $REPS runs.
run_bench() {
  local name=$1 display=$2 program=build-bench/bench/bench_$3
  echo "bench: $name" >&2
  "$display" "$program" --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
    --benchmark_out="$OUT/$name.json" --benchmark_out_format=json >/dev/null
}

run_startup() {
  local name=$1 display=$2
  echo "bench: $name" >&2
  "$display" build-bench/bench/bench_startup build-bench/showcase build-bench/bench/bench_startup_bare \
    build-bench/bench/libstartup_probe.so "$PWD" "$STARTUP_RUNS" "${name#startup-}" >"$OUT/$name.json"
}

if [ "${1:-}" != "--table-only" ]; then
  bash scripts/setup.sh --tests jq
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_BENCH=ON >/dev/null
  cmake --build build-bench
  rm -rf "$OUT"
  mkdir -p "$OUT"
  uptime >"$OUT/load-before.txt"
  run_bench image-decode offscreen image_decode
  run_bench model-load offscreen model_load
  run_bench model-draw offscreen model_draw
  run_bench model-export offscreen model_export
  run_bench text offscreen text_pick
  run_bench frame-offscreen offscreen showcase_frame
  run_bench frame-xvfb xvfb showcase_frame
  run_startup startup-offscreen offscreen
  run_startup startup-xvfb xvfb
  # The portable GL layer against the system's GL 1.1: the same program built on each, one
  # process per side and round, the two sides alternated (their order swapped every round).
  cmake -S . -B build-bench-es -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_BENCH=ON -DPALVENTO_GL=es >/dev/null
  cmake --build build-bench-es --target bench_gl_layer_frame
  for i in $(seq "$REPS"); do
    order="system es"
    [ $((i % 2)) = 0 ] && order="es system"
    for gl in $order; do
      echo "bench: gl-layer $gl $i" >&2
      program=build-bench/bench/bench_gl_layer_frame
      [ $gl = es ] && program=build-bench-es/bench/bench_gl_layer_frame
      offscreen "$program" --benchmark_out="$OUT/gl-$gl-$i.json" --benchmark_out_format=json >/dev/null
    done
  done
  uptime >"$OUT/load-after.txt"
fi

# A median of one result file: time (milliseconds) or a counter. Empty when not measured. The
# run's settings (min_time:3.000, iterations:30) are not part of its name here.
value() {  # FILE RUN [COUNTER]
  local file="$OUT/$1.json"
  [ -s "$file" ] || return 0
  jq -r --arg run "$2" --arg counter "${3:-}" '
    [.benchmarks[] | select(.aggregate_name == "median" and
      (.run_name | sub("(/(min_time|iterations|repeats)(:[0-9.]+)?)+$"; "")) == $run)] | first // empty |
    if $counter == "" then
      .time_unit as $u | .real_time * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3} | .[$u])
    else .[$counter] // empty end' "$file"
}

# The median over the alternating runs of one GL (files gl-GL-N.json): time in milliseconds,
# or a counter. Empty when not measured.
gl_value() {  # GL RUN [COUNTER]
  ls "$OUT"/gl-"$1"-*.json >/dev/null 2>&1 || return 0
  jq -s -r --arg run "$2" --arg counter "${3:-}" '
    [.[].benchmarks[] | select((.run_name | sub("(/(min_time|iterations|repeats)(:[0-9.]+)?)+$"; "")) == $run) |
      if $counter == "" then .real_time * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3} | .[.time_unit])
      else .[$counter] end] | sort | if length == 0 then empty else .[(length - 1) / 2 | floor] end' \
    "$OUT"/gl-"$1"-*.json
}

# row LABEL GOAL NUMERATOR... / DENOMINATOR... : each side "FILE RUN [COUNTER]"; a side of
# "FILE RUN COUNTER" alone with DENOMINATOR "-" is a ratio the benchmark measured itself.
printf '| %-66s | %7s | %6s | %s |\n' "Ratio (same run, medians)" "Value" "Goal" "Met"
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..68})" "--------:" "-------:" "-----"
row() {
  local label=$1 goal=$2 num den ratio met
  shift 2
  local -a a=() b=()
  while [ "$1" != "/" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  if [ "${a[0]}" = "gl" ]; then num=$(gl_value "${a[@]:1}"); else num=$(value "${a[@]}"); fi
  if [ "${b[0]}" = "-" ]; then den=1
  elif [ "${b[0]}" = "gl" ]; then den=$(gl_value "${b[@]:1}")
  else den=$(value "${b[@]}"); fi
  if [ -z "$num" ] || [ -z "$den" ]; then
    printf '| %-66s | %7s | %6s | %s |\n' "$label" "n/a" "$goal" "not measured"
    return
  fi
  ratio=$(awk -v n="$num" -v d="$den" 'BEGIN { printf "%.2f", n / d }')
  met="-"
  if [ "$goal" != "-" ]; then
    met=$(awk -v r="$ratio" -v g="${goal#<=}" 'BEGIN { print (r <= g) ? "yes" : "NO" }')
  fi
  printf '| %-66s | %7s | %6s | %s |\n' "$label" "$ratio" "$goal" "$met"
}

for mode in cold warm; do
  for d in offscreen xvfb; do
    row "Start-up to first frame, $mode, $d: showcase / bare window" - \
      startup-$d StartUp/showcase/$mode/$d / startup-$d StartUp/bare/$mode/$d
  done
done
for d in offscreen xvfb; do
  row "Frame, $d: showcase / VBO peer" "<=1.2" frame-$d BM_ShowcaseFrame / frame-$d BM_PeerFrame
  row "Frame + maximal model, $d: showcase / VBO peer" "<=1.2" \
    frame-$d BM_ShowcaseFrameMaximal / frame-$d BM_PeerFrameMaximal
  row "Frame, $d: showcase / floor (clear + swap)" - frame-$d BM_ShowcaseFrame / frame-$d BM_FloorFrame
done
row "Frame, offscreen: portable GL layer on ES / system GL 1.1" "<=1" gl es BM_Frame / gl system BM_Frame
row "Frame + maximal model, offscreen: portable GL layer / system GL" "<=1" \
  gl es BM_FrameMaximal / gl system BM_FrameMaximal
for list in body front_bumper rear_bumper left_door right_door windows wheel maximal; do
  row "Compiled lists, ${list//_/ } (heap per copy): layer / system GL" "<=1" \
    gl es BM_ListMemory/$list heap / gl system BM_ListMemory/$list heap
done
row "Model load: LOADMODELVORM / whole file + from_chars" "<=1.5" model-load BM_LoaderOverFloor ratio / -
row "Maximal model drawn: display lists / immediate mode" "<=1" model-draw BM_DrawLists / model-draw BM_DrawImmediate
row "Maximal model: glTF export / building its lists" "<=2" model-export BM_ExportAgainstBuild export/build / -
row "Outline text flat: INITTEXT / FTGL polygon font, time" "<=1" text BM_INITTEXT_flat / text BM_FTGL_polygon
row "Outline text flat: INITTEXT / FTGL, triangles of the set" "<=1" \
  text BM_INITTEXT_flat triangles / text BM_FTGL_polygon triangles
row "Outline text extruded: INITTEXT / FTGL extrude font, time" "<=1" \
  text BM_INITTEXT_extruded / text BM_FTGL_extrude
row "Outline text extruded: INITTEXT / FTGL, triangles of the set" "<=1" \
  text BM_INITTEXT_extruded triangles / text BM_FTGL_extrude triangles
for f in tga2_24 tga2_32 tga10_24 tga10_32; do
  row "Decode $f: ours / stb_image" "<=1" image-decode ours_tga/$f / image-decode stb/$f
  row "Decode $f: ours / SDL2_image" "<=1" image-decode ours_tga/$f / image-decode sdl/$f
done
row "Decode pcx8: ours / SDL2_image" "<=1" image-decode ours_pcx/pcx8 / image-decode sdl/pcx8
row "Decode bmp24: ours / stb_image" "<=1" image-decode ours_bmp/bmp24 / image-decode stb/bmp24
row "Decode bmp24: ours / SDL2_image" "<=1" image-decode ours_bmp/bmp24 / image-decode sdl/bmp24

echo
echo "Machine: $(nproc) cores, $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo), Mesa llvmpipe"
[ -s "$OUT/load-before.txt" ] && echo "Load before: $(sed 's/.*load average: //' "$OUT/load-before.txt")," \
  "after: $(sed 's/.*load average: //' "$OUT/load-after.txt" 2>/dev/null)"
exit 0
