// The image button: bitmap loading with its palette, the shape of a bitmap as a region, and
// the window procedure with the normal / hover / pressed state machine.
#include <palvento/window/imagebutton.h>

#include <palvento/winsys/gdi.h>
#include <palvento/core/metrics.h>
#include <palvento/winsys/window_system.h>

namespace Palvento {

using namespace platform;

namespace {

// Stored with red in the low byte, so this is 0xFF00FF: the colour the shape scan treats as
// transparent.
constexpr LONGWORD MAGENTA = 16711935;  // red 255, green 0, blue 255
constexpr BYTE SHAPE_TOLERANCE = 1;
// Values of the HOVERMODE property; get_prop returning 0 means the property is absent, which
// on_mouse_move treats as "not set up".
constexpr LONGWORD STATE_NORMAL = 1, STATE_HOVER = 2, STATE_PRESSED = 3;

// Reads BMPTYPE when called, so each button uses the prefix current at its own WM_CREATE.
std::string image_name(const char* letter) { return BMPTYPE + letter + ".BMP"; }

// Splits a mouse lparam as unsigned 16-bit halves, e.g. 0x00140005 gives x 5 from low_word and y
// 20 from high_word.
LONGINT low_word(LONGINT v) { return static_cast<LONGINT>(static_cast<uint32_t>(v) & 0xFFFF); }
LONGINT high_word(LONGINT v) { return static_cast<LONGINT>((static_cast<uint32_t>(v) >> 16) & 0xFFFF); }

// A memory device context holding the image and its palette (foreground, realised); 0 when
// the image cannot be loaded. The size of the image goes to *info when asked.
HANDLE image_context(const std::string& name, BITMAPINFO* info) {
  LONGWORD palette = 0;
  const HANDLE bitmap = LOADBMPFROMFILE(name, palette);
  const HANDLE dc = create_compatible_dc(0);
  // Without a bitmap the context is still returned with nothing selected; on_create detects this
  // through get_selected_bitmap, and the palette out-value stays 0.
  if (!bitmap) return dc;
  if (info) get_bitmap_info(bitmap, info);
  select_bitmap(dc, bitmap);
  select_palette(dc, palette, false);
  realize_palette(dc);
  return dc;
}

// Deletes a memory device context made by image_context and what is selected into it.
void release_image_context(HANDLE dc) {
  // Selecting 0 hands back what was selected, so the bitmap and palette are taken out before the
  // context is deleted and then deleted themselves.
  const HANDLE bitmap = select_bitmap(dc, 0);
  const HANDLE palette = select_palette(dc, 0, false);
  delete_dc(dc);
  if (bitmap) delete_object(bitmap);
  if (palette) delete_object(palette);
}

void on_create(HANDLE wnd) {
  BITMAPINFO normal{};
  const std::string normal_name = image_name("N");
  const HANDLE normal_dc = image_context(normal_name, &normal);

  // The button takes the normal image's size where it stands in the parent (the offsets of the
  // parent's frame and caption are this layer's, all 0). Without an image it keeps its size.
  RECT r, r1;
  get_window_rect(wnd, &r);
  get_window_rect(get_parent(wnd), &r1);
  // get_selected_bitmap is nonzero only when image_context loaded the normal image, so only then
  // does the button adopt that image's size.
  const LONGINT width = get_selected_bitmap(normal_dc) ? normal.WIDTH : r.RIGHT - r.LEFT;
  const LONGINT height = get_selected_bitmap(normal_dc) ? normal.HEIGHT : r.BOTTOM - r.TOP;
  move_window(wnd, r.LEFT - r1.LEFT - FRAME_WIDTH, r.TOP - r1.TOP - CAPTION_HEIGHT - FRAME_HEIGHT, width, height,
              false);

  set_prop(wnd, NORMALBMP, normal_dc);
  // A missing hover or pressed image still yields a context without a bitmap; it is stored, and it
  // is released in on_destroy like the others.
  set_prop(wnd, HOVERBMP, image_context(image_name("H"), nullptr));
  set_prop(wnd, PRESSBMP, image_context(image_name("P"), nullptr));
  set_prop(wnd, HOVERMODE, STATE_NORMAL);

  // A separate region is built and stored under BUTTONRGN because on_mouse_move hit-tests against
  // it; with no region the button never leaves the normal state on moves.
  const HANDLE shape = BITMAPTOREGION(normal_name, MAGENTA, SHAPE_TOLERANCE);
  if (shape == 0) return;  // stays rectangular, without a hit-test region
  set_window_region(wnd, shape, false);
  set_prop(wnd, BUTTONRGN, BITMAPTOREGION(normal_name, MAGENTA, SHAPE_TOLERANCE));
}

void on_destroy(HANDLE wnd) {
  remove_prop(wnd, HOVERMODE);
  if (const HANDLE region = remove_prop(wnd, BUTTONRGN)) delete_object(region);
  // Each stored context is removed and released; a property that was never set gives 0 and is
  // skipped.
  for (const char* name : {PRESSBMP, HOVERBMP, NORMALBMP})
    if (const HANDLE dc = remove_prop(wnd, name)) release_image_context(dc);
}

void on_paint(HANDLE wnd) {
  RECT r;
  get_window_rect(wnd, &r);
  HANDLE image = 0;
  switch (get_prop(wnd, HOVERMODE)) {
    case STATE_NORMAL: image = get_prop(wnd, NORMALBMP); break;
    case STATE_HOVER: image = get_prop(wnd, HOVERBMP); break;
    case STATE_PRESSED: image = get_prop(wnd, PRESSBMP); break;
    default: break;
  }
  if (!image) return;
  const HANDLE dc = begin_paint(wnd);
  // Copies from the image's origin over the window's full size, so the window's size decides how
  // much of the image shows.
  bit_blt(dc, 0, 0, r.RIGHT - r.LEFT, r.BOTTOM - r.TOP, image, 0, 0, SRCCOPY);
  end_paint(wnd);
}

void on_mouse_move(HANDLE wnd, LONGINT wparam, LONGINT lparam) {
  const HANDLE region = get_prop(wnd, BUTTONRGN);
  const HANDLE mode = get_prop(wnd, HOVERMODE);
  if (region == 0 || mode == 0) return;
  // Only points inside the shape count. Capture keeps moves coming after the cursor leaves, so the
  // else branch can drop back to normal.
  if (point_in_region(region, low_word(lparam), high_word(lparam))) {
    // Only the normal state moves on here; hover and pressed stay until the cursor leaves or the
    // button is released.
    if (mode != STATE_NORMAL) return;
    set_prop(wnd, HOVERMODE, (wparam & (MK_LBUTTON | MK_RBUTTON)) ? STATE_PRESSED : STATE_HOVER);
    set_capture(wnd);
    invalidate_window(wnd);
  } else {
    set_prop(wnd, HOVERMODE, STATE_NORMAL);
    release_capture();
    invalidate_window(wnd);
  }
}

}  // namespace

LONGWORD LOADBMPFROMFILE(const std::string& FILENAME, LONGWORD& PAL) {
  const HANDLE bitmap = load_bitmap_file(FILENAME);
  if (bitmap == 0) return 0;
  BITMAPINFO info{};
  get_bitmap_info(bitmap, &info);
  // Example: 1 plane × 24 bits = 24 takes a halftone palette; 1 × 8 = 8 builds one from the colour
  // table.
  if (info.PLANES * info.BITSPIXEL > 8) {
    PAL = create_halftone_palette(0);
  } else {
    const HANDLE dc = create_compatible_dc(0);
    const HANDLE old = select_bitmap(dc, bitmap);
    RGBQUAD table[256] = {};
    const int colours = get_dib_color_table(dc, 0, 256, table);
    // Entries past the bitmap's own colour table are black.
    LOGPALETTE palette{0x300, std::vector<PALETTEENTRY>(256, PALETTEENTRY{0, 0, 0, 0})};
    // Only the colours get_dib_color_table returned are copied; the remaining entries stay black.
    for (int i = 0; i < colours; ++i) palette.ENTRIES[i] = {table[i].RED, table[i].GREEN, table[i].BLUE, 0};
    PAL = create_palette(palette);
    select_bitmap(dc, old);
    delete_dc(dc);
  }
  return bitmap;
}

LONGWORD BITMAPTOREGION(const std::string& BMPNAME, LONGWORD TRANSCOLOR, BYTE TOLERANCE) {
  LONGWORD palette = 0;
  const HANDLE bitmap = LOADBMPFROMFILE(BMPNAME, palette);
  if (bitmap == 0) return 0;
  const HANDLE memory = create_compatible_dc(0);
  if (memory == 0) {
    delete_object(palette);
    delete_object(bitmap);
    return 0;
  }
  BITMAPINFO loaded{};
  get_bitmap_info(bitmap, &loaded);
  uint8_t* bits = nullptr;
  // The image is redrawn into a 32-bit section, so scan_region reads 4-byte pixels at the
  // WIDTHBYTES stride whatever the file's depth.
  const HANDLE bits32 = create_dib_section32(loaded.WIDTH, loaded.HEIGHT, &bits);
  if (bits32 == 0) {
    delete_dc(memory);
    delete_object(palette);
    delete_object(bitmap);
    return 0;
  }
  const HANDLE previous32 = select_bitmap(memory, bits32);

  // Copy the loaded image into the 32-bit one through a second context holding it and its palette.
  const HANDLE source = create_compatible_dc(memory);
  const HANDLE previous = select_bitmap(source, bitmap);
  const HANDLE previous_palette = select_palette(source, palette, true);
  realize_palette(source);
  bit_blt(memory, 0, 0, loaded.WIDTH, loaded.HEIGHT, source, 0, 0, SRCCOPY);
  // The original bitmap and palette are put back before the context is deleted, so the bitmap and
  // palette can be deleted below.
  select_palette(source, previous_palette, false);
  select_bitmap(source, previous);
  delete_dc(source);

  BITMAPINFO info{};
  get_bitmap_info(bits32, &info);
  HANDLE result = 0;
  scan_region(bits, info.WIDTH, info.HEIGHT, info.WIDTHBYTES, TRANSCOLOR, TOLERANCE,
              [&result](const uint8_t* data, uint32_t size) {
                const HANDLE part = create_region_from_data(data, size);
                // The first chunk of region data becomes the result and later ones are ORed into
                // it and freed; if scan_region never calls back, 0 is returned.
                if (result == 0) {
                  result = part;
                } else {
                  combine_region(result, result, part, RGN_OR);
                  delete_object(part);
                }
              });

  select_bitmap(memory, previous32);
  delete_object(bits32);
  delete_dc(memory);
  delete_object(palette);
  delete_object(bitmap);
  return result;
}

LONGINT HOVERBUTTONHANDLER(LONGWORD WND, LONGINT IMSG, LONGINT WPARAM, LONGINT LPARAM) {
  switch (static_cast<uint32_t>(IMSG)) {
    case WM_CREATE:
      on_create(WND);
      return 0;
    case WM_DESTROY:
      on_destroy(WND);
      return 0;
    case WM_PAINT:
      on_paint(WND);
      return 0;
    case WM_MOUSEMOVE:
      on_mouse_move(WND, WPARAM, LPARAM);
      return 0;
    case WM_LBUTTONDOWN:
      set_capture(WND);
      set_prop(WND, HOVERMODE, STATE_PRESSED);
      invalidate_window(WND);
      return 0;
    case WM_LBUTTONUP:
      // The pressed state survives only if the cursor stayed inside the shape, because leaving
      // resets it to normal. A release inside therefore posts WM_COMMAND with the control id to
      // the parent.
      if (get_prop(WND, HOVERMODE) == STATE_PRESSED)
        post_message(get_parent(WND), WM_COMMAND, get_control_id(WND), 0);
      set_prop(WND, HOVERMODE, STATE_NORMAL);
      release_capture();
      invalidate_window(WND);
      return 0;
    default:
      return def_window_proc(WND, IMSG, WPARAM, LPARAM);
  }
}

}  // namespace Palvento
