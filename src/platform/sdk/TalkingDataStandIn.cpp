// Our TalkingData stand-in: records the calls and answers a settable device id.
#include "platform/sdk/TalkingDataStandIn.h"
#include "platform/sdk/TalkingData.h"

#include <mutex>

namespace talkingdata_standin {
namespace {
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
// The live record, to be used with mutex() held; the public state() returns a copy of it instead.
State& state_() {
    static State s;
    return s;
}
// Kept apart from State, so reset() has to restore it separately and state() does not show it.
std::string& deviceId() {
    static std::string id = "standin-device";
    return id;
}
} // namespace

void reset() {
    std::lock_guard<std::mutex> lock(mutex());
    state_() = State{};
    deviceId() = "standin-device";
}

void setDeviceId(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex());
    deviceId() = id;
}

State state() {
    std::lock_guard<std::mutex> lock(mutex());
    return state_();
}

} // namespace talkingdata_standin

using namespace talkingdata_standin;

void TDCCTalkingDataGA::setJavaVM(void* vm) {
    std::lock_guard<std::mutex> lock(mutex());
    state_().javaVM = vm;
}

void TDCCTalkingDataGA::onStart(const char* appId, const char* channelId) {
    std::lock_guard<std::mutex> lock(mutex());
    state_().started = true;
    state_().appId = appId ? appId : "";
    state_().channelId = channelId ? channelId : "";
}

const char* TDCCTalkingDataGA::getDeviceId() {
    std::lock_guard<std::mutex> lock(mutex());
    // The lock covers only fetching the pointer. It refers to the stored string, so it holds until
    // setDeviceId() or reset() changes that string.
    return deviceId().c_str();
}

TDCCAccount* TDCCAccount::setAccount(const char* accountId) {
    // One object stands for every account id; the record keeps the latest id and counts the calls.
    static TDCCAccount account;
    std::lock_guard<std::mutex> lock(mutex());
    state_().accountId = accountId ? accountId : "";
    ++state_().accountCalls;
    return &account;
}

void TDCCAccount::setLevel(int level) {
    std::lock_guard<std::mutex> lock(mutex());
    // Stored in the shared record, not per account, so a level stays when the account id changes.
    state_().level = level;
}
