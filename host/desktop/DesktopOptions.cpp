// DesktopOptions: parsing and defaults.
#include "desktop/DesktopOptions.h"

#include <cstdlib>
#include <filesystem>

namespace {

// A whole positive decimal number below 10^9.
bool positive(const std::string& text, int& out) {
    // Nine digits at most keep atoi within int: 999999999 is below 2147483647.
    if (text.empty() || text.size() > 9) return false;
    // Digits only, so "-1", "+5" and " 7" are refused here, while "000" gets through and fails the
    // test for above zero.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::atoi(text.c_str());
    return out > 0;
}

// Splits at the first "x": "960x640" gives 960 and 640, while "960x640x2" fails because "640x2" is
// not a number. The width may already be written when the height is refused, so callers must drop
// both on false.
bool size(const std::string& text, int& w, int& h) {
    const std::size_t x = text.find('x');
    return x != std::string::npos && positive(text.substr(0, x), w) && positive(text.substr(x + 1), h);
}

// An empty name stays empty; adding a slash would turn it into the root folder.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

} // namespace

// An XDG_DATA_HOME that is unset, empty or relative is passed over for HOME. With HOME=/home/me
// the result is "/home/me/.local/share/QuorMarkinth/"; without HOME it starts at the current
// folder.
std::string DesktopOptions::defaultWritableDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return withSlash(std::string(xdg) + "/QuorMarkinth");
    const char* home = std::getenv("HOME");
    return withSlash(std::string(home && *home ? home : ".") + "/.local/share/QuorMarkinth");
}

std::string DesktopOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [--content DIR] [--writable DIR] [--headless] [--frames N] [--screenshot FILE] [--size WxH]"
           " [--editor 1|2]\n"
           "  --content DIR     content folder (default: the build's staged pack)\n"
           "  --writable DIR    folder of the save data (default: $XDG_DATA_HOME/QuorMarkinth/)\n"
           "  --headless        no window; frames of 1/60 s run without waiting (needs --frames)\n"
           "  --frames N        stop after N frames\n"
           "  --screenshot FILE after the last frame, write it as PNG (drawn offscreen; needs --frames)\n"
           "  --size WxH        view size in pixels (default 960x640)\n"
           "  --editor 1|2      development: open the first or the second level editor after the start-up\n";
}

// Works on a local copy and assigns it to "out" only at the end, so a refused command line leaves
// the caller's options untouched. When an option is repeated, the last one wins.
bool DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
    DesktopOptions options;
    options.contentDir = QX_DEFAULT_CONTENT_DIR;
    options.writableDir = defaultWritableDir();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves the loop's own index on, so the value is not read again as an option. The next
        // argument is taken as it stands, even if it begins with "--".
        auto value = [&](std::string& to) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            to = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--content") {
            if (!value(options.contentDir)) return false;
        } else if (arg == "--writable") {
            if (!value(text)) return false;
            if (text.empty()) {
                error = "--writable needs a folder";
                return false;
            }
            // Made absolute so that a later change of the working folder does not move the save;
            // "save" run from /home/me becomes "/home/me/save/".
            options.writableDir = withSlash(std::filesystem::absolute(text).string());
        } else if (arg == "--frames") {
            if (!value(text)) return false;
            // Zero is refused as well: running without a limit is asked for by leaving the option
            // out.
            if (!positive(text, options.frames)) {
                error = "--frames needs a positive whole number, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(text)) return false;
            if (text.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            options.screenshot = std::filesystem::absolute(text).string();
        } else if (arg == "--size") {
            if (!value(text)) return false;
            if (!size(text, options.width, options.height)) {
                error = "--size needs WIDTHxHEIGHT in pixels, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--editor") {
            if (!value(text)) return false;
            // Comparing the whole text leaves exactly one digit for the subtraction below, so "2"
            // gives 2 and "02" is refused.
            if (text != "1" && text != "2") {
                error = "--editor needs 1 or 2, not \"" + text + "\"";
                return false;
            }
            options.editor = text[0] - '0';
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    std::error_code ec;
    // Checked after the loop so that the default folder is tested too, and only the last --content
    // counts. The error_code form returns false on a file system error instead of throwing.
    if (!std::filesystem::is_directory(options.contentDir, ec)) {
        error = "content folder \"" + options.contentDir + "\" not found";
        return false;
    }
    options.contentDir = std::filesystem::absolute(options.contentDir).string();
    out = options;
    return true;
}
