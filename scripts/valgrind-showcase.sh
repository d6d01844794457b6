#!/usr/bin/env bash
# Runs the showcase under valgrind's memcheck in a private X server from start to Escape:
# answers No to the question, lets it draw, hovers and clicks both arrows, presses Escape.
# Fails when valgrind reports an invalid read or write, or an invalid free, with a frame of
# our own code (app/, toolkit/, model/) on its stack. Full log: build/valgrind-out/showcase.log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh valgrind
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target showcase x11_close_window >/dev/null

out=$PWD/build/valgrind-out
mkdir -p "$out"
log=$out/showcase.log
wrapper=$out/showcase-under-valgrind
# The GL driver compiles its shaders at run time: valgrind must watch for code written to the heap.
cat >"$wrapper" <<WRAP
#!/bin/sh
exec valgrind --tool=memcheck --smc-check=all-non-file --error-limit=no --num-callers=40 \\
  --log-file="$log" "$PWD/build/showcase"
WRAP
chmod +x "$wrapper"

export SHOWCASE=$wrapper SOURCE_DIR=$PWD E2E_OUT=$out CLOSE_WINDOW=$PWD/build/x11_close_window
TEST_NAME=valgrind_showcase
source tests/e2e/lib/common.sh
start_x
start_showcase
answer_question no
win=$(wait_window "$APPNAME")
read -r _ _ WX WY <<<"$(window_geometry "$win")"
# Under valgrind a frame takes seconds: give each step time to reach the loop.
sleep 60
for x in 690 110; do
  xdotool mousemove $((WX + x)) $((WY + 300))
  sleep 20
  xdotool click 1
  sleep 20
done
screenshot valgrind_last_frame
xdotool windowfocus --sync "$win" key Escape
for _ in $(seq 3000); do kill -0 "$SHOWCASE_PID" 2>/dev/null || break; sleep 0.1; done
wait_exit
echo "showcase under valgrind ended with $EXIT_CODE"

# Error blocks of the log: a line "==PID== <kind>" starts one, an empty "==PID== " line ends it.
findings=$(awk '
  /^==[0-9]+== (Invalid (read|write|free)|Mismatched free|Source and destination overlap)/ { keep = 1; block = "" }
  keep { block = block $0 "\n" }
  keep && /^==[0-9]+== $/ {
    if (block ~ /\/(app|toolkit|model)\/[A-Za-z0-9_\/]+\.(cpp|h):[0-9]+/) { printf "%s", block; n++ }
    keep = 0
  }
  END { exit 0 }' "$log")
grep -E "ERROR SUMMARY" "$log" | tail -1
if [ -n "$findings" ]; then
  echo "invalid accesses in our code:"
  echo "$findings"
  exit 1
fi
[ "$EXIT_CODE" = 0 ] || fail "the showcase ended with $EXIT_CODE"
echo "valgrind: no invalid reads or writes in our code"
