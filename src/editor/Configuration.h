// jw::Configuration: the scale set of the second level editor. It turns the view's frame size
// into the factors with which that editor lays out its screens in the 960 x 640 design space
// (positions by xScale / yScale, buttons and labels by minScale), the centring offsets and the
// editor's clip rectangles. The start-up fills them once, so they exist on every start whether
// or not an editor is opened; they have no effect on the game's own screens. It also holds the
// hit tests of the second editor's screens and the readers that turn that editor's file into
// the keys of the battle's level file (ConfigurationReaders.cpp).
#pragma once

#include "base/Geometry.h"

namespace engine {
class Array;
class Dictionary;
class Node;
} // namespace engine

namespace jw {

// Zero until Configuration::initConfig runs.
extern float xScale;
extern float yScale;
extern float minScale;
extern float xOffset;
extern float yOffset;
extern engine::Rect cliprect1;
extern engine::Rect cliprect2;
extern engine::Rect chipRect;
extern engine::Rect chipRect3;
// The second editor's file last loaded by Configuration::EditorGetDataDictionary (retained
// until the next load); null until then.
extern engine::Dictionary* gameLevelDataDicitonary;

class Configuration {
  public:
    // Sets every value above from the frame size (width, height in pixels).
    static void initConfig(const engine::Size& frameSize);

    static float get_xScale() { return xScale; }
    static float get_yScale() { return yScale; }
    static float get_minScale() { return minScale; }
    static float get_xOffset() { return xOffset; }
    static float get_yOffset() { return yOffset; }

    // Hit tests; points are in the same space as the positions, edges count as inside.
    // The node's rectangle as the second editor lays it out: its content size times minScale,
    // centred on its position.
    static bool isPoint_Hit_Rect(const engine::Vec2& point, const engine::Node* sprite);
    // A rectangle of (width x minScale, height x minScale) centred on (x, y).
    static bool isPoint_Hit_Rect(const engine::Vec2& point, float x, float y, float width, float height);
    // Anchored: (0.5, 0) gives (width x minScale, height x minScale) centred on x with its lower
    // edge at y; (0.5, 0.5) gives (width x xScale, height x yScale) centred on (x, y); any other
    // anchor gives false.
    static bool isPoint_Hit_Rect(const engine::Vec2& point, float x, float y, float width, float height,
                                 float anchorX, float anchorY);

    // Readers of the second editor's file of (scene, level), both from 0. The results are
    // autoreleased and write nothing.
    // Loads the file into gameLevelDataDicitonary (an empty dictionary when there is none or it
    // cannot be used); true when a usable file exists.
    static bool EditorGetDataDictionary(int scene, int level);
    // {"hp", "gold"}: the first two base values (empty texts when absent); null without a file.
    static engine::Dictionary* EditorGetDataMap(int scene, int level);
    // Preset towers as {"id", "lv", "placename"}; null without a file or its "DataPreset".
    static engine::Array* EditorGetDataTown(int scene, int level);
    // Barriers as {"id", "pos_x", "pos_y"}; null without a file or its "DataPreset".
    static engine::Array* EditorGetDataBarrier(int scene, int level);
    // Waves as {"enemys", "duration", "scale", "goldscale", "wayindex"}; null without a file.
    // Entries missing from the per-wave lists read as a new wave's "10" (interval) and "1"
    // (ratio), and without "moneylag" / "wayindex" as "1" and "0".
    static engine::Array* EditorGetDataSendMonster(int scene, int level);
};

} // namespace jw
