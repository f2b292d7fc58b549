// LanguageSelectView: the layout's language buttons, the mark and the outside-touch close.
#include "screens/campaign/LanguageSelectView.h"

#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "render/Sprite.h"
#include "ui/UIButton.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;
}

// Shows a panel of language buttons loaded from a layout, where each button's tag is its language.
// init enables the buttons of active languages, marks the current one and adds a listener that
// closes the view on a touch outside the panel. A press on a different language stores the choice,
// shows a notice and closes the view as well.
LanguageSelectView* LanguageSelectView::create() {
    return engine::createAndInit<LanguageSelectView>();
}

bool LanguageSelectView::init() {
    if (!Node::init()) return false;
    _panel = CSBLoader::loadCSBWithReader("csb/qx_language_layer.csb", nullptr);
    if (!_panel) return false;
    const engine::Size size = _panel->getContentSize();
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _panel->setPosition(size.width / 2, size.height / 2);
    addChild(_panel);

    const auto& active = QXAssetsManager::getActiveLanguageMap();
    const int current = QXAssetsManager::getCurrentLanguage();
    for (int i = 0;; ++i) {
        auto* button = dynamic_cast<engine::ui::Button*>(
            _panel->findChildByNameRecursive(CommonUtiles::formatString("lang_btn_%d", i)));
        // The first missing number ends the search, so the layout has to number its buttons from 0
        // without gaps.
        if (!button) break;
        auto on = active.find(button->getTag());
        // A language absent from the map is disabled just like one mapped to false.
        button->setEnabled(on != active.end() && on->second);
        button->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
            if (type != TouchType::ENDED) return;
            Config::playBtnSound();
            btnPressed(sender);
        });
        if (button->getTag() == current) {
            engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("lang_btn_select.png");
            if (!mark) mark = engine::Sprite::createPlaceholder("lang_btn_select.png");
            mark->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
            button->addChild(mark);
        }
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // The panel's bounding box is in this node's space, so the touch is converted to it.
        // Touches inside are declined, which leaves them to the buttons; those outside are claimed
        // and swallowed, so nothing beneath reacts to the closing tap.
        return !_panel->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { removeFromParent(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void LanguageSelectView::btnPressed(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Choosing the language already selected changes nothing and leaves the view open. This
    // compares with the selected language, while the mark in init follows the current one.
    if (!button || QXAssetsManager::getSelectedLanguage() == button->getTag()) return;
    QXAssetsManager::setLanguageType(button->getTag());
    ToastView::createText(Config::localString("language_alert"), 2.0f);
    // Kept last because the removal can destroy this view if its parent held the last reference.
    removeFromParent();
}
