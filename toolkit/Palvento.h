// The Palvento toolkit: window, context and input, view set-up, emitters, outline text,
// picking, image readers and texture slots, value files.
#pragma once

#include "types.h"
#include "runtime/checked.h"
#include "runtime/fatal.h"
#include "tgatexture.h"
#include "view.h"
#include "valuefile.h"
#include "window_globals.h"
#include "normals.h"
#include "solids.h"
#include "tga.h"
#include "tgaslots.h"
#include "pcx.h"
#include "text3d.h"
#include "picking.h"
