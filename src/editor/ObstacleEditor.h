// ObstacleEditor: an empty screen that keeps a file name; nothing creates it.
#pragma once

#include <string>

#include "scene/Layer.h"

class ObstacleEditor : public engine::Layer {
  public:
    static ObstacleEditor* create(const std::string& file);
    bool initWithFile(const std::string& file);
    const std::string& getFileName() const { return _fileName; }

  private:
    std::string _fileName;
};
