# The image-button example in a real X window: three buttons drawn in their shapes over the
# turning scene, the hover and pressed images under the mouse, a completed click named in the
# status bar, no command for a press dragged away or a click beside a shape; Escape ends with 0.
TEST_NAME=image_buttons
source "$(dirname "$0")/lib/common.sh"
: "${IMAGE_BUTTONS:?}" "${TEXTMASK:?}"
start_x

# A new server's pointer stands at the screen's centre: over the scene, away from the buttons.
(cd "$E2E_OUT" && exec "$IMAGE_BUTTONS") >"$E2E_OUT/$TEST_NAME.stdout" 2>"$E2E_OUT/$TEST_NAME.stderr" &
SHOWCASE_PID=$!
win=$(wait_window "Pulsanti sagomati")
read -r W H X Y <<<"$(window_geometry "$win")"
[ "$W" = 800 ] && [ "$H" = 600 ] || fail "window is ${W}x${H}"

BACKGROUND="51 51 102"  # the clear colour
# The buttons' top-left corners in the window (each image is 64 x 64).
CIRCLE_X=30 CIRCLE_Y=30 ARROW_X=30 ARROW_Y=120 STAR_X=30 STAR_Y=210

# Mean colour "R G B" of the 3 x 3 block around window point ($2, $3) of screenshot $1.
colour_at() {
  convert "$E2E_OUT/$1.png" -crop "3x3+$((X + $2 - 1))+$((Y + $3 - 1))" +repage \
    -format "%[fx:int(255*mean.r+0.5)] %[fx:int(255*mean.g+0.5)] %[fx:int(255*mean.b+0.5)]" info:
}
channel() { colour_at "$1" "$2" "$3" | awk -v c="$4" '{ print $c }'; }

# Whether points of a button, relative to its corner, show the button or the background; the
# first that does not is named in REASON.
shape_shows() {
  local shot=$1 bx=$2 by=$3 inside=$4 outside=$5 p c
  for p in $inside; do
    c=$(colour_at "$shot" $((bx + ${p%,*})) $((by + ${p#*,})))
    [ "$c" != "$BACKGROUND" ] && [ "$c" != "255 0 255" ] ||
      { REASON="$shot: $p of the button at $bx,$by shows '$c'"; return 1; }
  done
  for p in $outside; do
    c=$(colour_at "$shot" $((bx + ${p%,*})) $((by + ${p#*,})))
    [ "$c" = "$BACKGROUND" ] || { REASON="$shot: $p beside the button at $bx,$by shows '$c', not the scene"; return 1; }
  done
}

# Whether the status-bar part between window columns $2 and $3 of screenshot $1 reads $4: the
# text as the bar paints it and the screenshot's part go through the same steps (grey, dark
# pixels, cut to the text) and must then match pixel for pixel.
status_reads() {
  local shot=$1 from=$2 to=$3 text=$4
  "$TEXTMASK" "$text" | convert - -colorspace gray -threshold 25% -trim +repage "$E2E_OUT/expected.pbm"
  convert "$E2E_OUT/$shot.png" -crop "$((to - from))x17+$((X + from))+$((Y + H - 19))" +repage \
    -colorspace gray -threshold 25% -trim +repage "$E2E_OUT/seen.pbm"
  [ "$(identify -format '%wx%h' "$E2E_OUT/seen.pbm")" = "$(identify -format '%wx%h' "$E2E_OUT/expected.pbm")" ] &&
    [ "$(compare -metric AE "$E2E_OUT/seen.pbm" "$E2E_OUT/expected.pbm" null: 2>&1)" = 0 ] ||
    { REASON="the status bar between columns $from and $to does not read '$text'"; return 1; }
}

commands() { grep -c '^comando' "$E2E_OUT/$TEST_NAME.stdout" || true; }

# Each button in its shape: the corners of its square, the gaps between the star's points and
# the space beside the arrow show the scene; no magenta is left anywhere; the status bar shows
# its first texts. Waited for: the first frames may still be on their way.
at_rest() {
  screenshot normal
  shape_shows normal $CIRCLE_X $CIRCLE_Y "32,32 32,6 6,32 58,32" "1,1 62,1 1,62 62,62 8,8" &&
    shape_shows normal $ARROW_X $ARROW_Y "20,32 12,10 12,54 50,32" "50,10 50,54 61,32 3,32" &&
    shape_shows normal $STAR_X $STAR_Y "31,33 31,10 10,26 53,26 18,50 45,50" "43,16 20,16 31,50 1,1 62,62" || return 1
  local magenta
  magenta=$(convert "$E2E_OUT/normal.png" -fill black +opaque "#FF00FF" -fill white -opaque "#FF00FF" \
    -format "%[fx:int(mean*w*h+0.5)]" info:)
  [ "$magenta" = 0 ] || { REASON="$magenta magenta pixels on screen"; return 1; }
  status_reads normal 2 196 "Percorso file" && status_reads normal 202 797 "Nessun comando"
}
REASON="no first frame"
eventually at_rest || fail "$REASON"
normal_red=$(channel normal 62 62 1)
normal_green=$(channel normal 50 152 2)

# Hover: the circle lights up; straight from it onto the arrow, the circle goes back and the
# arrow lights up.
circle_lit() { screenshot hover && [ "$(channel hover 62 62 1)" -gt $((normal_red + 20)) ]; }
xdotool mousemove $((X + 62)) $((Y + 62))
eventually circle_lit || fail "no hover image on the circle"
arrow_lit_alone() {
  screenshot hover_arrow && [ "$(channel hover_arrow 62 62 1)" = "$normal_red" ] &&
    [ "$(channel hover_arrow 50 152 2)" -gt $((normal_green + 20)) ]
}
xdotool mousemove $((X + 50)) $((Y + 152))
eventually arrow_lit_alone || fail "the circle kept its hover image or the arrow shows none"

# Press on the arrow: its pressed image; release: one command, named in the status bar.
arrow_pressed() { screenshot pressed && [ "$(channel pressed 50 152 2)" -lt $((normal_green - 40)) ]; }
xdotool mousedown 1
eventually arrow_pressed || fail "no pressed image on the arrow"
[ "$(commands)" = 0 ] || fail "a command before the release"
xdotool mouseup 1
command_printed() { grep -qx "$1" "$E2E_OUT/$TEST_NAME.stdout"; }
eventually command_printed "comando 102 freccia" || fail "no command 102"
[ "$(commands)" = 1 ] || fail "more than one command for one click"
named_102() {
  screenshot clicked && status_reads clicked 202 797 "Ultimo comando: 102 (freccia)" &&
    status_reads clicked 2 196 "Percorso file"
}
eventually named_102 || fail "$REASON"

# Press on the circle, drag off it and release on the scene: no command. A click on a corner
# of the circle's square, outside its shape, is no command either. The star's click comes
# after them: once its command is printed, any command of theirs would have been printed before.
# The button reacts to the messages in the order they come, however fast they follow.
xdotool mousemove $((X + 62)) $((Y + 62)) mousedown 1
xdotool mousemove $((X + 300)) $((Y + 62)) mouseup 1
xdotool mousemove $((X + CIRCLE_X + 2)) $((Y + CIRCLE_Y + 2)) click 1

# The star: a click names command 103.
xdotool mousemove $((X + 61)) $((Y + 243)) click 1
eventually command_printed "comando 103 stella" || fail "no command 103"
[ "$(commands)" = 2 ] || fail "a command without a completed click on a shape"
named_103() { screenshot clicked_star && status_reads clicked_star 202 797 "Ultimo comando: 103 (stella)"; }
eventually named_103 || fail "$REASON"

xdotool windowfocus --sync "$win" key Escape
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "Escape ended with $EXIT_CODE"
echo "image buttons: ok"
