// EditorBanner: the strip, its text and its slide.
#include "editor/EditorBanner.h"

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "editor/EditorNodes.h"
#include "render/Label.h"

// Shows a message strip whose whole life is one action sequence, started while it is being built.
// show() creates and names the banner and attaches it to the parent; the sequence then moves it
// and finally removes it, so a caller has nothing to clean up. find() looks it up by that name and
// gives null once it is gone.
EditorBanner* EditorBanner::show(engine::Node* parent, const std::string& text, float xScale, float yScale,
                                 float minScale) {
    if (!parent) return nullptr;
    auto* banner = new EditorBanner();
    if (!engine::finishCreate(banner, banner->initBanner(text, xScale, yScale, minScale))) return nullptr;
    banner->setName(kName);
    parent->addChild(banner, kZOrder);
    return banner;
}

EditorBanner* EditorBanner::find(const engine::Node* parent) {
    return parent ? dynamic_cast<EditorBanner*>(parent->getChildByName(kName)) : nullptr;
}

const std::string& EditorBanner::getText() const {
    return _label->getString();
}

bool EditorBanner::initBanner(const std::string& text, float xScale, float yScale, float minScale) {
    if (!initWithColor(engine::Color4B(0, 0, 0, 210), 960 * xScale, 60 * yScale)) return false;
    // Starts one band height below the edge, so the first move of 60 * yScale ends exactly at y =
    // 0; the last move ends at -200 * yScale, well out of sight before removal.
    setPosition(0, -60 * yScale);
    _label = EditorNodes::label(text, "Helvetica Bold", 40, engine::Color3B::WHITE);
    _label->setScale(minScale);
    _label->setPosition(480 * xScale, 30 * yScale);
    addChild(_label);
    runAction(engine::Sequence::create(
        engine::MoveBy::create(0.1f, engine::Vec2(0, 60 * yScale)), engine::DelayTime::create(2.0f),
        engine::MoveBy::create(0.2f, engine::Vec2(0, -200 * yScale)), engine::RemoveSelf::create()));
    return true;
}
