// QXAnaylitics: registers the player with the game-analytics SDK and sends the same account
// record (device id, hero count, honour, total force and fixed fields) to the store channel.
#pragma once

#include "platform/JniJson.h"

class QXAnaylitics {
  public:
    QXAnaylitics() = delete;
    static void setAccount();
    // The account record sent to the channel.
    static StringMap accountRecord(const std::string& deviceId, int heroCount, int honour, int force);
};
