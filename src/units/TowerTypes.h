// The map from a tower kind (0-7) to its class Tower_0 ... Tower_7.
#pragma once

class Tower;

// A new, not yet initialised tower of kind 0-7; null for any other kind.
Tower* makeTowerOfKind(int kind);
