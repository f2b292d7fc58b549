// EditorScreenLayer: layout helpers and scene changes of the second editor's screens.
#include "editor/EditorScreenLayer.h"

#include "editor/Configuration.h"
#include "editor/EditorBanner.h"
#include "editor/EditorDataFile.h"
#include "editor/EditorNodes.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

// Prepares a screen's input and per-frame update, then lays out its nodes from design coordinates.
// Derived screens need initScreen to succeed first, since it runs the base layer's init and clears
// the codes that decide whether a touch is accepted. The add helpers share one path: make the
// node, place it, scale it and attach it to this layer. The jw factors are read at each call, so
// nodes already laid out do not follow a later change.
bool EditorScreenLayer::initScreen() {
    if (!Layer::init()) return false;
    scheduleUpdate();
    setTouchEnabled(true);
    _codes.clear();
    return true;
}

// Each axis has its own factor: with xScale 2 and yScale 1.5, (480, 320) becomes (960, 480).
engine::Vec2 EditorScreenLayer::at(float x, float y) {
    return engine::Vec2(x * jw::xScale, y * jw::yScale);
}

// Scale::None matches neither test and leaves the node's scale as it was.
void EditorScreenLayer::scaleNode(engine::Node* node, Scale scale) {
    if (scale == Scale::Min) node->setScale(jw::minScale);
    if (scale == Scale::XY) node->setScale(jw::xScale, jw::yScale);
}

engine::Sprite* EditorScreenLayer::addPicture(const std::string& name, float x, float y, Scale scale, int z) {
    engine::Sprite* sprite = EditorNodes::picture(name);
    sprite->setPosition(at(x, y));
    scaleNode(sprite, scale);
    addChild(sprite, z);
    return sprite;
}

engine::Label* EditorScreenLayer::addLabel(const std::string& text, const std::string& font, float size,
                                           const engine::Color3B& colour, float x, float y, Scale scale,
                                           int z) {
    engine::Label* label = EditorNodes::label(text, font, size, colour);
    label->setPosition(at(x, y));
    scaleNode(label, scale);
    addChild(label, z);
    return label;
}

engine::TextFieldTTF* EditorScreenLayer::addField(const std::string& placeholder, const std::string& text,
                                                  const std::string& font, float size,
                                                  const engine::Color3B& colour, float x, float y,
                                                  Scale scale) {
    engine::TextFieldTTF* field = engine::TextFieldTTF::textFieldWithPlaceHolder(placeholder, font, size);
    field->setString(text);
    field->setTextColor(engine::Color4B(colour.r, colour.g, colour.b, 255));
    field->setPosition(at(x, y));
    scaleNode(field, scale);
    addChild(field);
    return field;
}

// (480, 320) is the middle of the design space, so a 960 x 640 picture covers exactly the scaled
// area.
void EditorScreenLayer::addBackground(const std::string& name) {
    addPicture(name, 480, 320, Scale::XY);
}

engine::Node* EditorScreenLayer::addHighlight() {
    // The size already includes minScale, so the box gets no node scale of its own.
    engine::LayerColor* box =
        engine::LayerColor::create(engine::Color4B(0, 0, 100, 40), 100 * jw::minScale, 40 * jw::minScale);
    box->setPosition(-1000, -1000);
    addChild(box);
    return box;
}

// Half the box's size is subtracted because a colour layer is positioned by its lower-left corner.
// With minScale 2, a field at (500, 300) puts the 200 x 80 box at (400, 260). These halves must
// change together with the size in addHighlight. Without a highlight the keyboard still opens.
void EditorScreenLayer::focusField(engine::TextFieldTTF* field, engine::Node* highlight) {
    if (highlight)
        highlight->setPosition(field->getPosition() - engine::Vec2(50 * jw::minScale, 20 * jw::minScale));
    field->attachWithIME();
}

void EditorScreenLayer::reportFile(const EditorDataFile& file) {
    const std::string problem = file.problem();
    if (!problem.empty()) showBanner(problem);
}

void EditorScreenLayer::showBanner(const std::string& text) {
    EditorBanner::show(this, text, jw::xScale, jw::yScale, jw::minScale);
}

// A null scene leaves the running one in place. Otherwise the running scene is replaced, not
// pushed, so it cannot be popped back to.
void EditorScreenLayer::crossFadeTo(engine::Scene* scene) {
    if (scene)
        engine::Director::getInstance()->replaceScene(engine::TransitionCrossFade::create(0.5f, scene));
}
