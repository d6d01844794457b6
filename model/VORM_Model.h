// The VORM_Model module: model table, .vorm loader, model textures, builder and drawer,
// and the model-element emitters.
#pragma once

#include "Palvento.h"
#include "builder.h"
#include "draw.h"
#include "faces.h"
#include "loader.h"
#include "modeltable.h"
#include "tubes.h"
#include "textures.h"
