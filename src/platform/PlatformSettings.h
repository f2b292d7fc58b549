// Built-in values of the platform bridges, fixed when the game is built (CMake cache
// variables): the online configuration's host, the share page's host, the WeChat application
// id, secret and share-service key, the analytics application id and the test server. They are
// never logged or shown.
#pragma once

#include <string>

// Scheme and host of the online configuration document ("https://..." by default).
const std::string& onlineConfigHost();
// Scheme and host of the share target page.
const std::string& shareTargetHost();
const std::string& wxAppId();
const std::string& wxAppSecret();
const std::string& shareServiceKey();
const std::string& analyticsAppId();
// Scheme and host of the test server of HttpManager.
const std::string& testServerHost();
