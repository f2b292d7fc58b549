// The C++ interface of the TalkingData game-analytics SDK as the game library calls it: the
// Java VM hand-over, the start call, the device id, and the player account with its level.
#pragma once

class TDCCTalkingDataGA {
  public:
    // The process's JavaVM (a JavaVM*), handed over at load on a device.
    static void setJavaVM(void* vm);
    static void onStart(const char* appId, const char* channelId);
    // Never null.
    static const char* getDeviceId();
};

class TDCCAccount {
  public:
    // The account of that id (created on first use); never null.
    static TDCCAccount* setAccount(const char* accountId);
    void setLevel(int level);
};
