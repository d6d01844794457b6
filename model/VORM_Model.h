// The VORM_Model module: model table, .vorm loader, model textures, builder and drawer,
// and the model-element emitters.
#pragma once

#include "Palvento.h"
#include "modeltable.h"
#include "loader.h"
#include "textures.h"
