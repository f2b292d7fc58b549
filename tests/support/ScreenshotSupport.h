// Where tests write the screenshots a person looks at: $QX_SCREENSHOT_DIR when set, else
// "screenshots/" under the working folder (the build tree's tests folder under ctest); and the
// writer of a drawn frame.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "render/Image.h"
#include "scene/Director.h"
#include "scene/Renderer.h"

namespace testsupport {

// The folder, made when missing.
inline std::string screenshotDir() {
    const char* env = getenv("QX_SCREENSHOT_DIR");
    const std::string dir =
        (env && *env) ? std::string(env) : (std::filesystem::current_path() / "screenshots").string();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

inline int brightness(const engine::Color4B& c) {
    return int(c.r) + int(c.g) + int(c.b);
}

// Reads the last drawn frame and writes it as <name>.png; the picture for the caller's checks.
inline engine::Image writeScreenshot(engine::Director* director, const std::string& name) {
    engine::Image shot;
    EXPECT_TRUE(director->getRenderer() && director->getRenderer()->readPixels(shot));
    const std::string path = screenshotDir() + "/" + name + ".png";
    EXPECT_TRUE(shot.saveToFile(path));
    std::printf("screenshot: %s\n", path.c_str());
    return shot;
}

} // namespace testsupport
