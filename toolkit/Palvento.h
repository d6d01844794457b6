// The Palvento toolkit: window, context and input, view set-up, emitters, outline text,
// picking, image readers and texture slots, value files.
#pragma once

#include "types.h"
#include "runtime/checked.h"
#include "runtime/fatal.h"

// Window, context and input.
#include "window_globals.h"
#include "window/imagebutton.h"
#include "window/msgpump.h"
#include "window/window.h"

// Rendering.
#include "normals.h"
#include "picking.h"
#include "solids.h"
#include "text3d.h"
#include "view.h"

// Images and textures.
#include "pcx.h"
#include "regionscan.h"
#include "tga.h"
#include "tgaslots.h"
#include "tgatexture.h"

// Value files.
#include "valuefile.h"
