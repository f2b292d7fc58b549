// Device and host queries: screen DPI, the device's language code and the application's
// version text. Desktop runs and tests set them; each has a plain default.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Device {
  public:
    // Dots per inch (default 160).
    static int getDPI();
    static void setDPI(int dpi);

    // Short language code such as "zh", "en" or "ja" (default "en").
    static std::string getCurrentLanguageCode();
    static void setCurrentLanguageCode(const std::string& code);

    // Version text the host reports for the application (default "1.0.0").
    static std::string getAppVersion();
    static void setAppVersion(const std::string& version);

    // Test-only: restores every default.
    static void resetForTests();
};

} // namespace engine
