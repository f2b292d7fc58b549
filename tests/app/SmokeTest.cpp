// The desktop program as a person starts it, and the device library's exports.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "SaveTestSupport.h"
#include "TestTempDir.h"
#include "render/Image.h"

#ifdef QX_NATIVE_LIBRARY
#include <dlfcn.h>
#endif

namespace {

int brightness(const engine::Color4B& c) {
    return int(c.r) + int(c.g) + int(c.b);
}

TEST(DesktopProgram, HeadlessRunWritesAnEncipheredSaveAndAScreenshotOfTheUnfoldedMenu) {
    testsupport::TempDir tmp("qxsmoke");
    ASSERT_FALSE(tmp.path().empty());
    // The screenshot a person looks at: into $QX_SCREENSHOT_DIR when set, else "screenshots/".
    const char* env = std::getenv("QX_SCREENSHOT_DIR");
    const std::string dir =
        (env && *env) ? std::string(env) : (std::filesystem::current_path() / "screenshots").string();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string shot = dir + "/main_menu.png";
    std::filesystem::remove(shot, ec);
    const std::string command = std::string("'") + QX_DESKTOP_PROGRAM + "' --headless --frames 240 --writable '" +
                                tmp.path() + "' --screenshot '" + shot + "' 2>" + tmp.file("stderr.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::vector<unsigned char> save = savetest::readBytes(tmp.file("userData.db"));
    ASSERT_FALSE(save.empty());
    EXPECT_FALSE(savetest::startsWithSqliteHeader(save));

    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    EXPECT_EQ(image.getWidth(), 960);
    EXPECT_EQ(image.getHeight(), 640);
    // Near the top edge the start plate hangs at 0.8 of the width once unfolded; to its right
    // the sky shows. Folded, both would be sky of one colour.
    EXPECT_GT(std::abs(brightness(image.pixel(768, 60)) - brightness(image.pixel(950, 60))), 30);
}

TEST(DesktopProgram, BadOptionsPrintTheUsageAndExitWithTwo) {
    const int status =
        std::system((std::string("'") + QX_DESKTOP_PROGRAM + "' --frames abc >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

#ifdef QX_NATIVE_LIBRARY
TEST(DeviceLibrary, ExportsTheLoadEntryAndTheSixNativeMethods) {
    void* library = dlopen(QX_NATIVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"JNI_OnLoad", "Java_com_orvantis_sdkPlugin_vnCWrapper_userCCallback",
                             "Java_com_orvantis_WxManager_loginEventHandle", "Java_com_orvantis_WxManager_shareEventHandle",
                             "Java_com_orvantis_vnads_vnAdsManager_intersitialShowComplete",
                             "Java_com_orvantis_vnads_vnAdsManager_giveReward",
                             "Java_com_orvantis_vnads_vnAdsManager_videoSuccessToComplete"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}
#endif

} // namespace
