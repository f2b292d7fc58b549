// Stand-ins of the host's Java classes for desktop runs, registered in the engine's in-process
// host-bridge registry: a store channel of the given id with the network up and no channel
// functions, a WeChat class that accepts calls and never reports, and an ad class with no ad
// available. The game then runs on the desktop as on a device whose host offers nothing.
#pragma once

#include <string>

namespace engine {
class HostBridgeRegistry;
}

void registerDesktopHostStandIns(engine::HostBridgeRegistry& registry, const std::string& storeId);
