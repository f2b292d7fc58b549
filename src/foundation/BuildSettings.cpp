// The build's settings, passed in as compile definitions of this module.
#include "foundation/BuildSettings.h"

#ifndef QX_SAVE_PASSWORD
#error "QX_SAVE_PASSWORD must be set by the build"
#endif
#ifndef QX_DEV_DATA_SERVER
#error "QX_DEV_DATA_SERVER must be set by the build"
#endif
#ifndef QX_NET_TIME_URL
#error "QX_NET_TIME_URL must be set by the build"
#endif
#ifndef QX_NET_TIME_APPKEY
#error "QX_NET_TIME_APPKEY must be set by the build"
#endif
#ifndef QX_NET_TIME_SIGN
#error "QX_NET_TIME_SIGN must be set by the build"
#endif

// Turns five compile definitions into strings. Each accessor builds its own static string on the
// first call and returns that same object afterwards, so it also works while other static objects
// are still being initialised. The checks above stop a build that leaves a definition out, but
// they do not look at its value.
const std::string& saveDatabasePassword() {
    static const std::string value = QX_SAVE_PASSWORD;
    return value;
}

const std::string& developmentDataServer() {
    static const std::string value = QX_DEV_DATA_SERVER;
    return value;
}

const std::string& netTimeServiceUrl() {
    static const std::string value = QX_NET_TIME_URL;
    return value;
}

const std::string& netTimeAppKey() {
    static const std::string value = QX_NET_TIME_APPKEY;
    return value;
}

const std::string& netTimeSign() {
    static const std::string value = QX_NET_TIME_SIGN;
    return value;
}
