// The build's platform settings, handed in as compile definitions.
#include "platform/PlatformSettings.h"

// Turns each compile definition into a string that is built on the accessor's first call and
// returned by reference after that. Each definition must expand to something a std::string can be
// initialised from. The references stay valid until the statics are destroyed at exit.
const std::string& onlineConfigHost() {
    static const std::string value = QX_ONLINE_CONFIG_HOST;
    return value;
}
const std::string& shareTargetHost() {
    static const std::string value = QX_SHARE_TARGET_HOST;
    return value;
}
const std::string& wxAppId() {
    static const std::string value = QX_WX_APP_ID;
    return value;
}
const std::string& wxAppSecret() {
    static const std::string value = QX_WX_APP_SECRET;
    return value;
}
const std::string& shareServiceKey() {
    static const std::string value = QX_SHARE_SERVICE_KEY;
    return value;
}
const std::string& analyticsAppId() {
    static const std::string value = QX_ANALYTICS_APP_ID;
    return value;
}
const std::string& testServerHost() {
    static const std::string value = QX_TEST_SERVER;
    return value;
}
