// Internal helpers shared by the action sources (not part of the public action headers).
#pragma once

#include <string>

#include "base/Log.h"
#include "base/Ref.h"

namespace engine::actions_detail {

using engine::finishCreate;

inline void warn(const std::string& message) {
    engine::log(LogLevel::Warning, "actions", message);
}

// Makes `action` the one held in `slot`: retains it and releases the one held before. A null
// action is refused with a warning naming `who`, and the slot is left as it was.
template <class T> bool adoptInner(T*& slot, T* action, const char* who) {
    if (!action) {
        warn(std::string(who) + ": null inner action");
        return false;
    }
    action->retain();
    ENGINE_SAFE_RELEASE(slot);
    slot = action;
    return true;
}

} // namespace engine::actions_detail
