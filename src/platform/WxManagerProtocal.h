// WxManagerProtocal: what a screen that shares to WeChat is told when a share ends: whether it
// succeeded, and the service's message text.
#pragma once

class WxManagerProtocal {
  public:
    virtual ~WxManagerProtocal() = default;
    virtual void sendSuccuse(bool success, const char* message) = 0;
};
