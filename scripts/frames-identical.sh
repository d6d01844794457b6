#!/usr/bin/env bash
# Proves that this tree's showcase draws the same bytes as the showcase of another commit (the
# unchanged program before a change): frames 1, 2, 3, 7 and 30, and frames 33, 36 and 40 around
# a click on the right arrow (the mouse comes over it after frame 30, presses after frame 33,
# lets go after frame 34), each read back with the preloaded frame recorder
# (bench/frame_probe.cpp), offscreen and under Xvfb. Exit 0 when every frame is identical.
#   bash scripts/frames-identical.sh [COMMIT]      default: the commit main pointed at
# The other commit is exported with git archive into build-frames/ref and its showcase built
# there; this tree's showcase and the recorder are built in build-frames/this.
set -euo pipefail
cd "$(dirname "$0")/.."
REF=${1:-main}
WORK=build-frames
FRAMES=1,2,3,7,30,33,36,40
mkdir -p "$WORK"
rm -rf "$WORK/ref-src"
mkdir -p "$WORK/ref-src"
git archive "$REF" | tar -x -C "$WORK/ref-src"
build() {  # SOURCE BUILD TARGETS...
  local src=$1 out=$2
  shift 2
  cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_BENCH=ON \
    -DPALVENTO_TESTS=OFF -DPALVENTO_EXAMPLES=OFF >/dev/null
  cmake --build "$out" --target "$@" >/dev/null
}
build "$WORK/ref-src" "$WORK/ref" showcase
build . "$WORK/this" showcase frame_probe

record() {  # SHOWCASE OUT_DIR DISPLAY_MODE
  local showcase=$1 out=$2
  rm -rf "$out"
  mkdir -p "$out"
  local run=(env LD_PRELOAD="$PWD/$WORK/this/bench/libframe_probe.so" PALVENTO_PROBE_FRAMES=$FRAMES
    PALVENTO_PROBE_DIR="$out" PALVENTO_PROBE_CLICK=30 PALVENTO_PROBE_LAST=40 "$showcase")
  if [ "$3" = offscreen ]; then
    env -u DISPLAY SDL_VIDEODRIVER=offscreen "${run[@]}"
  else
    xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" env -u SDL_VIDEODRIVER "${run[@]}"
  fi
}

status=0
for mode in offscreen xvfb; do
  record "$PWD/$WORK/ref/showcase" "$PWD/$WORK/frames-ref-$mode" $mode
  record "$PWD/$WORK/this/showcase" "$PWD/$WORK/frames-this-$mode" $mode
  for f in ${FRAMES//,/ }; do
    a="$WORK/frames-ref-$mode/frame-$f.rgba" b="$WORK/frames-this-$mode/frame-$f.rgba"
    if [ ! -s "$a" ] || [ ! -s "$b" ]; then
      echo "$mode frame $f: not recorded"
      status=1
    elif cmp -s "$a" "$b"; then
      echo "$mode frame $f: identical"
    else
      echo "$mode frame $f: DIFFERENT ($(cmp -l "$a" "$b" | wc -l) bytes)"
      status=1
    fi
  done
done
exit $status
