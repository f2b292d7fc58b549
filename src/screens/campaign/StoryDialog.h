// StoryDialog: the full-screen layer that plays one scripted story. Talks come one after the
// other: a speaker with a portrait, lines typed out by a typewriter and advanced by taps, a
// picture above the box, a choice between options, a branch picked by earlier choices, an
// honour gift or cost, or an item reward. The dialogue swallows every touch, keeps the story's
// progress record (choices and the talk to resume from) in the save data, counts the story as
// played at its end, tells its opener once and removes itself. The rules of the talk list live
// in StoryScript. Openers add it at z 10000 and set the callback right away; a story that has
// nothing to show ends once it is on the stage. Engine thread only.
#pragma once

#include <functional>

#include <json/json.h>

#include "foundation/ui/SubLabel.h"
#include "scene/Layer.h"

namespace engine {
class Array;
class Dictionary;
class Label;
class Menu;
class MenuItemLabel;
class Sprite;
} // namespace engine

class StoryDialog : public engine::Layer, public SubLabelProtocol {
  public:
    using Callback = std::function<void(StoryDialog*, int)>;
    using TargetSelector = std::function<void(StoryDialog*, int, int)>;

    // Tag of the reward panel (honour gift or item) while it is open.
    static constexpr int kRewardPanelTag = 555;
    // Key of the timer that clears the screenshot flag after its fade-in.
    static constexpr const char* kScreenshotOutKey = "story_dialog_screenshot_out";

    // Builds and starts the dialogue of a story; autoreleased.
    static StoryDialog* createWithId(int storyId);
    ~StoryDialog() override;
    bool initWithID(int storyId);

    // Called once, with (the dialogue, 0), when the story ends.
    void setCallback(const Callback& callback) { _callback = callback; }
    // A target's member taking (dialogue, 0, 0), called at the end before the callback. The
    // target is not retained.
    template <class T> void setTarget(T* target, void (T::*selector)(StoryDialog*, int, int)) {
        _target = target;
        _selector = target && selector ? TargetSelector([target, selector](StoryDialog* d, int a, int b) {
            (target->*selector)(d, a, b);
        })
                                       : TargetSelector();
    }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Types a line in the box; null empties it.
    void showDialog(const char* text);
    void start();
    void conversation();
    void updateSentence();
    void setSentence(engine::Dictionary* talk);
    void setSentenceWithoutScreenshot(engine::Dictionary* talk);
    void showSelectMenu(engine::Array* options);
    engine::MenuItemLabel* itemWithDic(engine::Dictionary* option);
    void selectBtnPressed(engine::Ref* item, int index);
    void doMultipleSelect(engine::Array* options, engine::Dictionary* chosen);
    // Follows the first qualifying event; false (the story then ends) when none qualifies.
    bool dealingWithEvent(engine::Array* events);
    void showGetMer(int honour);
    void showGetProInfo(int kind, int lv, bool upgrade);
    int getProSlotOfHighestLvProInSlotByProTag(int kind, int lv);
    void dealingLessOfMer();
    void getRewardBtnPressed(engine::Ref* sender);
    void prepareRecord();
    void dealingRecordData();
    void leftSpriteSet(engine::Sprite* portrait);
    void rightSpriteSet(engine::Sprite* portrait);
    // Unused entry points of the dialogue's protocol.
    engine::MenuItemLabel* itemWithStr(const char*) { return nullptr; }
    void subLabelOver(SubLabel*) {}

    int getStoryId() const { return _storyId; }
    engine::Array* getTalks() const { return _talks; }
    int getTalkIndex() const { return _talkIndex; }
    int getMessageIndex() const { return _messageIndex; }
    int getChoiceCount() const { return _choiceCount; }
    bool isChoosing() const { return _choosing; }
    bool isRewardShowing() const { return _rewardShowing; }
    bool isScreenshotShowing() const { return _screenshotShowing; }
    bool isHonourShort() const { return _honourShort; }
    bool hasEnded() const { return _ended; }
    engine::Sprite* getDialogBox() const { return _dialogBox; }
    engine::Sprite* getPortrait() const { return _portrait; }
    engine::Sprite* getScreenshot() const { return _screenshot; }
    engine::Label* getTextLabel() const { return _textLabel; }
    SubLabel* getTypewriter() const { return _typewriter; }
    engine::Menu* getSelectMenu() const { return _selectMenu; }

  private:
    StoryDialog() = default;

    // The record saved as JSON text in the story's row.
    void saveRecord();
    // Closes the record, counts the play, calls back and leaves; once.
    void finishStory();

    engine::Sprite* _dialogBox = nullptr;
    engine::Sprite* _portrait = nullptr;
    engine::Sprite* _screenshot = nullptr;
    bool _screenshotShowing = false;
    bool _rewardShowing = false;
    bool _honourShort = false;
    engine::Label* _textLabel = nullptr;
    SubLabel* _typewriter = nullptr; // retained
    engine::Ref* _target = nullptr;
    TargetSelector _selector;
    Callback _callback;
    engine::Menu* _selectMenu = nullptr;
    bool _choosing = false;
    int _storyId = -1;
    engine::Array* _talks = nullptr; // retained
    int _portraitCount = 0;
    int _storyIdCopy = -1;
    int _messageIndex = 0;
    int _talkIndex = 0;
    int _choiceCount = 0;
    Json::Value* _record = nullptr; // owned by StoryDialogManager for the run
    bool _ended = false;
};
