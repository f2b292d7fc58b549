// ProInfoView: the card's build from its layout, its refresh and its close-on-touch switch.
#include "screens/heroes/ProInfoView.h"

#include <algorithm>

#include <json/json.h>

#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameTool.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/vnRichText.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "screens/heroes/ProButton.h"

namespace {
// Builds an item card once from its layout and refills it on each binding. updateWithSlotId and
// updateWithType load the model and call refresh, which empties _infoContainer and rebuilds the
// name, level, owner line and stats from the model. The item button and the grade flag sit outside
// that container and are updated in place. refresh uses the button and the container unchecked, so
// init must have succeeded first.
constexpr float kNameWidth = 200;
}

ProInfoView* ProInfoView::create() {
    return engine::createAndInit<ProInfoView>();
}

ProInfoView* ProInfoView::createWithSlotId(int slot) {
    ProInfoView* card = create();
    if (card) card->updateWithSlotId(slot);
    return card;
}

bool ProInfoView::init() {
    if (!Node::init()) return false;
    model.init();
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    QXAssetsManager::loadAssets(12);

    engine::Node* root = CSBLoader::loadCSBWithReader("csb/qx_proinfo_view_bg.csb", nullptr);
    // Without the layout there is no size and nothing to place parts by, so the card fails to
    // build.
    if (!root) return false;
    const engine::Size size = root->getContentSize();
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(size);
    root->setPosition(size.width / 2, size.height / 2);
    addChild(root);

    _gradeFlag = dynamic_cast<engine::Sprite*>(root->findChildByNameRecursive("spt_flag_grade"));
    _proButton = ProButton::create();
    if (!_proButton) return false;
    // The placeholder's position is relative to its own parent, so it goes through world space
    // into the card's space. This has to follow the placing and adding of root, or root's offset
    // would be missing from the result. Without a placeholder the button stays at its default
    // position.
    if (engine::Node* slot = root->findChildByNameRecursive("spt_probg"))
        _proButton->setPosition(
            convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition())));
    addChild(_proButton);

    // A separate node for what refresh replaces, so it can clear everything at once without
    // touching the layout or the button.
    _infoContainer = engine::Node::create();
    addChild(_infoContainer);
    return true;
}

void ProInfoView::updateWithSlotId(int slot) {
    model.loadData(slot);
    refresh();
}

void ProInfoView::updateWithType(int kind) {
    model.loadDefaultData(kind);
    refresh();
}

void ProInfoView::refresh() {
    // Drops the parts of the previous item; without this, each binding would draw over the last
    // one.
    _infoContainer->removeAllChildren();
    _proButton->updateWithType(model.ptype);

    vnRichText* rich = vnRichText::create(vnRichText::CENTER);
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(engine::Size(kNameWidth, 0));
    rich->setAnchorPoint(engine::Vec2(0.5f, 1));
    rich->setPosition(engine::Vec2(118, 100));
    _infoContainer->addChild(rich);

    // The name wraps in a box of the rich text's width; a shorter name keeps its own width so
    // that the level can follow it on the same line.
    auto* name = engine::Label::createWithSystemFont(
        ProButton::getProLocalNameByType(model.ptype), "Helvetica", 20, engine::Size::ZERO,
        engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    // A name 150 wide keeps that width and leaves 50 of the line for the level; one 260 wide is
    // limited to 200, with height 0 leaving the number of lines open.
    if (name->getContentSize().width > kNameWidth) name->setDimensions(kNameWidth, 0);
    name->setAnchorPoint(engine::Vec2(0, 0));
    name->setColor(engine::Color3B(122, 227, 255));
    name->enableOutline(engine::Color4B(122, 227, 255, 255), 1);
    rich->pushBackElement(vnRichElementCustomNode::create(0, engine::Color3B::WHITE, 255, name));

    // Level 0 adds nothing, so no "+0" is shown.
    if (model.plv > 0) {
        auto* level = engine::Label::createWithSystemFont(CommonUtiles::formatString("+%d", model.plv),
                                                          "Helvetica", 20);
        level->enableOutline(engine::Color4B(129, 255, 0, 255), 1);
        rich->pushBackElement(vnRichElementCustomNode::create(0, engine::Color3B::WHITE, 255, level));
    }
    // Hero 0 counts as an owner; just a negative value means there is none.
    if (model.owner >= 0) {
        const Json::Value& heroName =
            Config::jsonForKey("ui_config/HeroUIInfo.json",
                               CommonUtiles::formatString("%d", model.owner).c_str(), "name", nullptr);
        // When the table has no text name for the hero, the line still appears with the "preserve"
        // wording alone.
        const std::string owner = (heroName.isString() ? Config::localString(heroName.asString()) : "") +
                                  Config::localString("preserve");
        // The escaped bytes are the UTF-8 forms of the full-width opening and closing parentheses.
        auto* line = engine::Label::createWithSystemFont(
            CommonUtiles::formatString("\xEF\xBC\x88%s\xEF\xBC\x89", owner.c_str()), "Helvetica", 20);
        line->setAnchorPoint(engine::Vec2(0.5f, 1));
        line->setColor(engine::Color3B(129, 255, 0));
        // The line break puts the owner below the name and level instead of beside them.
        rich->pushBackElement(vnRichElementNewLine::create(0, engine::Color3B::WHITE, 255));
        rich->pushBackElement(vnRichElementCustomNode::create(0, engine::Color3B::WHITE, 255, line));
    }

    // The flag is optional in the layout. The grade goes straight into the frame name, so grade 2
    // needs "proview_label_2.png".
    if (_gradeFlag)
        _gradeFlag->setSpriteFrame(CommonUtiles::formatString("proview_label_%d.png", model.grade));

    engine::Node* stats = GameTool::generalProInfoNode(model, false, engine::Size(190, 140));
    // The name is already shown in the rich text. It is removed before measuring, so it adds
    // neither height nor a gap to the stats.
    stats->removeChildByName("label_name");
    stats->setAnchorPoint(engine::Vec2(0.5f, 1));
    stats->setPosition(301, 263);
    _infoContainer->addChild(stats);
    // Left-aligned, top-down: each line right under the one before.
    float width = 0, height = 0;
    // A first pass is needed for the total height, because y grows upwards and the top line starts
    // at that height.
    for (engine::Node* line : stats->getChildren()) {
        width = std::max(width, line->getContentSize().width);
        height += line->getContentSize().height;
    }
    stats->setContentSize(engine::Size(width, height));
    float x = 0, y = height;
    for (engine::Node* line : stats->getChildren()) {
        line->setAnchorPoint(engine::Vec2(0, 1));
        line->setPosition(x, y);
        y -= line->getContentSize().height;
    }
}

void ProInfoView::setTouchEnable(bool enabled) {
    // Enabling twice would otherwise register a second listener.
    if (enabled == _touchEnabled) return;
    if (enabled) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // Claims each touch without testing its position, so a tap on or beside the card closes
        // it, and swallowing keeps that tap from whatever lies behind.
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { removeFromParent(); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    } else {
        // Removes by target, so it would also take off other listeners registered for the card
        // itself.
        getEventDispatcher()->removeEventListenersForTarget(this);
    }
    _touchEnabled = enabled;
}
