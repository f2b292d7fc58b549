// quormarkinth: the desktop program. Parses the host options and runs the game.
#include <iostream>
#include <string>
#include <vector>

#include "desktop/DesktopHost.h"
#include "desktop/DesktopOptions.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    DesktopOptions options;
    std::string error;
    if (!DesktopOptions::parse(args, options, error)) {
        std::cerr << "quormarkinth: " << error << "\n" << DesktopOptions::usage("quormarkinth");
        return 2;
    }
    DesktopHost host(options);
    return host.run();
}
