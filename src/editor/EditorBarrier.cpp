// EditorBarrier: the picture and its label.
#include "editor/EditorBarrier.h"

#include "editor/EditorNodes.h"
#include "foundation/CommonUtiles.h"
#include "render/Label.h"
#include "render/Sprite.h"

// Builds a barrier node from its type number: create() passes the type to init(), which makes the
// picture and label that setOpial() later changes, so that call needs a successful init().
EditorBarrier* EditorBarrier::create(int type) {
    return engine::createAndInit<EditorBarrier>(type);
}

bool EditorBarrier::init(int type) {
    if (!Node::init()) return false;
    _type = type;
    _picture = EditorNodes::picture(CommonUtiles::formatString("image/barrier/barrier%d.png", type));
    _picture->setAnchorPoint(engine::Vec2(0.5f, 0));
    addChild(_picture);
    _label = EditorNodes::label(CommonUtiles::formatString("id:%d", type), "Arial", 50,
                                engine::Color3B(255, 0, 0));
    _label->setAnchorPoint(engine::Vec2(0.5f, 0));
    addChild(_label);
    return true;
}

// Sets the value on both children directly; the node's own opacity is left alone.
void EditorBarrier::setOpial(uint8_t value) {
    _picture->setOpacity(value);
    _label->setOpacity(value);
}
