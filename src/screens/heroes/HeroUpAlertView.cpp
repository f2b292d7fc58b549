// HeroUpAlertView: the dim layer, the growing layout, the title particle and the stat texts.
#include "screens/heroes/HeroUpAlertView.h"

#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXParticleManager.h"
#include "foundation/ui/CSBLoader.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/particles/ParticleSystemQuad.h"
#include "scene/Layer.h"
#include "ui/UIText.h"

namespace {
// Shows a popup comparing a hero's base stats at the previous level with those at the current one.
// The layout comes from a scene file and its texts are found by name, so a name missing there is
// passed over silently. The view handles its own touches and removes itself when one ends.
void setText(engine::Node* layout, const std::string& name, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(layout->findChildByNameRecursive(name)))
        label->setString(text);
}
} // namespace

HeroUpAlertView* HeroUpAlertView::createWithHeroTag(int hero) {
    auto* view = new HeroUpAlertView();
    return engine::finishCreate(view, view->initWithHeroTag(hero));
}

bool HeroUpAlertView::initWithHeroTag(int hero) {
    if (!Node::init()) return false;
    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
    // Doubled in size and centred on the popup, so the dimming reaches past the popup on all
    // sides.
    dim->setScale(2);
    dim->ignoreAnchorPointForPosition(false);
    addChild(dim);

    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _layout = CSBLoader::loadCSBWithReader("csb/qx_hu_alertview.csb", nullptr);
    // Everything below works on the layout, so creation fails without it.
    if (!_layout) return false;
    _layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _layout->ignoreAnchorPointForPosition(false);
    const engine::Size size = _layout->getContentSize();
    setContentSize(size);
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    dim->setPosition(centre);
    _layout->setPosition(centre);
    // Starts at nothing so that the elastic action can grow the layout to full size.
    _layout->setScale(0);
    _layout->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.2f, 1.0f), 0.7f));
    addChild(_layout);

    // Must come before the texts, which take the level and the stats from the model.
    _model.load(hero);
    if (engine::ParticleSystemQuad* title =
            QXParticleManager::getInstance()->getParticleNode("particle/hero-upgrade-title.plist")) {
        // The effect clears itself away once it has played; the popup also works without it.
        title->setAutoRemoveOnFinish(true);
        title->setPosition(217, 332);
        addChild(title, 1);
    }

    const int level = _model.lv;
    if (auto* lv = dynamic_cast<engine::ui::TextAtlas*>(_layout->findChildByNameRecursive("label_lv")))
        lv->setString(CommonUtiles::formatString("%d", level));
    // The loaded level counts as the one just reached: at level 5, the text_pre_ fields show level
    // 4 and the text_after_ fields level 5.
    const struct {
        const char* prefix;
        int level;
    } sides[] = {{"text_pre_", level - 1}, {"text_after_", level}};
    for (const auto& side : sides) {
        const std::string p = side.prefix;
        // The cast drops the fraction, so 12.9 reads 12. Attack speed below keeps one decimal
        // instead.
        setText(_layout, p + "attack",
                CommonUtiles::formatString("%d", static_cast<int>(_model.baseAttack(side.level))));
        setText(_layout, p + "attackrange",
                CommonUtiles::formatString("%d", static_cast<int>(_model.baseAttackRange(side.level))));
        setText(_layout, p + "attackspeed",
                CommonUtiles::formatString("%.1f", _model.baseAttackSpeed(side.level)));
        setText(_layout, p + "movespeed",
                CommonUtiles::formatString("%d", static_cast<int>(_model.baseMoveSpeed(side.level))));
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims every touch, so nothing beneath the popup reacts while it is open.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Lifting the finger anywhere closes the popup, inside the layout as well as outside.
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { removeFromParent(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
