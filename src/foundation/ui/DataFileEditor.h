// DataFileEditor: a layer whose init only runs the layer's own initialisation; nothing builds it.
#pragma once

#include <string>

#include "scene/Layer.h"

class DataFileEditor : public engine::Layer {
  public:
    bool init(const std::string& file, const std::string& secondName) {
        (void)file, (void)secondName;
        return Layer::init();
    }
};
