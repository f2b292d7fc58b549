// BattleInfoNode: layout, start button, content rebuild, grade sweep and tutorial finger.
#include "screens/campaign/BattleInfoNode.h"

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/GatherManager.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/TutorialManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/RQScrollLabel.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "screens/campaign/BattleInfoProtocol.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;
} // namespace

BattleInfoNode* BattleInfoNode::create() {
    return engine::createAndInit<BattleInfoNode>();
}

bool BattleInfoNode::init() {
    if (!Node::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // The bounding box is in the parent's coordinates, so the touch is converted to that space
        // first; without a parent the raw location is compared. Touches outside return false and
        // stay available to other listeners.
        return getBoundingBox().containsPoint(getParent() ? getParent()->convertToNodeSpace(touch->getLocation())
                                                          : touch->getLocation());
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    _layout = CSBLoader::loadCSBWithReader("csb/qx_battle_info_bg.csb", nullptr);
    if (!_layout) return false;
    _layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The anchor has to count for positioning: only then does placing the layout at half the size
    // make it cover this node's box exactly, which is the box the touch test uses.
    _layout->ignoreAnchorPointForPosition(false);
    const engine::Size size = _layout->getContentSize();
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _layout->setPosition(size.width / 2, size.height / 2);
    addChild(_layout);

    // A layout without this button is accepted; the panel then just has no start control. The
    // sound plays on press, the report goes out on release.
    if (auto* start = dynamic_cast<engine::ui::Button*>(_layout->findChildByNameRecursive("btn_start"))) {
        start->setTitleText(Config::localString("battle_select_info_btn_title_start"));
        start->setTitleFontName(Config::fontName());
        if (engine::Label* title = start->getTitleRenderer()) title->enableOutline(engine::Color4B::WHITE, 1);
        start->addTouchEventListener([this](engine::Ref*, TouchType type) {
            if (type == TouchType::BEGAN) Config::playBtnSound();
            if (type == TouchType::ENDED) reportStart();
        });
    }
    // Holds the nodes that updateShow creates anew. It must exist before the updateShow call,
    // which empties it first, and being added after the layout it draws above it.
    _container = engine::Node::create();
    addChild(_container);
    updateShow();
    if (TutorialManager::getInstance()->isTutorialEnable()) showTutorial();
    return true;
}

// Shared by the start button and the tutorial finger, so the delegate gets the same event from
// both. Without a delegate the press has no effect.
void BattleInfoNode::reportStart() {
    if (_delegate) _delegate->battleInfoCall(this, kStart);
}

// The range check guards the table index: 2 gives "pb_score_a.png", while -1, the value for no
// grade, gives an empty name.
std::string BattleInfoNode::scoreFile(int grade) {
    static const char* const kGrades[] = {"c", "b", "a", "s"};
    return grade >= 0 && grade <= 3 ? CommonUtiles::formatString("pb_score_%s.png", kGrades[grade]) : std::string();
}

// Works on two kinds of nodes: title, piece button and grade belong to the layout and are changed
// in place, while the description is created anew in _container. Needs _layout and _container, so
// it cannot run before init has set both.
void BattleInfoNode::updateShow() {
    GameData* data = GameData::shareData();
    const int map = data->getSelectMapTag();
    const int battle = data->getCurLv();
    const int difficulty = data->getCurDLv();
    // Without this, each update would lay another description over the last one.
    _container->removeAllChildren();

    if (auto* title = dynamic_cast<engine::ui::Text*>(_layout->findChildByNameRecursive("text_title"))) {
        title->setString(Config::localString(CommonUtiles::formatString("battleTitle%d_%d", map, battle)));
        title->enableOutline(engine::Color4B::WHITE, 1);
    }
    // Chinese has a text per battle, other languages one per map: for map 2, battle 3 the key is
    // "battleDescription2_3" or "battleDescription2".
    const std::string key = QXAssetsManager::getCurrentLanguage() == kLanguageZh
                                ? CommonUtiles::formatString("battleDescription%d_%d", map, battle)
                                : CommonUtiles::formatString("battleDescription%d", map);
    if (RQScrollLabel* text = RQScrollLabel::create(Config::localString(key), Config::fontName(), 24,
                                                    engine::TextHAlignment::LEFT, engine::Size(312, 192))) {
        text->setPosition(38, 293);
        text->setTextColor(engine::Color3B(255, 251, 240));
        _container->addChild(text);
    }

    const int piece = GatherManager::getGatherIdOfMap(map);
    if (auto* gather = dynamic_cast<engine::ui::Button*>(_layout->findChildByNameRecursive("btn_gather"))) {
        gather->loadTextureNormal(CommonUtiles::formatString("image/gather/gather_%d.png", piece),
                                  engine::ui::TextureResType::LOCAL);
        gather->setPressedActionEnabled(false);
        // The piece is captured by value, so the toast names the piece shown by this update even
        // if GameData's selection has moved on. The name is looked up at the tap, with a guard for
        // a piece that has no entry.
        gather->addTouchEventListener([piece](engine::Ref*, TouchType type) {
            if (type != TouchType::ENDED) return;
            engine::Dictionary* info = GatherManager::getGatherInfo(piece);
            ToastView::createText(Config::localString(info ? info->valueForKey("name")->getCString() : ""), 2.0f);
        });
    }

    const int grade = data->getBattleScore(map, battle, difficulty);
    engine::Node* scoreTitle = _layout->findChildByNameRecursive("text_score_title");
    auto* score = dynamic_cast<engine::Sprite*>(_layout->findChildByNameRecursive("spt_score"));
    // -1 means no grade at this difficulty: title and picture are both hidden, and the method
    // returns before building the sweep. Any other value shows them again, since an earlier update
    // may have hidden them.
    if (scoreTitle) scoreTitle->setVisible(grade != -1);
    if (!score) return;
    score->setVisible(grade != -1);
    if (grade == -1) return;
    const std::string frame = scoreFile(grade);
    score->setSpriteFrame(frame);
    // The stencil uses the same frame as the grade picture, so the light appears only on the
    // letter's own shape; the 0.9 threshold below leaves out its faint, translucent edges.
    engine::Sprite* stencil = engine::Sprite::createWithSpriteFrameName(frame);
    if (!stencil) return;
    const engine::Size s = score->getContentSize();
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.9f);
    // A child's origin is the lower left corner of the grade picture, so half its size centres the
    // clip and lines the stencil up with the letter.
    clip->setPosition(s.width / 2, s.height / 2);
    score->addChild(clip, 10);
    engine::Sprite* light = engine::Sprite::createWithSpriteFrameName("ml_light.png");
    if (!light) light = engine::Sprite::createPlaceholder("ml_light.png");
    light->setBlendFunc(engine::BlendFunc::ADDITIVE);
    // Anchored at its right edge and placed on the stencil's left edge, the light starts just out
    // of sight. For a 100 wide grade and a 40 wide light, it covers -90 to -50, moves by 140 and
    // ends at 50 to 90, just past the right edge.
    light->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    light->setPosition(-s.width / 2, 0);
    clip->addChild(light);
    // The last step removes the whole clip, and with it the stencil and the light, so nothing of
    // the sweep remains on the grade picture. The captured pointer is valid there because the
    // action runs on a child of the clip.
    light->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f),
        engine::MoveBy::create(2.0f, engine::Vec2(s.width + light->getContentSize().width, 0)),
        engine::CallFunc::create([clip] { clip->removeFromParent(); }), nullptr));
}

void BattleInfoNode::showTutorial() {
    engine::Node* start = _layout->findChildByNameRecursive("btn_start");
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no start button or no running scene there is nothing to point at or to attach to, so
    // the finger is skipped.
    if (!start || !scene) return;
    // Stands in for the start button: same sound on press and same report on release. The report
    // goes out before the tutorial is ended, so the delegate still finds it in progress.
    engine::ui::Widget* finger = TutorialManager::touchFingerNode([this](engine::Ref*, TouchType type) {
        if (type == TouchType::BEGAN) Config::playBtnSound();
        if (type != TouchType::ENDED) return;
        reportStart();
        TutorialManager::touchFingerNode(nullptr);
        TutorialManager::getInstance()->endTutorial(true);
    });
    // The button's position is relative to its own parent, whereas the finger is added to the
    // scene itself, hence the conversion to world coordinates.
    finger->setPosition(start->getParent()->convertToWorldSpace(start->getPosition()));
    scene->addChild(finger, 10000);
}

void BattleInfoNode::btnPressed(engine::Ref*, engine::extension::Control::EventType) {}
