// Text forms of points, sizes and rectangles as data files write them: "{x,y}", "{w,h}" and
// "{{x,y},{w,h}}". Spaces are allowed anywhere between tokens; malformed text gives zero.
#pragma once

#include <string>

#include "base/Geometry.h"

namespace engine {

Vec2 PointFromString(const std::string& text);
Size SizeFromString(const std::string& text);
Rect RectFromString(const std::string& text);

// Inverse forms, numbers in their shortest exact text: {1.5,2}.
std::string StringFromPoint(const Vec2& p);
std::string StringFromSize(const Size& s);
std::string StringFromRect(const Rect& r);

// Shortest text that reads back to the same float / double ("3", "0.1", "-2.5").
std::string shortestNumberText(float v);
std::string shortestNumberText(double v);

} // namespace engine
