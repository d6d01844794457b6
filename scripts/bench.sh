#!/usr/bin/env bash
# Builds every benchmark (into build-bench/), runs them, and prints the README's tables. Every
# ratio comes from pairs: the two sides run in the same process in alternating rounds (or, for
# start-up, as fresh processes one after the other), and each round gives one ratio. A row shows
# the median of its pairs' ratios, their spread (lowest and highest) and the load average while
# its benchmark ran. Met: "yes" when every pair meets the goal, "NO" when none does, "spread
# crosses" when the pairs fall on both sides of it.
#   bash scripts/bench.sh                 build, run everything, print the tables
#   BENCH_ROUNDS=11 STARTUP_RUNS=15 bash scripts/bench.sh     more pairs per row
#   bash scripts/bench.sh --table-only    reprint the tables of the last run's results
# Results (samples: one per side and round, bench/bench_samples.h) stay in build-bench/results/.
set -euo pipefail
cd "$(dirname "$0")/.."

OUT=build-bench/results
ROUNDS=${BENCH_ROUNDS:-7}
SAMPLE_MS=${BENCH_SAMPLE_MS:-150}
STARTUP_RUNS=${STARTUP_RUNS:-9}
XVFB_SCREEN="-screen 0 1024x768x24 -nolisten tcp -noreset"

offscreen() { env -u DISPLAY SDL_VIDEODRIVER=offscreen "$@"; }
xvfb() { xvfb-run -a -s "$XVFB_SCREEN" env -u SDL_VIDEODRIVER "$@"; }
load_now() { sed 's/ .*//' /proc/loadavg; }

# measure RESULT_NAME DISPLAY COMMAND...: one benchmark program, its samples and the load
# average (one minute) before and after it.
measure() {
  local name=$1 display=$2
  shift 2
  echo "bench: $name" >&2
  local before
  before=$(load_now)
  "$display" "$@" >"$OUT/$name.json"
  echo "$before-$(load_now)" >"$OUT/$name.load"
}

# Builds go through ccache where it is installed (a machine shared with other builds).
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

if [ "${1:-}" != "--table-only" ]; then
  bash scripts/setup.sh --tests jq
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_BENCH=ON -DPALVENTO_TESTS=OFF \
    -DPALVENTO_EXAMPLES=OFF "${launcher[@]}" >/dev/null
  cmake --build build-bench --target showcase bench_image_decode bench_model_load bench_model_draw \
    bench_model_export bench_text_pick bench_showcase_frame bench_scaling bench_startup bench_startup_bare \
    startup_probe bench_gl_layer_frame >&2
  rm -rf "$OUT"
  mkdir -p "$OUT"
  uptime >"$OUT/load-before.txt"
  B=build-bench/bench
  for gb in image_decode model_load model_draw model_export text_pick; do
    measure "${gb//_/-}" offscreen "$B/bench_$gb" --rounds="$ROUNDS" --benchmark_min_time=0.2
  done
  measure frame-offscreen offscreen "$B/bench_showcase_frame" --rounds="$ROUNDS" --sample-ms="$SAMPLE_MS"
  measure frame-xvfb xvfb "$B/bench_showcase_frame" --rounds="$ROUNDS" --sample-ms="$SAMPLE_MS"
  measure scaling offscreen "$B/bench_scaling" --rounds="$ROUNDS" --sample-ms="$((SAMPLE_MS / 2))"
  for d in offscreen xvfb; do
    measure "startup-$d" "$d" "$B/bench_startup" build-bench/showcase "$B/bench_startup_bare" \
      "$B/libstartup_probe.so" "$PWD" "$STARTUP_RUNS" "$d"
  done
  # The portable GL layer against the system's GL 1.1: the same program built on each, one
  # process per side and round, the two sides alternated (their order swapped every round).
  cmake -S . -B build-bench-es -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_BENCH=ON -DPALVENTO_GL=es \
    -DPALVENTO_TESTS=OFF -DPALVENTO_EXAMPLES=OFF "${launcher[@]}" >/dev/null
  cmake --build build-bench-es --target bench_gl_layer_frame >&2
  echo "bench: gl-layer" >&2
  before=$(load_now)
  for i in $(seq "$ROUNDS"); do
    order="system es"
    [ $((i % 2)) = 0 ] && order="es system"
    for gl in $order; do
      program=$B/bench_gl_layer_frame
      [ $gl = es ] && program=build-bench-es/bench/bench_gl_layer_frame
      offscreen "$program" --rounds=1 | jq --arg gl $gl --argjson i "$i" \
        '.samples[] | select(.round == 1) | .name = "\($gl)/\(.name)" | .round = $i' >>"$OUT/gl-layer.samples"
    done
  done
  jq -s '{program: "bench_gl_layer_frame", samples: .}' "$OUT/gl-layer.samples" >"$OUT/gl-layer.json"
  echo "$before-$(load_now)" >"$OUT/gl-layer.load"
  uptime >"$OUT/load-after.txt"
fi

# The per-pair ratios of one row, one a line. Each side is "NAME" (its time) or "NAME:COUNTER";
# a denominator of "-" takes the numerator's own values (a ratio the benchmark measured itself).
# With EMPTY and N and M given, each side is a cost per element above the empty frame:
# ((A - EMPTY) / N) / ((B - EMPTY) / M).
pairs() {  # FILE A B [EMPTY N M]
  local file="$OUT/$1.json"
  [ -s "$file" ] || return 0
  jq -r --arg a "$2" --arg b "$3" --arg e "${4:-}" --argjson n "${5:-1}" --argjson m "${6:-1}" '
    def value($s; $side): ($side | split(":")) as $p |
      if ($p | length) > 1 then $s.counters[$p[1]] else $s.ms end;
    def named($side): ($side | split(":"))[0] as $n | [.samples[] | select(.name == $n and .ms >= 0)];
    named($a) as $A | named($b) as $B | named($e) as $E |
    $A[] as $x |
    if $b == "-" then value($x; $a)
    else ($B[] | select(.round == $x.round)) as $y |
      if $e == "" then value($x; $a) / value($y; $b)
      else ($E[] | select(.round == $x.round)) as $z |
        ((($x.ms - $z.ms) / $n) / (($y.ms - $z.ms) / $m))
      end
    end' "$file"
}

# median, lowest and highest of the numbers on stdin ("" when there are none)
stats() { sort -g | awk '{v[NR] = $1} END { if (NR) printf "%s %s %s %d", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR], NR }'; }

printf '| %-62s | %6s | %-13s | %5s | %-9s | %6s | %s |\n' "Ratio (pairs from the same run)" "Median" "Spread" \
  "Pairs" "Load" "Goal" "Met"
printf '|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..64})" "-------:" "---------------" "------:" \
  "-----------" "-------:" "----------------"
# row LABEL GOAL FILE A B [EMPTY N M]
row() {
  local label=$1 goal=$2 file=$3
  shift 3
  local s med lo hi n load met
  s=$(pairs "$file" "$@" | stats)
  load=$(cat "$OUT/$file.load" 2>/dev/null || echo "?")
  if [ -z "$s" ]; then
    printf '| %-62s | %6s | %-13s | %5s | %-9s | %6s | %s |\n' "$label" "n/a" "" "0" "$load" "$goal" "not measured"
    return
  fi
  read -r med lo hi n <<<"$s"
  met="-"
  if [ "$goal" != "-" ]; then
    met=$(awk -v lo="$lo" -v hi="$hi" -v g="${goal#<=}" 'BEGIN {
      print (hi <= g) ? "yes" : (lo > g) ? "NO" : "spread crosses" }')
  fi
  printf '| %-62s | %6.2f | %5.2f - %-5.2f | %5d | %-9s | %6s | %s |\n' "$label" "$med" "$lo" "$hi" "$n" "$load" "$goal" "$met"
}

for mode in cold warm; do
  goal="<=8"
  [ $mode = warm ] && goal="<=2.2"
  for d in offscreen xvfb; do
    row "Start-up to first frame, $mode, $d: showcase / bare window" "$goal" \
      startup-$d showcase/$mode bare/$mode
  done
done
for d in offscreen xvfb; do
  row "Frame, $d: showcase / VBO peer" "<=1.2" frame-$d showcase peer
  row "Frame + maximal model, $d: showcase / VBO peer" "<=1.2" frame-$d showcase_maximal peer_maximal
  row "Frame, $d: showcase / floor (clear + swap)" - frame-$d showcase floor
  for cars in 2 3 4; do
    goal=-
    [ $cars = 4 ] && goal="<=4.5"
    row "Frame, $d: $cars cars / one car" "$goal" frame-$d cars/$cars cars/1
  done
done
for kind in triangles quads joint_tubes morph_tubes semispheres; do
  row "Frame per back-sided element, ${kind//_/ }: 100 / 10 elements" "<=2" scaling \
    frame/${kind}_back/100 frame/${kind}_back/10 frame/${kind}_back/empty 100 10
done
row "Frame, offscreen: portable GL layer on ES / system GL 1.1" "<=1" gl-layer es/BM_Frame system/BM_Frame
row "Frame + maximal model, offscreen: portable GL layer / system GL" "<=1" gl-layer \
  es/BM_FrameMaximal system/BM_FrameMaximal
for list in body front_bumper rear_bumper left_door right_door windows wheel maximal; do
  row "Compiled lists, ${list//_/ } (heap per copy): layer / system GL" "<=1" gl-layer \
    es/BM_ListMemory/$list:heap system/BM_ListMemory/$list:heap
done
row "Model load: LOADMODELVORM / whole file + from_chars" "<=1.5" model-load BM_LoaderOverFloor:ratio -
row "Maximal model drawn: display lists / immediate mode" "<=1" model-draw BM_DrawLists BM_DrawImmediate
row "Maximal model: glTF export / building its lists" "<=2" model-export BM_ExportAgainstBuild:export/build -
row "Outline text flat: INITTEXT / FTGL polygon font, time" "<=1" text-pick BM_INITTEXT_flat BM_FTGL_polygon
row "Outline text flat: INITTEXT / FTGL, triangles of the set" "<=1" text-pick \
  BM_INITTEXT_flat:triangles BM_FTGL_polygon:triangles
row "Outline text extruded: INITTEXT / FTGL extrude font, time" "<=1" text-pick BM_INITTEXT_extruded BM_FTGL_extrude
row "Outline text extruded: INITTEXT / FTGL, triangles of the set" "<=1" text-pick \
  BM_INITTEXT_extruded:triangles BM_FTGL_extrude:triangles
for f in tga2_24 tga2_32 tga10_24 tga10_32; do
  row "Decode $f: ours / stb_image" "<=1" image-decode ours_tga/$f stb/$f
  row "Decode $f: ours / SDL2_image" "<=1" image-decode ours_tga/$f sdl/$f
done
row "Decode pcx8: ours / SDL2_image" "<=1" image-decode ours_pcx/pcx8 sdl/pcx8
row "Decode bmp24: ours / stb_image" "<=1" image-decode ours_bmp/bmp24 stb/bmp24
row "Decode bmp24: ours / SDL2_image" "<=1" image-decode ours_bmp/bmp24 sdl/bmp24

# The scaling table: medians over the rounds of the cost per element (load and build in
# microseconds, a frame's time above the empty frame in microseconds) and the heap the loaded
# and built model holds per element (bytes, the driver's included).
per_element() {  # NAME [EMPTY N]
  local file="$OUT/scaling.json"
  [ -s "$file" ] || return 0
  jq -r --arg a "$1" --arg e "${2:-}" --argjson n "${3:-1}" '
    [.samples[] | select(.name == $e)] as $E |
    .samples[] | select(.name == $a) as $x |
    if $e == "" then $x.ms * 1000
    else ($E[] | select(.round == $x.round)) | ($x.ms - .ms) / $n * 1000 end' "$file" | stats | cut -d' ' -f1
}
fmt() { read -r v || true; [ -n "${v:-}" ] && printf '%.1f' "$v" || printf -- '-'; }
bytes() {
  jq -r --arg a "$1" 'first(.samples[] | select(.name == $a) | .counters.bytes_per_element) // empty' \
    "$OUT/scaling.json" 2>/dev/null | awk '{printf "%.0f", $1}'
}
if [ -s "$OUT/scaling.json" ]; then
  echo
  printf '| %-18s | %-20s | %-20s | %-22s | %-22s |\n' "Per element" "Load, us (1/10/100)" "Build, us (1/10/100)" \
    "Frame, us (1/10/100)" "Heap, bytes (1/10/100)"
  printf '|%s|%s|%s|%s|%s|\n' "--------------------" "----------------------" "----------------------" \
    "------------------------" "------------------------"
  for kind in triangles quads boxes joint_tubes morph_tubes semispheres spheres tori triangles_back quads_back \
    joint_tubes_back morph_tubes_back semispheres_back; do
    l=() b=() f=() h=()
    for n in 1 10 100; do
      l+=("$(per_element "load/${kind%_back}/$n" | fmt)")
      b+=("$(per_element "build/$kind/$n" | fmt)")
      f+=("$(per_element "frame/$kind/$n" "frame/$kind/empty" "$n" | fmt)")
      h+=("$(bytes "build/$kind/$n")")
    done
    printf '| %-18s | %-20s | %-20s | %-22s | %-22s |\n' "${kind//_/ }" "${l[0]} / ${l[1]} / ${l[2]}" \
      "${b[0]} / ${b[1]} / ${b[2]}" "${f[0]} / ${f[1]} / ${f[2]}" "${h[0]} / ${h[1]} / ${h[2]}"
  done
fi

echo
echo "Machine: $(nproc) cores, $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo), Mesa llvmpipe"
[ -s "$OUT/load-before.txt" ] && echo "Load average before: $(sed 's/.*load average: //' "$OUT/load-before.txt")," \
  "after: $(sed 's/.*load average: //' "$OUT/load-after.txt" 2>/dev/null)"
exit 0
