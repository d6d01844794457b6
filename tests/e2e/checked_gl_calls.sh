# Our programs under a checker of their OpenGL calls (preloaded): no infinite or NaN value
# reaches GL from vorm render, the model viewer or the showcase for hostile models and options;
# the viewer reloaded 200 times keeps its display lists and resident memory flat, and keeps the
# last good model when the file is missing or half-written.
# Environment (besides common.sh's): VORM, MODEL_VIEWER, GL_CHECKER.
TEST_NAME=checked_gl_calls
source "$(dirname "$0")/lib/common.sh"
: "${VORM:?}" "${MODEL_VIEWER:?}" "${GL_CHECKER:?}"
start_x

WORK="$E2E_OUT/checked-gl-calls"
rm -rf "$WORK"
mkdir -p "$WORK"
REPORT="$WORK/report"
SANITIZED=
ldd "$SHOWCASE" 2>/dev/null | grep -q libasan && SANITIZED=1

# The checker goes in behind the sanitizer's runtime, which must come first.
checker_preload() {
  local asan
  asan=$(ldd "$1" 2>/dev/null | awk '/libasan/ { print $3; exit }')
  echo "${asan:+$asan:}$GL_CHECKER"
}

# A value of the report.
report() { awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); print; exit }' "$REPORT"; }

expect_finite() {
  [ -s "$REPORT" ] || fail "$1: the checker wrote no report"
  [ "$(report nonfinite_calls)" = 0 ] || fail "$1: a non-finite value reached GL: $(report first_nonfinite)"
}

# A model of one element line per value, in the value column.
model_of() {
  printf ' [ VORM model\n'
  local v
  for v in "$@"; do printf ' [  %14s\n' "$v"; done
}

# One box of half-extents SX SY SZ under the placement X Y Z SX SY SZ.
box_model() {
  model_of "$1" "$2" "$3" "$4" "$5" "$6" 0 0 1 0 0 0.0 0.0 1.0 1.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 "$7" "$8" "$9" 0 0 0 0 0
}

# A torus of SIDES x RINGS segments: (SIDES + 1) * RINGS * 2 vertices.
torus_model() {
  model_of 0.0 0.0 0.0 1.0 1.0 1.0 0 0 0 0 0 0 0 1 0 0 0.0 0.0 1.0 1.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \
    1.0 1.0 1.0 1.0 3.0 "$1" "$2"
}

box_model 0.0 0.0 0.0 1.0 1.0 1.0 1e38 1e38 1e38 >"$WORK/wide.vorm"
box_model 0.0 0.0 0.0 1e38 1e38 1e38 10.0 10.0 10.0 >"$WORK/beyond.vorm"
box_model 0.0 0.0 0.0 1.0 1.0 1.0 1.0 1.0 1.0 >"$WORK/box.vorm"

# vorm render: a model 1e38 wide is drawn; angles beyond single precision are refused before
# anything is drawn; a placement that takes the model beyond single precision is refused.
run_render() {
  rm -f "$REPORT"
  set +e
  (cd "$WORK" && SDL_VIDEODRIVER=offscreen GL_CHECK_REPORT="$REPORT" LD_PRELOAD="$(checker_preload "$VORM")" \
    "$VORM" render "$@") >"$WORK/render.out" 2>&1
  RENDER_CODE=$?
  set -e
}
run_render wide.vorm -o wide.png --size 64x48
[ "$RENDER_CODE" = 0 ] || fail "render of the wide model ended with $RENDER_CODE: $(cat "$WORK/render.out")"
expect_finite "render of a model 1e38 wide"
# The box fills the middle of the picture (the light's dot alone would not).
[ "$(convert "$WORK/wide.png" -crop 24x16+20+16 +repage -format '%[fx:mean > 0.05 ? 1 : 0]' info:)" = 1 ] ||
  fail "the wide model's picture is blank in the middle"
for angle in "--yaw 1e300" "--pitch -1e39" "--yaw nan" "--yaw inf"; do
  # shellcheck disable=SC2086
  run_render box.vorm -o refused.png $angle
  [ "$RENDER_CODE" = 1 ] || fail "render $angle ended with $RENDER_CODE: $(cat "$WORK/render.out")"
  grep -q "^vorm render: --" "$WORK/render.out" || fail "render $angle: $(cat "$WORK/render.out")"
  [ ! -e "$WORK/refused.png" ] || fail "render $angle wrote a picture"
done
run_render box.vorm -o turned.png --size 32x32 --yaw 3.4e38 --pitch -1e30
[ "$RENDER_CODE" = 0 ] || fail "render at large finite angles ended with $RENDER_CODE: $(cat "$WORK/render.out")"
expect_finite "render at large finite angles"
run_render beyond.vorm -o beyond.png
[ "$RENDER_CODE" = 2 ] || fail "render of a model placed beyond single precision ended with $RENDER_CODE"
grep -q "beyond single precision" "$WORK/render.out" || fail "render beyond: $(cat "$WORK/render.out")"
expect_finite "render of a model placed beyond single precision"

# The model viewer on the wide model, a few frames without a display.
rm -f "$REPORT"
(cd "$WORK" && SDL_VIDEODRIVER=offscreen GL_CHECK_REPORT="$REPORT" LD_PRELOAD="$(checker_preload "$MODEL_VIEWER")" \
  "$MODEL_VIEWER" wide.vorm --frames 5) >"$WORK/viewer.out" 2>&1 || fail "viewer: $(cat "$WORK/viewer.out")"
expect_finite "the viewer on a model 1e38 wide"

# The showcase with a body 1e38 wide and the front bumper placed at the edge of single precision.
cp -r "$SOURCE_DIR/modelli" "$SOURCE_DIR/immagini" "$WORK/"
cp "$WORK/wide.vorm" "$WORK/modelli/mini00.vorm"
box_model 3e38 -3e38 3e38 1e30 1e30 1e30 1e8 1e8 1e8 >"$WORK/modelli/PUAntMini00.vorm"
rm -f "$REPORT"
(cd "$WORK" && exec env GL_CHECK_REPORT="$REPORT" LD_PRELOAD="$(checker_preload "$SHOWCASE")" "$SHOWCASE") \
  >"$E2E_OUT/$TEST_NAME.stdout" 2>"$E2E_OUT/$TEST_NAME.stderr" &
SHOWCASE_PID=$!
answer_question no
win=$(wait_window "$APPNAME")
xdotool windowfocus --sync "$win" key Escape
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "the showcase with wide models ended with $EXIT_CODE: $(cat "$E2E_OUT/$TEST_NAME.stderr")"
expect_finite "the showcase with wide models"

# The viewer reloaded 200 times: a torus of 50,000 vertices, whose lists a leak would show.
torus_model 99 250 >"$WORK/reloaded.vorm"
rm -f "$REPORT"
(cd "$WORK" && exec env GL_CHECK_REPORT="$REPORT" GL_CHECK_SAMPLE_AT=$((8 * 21)) \
  LD_PRELOAD="$(checker_preload "$MODEL_VIEWER")" "$MODEL_VIEWER" reloaded.vorm) \
  >"$E2E_OUT/$TEST_NAME.stdout" 2>"$E2E_OUT/$TEST_NAME.stderr" &
SHOWCASE_PID=$!
win=$(wait_window "Model viewer - reloaded.vorm  (drag: turn, wheel: zoom, R: reload)")
# True once the viewer has compiled $1 lists in all; stops the test if the viewer has ended.
lists_compiled_are() {
  kill -0 "$SHOWCASE_PID" 2>/dev/null || fail "the viewer ended: $(cat "$E2E_OUT/$TEST_NAME.stderr")"
  [ "$(report lists_compiled 2>/dev/null)" = "$1" ]
}
wait_lists() {
  WAIT_LIMIT=120 eventually lists_compiled_are "$1" || fail "the viewer did not reach $1 lists: $(cat "$REPORT")"
}
wait_lists 8
xdotool windowfocus --sync "$win"
for i in $(seq 200); do
  xdotool key r
  wait_lists $((8 * (i + 1)))
done
# Missing, then half-written: the model shown stays, with a word on stderr and, for the half
# file, the stop in a box (answered here).
mv "$WORK/reloaded.vorm" "$WORK/reloaded.full"
xdotool key r
eventually grep -q "reloaded.vorm: no such file" "$E2E_OUT/$TEST_NAME.stderr" ||
  fail "the missing file went unsaid: $(cat "$E2E_OUT/$TEST_NAME.stderr")"
head -c 300 "$WORK/reloaded.full" >"$WORK/reloaded.vorm"
xdotool key r
box=$(wait_window "Error")
xdotool windowfocus --sync "$box" key Return
eventually bash -c "! xwininfo -id $box >/dev/null 2>&1" || fail "the error box stayed"
xdotool windowfocus --sync "$win" key Escape
wait_exit 120
[ "$EXIT_CODE" = 0 ] || fail "the reloaded viewer ended with $EXIT_CODE: $(cat "$E2E_OUT/$TEST_NAME.stderr")"
expect_finite "the reloaded viewer"
[ "$(report lists_compiled)" = $((8 * 201)) ] || fail "not 201 builds of 8 lists: $(cat "$REPORT")"
[ "$(report lists_alive)" -le 8 ] || fail "lists left alive after 200 reloads: $(cat "$REPORT")"
[ "$(report most_lists_alive)" -le 9 ] || fail "lists piled up during the reloads: $(cat "$REPORT")"
if [ -z "$SANITIZED" ]; then
  # Resident memory after the 20th and the 201st build: a leak of this model's lists would add
  # about 1.7 MB a reload, over 300 MB in all.
  grown=$(( $(report resident_kb_at_last) - $(report resident_kb_at_sample) ))
  [ "$grown" -lt 20000 ] || fail "resident memory grew by $grown kB over 180 reloads: $(cat "$REPORT")"
fi
echo "PASS $TEST_NAME"
