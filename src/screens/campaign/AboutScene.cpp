// AboutScene: the credit pictures' cycle, the reserved tap areas and the way back.
#include "screens/campaign/AboutScene.h"

#include <algorithm>

#include "base/Array.h"
#include "foundation/Config.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/CusTransitionFade.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "screens/campaign/AboutInfo.h"
#include "screens/campaign/CampaignHooks.h"
#include "screens/campaign/MenuLayer.h"

namespace {
struct Credit {
    const char* file;
    float x, y;
};
// In cycle order, centres in design units.
const Credit kCredits[] = {
    {"image/about7.png", 480, 320},  {"image/about10.png", 480, 320}, {"image/about11.png", 480, 320},
    {"image/about3.png", 540, 320},  {"image/about5.png", 480, 320},  {"image/about0.png", 480, 320},
    {"image/about6.png", 480, 320},  {"image/about8.png", 480, 320},  {"image/about1.png", 520, 320},
    {"image/about4.png", 520, 320},
};
// The first level editor opens on its first view.
constexpr int kEditorView = 1;
} // namespace

AboutScene* AboutScene::create() {
    return engine::createAndInit<AboutScene>();
}

engine::Scene* AboutScene::scene() {
    return engine::Scene::createHolding(create());
}

// Gives back the reference taken in init; the pointer is still null when the base init failed.
AboutScene::~AboutScene() {
    ENGINE_SAFE_RELEASE(_credits);
}

bool AboutScene::init() {
    if (!BaseInterfaceLayer::init()) return false;
    scheduleUpdate();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // Only the first touch sets the code; a second finger cannot replace it while one is
        // pending. Returning true claims the touch even in the reserved areas, so it goes no
        // further.
        if (_touchCode == kNone) _touchCode = touchCodeAt(touch->getLocation(), Config::ScreenSize());
        return true;
    };
    // Release moves the pending code to _actionCode for update to handle. A touch that left kNone
    // changes nothing.
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (_touchCode == kNone) return;
        _actionCode = _touchCode;
        _touchCode = kNone;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    const engine::Size size = getContentSize();
    engine::Sprite* picture = engine::Sprite::create("image/about2.jpg");
    if (!picture) picture = engine::Sprite::createPlaceholder("image/about2.jpg", engine::Size(960, 640));
    picture->setScale(Config::ratio_X(), Config::ratio_y());
    picture->setPosition(size.width / 2, size.height / 2);
    addChild(picture);

    const float ratio = Config::ratio();
    _logo = engine::Sprite::createWithSpriteFrameName("pb_logo.png");
    if (!_logo) _logo = engine::Sprite::createPlaceholder("pb_logo.png");
    _logo->setScale(ratio);
    const engine::Size logo = _logo->getContentSize();
    // Half the scaled size in from the left and top edges puts the centred logo flush in the upper
    // left corner.
    _logo->setPosition(logo.width / 2 * ratio, size.height - logo.height / 2 * ratio);
    addChild(_logo);

    _credits = engine::Array::create();
    // The retain keeps the array alive between frames. It is created for every language and merely
    // stays empty outside Chinese, so update and getCredit can use it without a null check.
    _credits->retain();
    if (QXAssetsManager::getCurrentLanguage() == kLanguageZh) {
        for (const Credit& c : kCredits) {
            AboutInfo* info = AboutInfo::create();
            // A picture that fails to load is skipped, which shortens the cycle; indices therefore
            // count loaded pictures and need not match kCredits.
            if (!info || !info->Myinit(c.file, c.x * Config::ratio_X(), c.y * Config::ratio_y())) continue;
            info->setPosition(0, 0);
            addChild(info);
            _credits->addObject(info);
        }
    }
    return true;
}

// Centres scale per axis, while sizes use the smaller factor so the areas keep their shape. At 960
// x 640 the first area is x 0 to 300, y 100 to 300, and the second starts at x 770 and runs past
// the right edge. At 1920 x 1080 the factors are 2 and 1.6875, so the first area starts at (31.25,
// 168.75) and measures 506.25 x 337.5.
int AboutScene::touchCodeAt(const engine::Vec2& point, const engine::Size& screen) {
    const float rX = screen.width / 960.0f, rY = screen.height / 640.0f;
    const float r = std::min(rX, rY);
    const engine::Rect a(100 * rX - 100 * r, 200 * rY - 100 * r, 300 * r, 200 * r);
    const engine::Rect b(870 * rX - 100 * r, 200 * rY - 100 * r, 300 * r, 200 * r);
    if (a.containsPoint(point)) return kReserved;
    if (b.containsPoint(point)) return kNone;
    return kMenu;
}

AboutInfo* AboutScene::getCredit(int index) const {
    if (index < 0 || index >= _credits->count()) return nullptr;
    return dynamic_cast<AboutInfo*>(_credits->getObjectAtIndex(index));
}

void AboutScene::update(float dt) {
    _elapsed += dt;
    const int count = static_cast<int>(_credits->count());
    // Starts the cycle about a second after the screen opens. Setting the clock to exactly 2 puts
    // it outside this open interval, and as it only grows from there, the start happens once.
    if (_elapsed > 1.0f && _elapsed < 2.0f && count > 0) {
        getCredit(0)->setState(AboutInfo::kRevealing);
        _index = 0;
        _elapsed = 2.0f;
    }
    // Walking downwards means the successor has already been stepped in this pass, so its reveal
    // begins in the next frame. The wrap from the last picture to picture 0 is the exception: 0 is
    // still to come and steps at once.
    for (int i = count - 1; i >= 0; --i) {
        AboutInfo* info = getCredit(i);
        info->onTimer(dt);
        if (info->getState() != AboutInfo::kDone) continue;
        // Idle must be set before the next picture starts. With a single loaded picture, (0 + 1) %
        // 1 is 0 again, and the opposite order would leave it idle for good.
        info->setState(AboutInfo::kIdle);
        _index = (_index + 1) % count;
        getCredit(_index)->setState(AboutInfo::kRevealing);
    }
    switch (_actionCode) {
        case kMenu:
            CusTransitionFade::create(0.2f, [] { return MenuLayer::scene(); }, engine::Color3B::BLACK,
                                      kTransSceneReplace);
            break;
        case kEditor:
            // The hook may be unset or return null; the current scene then stays.
            if (engine::Scene* editor = CampaignHooks::get().createEditorScene
                                            ? CampaignHooks::get().createEditorScene(kEditorView)
                                            : nullptr)
                engine::Director::getInstance()->replaceScene(editor);
            break;
        default: break;
    }
    // Cleared after every pass so that one tap acts once. A reserved code matches no case and
    // simply ends here.
    _actionCode = kNone;
}
