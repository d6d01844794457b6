#!/usr/bin/env bash
# Runs the showcase under valgrind's memcheck in a private X server from start to Escape:
# answers No to the question, lets it draw, hovers and clicks both arrows, presses Escape.
# Fails when valgrind reports an invalid read or write, or an invalid free, made by our own code
# (app/, toolkit/, model/): the first frame of its stack outside the C library is ours. Full
# log: build/valgrind-out/showcase.log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests valgrind
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_TESTS=ON >/dev/null
cmake --build build --target showcase x11_close_window >/dev/null

out=$PWD/build/valgrind-out
mkdir -p "$out"
log=$out/showcase.log
wrapper=$out/showcase-under-valgrind
# The GL driver compiles its shaders at run time: valgrind must watch for code written to the heap.
cat >"$wrapper" <<WRAP
#!/bin/sh
exec valgrind --tool=memcheck --smc-check=all-non-file --error-limit=no --num-callers=40 --fullpath-after= \\
  --log-file="$log" "$PWD/build/showcase"
WRAP
chmod +x "$wrapper"

export SHOWCASE=$wrapper SOURCE_DIR=$PWD E2E_OUT=$out CLOSE_WINDOW=$PWD/build/x11_close_window
TEST_NAME=valgrind_showcase
source tests/e2e/lib/common.sh
start_x
start_showcase
# Everything is slow under valgrind: wait up to ten minutes for each window.
answer_question no 600  # windowed
win=$(wait_window "$APPNAME" 600)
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
wait_exit 600
echo "showcase under valgrind ended with $EXIT_CODE"

# Error blocks of the log: a line "==PID== <kind>" starts one, an empty "==PID== " line ends it.
# Its frames are read from the top: C library frames (with their own source names) and
# valgrind's replacements are passed over; the first other frame decides whose access it was.
findings=$(awk -v root="$PWD" '
  /^==[0-9]+== (Invalid (read|write|free)|Mismatched free|Source and destination overlap)/ {
    keep = 1; block = ""; decided = 0; ours = 0
  }
  keep { block = block $0 "\n" }
  keep && !decided && /^==[0-9]+== +(at|by) 0x/ {
    if ($0 ~ /vgpreload/) next
    if (index($0, root "/app/") || index($0, root "/toolkit/") || index($0, root "/model/")) { decided = 1; ours = 1 }
    else if ($0 ~ /\(in \//) decided = 1
  }
  keep && /^==[0-9]+== $/ {
    if (ours) printf "%s", block
    keep = 0
  }' "$log")
grep -E "ERROR SUMMARY" "$log" | tail -1
if [ -n "$findings" ]; then
  echo "invalid accesses in our code:"
  echo "$findings"
  exit 1
fi
[ "$EXIT_CODE" = 0 ] || fail "the showcase ended with $EXIT_CODE"
echo "valgrind: no invalid reads or writes in our code"
