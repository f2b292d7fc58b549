// Control of our TalkingData stand-in: the device id it reports and what the game told it.
#pragma once

#include <string>

namespace talkingdata_standin {

struct State {
    void* javaVM = nullptr;
    bool started = false;
    std::string appId;
    std::string channelId;
    std::string accountId;
    int accountCalls = 0;
    int level = -1; // -1 until setLevel
};

// Device id "standin-device", nothing started, no account.
void reset();
void setDeviceId(const std::string& id);
State state();

} // namespace talkingdata_standin
