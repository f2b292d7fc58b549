// Clipping: ClippingNode shows its children only where its stencil node covers (or, inverted,
// where it does not); ClippingRectangleNode clips its children to a local rectangle.
//
// Stencil clipping is composited offscreen: the stencil and the content are drawn into two
// layers, the content's pixels survive where the stencil's alpha passes the threshold
// (threshold 1.0: every pixel of the stencil's geometry, transparent texels included; below:
// stencil alpha > threshold), and the result is drawn
// in place. The stencil itself is never shown; it follows the clipping node's transform and
// its own. In no-render mode only the structure exists.
#pragma once

#include "base/Ref.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    ClippingNode();
    ~ClippingNode() override;
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool hasContent() const { return getChildrenCount() != 0; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

private:
    Node* _stencil = nullptr;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
    RefPtr<Texture2D> _composite;
};

class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);
    bool init() override;

    const Rect& getClippingRegion() const { return _region; }
    void setClippingRegion(const Rect& region) { _region = region; }
    bool isClippingEnabled() const { return _enabled; }
    void setClippingEnabled(bool enabled) { _enabled = enabled; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

private:
    Rect _region;
    bool _enabled = true;
};

// The world-space box a subtree may draw into (content rects and draw-node primitives of
// every visible node), for sizing offscreen layers.
Rect drawnBoundsInWorld(Node* node, const AffineTransform& parentTransform);

}  // namespace engine
