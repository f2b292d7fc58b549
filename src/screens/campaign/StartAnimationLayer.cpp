// StartAnimationLayer: page nodes, page changes and the way into the first city.
#include "screens/campaign/StartAnimationLayer.h"

#include <algorithm>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/CusTransitionFade.h"
#include "loaders/ActionTimeline.h"
#include "scene/Scene.h"
#include "screens/campaign/MapSelectLayer.h"
#include "screens/campaign/StoryDialog.h"
#include "ui/UIText.h"

namespace {
// Leads the player through numbered pages until the last one replaces the scene. A tap reaches
// nextPage, which either advances _page and lets showStoryboard cross-fade to the node built by
// getScreenshot, or hands over to the story, whose end resumes the pages. _busy is the shared lock
// that makes taps ignored during a fade-in or the story. Opacity is cascaded through the whole
// page tree because the fades act on the page's root alone.
void cascadeOpacity(engine::Node* node) {
    node->setCascadeOpacityEnabled(true);
    for (engine::Node* child : node->getChildren())
        cascadeOpacity(child);
}
} // namespace

engine::Scene* StartAnimationLayer::scene() {
    return engine::Scene::createHolding(create());
}

StartAnimationLayer* StartAnimationLayer::create() {
    return engine::createAndInit<StartAnimationLayer>();
}

bool StartAnimationLayer::init() {
    if (!Layer::init()) return false;
    _page = 0;
    _current = nullptr;
    _busy = false;
    showStoryboard();
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void StartAnimationLayer::showStoryboard() {
    // The old page fades and removes itself while _current already points to the new one, so both
    // are on screen for 0.2 s.
    if (_current) {
        _current->runAction(engine::Sequence::create(engine::FadeOut::create(0.2f), engine::RemoveSelf::create(),
                                                     nullptr));
    }
    _busy = true;
    _current = getScreenshot(_page);
    cascadeOpacity(_current);
    _current->setOpacity(0);
    _current->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(_current);
    _current->runAction(engine::Sequence::create(engine::FadeIn::create(0.2f),
                                                 engine::CallFunc::create([this] { _busy = false; }), nullptr));
}

engine::Node* StartAnimationLayer::getScreenshot(int index) {
    // A bad index or a layout that fails to load gives an empty node instead of null, so
    // showStoryboard can use the result unchecked.
    if (index < 0 || index >= kPages) return engine::Node::create();
    const std::string file = CommonUtiles::formatString("csb/qx_start_animation_%d.csb", index);
    engine::Node* page = CSBLoader::loadCSBWithReader(file.c_str(), nullptr);
    if (!page) return engine::Node::create();
    page->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    page->ignoreAnchorPointForPosition(false);
    if (auto* intro = dynamic_cast<engine::ui::Text*>(page->findChildByNameRecursive("text_intro")))
        intro->setString(Config::localString(CommonUtiles::formatString("start_animation_dialog_%d", index)));
    if (engine::ActionTimeline* timeline = CSBLoader::loadTimeline(file)) {
        page->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    const engine::Size screen = Config::ScreenSize();
    const engine::Size size = page->getContentSize();
    // The smaller ratio keeps the whole page in view: a 960 x 640 page on a 1136 x 640 screen gets
    // min(1.18, 1) = 1. The check avoids dividing by a zero size.
    if (size.width > 0 && size.height > 0) page->setScale(std::min(screen.width / size.width, screen.height / size.height));
    // The last page carries its own exit, which needs no tap.
    if (index == kPages - 1) {
        page->runAction(engine::Sequence::create(
            engine::DelayTime::create(2.0f), engine::CallFunc::create([] {
                CusTransitionFade::create(1.5f, [] { return MapSelectLayer::cityScene(0); }, engine::Color3B::BLACK,
                                          kTransSceneReplace);
            }),
            nullptr));
    }
    return page;
}

bool StartAnimationLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return !_busy;
}

void StartAnimationLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    // _busy may have been set since this touch began, for instance by a second finger, so it is
    // checked again.
    if (_busy) return;
    nextPage();
}

void StartAnimationLayer::nextPage() {
    // The index stays at the story page here; storyEnded moves it on.
    if (_page == kStoryPage) {
        _busy = true;
        playStory();
        return;
    }
    // A tap on the last page takes _page to 7, past the end, and leaves _busy set, so further taps
    // do nothing while that page's exit runs.
    ++_page;
    if (_page < kPages)
        showStoryboard();
    else
        _busy = true;
}

void StartAnimationLayer::storyEnded() {
    _busy = false;
    _page = kStoryPage + 1;
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                       engine::CallFunc::create([this] { showStoryboard(); }), nullptr));
}

void StartAnimationLayer::playStory() {
    StoryDialog* story = StoryDialog::createWithId(kStoryId);
    // Without a story the same ending runs directly, so the pages still go on.
    if (!story) {
        storyEnded();
        return;
    }
    addChild(story, 10000);
    // A story missing from the content ends at once, so the storyboard goes straight on.
    story->setCallback([this](StoryDialog*, int result) {
        if (result == 0) storyEnded();
    });
}
