// BaseEditorLayer: a layer that takes part in layout-file building (CSBInterface); the base of
// the prototype map editor. It has no state of its own.
#pragma once

#include "foundation/ui/CSBInterface.h"
#include "scene/Layer.h"

class BaseEditorLayer : public engine::Layer, public CSBInterface {};
