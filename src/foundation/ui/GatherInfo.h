// GatherInfo and BrixCommon: an older pickup-drop mechanism. A drop entry of "GatherInfo.plist"
// gives a percent chance and a list of item ids per kind of source; a dropped pickup rises,
// settles, flies to a target point and disappears, driven by its owner's frame step.
#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {
class Array;
class Node;
class Sprite;
} // namespace engine

class GatherInfo : public engine::Ref {
  public:
    enum State { kDropped = 1, kRising = 2, kSettled = 3, kFlying = 4, kFinished = 5 };

    GatherInfo();
    ~GatherInfo() override;
    static GatherInfo* create();

    // Reads "image" and "saveNumber" of the id's entry of "ProSaveData.plist".
    void gatherInfoInit(int id);
    void setNode(engine::Node* node);
    void removeNode(engine::Node* node);
    // Advances the pickup by dt seconds.
    void gatherRun(float dt);

    engine::Sprite* sprite = nullptr; // retained
    float startX = 0, startY = 0, targetX = 0, targetY = 0;
    float timer = 0;
    int state = kDropped;
    int id = -1;
    int saveNumber = 0;
    std::string imagePath;
};

class BrixCommon {
  public:
    // Reseeds the C library's 48-bit generator with the time in seconds; a number in [0, n)
    // (0 for n <= 0).
    static int getRandom(int n);
    // The dropped item id of drop entry `entry`, or -1 when nothing drops.
    static int isDrop(int entry, bool kind);
    // When the entry drops an item: a new pickup on `parent` at the start point (design
    // coordinates), added to `array`, and counts[id] + 1.
    static void handleDrap(int entry, bool kind, int unused0, int unused1, float startX, float startY,
                           float targetX, float targetY, engine::Node* parent, engine::Array* array,
                           std::vector<int>& counts);
    // Runs every pickup of the array (last to first); finished ones leave it.
    static void handleProRun(float dt, engine::Array* array);
    static void SaveProData(int index, int value, std::vector<int>& array);
};
