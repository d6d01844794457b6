// The Palvento toolkit: window, context and input, view set-up, emitters, outline text,
// picking, image readers and texture slots, value files.
#pragma once

#include <palvento/core/types.h>
#include <palvento/core/checked.h>
#include <palvento/core/fatal.h>

// Window, context and input.
#include <palvento/core/window_globals.h>
#include <palvento/window/imagebutton.h>
#include <palvento/window/msgpump.h>
#include <palvento/window/window.h>

// Rendering.
#include <palvento/render/normals.h>
#include <palvento/render/picking.h>
#include <palvento/render/solids.h>
#include <palvento/text/text3d.h>
#include <palvento/render/view.h>

// Images and textures.
#include <palvento/image/pcx.h>
#include <palvento/image/regionscan.h>
#include <palvento/image/tga.h>
#include <palvento/image/texture_budget.h>
#include <palvento/render/tgaslots.h>
#include <palvento/image/tgatexture.h>

// Value files.
#include <palvento/io/valuefile.h>
