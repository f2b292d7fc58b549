// DesktopHost: process set-up, launch and the frame loop of the desktop program.
#include "desktop/DesktopHost.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/GameApplication.h"
#include "audio/AudioEngine.h"
#include "audio/SimulatedAudioBackend.h"
#include "editor/Editor_Enter_Layer.h"
#include "editor/MenuScene.h"
#include "files/FileUtils.h"
#include "host/HostBridge.h"
#include "platform/DesktopHostStandIns.h"
#include "render/Image.h"
#include "render/RenderSetup.h"
#include "scene/Application.h"
#include "scene/Device.h"
#include "scene/Director.h"
#include "scene/Renderer.h"

namespace {
const char* const kStoreId = "desktop";
const char* const kTitle = "QuorMarkinth";
} // namespace

DesktopHost::DesktopHost(DesktopOptions options) : _options(std::move(options)) {}

// Defined here because the header only forward-declares GameApplication, and unique_ptr needs the
// complete type to delete it.
DesktopHost::~DesktopHost() = default;

// Copies up to the first separator and lowers A to Z by hand, so the result does not depend on the
// C locale: "pt_BR.UTF-8" stops at "_" and gives "pt".
std::string DesktopHost::languageOfLocale(const std::string& lang) {
    if (lang.empty() || lang == "C" || lang == "POSIX") return "";
    std::string code;
    for (char c : lang) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return code;
}

// Tests the folder by writing a small file instead of reading permissions. The error codes are
// ignored on purpose: if the folder could not be made, the probe fails too.
bool DesktopHost::prepareWritableFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(_options.writableDir, ec);
    const fs::path probe = fs::path(_options.writableDir) / ".write-probe";
    bool ok = false;
    {
        // The inner scope closes the stream before the probe is removed. The flush matters because
        // a short write may only reach the buffer, so a full disk would show up here and not at
        // "<<".
        std::ofstream out(probe, std::ios::binary);
        ok = static_cast<bool>(out << "ok") && static_cast<bool>(out.flush());
    }
    fs::remove(probe, ec);
    if (!ok)
        std::cerr << "quormarkinth: warning: the writable folder \"" << _options.writableDir
                  << "\" cannot be written; the game runs without a save\n";
    return ok;
}

// A second call after a success does nothing. _started is set last, so a failed start is not taken
// for a running game.
int DesktopHost::start() {
    if (_started) return 0;
    // Without a window, run() calls step(frames), and step(0) would draw nothing.
    if (_options.offscreen() && _options.frames <= 0) {
        std::cerr << "quormarkinth: a run without a window needs --frames N\n";
        return 1;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(_options.contentDir);
    _writable = prepareWritableFolder();
    files->setWritablePath(_options.writableDir);
    const char* lang = std::getenv("LANG");
    const std::string code = languageOfLocale(lang ? lang : "");
    // An empty code leaves the device's language as it is.
    if (!code.empty()) engine::Device::setCurrentLanguageCode(code);

    auto registry = std::make_unique<engine::HostBridgeRegistry>();
    registerDesktopHostStandIns(*registry, kStoreId);
    engine::HostBridge::setInstance(std::move(registry));

    // A screenshot needs pixels, so it turns even a headless run into Offscreen; headless alone
    // gives None.
    const engine::RenderMode wanted =
        _options.headless && _options.screenshot.empty()
            ? engine::RenderMode::None
            : (_options.offscreen() ? engine::RenderMode::Offscreen : engine::RenderMode::Window);
    _mode = engine::RenderSetup::install(wanted, kTitle, _options.width, _options.height);
    // install() returns the mode it really got. Without a display, --frames 30 still goes on
    // through step(30), but an open-ended run has no window to close and is refused.
    if (wanted == engine::RenderMode::Window && _mode != engine::RenderMode::Window && _options.frames <= 0) {
        std::cerr << "quormarkinth: no display for a window; run with --headless --frames N\n";
        engine::RenderSetup::uninstall();
        return 1;
    }
    if (_mode != engine::RenderMode::Window)
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());

    _app = std::make_unique<GameApplication>();
    _app->launch();
    if (_options.editor != 0) openEditor();
    _started = true;
    return 0;
}

// The view id is set first because myCreate() takes no argument.
void DesktopHost::openEditor() {
    engine::Scene* scene = nullptr;
    if (_options.editor == 1) {
        Editor_Enter_Layer::setViewId(Editor_Enter_Layer::kChoiceView);
        scene = Editor_Enter_Layer::myCreate();
    } else if (_options.editor == 2) {
        scene = MenuScene::scene();
    }
    // Replaces the launch scene before its first frame.
    if (scene) engine::Director::getInstance()->replaceScene(scene);
}

// Stops early once the director has ended, so fewer frames than asked for may run.
void DesktopHost::step(int frames) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < frames && !director->isEnded(); ++i)
        director->tick(kFrameSeconds);
}

int DesktopHost::run() {
    if (const int code = start()) return code;
    if (_mode == engine::RenderMode::Window)
        engine::Application::loop(static_cast<uint64_t>(_options.frames));
    else
        step(_options.frames);
    int code = 0;
    // The pixels are read before uninstall() takes the renderer down. A failed screenshot changes
    // the exit code to 1 although the frames ran.
    if (!_options.screenshot.empty() && !saveScreenshot(_options.screenshot)) {
        std::cerr << "quormarkinth: could not write the screenshot \"" << _options.screenshot << "\"\n";
        code = 1;
    }
    engine::RenderSetup::uninstall();
    return code;
}

bool DesktopHost::saveScreenshot(const std::string& path) {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    engine::Image shot;
    if (!renderer || !renderer->readPixels(shot)) return false;
    std::error_code ec;
    // A bare name such as "shot.png" has an empty parent and needs no folder. A failure to create
    // one is left for saveToFile to report.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return shot.saveToFile(path);
}
