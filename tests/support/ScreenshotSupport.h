// Where tests write the screenshots a person looks at: $QX_SCREENSHOT_DIR when set, else
// "screenshots/" under the working folder (the build tree's tests folder under ctest).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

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

} // namespace testsupport
