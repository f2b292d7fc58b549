// DesktopOptions: the desktop program's command line. These are options of the host, not of
// the game: where the content and the writable folder are, whether a window opens, how many
// frames run, a screenshot at the end, the view size, and (for development) a level editor to
// open in place of the launch screen.
#pragma once

#include <string>
#include <vector>

struct DesktopOptions {
    // The content folder (default: the build's staged pack).
    std::string contentDir;
    // The writable folder for the save and the key-value store (default:
    // $XDG_DATA_HOME/QuorMarkinth/, else $HOME/.local/share/QuorMarkinth/).
    std::string writableDir;
    // No window: frames of a fixed 1/60 s run as fast as they can.
    bool headless = false;
    // Frames to run; 0 runs until the window is closed.
    int frames = 0;
    // An absolute PNG path written after the last frame, drawn by the software renderer.
    std::string screenshot;
    int width = 960;
    int height = 640;
    // 1 or 2: the first or the second level editor opens after the start-up; 0: the game.
    int editor = 0;

    // Reads the arguments after the program name. False with `error` set for an unknown option,
    // a missing or malformed value, or a content folder that does not exist.
    static bool parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error);
    static std::string usage(const std::string& program);
    // The writable folder for the environment ($XDG_DATA_HOME, $HOME), with a trailing "/".
    static std::string defaultWritableDir();
    // True when the run draws into no window (headless or a screenshot run).
    bool offscreen() const { return headless || !screenshot.empty(); }
};
