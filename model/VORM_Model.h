// The VORM_Model module: model table, .vorm loader, model textures, builder and drawer,
// and the model-element emitters.
#pragma once

#include <palvento/Palvento.h>
#include <palvento/model/builder.h>
#include <palvento/model/draw.h>
#include <palvento/model/faces.h>
#include <palvento/model/loader.h>
#include <palvento/model/modeltable.h>
#include <palvento/model/tubes.h>
#include <palvento/model/textures.h>
