// Settable device facts.
#include "scene/Device.h"

#include <mutex>

namespace engine {

namespace {
// Keeps the device facts in one function-local static and guards them with its mutex, so getters
// and setters may be called from several threads. The text getters return copies made under the
// lock; a reference would still be read after the lock was gone.
struct DeviceState {
    std::mutex mutex;
    int dpi = 160;
    std::string language = "en";
    std::string version = "1.0.0";
};
DeviceState& state() {
    static DeviceState s;
    return s;
}
} // namespace

int Device::getDPI() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().dpi;
}

void Device::setDPI(int dpi) {
    std::lock_guard<std::mutex> lock(state().mutex);
    // Zero and negative values select the default, so getDPI stays positive.
    state().dpi = dpi > 0 ? dpi : 160;
}

std::string Device::getCurrentLanguageCode() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().language;
}

void Device::setCurrentLanguageCode(const std::string& code) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().language = code;
}

std::string Device::getAppVersion() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().version;
}

void Device::setAppVersion(const std::string& version) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().version = version;
}

void Device::resetForTests() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().dpi = 160;
    state().language = "en";
    state().version = "1.0.0";
}

} // namespace engine
