// FailLayer: the layout, the two buttons and where they lead.
#include "battle/screens/FailLayer.h"

#include "battle/screens/BattleNeighbours.h"
#include "battle/screens/GameLoadingView.h"
#include "foundation/Config.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/CusTransitionFade.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "ui/ControlButton.h"

namespace {
// Both points are measured from the lower left corner of the box, which init gives the same size
// as the layout, so they also fit the layout's artwork.
const engine::Vec2 kMainAt(353, 105);
const engine::Vec2 kRetryAt(559, 105);
} // namespace

FailLayer* FailLayer::create() {
    return engine::createAndInit<FailLayer>();
}

bool FailLayer::init() {
    if (!Node::init()) return false;
    engine::Node* layout = CSBLoader::loadCSBWithReader("csb/qx_gamefail_bg.csb", nullptr);
    if (!layout) return false;
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The box takes its size from the layout. With the layout's centre anchor placed at half that
    // size, the two cover each other exactly.
    const engine::Size size = layout->getContentSize();
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setPosition(size.width / 2, size.height / 2);
    addChild(layout);

    const struct {
        const char* caption;
        engine::Vec2 at;
        int tag;
    } buttons[] = {{"game_over_main", kMainAt, kTagMain}, {"game_over_retry", kRetryAt, kTagRetry}};
    for (const auto& b : buttons) {
        engine::extension::ControlButton* button = btnWithLabelStr(Config::localString(b.caption).c_str());
        // A button that cannot be made is left out, and the box still opens with the other one.
        if (!button) continue;
        button->setPosition(b.at);
        // The tag is all btnPressed has to tell the two buttons apart.
        button->setTag(b.tag);
        button->addTargetWithActionForControlEvents(this, &FailLayer::btnPressed,
                                                    engine::extension::Control::EventType::TOUCH_UP_INSIDE);
        addChild(button);
    }
    // The sound hangs on entering the scene, so making the box without adding it stays silent.
    setOnEnterCallback([] { QXAudioManager::getInstance()->playEffect("battleFail"); });
    return true;
}

engine::extension::ControlButton* FailLayer::btnWithLabelStr(const char* text) {
    engine::FontDefinition definition;
    definition._fontName = "Helvetica";
    definition._fontSize = 26;
    definition._fontFillColor = engine::Color3B(255, 233, 198);
    definition = Config::setStrokeDefine(Config::setShadowDefine(definition));
    engine::Label* label = engine::Label::createWithFontDefinition(text ? text : "", definition);
    engine::Scale9Sprite* plate = engine::Scale9Sprite::createWithSpriteFrameName("pb_btn_0.png");
    // Without the plate's frame an empty sprite takes its place, so the button can still be made
    // and carry its text.
    if (!plate) plate = engine::Scale9Sprite::create();
    auto* button = engine::extension::ControlButton::create(plate);
    if (!button) return nullptr;
    if (label) {
        // The centre is worked out from the button's size, so the button has to exist before the
        // label is placed.
        label->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(label, 1);
    }
    return button;
}

void FailLayer::btnPressed(engine::Ref* sender, engine::extension::Control::EventType event) {
    if (event != engine::extension::Control::EventType::TOUCH_UP_INSIDE) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    Config::playBtnSound();
    if (button->getTag() == kTagRetry) {
        // The target is handed over as a function that makes the scene. Nothing here changes the
        // selection in GameData, which is why the new loading screen leads to the same battle.
        CusTransitionFade::create(
            1.0f, [] { return GameLoadingView::scene(); }, engine::Color3B::BLACK, kTransSceneReplace);
    } else if (button->getTag() == kTagMain) {
        // City 0 is asked for with the interstitial mark off.
        CusTransitionFade::create(
            0.5f, [] { return BattleNeighbours::cityScene(0, false, BattleNeighbours::kCityFlag); },
            engine::Color3B::WHITE, kTransSceneReplace);
    }
}
