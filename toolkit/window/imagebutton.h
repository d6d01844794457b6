// Shaped image buttons: the "IMAGEBUTTON" child-window class, its bitmap loader and the
// region scan that cuts a button to the shape of its normal image.
//
// Image names: a button created while BMPTYPE holds P loads P + "N.BMP" (normal),
// P + "H.BMP" (hover) and P + "P.BMP" (pressed); P is usually a folder and a base name, e.g.
// "immagini\\stella" -> immagini\stellaN.BMP. Every button created while BMPTYPE holds the same
// text shows the same images, so a client sets BMPTYPE before creating each button.
// A button whose normal image cannot be loaded keeps the size it was created with; a state
// whose image cannot be loaded paints nothing, so the button keeps showing its last image.
#pragma once
#include <string>

#include <palvento/image/regionscan.h>
#include <palvento/core/types.h>

namespace Palvento {

// The class name of image buttons.
inline const char* const SZHOVERCLASS = "IMAGEBUTTON";

// Window property of a button: memory device context with the normal image.
inline const char* const NORMALBMP = "NORMALBITMAP";
// Window property of a button: memory device context with the hover image.
inline const char* const HOVERBMP = "HOVERBITMAP";
// Window property of a button: memory device context with the pressed image.
inline const char* const PRESSBMP = "PRESSBITMAP";
// Window property of a button: its state, 1 normal, 2 hover, 3 pressed.
inline const char* const HOVERMODE = "HOVERMODEBYTE";
// Window property of a button: its shape, kept for hit tests.
inline const char* const BUTTONRGN = "HOVERBUTTONREGION";

// Prefix of the image file names of buttons created from now on.
inline std::string BMPTYPE;

// Window procedure of the class.
LONGINT HOVERBUTTONHANDLER(LONGWORD WND, LONGINT IMSG, LONGINT WPARAM, LONGINT LPARAM);

// Reads a BMP file into a bitmap; PAL receives a new palette (halftone above 8 bits per pixel,
// else the 256 entries of the colour table). 0 when the file cannot be loaded (PAL unchanged).
LONGWORD LOADBMPFROMFILE(const std::string& FILENAME, LONGWORD& PAL);

// The region of all pixels of the BMP file outside the transparent colour box (TRANSCOLOR:
// red in the low byte, then green, blue; TOLERANCE widens it upward). 0 when the file cannot be
// loaded or converted; an image without opaque pixels gives an empty region.
LONGWORD BITMAPTOREGION(const std::string& BMPNAME, LONGWORD TRANSCOLOR, BYTE TOLERANCE);

}  // namespace Palvento
