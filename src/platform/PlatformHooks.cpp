// The process-wide platform hooks.
#include "platform/PlatformHooks.h"

// Holds the single set of hooks, built empty on first use.
PlatformHooks& PlatformHooks::get() {
    static PlatformHooks hooks;
    return hooks;
}

void PlatformHooks::resetForTests() {
    get() = PlatformHooks{};
}
