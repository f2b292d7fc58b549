// The pause box: its events, the volume sliders and their storing, and a screen pushed over it.
#include "BattleFlowTest.h"
#include "audio/AudioEngine.h"
#include "ui/ControlSlider.h"
#include "ui/UIButton.h"

namespace {

using engine::extension::ControlSlider;
using flowtest::BattleFlowTest;

class PauseBoxTest : public BattleFlowTest {
  protected:
    void SetUp() override { startBattle(); }
    // The box shown and dropped in (its show event sent).
    PauseBox* shownBox() {
        // A null from showPause is passed on for the test to assert. The 45 frames let the box
        // finish dropping in, which is when its show event has been sent.
        PauseBox* box = showPause();
        if (box) h.frames(45);
        return box;
    }
    // Reads the save database itself and not a value held in memory. A key without a row gives an
    // empty string, so a volume never stored compares equal before and after.
    std::string saved(const std::string& key) {
        auto rows = h.save.saveRows("select value from game_data where key='" + key + "'");
        return rows.empty() ? "" : rows[0][0];
    }
    // Gives null both when no child has the name and when the child is not a slider.
    static ControlSlider* slider(PauseBox* box, const char* name) {
        return dynamic_cast<ControlSlider*>(box->getChildByName(name));
    }
};

TEST_F(PauseBoxTest, EveryButtonPlaysTheButtonSoundAndSendsItsEvent) {
    PauseBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(pauseEvents, std::vector<int>{PauseBox::kEventShown});
    // Fetches and drops what has sounded so far, so each check in the loop sees only the sound of
    // its own tap.
    newSounds();
    // The events are written as numbers, so a changed constant in PauseBox is noticed here. Close
    // and resume send the same one, and a single box serves all five taps.
    const struct {
        const char* button;
        int event;
    } cases[] = {
        {"btn_close", 0}, {"btn_resume", 0}, {"btn_restart", 1}, {"btn_back_home", 2}, {"btn_help", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        pauseEvents.clear();
        tapNode(box->getLayout()->findChildByNameRecursive(c.button));
        EXPECT_EQ(pauseEvents, std::vector<int>{c.event});
        EXPECT_EQ(newSounds(), std::vector<std::string>{"button"});
    }
    // The titles come from the localised texts.
    auto* restart =
        dynamic_cast<engine::ui::Button*>(box->getLayout()->findChildByNameRecursive("btn_restart"));
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(restart->getTitleText(), Config::localString("pause_box_btn_title_restart"));
    // Comparing with localString alone would also pass if the lookup handed the key back, so the
    // title must differ from the key too.
    EXPECT_NE(restart->getTitleText(), "pause_box_btn_title_restart");

    pauseEvents.clear();
    // The hidden event comes with the end of the animation, so the frames are needed before it is
    // checked.
    box->hideWithAnimation();
    h.frames(20);
    EXPECT_EQ(pauseEvents, std::vector<int>{PauseBox::kEventHidden});
}

TEST_F(PauseBoxTest, WithoutATargetAButtonOnlySounds) {
    PauseBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    // The type has to be spelled out, as it cannot be deduced from a null pointer. With the target
    // gone neither the tap nor the hiding reports anything, yet the button still sounds.
    box->setTargetAndMethod<BattleFlowTest>(nullptr, nullptr);
    pauseEvents.clear();
    newSounds();
    tapNode(box->getLayout()->findChildByNameRecursive("btn_resume"));
    box->hideWithAnimation();
    h.frames(20);
    EXPECT_TRUE(pauseEvents.empty());
    EXPECT_EQ(newSounds(), std::vector<std::string>{"button"});
}

TEST_F(PauseBoxTest, SlidersSetTheVolumesAtOnceAndStoreThemWhenTheBoxLeaves) {
    // Remembered to show that moving the sliders leaves the stored values alone until the box
    // goes.
    const std::string musicBefore = saved("music_value"), soundBefore = saved("sound_value");
    PauseBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    ControlSlider* music = slider(box, "music");
    ControlSlider* sound = slider(box, "voice");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(music->getValue(), QXAudioManager::getInstance()->getMusicValue());
    EXPECT_EQ(music->getTag(), PauseBox::kSliderMusic);

    // The music thumb dragged to the track's left end silences the music at once.
    const engine::Vec2 thumb = music->convertToWorldSpace(music->getThumbSprite()->getPosition());
    // The goal lies 40 units left of the slider's own edge, so the drag overshoots the track and
    // the value has to stop at exactly 0.
    const engine::Vec2 leftEnd =
        music->convertToWorldSpace(engine::Vec2(-40, music->getContentSize().height / 2));
    h.drag(thumb, leftEnd);
    EXPECT_FLOAT_EQ(music->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    // Set from code and not by touch: a change of value reaches the audio engine either way.
    sound->setValue(0.4f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 0.4f);
    // Nothing is stored while the box is up.
    EXPECT_EQ(saved("music_value"), musicBefore);
    EXPECT_EQ(saved("sound_value"), soundBefore);

    // Leaving the scene tree triggers the storing. The box may be destroyed with it, so the test
    // goes on with a fresh one.
    box->removeFromParent();
    h.frames(1);
    // Volumes are stored as text with two decimals, so 0.4 reads "0.40".
    EXPECT_EQ(saved("music_value"), "0.00");
    EXPECT_EQ(saved("sound_value"), "0.40");
    PauseBox* again = shownBox();
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(slider(again, "music")->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider(again, "voice")->getValue(), 0.4f);
}

TEST_F(PauseBoxTest, AScreenPushedOverTheBoxAndPoppedLeavesItShown) {
    PauseBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    // Holds the box through the change of scenes, so the checks after the return look at a live
    // object even if its parent had let it go.
    engine::RefPtr<PauseBox> keep(box);
    slider(box, "voice")->setValue(0.3f);
    h.director->pushScene(flowtest::namedScene("help"));
    h.frames(2);
    EXPECT_EQ(runningScreen(), "help");
    // Leaving the scene stored the volume.
    EXPECT_EQ(saved("sound_value"), "0.30");
    // Back on the battle scene the same box must still hang under the HUD, be visible and running,
    // and answer a tap with its event.
    h.director->popScene();
    h.frames(2);
    EXPECT_EQ(h.director->getRunningScene(), h.scene);
    EXPECT_EQ(box->getParent(), hudNode());
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isRunning());
    pauseEvents.clear();
    tapNode(box->getLayout()->findChildByNameRecursive("btn_resume"));
    EXPECT_EQ(pauseEvents, std::vector<int>{PauseBox::kEventResume});
}

} // namespace
