// ShopView: the frame and tabs, the honour display, the rewarded video and its reward, the
// lottery tab, the entering tutorial and the close.
#include "screens/heroes/ShopView.h"

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/TutorialManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/StuckView.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerCustom.h"
#include "input/EventListenerTouch.h"
#include "input/NotificationCenter.h"
#include "platform/PlatformHelper.h"
#include "platform/vnAdsManagerCC.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/PopUpFrame.h"
#include "screens/heroes/RaffleView.h"
#include "ui/ControlButton.h"
#include "ui/UIButton.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;
using engine::extension::Control;

void dispatch(const char* name) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}

// The video's reward, on the engine thread after the advertising bridge has answered: honour
// for a video watched to the end; music and input come back either way.
void videoFinished(vnAdsManagerCC::State state, const StringMap& reward) {
    // Only the completed state pays. Any other state skips the toast, the honour and the sound,
    // and goes straight to undoing what videoBtnPressed set up. Being a free function, this
    // touches no ShopView member, so it does not depend on the shop still being open when the
    // answer comes.
    if (state == vnAdsManagerCC::kCompleted) {
        const int amount = vnAdsManagerCC::rewardPointAmount(reward);
        ToastView::createText(
            CommonUtiles::fillTemplate(Config::localString("get_honor_alert"), {std::to_string(amount)}), 2);
        // The honour is added before the event goes out, because the shop's listener answers by
        // reading getMer() again; the other way round, the label would show the old sum.
        GameData::shareData()->earnMer(amount);
        dispatch("UpdateMerShowNotification");
        // The audio hook may be null, in which case the reward is given without a sound.
        if (AudioShortcutsHook* audio = FoundationHooks::audio()) audio->playEffect("buy", false, 1, 0, 1);
    }
    QXAudioManager::getInstance()->puaseMusic(false);
    StuckView::getInstance()->unload();
}
} // namespace

ShopView* ShopView::create() {
    return engine::createAndInit<ShopView>();
}

// Builds tabs, then contents, then the honour label, and returns false as soon as a needed part is
// missing. Later methods lean on this: updateContainerShow uses _container and _raffleView without
// testing them, so a change that lets init succeed without either would crash on the first tab
// switch.
bool ShopView::init() {
    if (!Node::init()) return false;
    QXAssetsManager::loadAssets(11);
    QXAssetsManager::loadAssets(9);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    PopUpFrame::swallowTouches(this);
    PopUpFrame::addFrame(this, "shop_mask.png");
    PopUpFrame::addBackdrop(this);
    PopUpFrame::addDarkPanel(this, CommonUtiles::pointMake(0.503f, 0.471f, 48, getContentSize()), 1.394f,
                             1.02f);

    initTabs();
    if (!_selectedTab || !_raffleTab) return false;
    initContents();
    if (!_raffleView) return false;
    updateMerShow();

    // The listener is registered against this node, which ties it to the view; the lambda holds a
    // bare `this` and must not outlive it. The event name has to match the one videoFinished
    // dispatches.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("UpdateMerShowNotification",
                                            [this](engine::EventCustom*) { updateMerShow(); }),
        this);

    engine::extension::ControlButton* closeBtn = PopUpFrame::closeButton();
    closeBtn->addTargetWithActionForControlEvents(this, &ShopView::viewExit,
                                                  Control::EventType::TOUCH_UP_INSIDE);
    closeBtn->setPosition(731, 504);
    addChild(closeBtn, 10000);

    // onEnter fades only this node's own opacity, so without the cascade the frame, tabs and
    // labels would appear at full strength at once.
    setCascadeOpacityEnabled(true);
    return true;
}

// Without the layout this returns early with both tab pointers null, which init turns into a
// failure. A missing button likewise leaves its pointer null.
void ShopView::initTabs() {
    _marker = FrameSprite::create("shop_typeBtn_selected.png");
    engine::Node* layout = CSBLoader::loadCSBWithReader("csb/qx_shop_view_typebtn.csb", nullptr);
    if (!layout) return;
    layout->setPosition(88, 393);
    addChild(layout, 10000);
    // The marker is a child of the layout so that a tab's own position can be copied to it
    // unconverted, here and in upDateSelTypeBtn.
    layout->addChild(_marker);
    auto tab = [this, layout](const char* name, int tag) {
        auto* button = dynamic_cast<engine::ui::Button*>(layout->findChildByNameRecursive(name));
        if (!button) return button;
        // updateContainerShow picks the page by this tag, not by comparing button pointers.
        button->setTag(tag);
        button->setPressedActionEnabled(false);
        button->setZoomScale(0);
        button->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchType::ENDED) typeBtnPressed(sender, type);
        });
        return button;
    };
    _honourTab = tab("btn_mer", kTabHonour);
    _raffleTab = tab("btn_raffle", kTabRaffle);
    // The honour tab starts selected without going through updateContainerShow, so initContents
    // has to leave the visibility matching it: container shown, lottery hidden.
    _selectedTab = _honourTab;
    if (_selectedTab) _marker->setPosition(_selectedTab->getPosition());
}

void ShopView::initContents() {
    _container = engine::Node::create();
    addChild(_container, 0);
    vnAdsManagerCC* ads = vnAdsManagerCC::getInstance();
    // The button is made once, when the shop is built, and needs the place enabled plus at least
    // one offer. For example, with the place enabled, no video ready and the integral wall
    // enabled, it appears and a press opens the wall.
    if (PlatformHelper::isVideoAtPlaceEnable("shop") &&
        (ads->isVideoReady() || ads->isIntegralWallEnable())) {
        _videoBtn =
            engine::ui::Button::create("shop_unit_free_video.png", "", "", engine::ui::TextureResType::PLIST);
        _videoBtn->setPressedActionEnabled(false);
        _videoBtn->setPosition(engine::Vec2(212, 309.3f));
        engine::Label* free =
            engine::Label::createWithSystemFont(Config::localString("free"), Config::fontName(), 20);
        free->setPosition(220, 84);
        _videoBtn->addChild(free);
        engine::Label* text = engine::Label::createWithSystemFont(
            Config::localString("watch video get free honor"), Config::fontName(), 18, engine::Size(164, 0),
            engine::TextHAlignment::LEFT);
        text->setPosition(218, 37);
        _videoBtn->addChild(text);
        _videoBtn->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchType::BEGAN) Config::playBtnSound();
            if (type == TouchType::ENDED) videoBtnPressed(sender, type);
        });
        _container->addChild(_videoBtn);
    }
    _raffleView = RaffleView::create();
    if (!_raffleView) return;
    _raffleView->setVisible(false);
    // The lottery is added to the shop itself and not to _container, since the two are shown in
    // turn and hiding the container would hide its children too.
    addChild(_raffleView, 10000);
}

// ---- tabs ----

void ShopView::typeBtnPressed(engine::Ref* sender, TouchType) {
    // A press on the tab already selected stops here, so it plays no sound and does not start the
    // lottery's tutorial again.
    auto* tab = dynamic_cast<engine::ui::Button*>(sender);
    if (!tab || tab == _selectedTab) return;
    Config::playBtnSound();
    upDateSelTypeBtn(tab);
}

// Repeats the check of typeBtnPressed because showRaffleView comes here directly, without a button
// press or its sound.
void ShopView::upDateSelTypeBtn(engine::ui::Button* tab) {
    if (!tab || tab == _selectedTab) return;
    _selectedTab = tab;
    _marker->setPosition(tab->getPosition());
    updateContainerShow();
}

void ShopView::updateContainerShow() {
    if (!_selectedTab) return;
    if (_selectedTab->getTag() == kTabHonour) {
        _container->setVisible(true);
        _raffleView->setVisible(false);
    } else if (_selectedTab->getTag() == kTabRaffle) {
        _container->setVisible(false);
        _raffleView->setVisible(true);
        // Runs on every switch to the lottery, after it has been made visible; RaffleView decides
        // whether a step is due.
        _raffleView->showTutorial(0);
    }
}

void ShopView::showRaffleView() {
    upDateSelTypeBtn(_raffleTab);
}

engine::Node* ShopView::typeBtnWithStr(const std::string& frame) {
    engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrameName("shop_typeBtn.png");
    auto* button =
        engine::extension::ControlButton::create(background ? background : engine::Scale9Sprite::create());
    button->setZoomOnTouchDown(false);
    engine::Sprite* face = FrameSprite::create(frame);
    face->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(face);
    button->addTargetWithActionForControlEvents(
        this, [this](engine::Ref* sender, Control::EventType) { typeBtnPressed(sender, TouchType::ENDED); },
        Control::EventType::TOUCH_UP_INSIDE);
    return button;
}

// ---- honour ----

void ShopView::updateMerShow() {
    // The two labels are made on the first call only; later calls change just the number. Both sit
    // at the same point, the title anchored by its right edge and the value by its left, so the
    // number grows to the right and the title never moves.
    if (!_merLabel) {
        engine::FontDefinition def;
        def._fontName = Config::fontName();
        def._fontSize = 28;
        def._fontFillColor = Config::fontColor0();
        def = Config::setStrokeDefine(Config::setShadowDefine(def));
        const engine::Vec2 at = CommonUtiles::pointMake(0.5f, 48.5f, 16, getContentSize());
        engine::Label* title =
            engine::Label::createWithFontDefinition(Config::localString("honor") + ": ", def);
        title->setAnchorPoint(engine::Vec2(1, 0.5f));
        title->setPosition(at);
        addChild(title, 10000);
        _merLabel = engine::Label::createWithFontDefinition("", def);
        _merLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        _merLabel->setPosition(at);
        addChild(_merLabel, 10000);
    }
    _merLabel->setString(CommonUtiles::formatString("%d", GameData::shareData()->getMer()));
}

// Asks for the offers again, because they may have changed since the button was built: a ready
// video comes first, then the wall, and a toast if neither is left.
void ShopView::videoBtnPressed(engine::Ref*, TouchType) {
    vnAdsManagerCC* ads = vnAdsManagerCC::getInstance();
    if (ads->isVideoReady()) {
        // Music and the StuckView are set before the video is asked for, since videoFinished
        // reverses both and must find them in place. The wall branch sets neither, as it has no
        // such callback to undo them.
        QXAudioManager::getInstance()->puaseMusic(true);
        StuckView::getInstance()->load(false);
        ads->showVideo(videoFinished);
    } else if (ads->isIntegralWallEnable()) {
        ads->showIntegralWall();
    } else {
        ToastView::createText(Config::localString("no_video_alert"), 2);
    }
}

// ---- entering, tutorial, closing ----

void ShopView::onEnter() {
    Node::onEnter();
    setOpacity(0);
    // The story is checked only once the 0.2 s fade has ended. It is added to the shop's parent,
    // so without a parent nothing is played.
    runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 255), engine::CallFunc::create([this]() {
                                           const int id = StoryDialogManager::getIdOfTutorial(4);
                                           if (!StoryDialogManager::getInstance()->needToPlay(id) ||
                                               !getParent())
                                               return;
                                           StoryDialog* story = StoryDialog::createWithId(id);
                                           if (!story) return;
                                           getParent()->addChild(story, 10000);
                                           // The story's callback holds a counted reference, so
                                           // the view still exists when the story ends even if it
                                           // was closed meanwhile; isRunning() then keeps the
                                           // finger from being put up for a shop that has left the
                                           // scene.
                                           engine::RefPtr<ShopView> self(this);
                                           story->setCallback([self](StoryDialog*, int) {
                                               if (self->isRunning()) self->showTutorial(0);
                                           });
                                       })));
}

// Only step 0 exists here. The finger's tap takes the same path as a real press on the lottery
// tab, which then hands over to RaffleView::showTutorial(0).
void ShopView::showTutorial(int step) {
    if (step != 0 || !_raffleTab) return;
    engine::ui::Widget* finger = TutorialManager::touchFingerNode([this](engine::Ref*, TouchType type) {
        if (type != TouchType::ENDED) return;
        // The finger goes first: the lottery puts it up again only while its own steps are due.
        TutorialManager::touchFingerNode(nullptr);
        typeBtnPressed(_raffleTab, type);
    });
    // The finger is added to the running scene and not to this view, so the tab's position is
    // converted from its parent's space to world space.
    finger->setPosition(_raffleTab->getParent()->convertToWorldSpace(_raffleTab->getPosition()));
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(finger, 10000);
}

void ShopView::viewExit(engine::Ref*, Control::EventType) {
    Config::playBtnSound();
    // Removal may drop the last reference to the view, so the lines after it use only singletons
    // and a free function; do not read a member below this point. Both notices therefore go out
    // when the shop has already left its parent.
    removeFromParent();
    engine::NotificationCenter::getInstance()->postNotification("PopBoxViewExitNotification");
    dispatch("shop_view_exit_notification");
}
