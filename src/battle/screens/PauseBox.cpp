// PauseBox: the layout, its buttons and glow, the volume sliders, the show and hide animations
// and the events.
#include "battle/screens/PauseBox.h"

#include "actions/Actions.h"
#include "audio/AudioEngine.h"
#include "foundation/Config.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/CSBLoader.h"
#include "render/Sprite.h"
#include "ui/ControlSlider.h"
#include "ui/UIButton.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// The two slider points are in the box's space, while kSliderBackAt is in the space of the slider
// that carries the bar.
const engine::Vec2 kSoundSliderAt(220, 164);
const engine::Vec2 kMusicSliderAt(220, 98);
const engine::Vec2 kSliderBackAt(116, 35);

// A missing frame yields a placeholder instead of null, which is why the callers use the result
// without a test.
engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::createPlaceholder(frame);
}

} // namespace

PauseBox* PauseBox::create() {
    return engine::createAndInit<PauseBox>();
}

bool PauseBox::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _layout = CSBLoader::loadCSBWithReader("csb/qx_pausebox_bg.csb", nullptr);
    if (!_layout) return false;
    _layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = _layout->getContentSize();
    setContentSize(size);
    _layout->setPosition(size.width / 2, size.height / 2);
    addChild(_layout);

    // Sound on the press, the event on the release.
    auto bind = [this](const char* name, const std::function<void(engine::Ref*)>& released) {
        // The button is searched for at any depth of the layout. If the name is missing or is not
        // a button, the result is null and the box opens without that function.
        auto* button = dynamic_cast<engine::ui::Button*>(_layout->findChildByNameRecursive(name));
        if (!button) return static_cast<engine::ui::Button*>(nullptr);
        button->setPressedActionEnabled(true);
        // The handler is captured by value, since the parameter refers to a temporary that is gone
        // long before the first touch.
        button->addTouchEventListener([released](engine::Ref* sender, TouchType type) {
            if (type == TouchType::BEGAN) Config::playBtnSound();
            // A touch that is cancelled has made its sound but sends no event.
            if (type == TouchType::ENDED) released(sender);
        });
        return button;
    };
    bind("btn_close", [this](engine::Ref* sender) { viewExit(sender); });
    if (engine::ui::Button* help = bind("btn_help", [this](engine::Ref* sender) { helpPressed(sender); })) {
        // A slow glow over the help button.
        engine::Sprite* glow = frameSprite("fire.png");
        const float width = glow->getContentSize().width;
        // The glow is fitted to the button's width: 50 wide on a button 75 wide gives 1.5. The
        // test avoids dividing by a width of zero.
        if (width > 0) glow->setScale(help->getContentSize().width / width);
        glow->setPosition(help->getContentSize().width / 2, help->getContentSize().height / 2);
        glow->setBlendFunc(engine::BlendFunc::ADDITIVE);
        glow->setOpacity(0);
        // The glow starts at 0, so the first second stays dark. After that it swings between 0 and
        // 125 of 255 in a cycle of two seconds.
        glow->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(1.0f, 0), engine::FadeTo::create(1.0f, 125))));
        help->addChild(glow);
    }
    // Each tag is the event itself, so buttonPressed can pass it on without a lookup. A new choice
    // needs only a row here with its event as the tag.
    const struct {
        const char* name;
        int tag;
        const char* title;
    } choices[] = {{"btn_resume", kEventResume, "pause_box_btn_title_continue"},
                   {"btn_restart", kEventRestart, "pause_box_btn_title_restart"},
                   {"btn_back_home", kEventHome, "pause_box_btn_title_quit"}};
    for (const auto& choice : choices) {
        if (engine::ui::Button* button =
                bind(choice.name, [this](engine::Ref* sender) { buttonPressed(sender); })) {
            button->setTag(choice.tag);
            button->setTitleText(Config::localString(choice.title));
        }
    }

    QXAudioManager* audio = QXAudioManager::getInstance();
    if (auto* sound = sliderWithType(kSliderSound)) {
        // storeVolumes finds the sliders again by the names "voice" and "music", so the names must
        // match there.
        sound->setName("voice");
        sound->setPosition(kSoundSliderAt);
        sound->setValue(audio->getSoundValue());
        addChild(sound);
    }
    if (auto* music = sliderWithType(kSliderMusic)) {
        music->setName("music");
        music->setPosition(kMusicSliderAt);
        music->setValue(audio->getMusicValue());
        addChild(music);
    }
    // Saving hangs on leaving the scene, so it happens whichever button closed the box.
    setOnExitCallback([this] { storeVolumes(); });
    return true;
}

engine::extension::ControlSlider* PauseBox::sliderWithType(int type) {
    // Background and progress bar use the same frame; the background is hidden below, so only the
    // filled part shows over the separate bar.
    auto* slider = engine::extension::ControlSlider::create(
        frameSprite("pause_sliderPower.png"), frameSprite("pause_sliderPower.png"),
        frameSprite(type == kSliderMusic ? "pause_music.png" : "pause_voice.png"));
    if (!slider) return nullptr;
    // valueChanged picks the volume to set by this tag.
    slider->setTag(type);
    // The range ends at 1, so a slider's value can be used as a volume without conversion.
    slider->setMaximumValue(1.0f);
    slider->addTargetWithActionForControlEvents(this, &PauseBox::valueChanged,
                                                engine::extension::Control::EventType::VALUE_CHANGED);
    if (engine::Sprite* track = slider->getBackgroundSprite()) track->setVisible(false);
    engine::Sprite* back = frameSprite("pause_sliderBg.png");
    back->setPosition(kSliderBackAt);
    // The negative order draws the bar behind the slider's own parts.
    slider->addChild(back, -1);
    return slider;
}

void PauseBox::valueChanged(engine::Ref* sender, engine::extension::Control::EventType) {
    auto* slider = dynamic_cast<engine::extension::ControlSlider*>(sender);
    if (!slider) return;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // While a slider is dragged only the audio engine's volume follows, so the change is heard at
    // once; the values in QXAudioManager are set later by storeVolumes.
    if (slider->getTag() == kSliderMusic)
        audio->setBackgroundMusicVolume(slider->getValue());
    else if (slider->getTag() == kSliderSound)
        audio->setEffectsVolume(slider->getValue());
}

void PauseBox::storeVolumes() {
    QXAudioManager* audio = QXAudioManager::getInstance();
    // A slider that could not be made is passed over, and its stored volume stays as it was.
    if (auto* sound = dynamic_cast<engine::extension::ControlSlider*>(getChildByName("voice")))
        audio->setSoundValue(sound->getValue());
    if (auto* music = dynamic_cast<engine::extension::ControlSlider*>(getChildByName("music")))
        audio->setMusicValue(music->getValue());
}

void PauseBox::showWithAnimation() {
    QXAudioManager::getInstance()->playEffect("slide");
    // The shown event is sent from the animation's callback, not at the call, so the receiver
    // should not count on it having arrived when this method returns.
    Config::showWithAnimation0(this, [this] { enterCallBack(this); });
}

void PauseBox::hideWithAnimation() {
    // The hidden event likewise comes through the animation's callback.
    Config::hideWithAnimation0(this, [this] { hideCallBack(this); });
}

void PauseBox::buttonPressed(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) sendEvent(node->getTag());
}

void PauseBox::viewExit(engine::Ref*) {
    // Closing the box counts as resuming: it sends the same event as the resume button.
    sendEvent(kEventResume);
}

void PauseBox::helpPressed(engine::Ref*) {
    sendEvent(kEventHelp);
}

void PauseBox::enterCallBack(engine::Node*) {
    sendEvent(kEventShown);
}

void PauseBox::hideCallBack(engine::Node*) {
    sendEvent(kEventHidden);
}

void PauseBox::sendEvent(int event) {
    // Without a receiver the event is dropped. Otherwise the receiver runs inside this call and
    // gets the box itself along with the event.
    if (_method) _method(this, event);
}
