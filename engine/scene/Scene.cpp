// Scene: a window-sized root node.
#include "scene/Scene.h"

#include "scene/Director.h"

namespace engine {

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2(0.5f, 0.5f);
}

Scene* Scene::create() {
    auto* obj = new Scene();
    // Construction and init() are separate steps because init() reports failure by its return
    // value; a failed scene is deleted directly and never autoreleased.
    if (obj->init()) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

Scene* Scene::createHolding(Node* child) {
    if (!child) return nullptr;
    Scene* scene = create();
    // If create() fails, the child stays unattached and the caller gets null.
    if (scene) scene->addChild(child);
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
