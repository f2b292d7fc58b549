// Internal helpers shared by the action sources (not part of the public action headers).
#pragma once

#include <string>

#include "base/Log.h"

namespace engine::actions_detail {

// Finishes a create factory: autoreleases obj when its init succeeded, else deletes it.
template <class T> T* finishCreate(T* obj, bool ok) {
    if (ok) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

inline void warn(const std::string& message) {
    engine::log(LogLevel::Warning, "actions", message);
}

} // namespace engine::actions_detail
