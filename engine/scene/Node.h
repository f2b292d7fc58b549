// The scene-graph node: transform, colour and opacity, children sorted by (z, arrival),
// lifecycle hooks, and the per-node front doors to the scheduler, the action manager and
// the event dispatcher.
//
// The game overrides many of the virtual operations (content size, position, opacity,
// bounding box, removal, conversions). Engine internals that build transforms, draw,
// propagate cascades, order dispatch or hit-test read the stored fields through the raw*
// accessors, never the virtuals, so an override cannot break them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;
class GLProgram;
class GLProgramState;

constexpr unsigned int kRepeatForever = 0xfffffffeu;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    virtual bool init();

    // ---- Position, anchor, size -------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    virtual const Vec2& getPosition() const;
    void getPosition(float* x, float* y) const;
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }
    void setPositionX(float x) { setPosition(Vec2(x, getPosition().y)); }
    void setPositionY(float y) { setPosition(Vec2(getPosition().x, y)); }

    virtual void setAnchorPoint(const Vec2& anchor);
    virtual const Vec2& getAnchorPoint() const;
    virtual const Vec2& getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const;

    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const;

    // ---- Scale and rotation -----------------------------------------------------------
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    virtual float getScale() const;  // returns X
    virtual float getScaleX() const;
    virtual float getScaleY() const;
    // Degrees, positive = clockwise on screen.
    virtual void setRotation(float degrees);
    virtual float getRotation() const;

    // ---- Visibility, opacity and colour -------------------------------------------------
    virtual void setVisible(bool visible);
    virtual bool isVisible() const;

    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const;
    virtual uint8_t getDisplayedOpacity() const;
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual bool isCascadeOpacityEnabled() const;

    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const;
    virtual const Color3B& getDisplayedColor() const;
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    virtual bool isCascadeColorEnabled() const;

    // ---- Identity -----------------------------------------------------------------------
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Order of arrival among siblings of equal z (larger = later).
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // A retained user object (menu items carry their option dictionary here).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // ---- Children -----------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // In (local z, order of arrival) order whenever it is read. A z change or an addition only
    // marks the list; it is put in order when it is next read, so a child that changes z
    // several times between two reads moves once.
    const std::vector<Node*>& getChildren() const {
        if (_childrenUnsorted) sortChildren();
        return _children;
    }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    Node* getChildByTag(int tag) const;             // first match in child order
    Node* getChildByName(const std::string& name) const;  // direct children only
    // Depth-first pre-order search of the whole subtree (not the node itself).
    Node* findChildByNameRecursive(const std::string& name) const;
    virtual void reorderChild(Node* child, int localZOrder);

    // removeFromParent() calls the virtual removeFromParentAndCleanup(true).
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    Scene* getScene() const;

    // ---- Lifecycle ----------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and timers, recursively. Listeners stay until destruction.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    bool isTransitionFinished() const { return _transitionFinished; }
    // Function hooks run at the start of the corresponding base hook.
    void setOnEnterCallback(std::function<void()> fn) { _onEnterCallback = std::move(fn); }
    void setOnExitCallback(std::function<void()> fn) { _onExitCallback = std::move(fn); }
    void setOnEnterTransitionDidFinishCallback(std::function<void()> fn) {
        _onEnterTransitionDidFinishCallback = std::move(fn);
    }
    void setOnExitTransitionDidStartCallback(std::function<void()> fn) {
        _onExitTransitionDidStartCallback = std::move(fn);
    }

    // ---- Scheduling (scaled time; paused while the node is not running) -------------------
    virtual void update(float dt);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Member-function timers, keyed by the member pointer.
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0.0f, unsigned int repeat = kRepeatForever,
                  float delay = 0.0f) {
        T* self = static_cast<T*>(this);
        schedule([self, selector](float dt) { (self->*selector)(dt); }, interval, repeat, delay,
                 selectorKey(selector));
    }
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        schedule(selector, 0.0f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*selector)(float)) { unschedule(selectorKey(selector)); }
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const { return isScheduled(selectorKey(selector)); }

    // ---- Actions ------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Pauses / resumes this node's timers, actions and scene-graph event listeners.
    void pause();
    void resume();

    // ---- Transforms and conversions -------------------------------------------------------
    // translate(position) * rotate * scale * translate(-anchorInPoints), from the stored fields.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    virtual Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    virtual Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;
    // Axis-aligned box of (0, 0, content size) in the parent's space.
    virtual Rect getBoundingBox() const;

    // ---- Drawing (called by the renderer's walk; nodes only describe what to draw) --------
    // Visits z < 0 children, then draw(), then the rest, in child order; skipped when invisible.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer* renderer, const AffineTransform& worldTransform);
    // Puts the children in (z, arrival) order now if a change left them out of it.
    void sortAllChildren() {
        if (_childrenUnsorted) sortChildren();
    }

    // ---- Raw fields for engine internals (never virtual) ---------------------------------
    const Vec2& rawPosition() const { return _position; }
    const Vec2& rawAnchorPoint() const { return _anchorPoint; }
    const Vec2& rawAnchorPointInPoints() const { return _anchorPointInPoints; }
    const Size& rawContentSize() const { return _contentSize; }
    float rawScaleX() const { return _scaleX; }
    float rawScaleY() const { return _scaleY; }
    float rawRotation() const { return _rotation; }
    bool rawVisible() const { return _visible; }
    uint8_t rawDisplayedOpacity() const { return _displayedOpacity; }
    const Color3B& rawDisplayedColor() const { return _displayedColor; }
    bool rawIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    // Visible together with every ancestor (widgets and controls test this themselves).
    bool isVisibleWithAncestors() const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // ---- Shader program (effects emulated on the CPU; defined in render/) -----------------
    // The node uses the program's one shared state; null restores the standard program.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const;
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const;

protected:
    Node();
    template <class F>
    static std::string selectorKey(F selector) {
        static_assert(sizeof(F) <= 32, "member pointer too large");
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&selector);
        static const char* hex = "0123456789abcdef";
        std::string key = "sel:";
        for (std::size_t i = 0; i < sizeof(F); ++i) {
            key += hex[p[i] >> 4];
            key += hex[p[i] & 15];
        }
        return key;
    }
    // Appends the child as the newest arrival at its z (the list is marked for sorting unless
    // the child sorts last); sets parent, tag/name already set by the caller.
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void updateCascadeOpacity();
    void updateCascadeColor();
    void updateAnchorPointInPoints();

    // The fields the frame's scene walk and child ordering read are declared first, so that a
    // node visited in a frame costs two cache lines, not five: the first holds the child list
    // and what ordering it reads (z and arrival), the second the transform.
    int _localZOrder = 0;

private:
    // Restores (z, arrival) order: one pass that moves children a few places at most, the
    // children that moved far are put back by binary search.
    void sortChildren() const;

    // Retained; read through getChildren() (which sorts first) wherever the order matters.
    mutable std::vector<Node*> _children;
    mutable bool _childrenUnsorted = false;

protected:
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    Node* _parent = nullptr;
    uint64_t _orderOfArrival = 0;
    Vec2 _position;
    Vec2 _anchorPointInPoints;
    float _scaleX = 1.0f, _scaleY = 1.0f;
    float _rotation = 0.0f;
    Vec2 _anchorPoint;
    Size _contentSize;
    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE, _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false, _cascadeColorEnabled = false;
    int _tag = -1;
    std::string _name;
    Ref* _userObject = nullptr;
    void* _userData = nullptr;
    bool _running = false;
    bool _transitionFinished = false;
    // Set while the parent runs this node's leaving hooks (guards a nested removal).
    bool _beingDetached = false;
    std::function<void()> _onEnterCallback, _onExitCallback;
    std::function<void()> _onEnterTransitionDidFinishCallback, _onExitTransitionDidStartCallback;
    RefPtr<Ref> _glProgramState;  // a GLProgramState; released with the node
};

}  // namespace engine
