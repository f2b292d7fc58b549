// Stencil clipping by offscreen compositing, and rectangle clipping.
#include "render/ClippingNode.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "render/DrawHelpers.h"
#include "render/DrawNode.h"
#include "render/Image.h"

namespace engine {

namespace {
// The first box replaces acc instead of joining it, so the empty starting Rect can't stretch the
// result to the origin.
Rect unionOrFirst(bool& have, const Rect& acc, const Rect& r) {
    if (!have) {
        have = true;
        return r;
    }
    return acc.unionWithRect(r);
}

// Walks the subtree, chaining each node's transform onto its parent's. A hidden node ends the walk
// for its children too; a node of zero size adds no content box, but its children are still
// visited.
void collectBounds(Node* node, const AffineTransform& parent, bool& have, Rect& acc) {
    if (!node || !node->rawVisible()) return;
    AffineTransform world = node->getNodeToParentTransform().then(parent);
    const Size& cs = node->rawContentSize();
    if (cs.width > 0 && cs.height > 0) acc = unionOrFirst(have, acc, world.applyToRect(Rect(0, 0, cs.width, cs.height)));
    if (auto* dn = dynamic_cast<DrawNode*>(node)) {
        Rect b;
        if (dn->getPrimitiveBounds(b)) acc = unionOrFirst(have, acc, world.applyToRect(b));
    }
    for (Node* child : node->getChildren()) collectBounds(child, world, have, acc);
}
}  // namespace

// Gives an empty Rect when no visible node has an extent, which makes ClippingNode::visit skip its
// layers.
Rect drawnBoundsInWorld(Node* node, const AffineTransform& parentTransform) {
    bool have = false;
    Rect acc;
    collectBounds(node, parentTransform, have, acc);
    return have ? acc : Rect();
}

// ---- ClippingNode ---------------------------------------------------------------------------

ClippingNode::ClippingNode() = default;

// _stencil is a raw pointer that owns one reference, taken in setStencil and given back here.
ClippingNode::~ClippingNode() {
    if (_stencil) {
        if (_stencil->isRunning()) _stencil->onExit();
        _stencil->release();
    }
}

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* c = new ClippingNode();
    if (!c->init(stencil)) {
        delete c;
        return nullptr;
    }
    c->autorelease();
    return c;
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

// The new stencil is retained before the old one is released, so it survives even if the old one
// held its last other reference. The old one leaves the running state before its release.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_stencil->isRunning()) {
            _stencil->onExitTransitionDidStart();
            _stencil->onExit();
        }
        _stencil->release();
    }
    _stencil = stencil;
    // A stencil set on a running node catches up on the enter events it missed; the transition
    // event is sent only if this node has already had its own.
    if (_stencil && _running) {
        _stencil->onEnter();
        if (_transitionFinished) _stencil->onEnterTransitionDidFinish();
    }
}

// The stencil is not among the children, so Node doesn't pass it any lifecycle event. This
// override and the four below forward them by hand, entering after the node and leaving before it.
void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

// Draws stencil and content into two layers over the same area, clears the content's alpha where
// the clip rejects it, then draws the result as one quad. Without a renderer that draws pixels it
// is a plain Node visit, and the stencil is not visited.
void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    bool drawing = renderer && renderer->drawsPixels();
    if (!drawing) {
        Node::visit(renderer, parentTransform);
        return;
    }
    AffineTransform world = getNodeToParentTransform().then(parentTransform);
    Size view = renderer->getViewSize();
    Rect viewRect(0, 0, view.width, view.height);
    bool noStencil = !_stencil || !_stencil->rawVisible();
    if (noStencil) {
        // Nothing covers: an inverted clip shows everything, a plain one nothing.
        if (_inverted) Node::visit(renderer, parentTransform);
        return;
    }
    // The layer covers what the stencil can reach (inverted: the whole view).
    Rect area = _inverted ? viewRect : drawnBoundsInWorld(_stencil, world).intersection(viewRect);
    // With less than one pixel to cover, a plain clip can show nothing, so no layer is made.
    if (area.size.width < 1 || area.size.height < 1) {
        if (_inverted) Node::visit(renderer, parentTransform);
        return;
    }
    Image stencilPixels, contentPixels;
    // Threshold 1: every pixel of the stencil's geometry counts, transparent texels included.
    bool wholeGeometry = _alphaThreshold >= 1.0f;
    if (!renderer->pushLayer(area)) return;
    // Coverage mode must be off again before the content is drawn, and before the pop, whose
    // failure returns early.
    if (wholeGeometry) renderer->setCoverageMode(true);
    // The stencil gets this node's world transform because it sits beneath the node; Node::visit
    // below gets the parent's, as in the unclipped case.
    _stencil->visit(renderer, world);
    if (wholeGeometry) renderer->setCoverageMode(false);
    if (!renderer->popLayer(stencilPixels)) return;
    if (!renderer->pushLayer(area)) return;
    Node::visit(renderer, parentTransform);
    if (!renderer->popLayer(contentPixels)) return;
    // The loop below reads both images with one index bounded by the content's length, so their
    // sizes must match.
    if (stencilPixels.getWidth() != contentPixels.getWidth() || stencilPixels.getHeight() != contentPixels.getHeight())
        return;

    // Alpha must exceed the limit: a threshold of 0.5 gives floor(127.5) = 127, so 128 passes and
    // 127 doesn't. At 1 or more the limit is 0, and any covered pixel passes.
    int limit = _alphaThreshold >= 1.0f ? 0 : int(std::floor(std::max(0.0f, _alphaThreshold) * 255.0f));
    unsigned char* c = contentPixels.getData();
    const unsigned char* s = stencilPixels.getData();
    for (std::size_t i = 0; i + 3 < contentPixels.getDataLen(); i += 4) {
        bool pass = s[i + 3] > limit;
        // Clears failing pixels in a plain clip and passing ones in an inverted clip. Zeroing
        // alpha alone is enough because the quad is drawn with non-premultiplied blending.
        if (pass == _inverted) c[i + 3] = 0;
    }
    int w = contentPixels.getWidth(), h = contentPixels.getHeight();
    // The texture is made once and refilled at each visit. The release drops the reference from
    // new, leaving _composite as the owner.
    if (!_composite) {
        auto* t = new Texture2D();
        _composite = t;
        t->release();
    }
    _composite->updateWithImage(contentPixels);
    // Layers are pixel-aligned: the image covers the snapped area exactly.
    float x0 = std::floor(area.getMinX()), y0 = std::floor(area.getMinY());
    QuadUV uv{{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    // The area is already in world space, hence the identity transform.
    drawTexturedQuad(renderer, _composite.get(), nullptr, AffineTransform::identity(),
                     Rect(x0, y0, float(w), float(h)), uv, Color4B::WHITE, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

// ---- ClippingRectangleNode ------------------------------------------------------------------

ClippingRectangleNode* ClippingRectangleNode::create() { return create(Rect()); }

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& region) {
    auto* n = new ClippingRectangleNode();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->_region = region;
    n->autorelease();
    return n;
}

bool ClippingRectangleNode::init() { return Node::init(); }

// The region is local and moves with the node. The clip is an upright Rect even when the node is
// rotated. The push and pop must stay paired around the visit, or the clip would reach nodes drawn
// later.
void ClippingRectangleNode::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    if (!_enabled || !renderer) {
        Node::visit(renderer, parentTransform);
        return;
    }
    AffineTransform world = getNodeToParentTransform().then(parentTransform);
    renderer->pushClipRect(world.applyToRect(_region));
    Node::visit(renderer, parentTransform);
    renderer->popClipRect();
}

}  // namespace engine
