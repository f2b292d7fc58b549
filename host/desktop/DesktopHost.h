// DesktopHost: the game on a desktop. It sets the process up as a device would be (content
// folder and search root, writable folder, device language from LANG, the host's Java classes
// replaced by stand-ins with the store channel "desktop", a window or an offscreen view), creates
// the application and launches it, then runs frames: paced to real time in a window, or as fast
// as possible at a fixed 1/60 s without one. A writable folder that cannot be written is only
// warned about: the game then runs without a save. With --editor the start-up runs as usual and
// the chosen level editor then takes the launch screen's place.
#pragma once

#include <memory>
#include <string>

#include "desktop/DesktopOptions.h"
#include "render/SdlRenderer.h"

class GameApplication;

class DesktopHost {
  public:
    static constexpr float kFrameSeconds = 1.0f / 60;

    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Everything up to and including the launch. 0 when the game runs; 1 (with a message on
    // stderr) when the run cannot start, such as a run without a window and without --frames.
    int start();
    // Fixed frames of 1/60 s (headless stepping, also for tests).
    void step(int frames);
    // start(), the frames, then the screenshot. The process exit code.
    int run();
    // Writes the last drawn frame as PNG; false without pixels (no-render mode) or on a write
    // failure.
    bool saveScreenshot(const std::string& path);

    const DesktopOptions& options() const { return _options; }
    GameApplication* application() const { return _app.get(); }
    engine::RenderMode renderMode() const { return _mode; }
    // False when the writable folder could not be made or written.
    bool writable() const { return _writable; }

    // The device language code of a LANG value ("zh_CN.UTF-8" -> "zh"); "" for none, "C" or
    // "POSIX".
    static std::string languageOfLocale(const std::string& lang);

  private:
    bool prepareWritableFolder();
    void openEditor();

    DesktopOptions _options;
    std::unique_ptr<GameApplication> _app;
    engine::RenderMode _mode = engine::RenderMode::None;
    bool _writable = false;
    bool _started = false;
};
