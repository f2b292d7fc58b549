// The host's one call to pick a drawing backend: it makes the view (unless the director has
// one) and the renderer for the mode, and hands both to the director.
//   Window    - an SDL window (SdlGLView); falls back to Offscreen when no display works;
//   Offscreen - a headless view and the software renderer on a surface (real pixels);
//   None      - a headless view and the no-render renderer (visits run, nothing is drawn).
#pragma once

#include <string>

#include "render/SdlRenderer.h"

namespace engine {

class RenderSetup {
public:
    // Returns the mode actually installed. A view already set on the director keeps its frame
    // size; otherwise width x height (960 x 640 by default) is used.
    static RenderMode install(RenderMode mode, const std::string& title, int width = 960, int height = 640);
    // Detaches the renderer from the director and destroys it (the view stays with the director).
    static void uninstall();
    static Renderer* renderer();
    static RenderMode mode();
};

}  // namespace engine
