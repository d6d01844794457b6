# The showcase as a person sees it: variant 0 with its label and both arrows at rest; the
# right arrow lights up under the mouse; clicks step the carousel both ways with wrapping;
# a missing model file makes its piece vanish; Escape ends with 0.
TEST_NAME=showcase_carousel
source "$(dirname "$0")/lib/common.sh"
start_x

# Regions in window coordinates (800 x 600): the arrows' squares, the label, the car.
LEFT_ARROW="80x80+70+260"
RIGHT_ARROW="80x80+650+260"
LABEL="300x40+330+445"
CAR="300x280+250+160"

WX=0
WY=0
# Screen region of a window region.
on_screen() {
  local w h x y
  IFS='x+' read -r w h x y <<<"$1"
  echo "${w}x${h}+$((WX + x))+$((WY + y))"
}
# Fraction (0..1, two decimals) of pixels brighter than 8% grey in a region of a screenshot.
lit_fraction() {
  convert "$E2E_OUT/$1.png" -crop "$(on_screen "$2")" +repage -colorspace gray -threshold 8% \
    -format "%[fx:round(100*mean)/100]" info:
}
# Mean of channel $3 (r, g, b) in a region, 0..255.
channel() { convert "$E2E_OUT/$1.png" -crop "$(on_screen "$2")" +repage -format "%[fx:int(255*mean.$3)]" info:; }
# Number of pixels that differ between two screenshots within a region.
differing() {
  convert "$E2E_OUT/$1.png" -crop "$(on_screen "$3")" +repage "$E2E_OUT/crop-a.png"
  convert "$E2E_OUT/$2.png" -crop "$(on_screen "$3")" +repage "$E2E_OUT/crop-b.png"
  compare -metric AE -fuzz 10% "$E2E_OUT/crop-a.png" "$E2E_OUT/crop-b.png" null: 2>&1 || true
}
# Whether screenshot $1 shows a frame: a label under the car and both arrows in their rest image.
at_rest() {
  local arrow
  [ "$(lit_fraction "$1" "$LABEL")" != 0 ] || return 1
  for arrow in "$LEFT_ARROW" "$RIGHT_ARROW"; do
    [ "$(channel "$1" "$arrow" b)" -gt "$(channel "$1" "$arrow" r)" ] || return 1
  done
}
# Whether the arrow under the mouse shows its hover image (red over blue).
lit() { screenshot "$1" && [ "$(channel "$1" "$2" r)" -gt "$(channel "$1" "$2" b)" ]; }
# Points at the arrow in window region $3 at ($1, $2), waits for its hover image (a click
# before the scene has seen the mouse there would miss it), then clicks.
click_arrow() {
  xdotool mousemove "$((WX + $1))" "$((WY + $2))"
  eventually lit pointing "$3" || fail "no hover image on the arrow at $1,$2"
  xdotool click 1
}
# Whether screenshot $1 taken now shows a label that differs from screenshot $2's by more
# (more) or less (less) than the step threshold.
label_now() {
  screenshot "$1" || return 1
  local d
  d=$(differing "$2" "$1" "$LABEL")
  if [ "$3" = more ]; then [ "$d" -gt 300 ]; else [ "$d" -lt 50 ]; fi
}
open_showcase() {
  start_showcase "${1:-}"
  answer_question no
  win=$(wait_window "$APPNAME")
  read -r _ _ WX WY <<<"$(window_geometry "$win")"
  xdotool mousemove "$((WX + 400))" "$((WY + 20))"  # away from the arrows
  shown() { screenshot "$1" && at_rest "$1"; }
  eventually shown "$2" || fail "the showcase shows no frame at rest"
}

open_showcase "" first
[ "$(awk -v f="$(lit_fraction first "$CAR")" 'BEGIN { print (f > 0.15) }')" = 1 ] || fail "no car in the middle"

# Hover: the right arrow shows the hover image, the left one stays at rest.
xdotool mousemove "$((WX + 690))" "$((WY + 300))"
eventually lit hover "$RIGHT_ARROW" || fail "no hover image on the right arrow"
[ "$(channel hover "$LEFT_ARROW" b)" -gt "$(channel hover "$LEFT_ARROW" r)" ] || fail "the left arrow lit up too"
[ "$(differing first hover "$LABEL")" -lt 50 ] || fail "hovering changed the variant"

# One click right: the next variant's label. Back left: variant 0 again. Left again from
# variant 0: the last variant, whose label is neither, and from which one click right wraps
# to variant 0.
click_arrow 690 300 "$RIGHT_ARROW"
eventually label_now variant1 first more || fail "the right arrow did not step"
click_arrow 110 300 "$LEFT_ARROW"
eventually label_now variant0 first less || fail "one click left did not return to the first variant"
click_arrow 110 300 "$LEFT_ARROW"
eventually label_now variant3 variant0 more || fail "the left arrow did not wrap to the last variant"
[ "$(differing variant1 variant3 "$LABEL")" -gt 300 ] || fail "the wrap landed on the second variant"
[ "$(lit_fraction variant3 "$LABEL")" != 0 ] || fail "no label after the wrap"
# Only the last variant steps right onto the first: the wrap did not land on the third.
click_arrow 690 300 "$RIGHT_ARROW"
eventually label_now wrapped_forward first less || fail "one click right from the wrap did not reach the first variant"

xdotool windowfocus --sync "$win" key Escape
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "Escape ended with $EXIT_CODE"

# Without the body's model file the car is mostly gone from the middle.
copy=$(mktemp -d)
cp -r "$SOURCE_DIR/modelli" "$SOURCE_DIR/immagini" "$copy/"
rm "$copy/modelli/mini00.vorm"
open_showcase "$copy" no_body
xdotool windowfocus --sync "$win" key Escape
wait_exit
rm -rf "$copy"
full=$(lit_fraction first "$CAR")
bare=$(lit_fraction no_body "$CAR")
[ "$(awk -v a="$full" -v b="$bare" 'BEGIN { print (b < a / 2) }')" = 1 ] ||
  fail "the body did not vanish (car region lit $full with it, $bare without)"
echo "showcase carousel: ok"
