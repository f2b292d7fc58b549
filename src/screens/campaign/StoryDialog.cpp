// StoryDialog: building the box, showing talks, options, rewards, the record and the end.
#include "screens/campaign/StoryDialog.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/StoryDialogManager.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "screens/campaign/StoryScript.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

using CU = CommonUtiles;
using SS = StoryScript;

namespace {

// Marks the postponed end queued by finishStory, so a second call before the dialogue is on the
// stage finds it and queues no other.
constexpr int kFinishActionTag = 0x5701;

// The hero's entry of the interface table, null when it has none.
const Json::Value& heroUiValue(const std::string& roletag, const char* key) {
    return Config::jsonForKey("ui_config/HeroUIInfo.json", roletag.c_str(), key, nullptr);
}

// Empty text and "-1" both mean that no hero speaks. Text that atoi can't read gives 0 and so
// counts as a hero: "12" and "abc" pass, "-1" doesn't.
bool namesHero(const std::string& roletag) {
    return !roletag.empty() && std::atoi(roletag.c_str()) != -1;
}

// Callers scale, place and add the result without a null check, so a frame that can't be made is
// replaced by a placeholder of the given size.
engine::Sprite* frameOrPlaceholder(const std::string& frame, const engine::Size& size) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::createPlaceholder(frame, size);
}

engine::Sprite* fileOrPlaceholder(const std::string& file, const engine::Size& size) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::createPlaceholder(file, size);
}

} // namespace

// initWithID already runs start(), so the first talk has been handled, with any honour gift or
// cost it carries, before the caller gets the pointer back.
StoryDialog* StoryDialog::createWithId(int storyId) {
    auto* dialog = new StoryDialog();
    return engine::finishCreate(dialog, dialog->initWithID(storyId));
}

// Gives back the two references the dialogue holds itself: the typewriter made with new and the
// retained talk list. The record isn't freed here because StoryDialogManager owns it.
StoryDialog::~StoryDialog() {
    ENGINE_SAFE_RELEASE_NULL(_typewriter);
    ENGINE_SAFE_RELEASE_NULL(_talks);
}

// The talks, the record, the box and the typewriter must all be in place before start() at the
// end, because start() replays the record, edits the talk list and types the first line straight
// away.
bool StoryDialog::initWithID(int storyId) {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    _storyId = _storyIdCopy = storyId;
    _portrait = _screenshot = nullptr;
    _screenshotShowing = _rewardShowing = _honourShort = _choosing = false;
    _callback = nullptr;
    _choiceCount = 0;

    // A private copy of the talks: branches rearrange it.
    StoryDialogManager* manager = StoryDialogManager::getInstance();
    _talks = engine::Array::create();
    // The list has to outlive this call; the matching release is in the destructor.
    _talks->retain();
    if (engine::Array* talks = SS::arrayOf(manager->getStoryInfoById(storyId), "talks"))
        _talks->addObjectsFromArray(talks);
    // A pointer, not a copy: changes made through _record show in the manager's record at once,
    // while the saved row changes when saveRecord runs.
    _record = &manager->getExten(storyId);

    QXAssetsManager::loadAssets(18);
    QXAssetsManager::loadAssets(27);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    const engine::Size size = getContentSize();
    // Black at alpha 110 of 255 dims the scene behind by about 43 percent. Story pictures are
    // added later at the same z, so they are drawn over it, and the box at z 1 stays above both.
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 110)));
    _dialogBox = fileOrPlaceholder("image/storyDialogBg.png", engine::Size(840, 230));
    _dialogBox->setPosition(CU::pointMake(0.5f, 0.2f, 0x30, size));
    _dialogBox->setScale(Config::ratio());
    addChild(_dialogBox, 1);
    _selectMenu = engine::Menu::create();
    // With the menu at the origin of the box, item positions are plain box coordinates, which is
    // what showSelectMenu computes.
    _selectMenu->setPosition(engine::Vec2::ZERO);
    _selectMenu->setAnchorPoint(engine::Vec2::ZERO);
    _dialogBox->addChild(_selectMenu);

    _textLabel =
        engine::Label::createWithSystemFont("", Config::fontName(), 30, engine::Size(780, 0),
                                            engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    // Anchored at its top left corner, so a longer text grows downwards from a fixed first line.
    // The width of 780 wraps the text and the height of 0 leaves the label free to grow.
    _textLabel->setAnchorPoint(engine::Vec2(0, 1));
    _textLabel->setPosition(engine::Vec2(30, 189));
    _dialogBox->addChild(_textLabel, 2);
    _typewriter = new SubLabel();
    _typewriter->init();
    _typewriter->setLabel(_textLabel);
    _typewriter->interval = 0.07f;

    start();
    return true;
}

// The order matters: dealingRecordData reads the old record, then prepareRecord overwrites its
// state and index. Swapped, each story would look interrupted at talk 0 and no saved progress
// would be found.
void StoryDialog::start() {
    _messageIndex = _talkIndex = _portraitCount = 0;
    dealingRecordData();
    prepareRecord();
    updateSentence();
}

// The replay edits _talks in place, so the index it returns fits the rearranged list and not the
// list as loaded. The number of choices passed becomes the key of the next one to be saved.
void StoryDialog::dealingRecordData() {
    const SS::Replay replay = SS::replay(_talks, *_record);
    _talkIndex = replay.index;
    _choiceCount = replay.choices;
    // No event fits any more, so the index is moved past the last talk, where updateSentence finds
    // nothing and ends the story.
    if (replay.stuck) _talkIndex = static_cast<int>(_talks->count());
    // Nothing left to show: stay invisible until the end has run.
    if (_talkIndex >= _talks->count()) setOpacity(0);
}

// Marks the story as interrupted from its first moment, in memory; the next saveRecord writes it
// out. The mark is the text "1" and not a number, since the replay accepts nothing but a string
// there.
void StoryDialog::prepareRecord() {
    if (!_record->isObject()) *_record = Json::Value(Json::objectValue);
    (*_record)["is_interrupt"] = "1";
    (*_record)["index"] = _talkIndex;
}

void StoryDialog::saveRecord() {
    StoryDialogManager::getInstance()->setExten(Config::toString(*_record), _storyId);
}

// dictAt gives null past the end of the list and also for an entry that isn't a dictionary, so
// both end the story.
void StoryDialog::updateSentence() {
    if (engine::Dictionary* talk = SS::dictAt(_talks, _talkIndex)) {
        setSentence(talk);
        return;
    }
    finishStory();
}

// Runs when no talk is left. It closes the record, counts the play, tells the opener and then
// leaves the stage, in that order, so the opener finds the progress already stored.
void StoryDialog::finishStory() {
    if (_ended) return;
    if (!isRunning()) {
        // Openers set the callback after creating the dialogue: end once it is on the stage,
        // showing nothing meanwhile.
        setOpacity(0);
        // updateSentence can get here more than once before the dialogue is shown; the tag keeps
        // it to one queued end.
        if (!getActionByTag(kFinishActionTag)) {
            engine::Action* later = engine::Sequence::create(
                engine::DelayTime::create(0), engine::CallFunc::create([this] { finishStory(); }));
            later->setTag(kFinishActionTag);
            runAction(later);
        }
        return;
    }
    // Set before anything is called back: a callback that leads here again returns at the first
    // line, and taps are ignored from now on.
    _ended = true;
    // Kept alive to the end of the frame: callers up the stack still touch the dialogue.
    retain();
    autorelease();
    // A story cut short by lack of honour isn't closed or counted. Its record stays marked as
    // interrupted, so the next opening resumes at the saved index and comes to the cost again.
    if (!_honourShort) {
        const Json::Value& index = (*_record)["index"];
        // The index rises above 0 when a choice, a reward or a paid cost is passed. A story of
        // plain talks begun at 0 still has 0 here, so there is no progress to close and nothing is
        // written.
        if (index.isNumeric() && index.asInt() != 0) {
            (*_record)["is_interrupt"] = "0";
            saveRecord();
        }
        StoryDialogManager::getInstance()->storyPlayed(_storyId, 1);
    }
    // Local copies, so a callback that sets or clears the dialogue's own functions doesn't destroy
    // the one being run.
    const TargetSelector selector = _selector;
    const Callback callback = _callback;
    if (selector) selector(this, 0, 0);
    if (callback) callback(this, 0);
    // A callback may have taken the dialogue off the stage already, so the parent is checked
    // first.
    if (getParent()) removeFromParent();
}

// The "screenshot" key has three cases. Without the key the present picture stays and the talk
// goes on at once; a file name fades in a new picture before the talk; an empty text fades out the
// picture on show.
void StoryDialog::setSentence(engine::Dictionary* talk) {
    if (!talk->objectForKey("screenshot")) {
        setSentenceWithoutScreenshot(talk);
        return;
    }
    // The talk is used again after the fade, half a second later, so the lambdas hold a reference
    // that keeps it alive whatever happens to the list.
    engine::RefPtr<engine::Dictionary> keep(talk);
    const std::string picture = SS::textOf(talk, "screenshot");
    if (!picture.empty()) {
        if (_screenshot) _screenshot->removeFromParent();
        _screenshot =
            fileOrPlaceholder(CU::formatString("image/story/%s", picture.c_str()), engine::Size(640, 300));
        _screenshot->setPosition(CU::pointMake(0.5f, 0.7f, 0x30, getContentSize()));
        _screenshot->setOpacity(0);
        _screenshot->setScale(Config::ratio());
        addChild(_screenshot);
        // Taps are ignored while this is set, so a line can't be advanced before the talk of the
        // new picture has begun.
        _screenshotShowing = true;
        _screenshot->runAction(engine::Sequence::create(
            engine::FadeIn::create(0.5f),
            engine::CallFunc::create([this, keep] { setSentenceWithoutScreenshot(keep.get()); })));
        // Runs for the same 0.5 seconds as the fade-in. The talk's own start clears the flag too,
        // so whichever comes first lets taps through.
        scheduleOnce([this](float) { _screenshotShowing = false; }, 0.5f, kScreenshotOutKey);
    } else if (_screenshot) {
        // Holds the sprite through its own fade, so it can still be compared and removed in the
        // callback even if _screenshot has moved on.
        engine::RefPtr<engine::Sprite> old(_screenshot);
        _screenshot->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f),
                                                        engine::CallFunc::create([this, keep, old] {
                                                            setSentenceWithoutScreenshot(keep.get());
                                                            // The talk started just above may have passed
                                                            // straight on to another one with a new picture. The
                                                            // pointer is cleared only if it still means the
                                                            // faded sprite, or the new picture would be lost
                                                            // track of.
                                                            if (_screenshot == old.get())
                                                                _screenshot = nullptr;
                                                            old->removeFromParent();
                                                        })));
    } else {
        setSentenceWithoutScreenshot(talk);
    }
}

// Shows the speaker, then handles the first kind that matches, in this order: choice, item,
// honour, random item, event, plain lines. A choice or a reward stops here and goes on from its
// button; the others go on to conversation().
void StoryDialog::setSentenceWithoutScreenshot(engine::Dictionary* talk) {
    _screenshotShowing = false;
    if (_portrait) _portrait->removeFromParent();
    _portrait = nullptr;

    const std::string roletag = SS::textOf(talk, "roletag");
    const std::string roleimage = SS::textOf(talk, "roleimage");
    engine::Sprite* portrait = nullptr;
    // A hero tag wins over "roleimage". If the hero has no image in the table, the talk shows no
    // portrait and "roleimage" isn't tried.
    if (namesHero(roletag)) {
        const Json::Value& image = heroUiValue(roletag, "image");
        if (image.isString()) portrait = engine::Sprite::createWithSpriteFrameName(image.asString());
    } else if (!roleimage.empty()) {
        portrait = engine::Sprite::createWithFrameOrFile(roleimage);
    }
    if (portrait) {
        // Portraits change sides: the first stands left, the second right, the third left again.
        // Talks without a portrait don't count, so they leave the order of sides as it was.
        if (_portraitCount % 2 == 0)
            leftSpriteSet(portrait);
        else
            rightSpriteSet(portrait);
        ++_portraitCount;
    }

    engine::Array* options = SS::arrayOf(talk, "select");
    engine::Array* events = SS::arrayOf(talk, "event");
    const std::string getpro = SS::textOf(talk, "getpro");
    const std::string getmer = SS::textOf(talk, "getmer");
    const std::string getgrade = SS::textOf(talk, "getgrade");
    if (options && options->count() > 0) {
        // Blocks taps until selectBtnPressed clears it. The talk's first line is shown as the
        // question, without the speaker's name that conversation() puts in front.
        _choosing = true;
        engine::Array* lines = SS::arrayOf(talk, "msg");
        auto* question = lines ? dynamic_cast<engine::String*>(lines->getObjectAtIndex(0)) : nullptr;
        showDialog(question ? question->getCString() : "");
        showSelectMenu(options);
        return;
    }
    if (!getpro.empty()) {
        _rewardShowing = true;
        showDialog(nullptr);
        const int upgrade = SS::intOf(talk, "proupgrade");
        // A positive "proupgrade" is used as the level and asks for an upgrade; otherwise "prolv"
        // is the level of a new item. With "proupgrade" 1 the call gets level 1 and true, with
        // only "prolv" 3 it gets level 3 and false.
        const int lv = upgrade > 0 ? upgrade : SS::intOf(talk, "prolv");
        showGetProInfo(std::atoi(getpro.c_str()), lv, upgrade > 0);
        return;
    }
    if (!getmer.empty()) {
        // The sign tells gift from cost: "50" gives 50 honour and waits for the panel's button,
        // "-30" takes 30 and goes on without a panel.
        const int honour = std::atoi(getmer.c_str());
        if (honour >= 0) {
            _rewardShowing = true;
            showDialog(nullptr);
            GameData::shareData()->earnMer(honour);
            showGetMer(honour);
            return;
        }
        // With 20 honour and a cost of -30, 20 is less than 30 and the story is cut short; with
        // exactly 30 the cost is paid.
        if (GameData::shareData()->getMer() < -honour) {
            dealingLessOfMer();
        } else {
            GameData::shareData()->costMer(-honour);
            (*_record)["index"] = _talkIndex + 1;
            // Saved as soon as the honour is taken, so a resumed story starts after this talk and
            // doesn't charge for it twice.
            saveRecord();
        }
        conversation();
        return;
    }
    if (!getgrade.empty()) {
        _rewardShowing = true;
        const int grade = std::atoi(getgrade.c_str());
        // Draws a type for the grade, then an item of that type. Level 0 leaves the new item's
        // level as it is and picks the wording without a level.
        const int kind = Config::getRandomPro(grade, Config::getRandomProType(grade));
        showDialog(nullptr);
        showGetProInfo(kind, 0, false);
        return;
    }
    if (events && events->count() > 0) {
        // On success the branch now follows this talk, and conversation() plays the talk's own
        // lines first, if it has some. On failure the index is already at the end, so
        // updateSentence closes the story.
        if (!dealingWithEvent(events)) {
            updateSentence();
            return;
        }
    }
    conversation();
}

// The step that each way forward comes back to. It types the line at _messageIndex, or moves to
// the next talk when the lines are used up, so callers raise _messageIndex before they call it. A
// talk without lines is passed at once.
void StoryDialog::conversation() {
    engine::Dictionary* talk = SS::dictAt(_talks, _talkIndex);
    engine::Array* lines = SS::arrayOf(talk, "msg");
    if (lines && _messageIndex >= 0 && _messageIndex < lines->count()) {
        // "Speaker: line", the speaker named by the hero table or by the talk's own key.
        std::string line;
        const std::string roletag = SS::textOf(talk, "roletag");
        const std::string name = SS::textOf(talk, "name");
        const Json::Value& heroName =
            namesHero(roletag) ? heroUiValue(roletag, "name") : Json::Value::nullSingleton();
        if (heroName.isString())
            line = Config::localString(heroName.asString()) + ": ";
        else if (!name.empty())
            line = Config::localString(name) + ": ";
        auto* text = dynamic_cast<engine::String*>(lines->getObjectAtIndex(_messageIndex));
        if (text) line += text->getStdString();
        showDialog(line.c_str());
        return;
    }
    ++_talkIndex;
    _messageIndex = 0;
    if (_portrait) _portrait->removeFromParent();
    _portrait = nullptr;
    updateSentence();
}

void StoryDialog::showDialog(const char* text) {
    _typewriter->setOriginStr(text);
    _typewriter->startShow();
}

// Claiming the touch is what makes the end of the tap arrive in onTouchEnded.
bool StoryDialog::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

// The first tap completes a line that is still being typed, the next one moves on. Choices and
// rewards are left to their own buttons and a picture to its fade. In a talk of two lines, a tap
// after the second makes the index 2 and brings the next talk.
void StoryDialog::onTouchEnded(engine::Touch*, engine::Event*) {
    if (_ended || _choosing || _screenshotShowing || _rewardShowing) return;
    if (!_typewriter->isDone()) {
        _typewriter->showAll();
        return;
    }
    ++_messageIndex;
    conversation();
}

// Works in two passes, because the left edge of an option depends on the widths of all of them:
// the items are made and measured first, then placed.
void StoryDialog::showSelectMenu(engine::Array* options) {
    const engine::Size box = _dialogBox->getContentSize();
    const float y = CU::pointMake(0, 0.2f, 0x30, box).y;
    std::vector<engine::MenuItemLabel*> items;
    std::vector<float> widths;
    for (long i = 0; i < options->count(); ++i) {
        engine::Dictionary* option = SS::dictAt(options, i);
        if (!option) continue;
        engine::MenuItemLabel* item = itemWithDic(option);
        // The position in the talk's own list, not among the items shown. It is stored in the
        // record and the replay looks the option up by it, so a skipped entry must not shift the
        // numbers.
        const int index = static_cast<int>(i);
        item->setCallback([this, index](engine::Ref* sender) { selectBtnPressed(sender, index); });
        // optionLefts returns left edges, so the items are anchored on their left side.
        item->setAnchorPoint(engine::Vec2(0, 0.5f));
        _selectMenu->addChild(item);
        items.push_back(item);
        widths.push_back(item->getContentSize().width);
    }
    const std::vector<float> lefts = SS::optionLefts(box.width, widths);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setPosition(engine::Vec2(lefts[i], y));
}

engine::MenuItemLabel* StoryDialog::itemWithDic(engine::Dictionary* option) {
    engine::Label* label = engine::Label::createWithSystemFont(
        CU::formatString("【%s】", SS::textOf(option, "title").c_str()), Config::fontName(), 28);
    engine::MenuItemLabel* item = engine::MenuItemLabel::create(label);
    // Ties the option to its item; selectBtnPressed reads the chosen option and the full set back
    // from here.
    item->setUserObject(option);
    return item;
}

void StoryDialog::selectBtnPressed(engine::Ref* item, int index) {
    Config::playBtnSound();
    // The whole set is needed and not just the chosen option, since the talks of the branches not
    // taken have to be cut out as well.
    engine::Array* shown = engine::Array::create();
    for (engine::Node* child : _selectMenu->getChildren())
        if (child->getUserObject()) shown->addObject(child->getUserObject());
    auto* chosen = dynamic_cast<engine::Dictionary*>(static_cast<engine::Node*>(item)->getUserObject());
    // The option is read again after the menu has been emptied, so a reference is held until then.
    engine::RefPtr<engine::Dictionary> keep(chosen);
    // The list is rearranged before the story moves on, so that the talk after this one is the
    // first of the chosen branch.
    doMultipleSelect(shown, chosen);
    _choosing = false;
    ++_messageIndex;
    const int choice = _choiceCount;
    // Choices are keyed by their running number: taking option 1 at the first choice stores "0":
    // 1. The replay counts choices the same way, so the numbers must stay in step.
    if (!(*_record)["selects"].isObject()) (*_record)["selects"] = Json::Value(Json::objectValue);
    (*_record)["selects"][CU::formatString("%d", choice)] = index;
    (*_record)["index"] = _talkIndex + 1;
    saveRecord();
    conversation();
    _selectMenu->removeAllChildren();
    // Options with a nonzero "record" are also counted among the player's values, where later
    // events can ask for them. A null option reads as 0 and is not counted.
    if (SS::intOf(chosen, "record") != 0) SS::countChoice(_storyId, choice, index);
    ++_choiceCount;
}

void StoryDialog::doMultipleSelect(engine::Array* options, engine::Dictionary* chosen) {
    SS::applyChoice(_talks, _talkIndex, options, chosen);
}

// The branch taken isn't written to the record. A resumed story picks its events again from the
// player's values at that time.
bool StoryDialog::dealingWithEvent(engine::Array* events) {
    const int chosen = SS::chooseEvent(events);
    if (chosen < 0) {
        // No branch fits: the story ends here.
        _talkIndex = static_cast<int>(_talks->count());
        return false;
    }
    doMultipleSelect(events, SS::dictAt(events, chosen));
    return true;
}

namespace {

engine::Label* panelLabel(const std::string& text) {
    engine::Label* label = engine::Label::createWithSystemFont(text, Config::fontName(), 30);
    label->setTextColor(engine::Color4B(255, 255, 0, 255));
    label->enableOutline(engine::Color4B(255, 255, 0, 255), 1);
    return label;
}

} // namespace

// The caller has added the honour already; this shows the panel and stores the progress. The story
// waits until the button calls getRewardBtnPressed.
void StoryDialog::showGetMer(int honour) {
    engine::Sprite* panel = frameOrPlaceholder("gv_bg.png", engine::Size(700, 300));
    panel->setScale(Config::ratio());
    panel->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // The tag is how getRewardBtnPressed finds the panel to remove it, and the high z keeps it
    // above the box.
    addChild(panel, 10000, kRewardPanelTag);
    const engine::Size size = panel->getContentSize();
    engine::Label* label =
        panelLabel(CU::fillTemplate(Config::localString("get_honor_alert"), {std::to_string(honour)}));
    label->setPosition(size.width / 2, 163);
    panel->addChild(label);

    auto* button = engine::ui::Button::create("pb_btn_0.png", "", "", engine::ui::TextureResType::PLIST);
    button->setPressedActionEnabled(true);
    button->setTitleFontName(Config::fontName());
    button->setTitleFontSize(26);
    button->setTitleText(Config::localString("story_dialog_btn_next"));
    if (engine::Label* title = button->getTitleRenderer())
        title->enableShadow(engine::Color4B::BLACK, engine::Size(1, -1));
    button->setPosition(engine::Vec2(size.width / 2, 7));
    button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        // The sound comes with the press, the action with the release on the button; a finger that
        // slides off before letting go does not close the panel.
        if (type == engine::ui::Widget::TouchEventType::BEGAN) Config::playBtnSound();
        if (type == engine::ui::Widget::TouchEventType::ENDED) getRewardBtnPressed(sender);
    });
    panel->addChild(button);
    (*_record)["index"] = _talkIndex + 1;
    // Stored while the panel is still open: leaving the game now and resuming starts after this
    // talk, so the gift isn't given twice.
    saveRecord();
}

// Gives the item first, then builds the panel and saves the index behind this talk. Both "getpro"
// and "getgrade" talks end up here.
void StoryDialog::showGetProInfo(int kind, int lv, bool upgrade) {
    GameData* data = GameData::shareData();
    engine::Dictionary* info = kind < 0 ? nullptr : data->getProInfoByTag(kind);
    if (!info) {
        // Nothing to give (no such item kind): the talk goes on without a panel.
        _rewardShowing = false;
        ++_messageIndex;
        conversation();
        return;
    }
    int slot = upgrade ? getProSlotOfHighestLvProInSlotByProTag(kind, lv) : -1;
    // Covers a plain gift and also an upgrade for which no fitting item is held. The second then
    // turns into a new item: an upgrade with level 2 and no such item adds one with "plv" set to
    // 2.
    if (slot == -1) {
        const int place = GameTool::addNewProToStore(kind, false);
        if (lv > 0) data->updateProDataInProStore(place, "plv", CU::formatString("%d", lv));
    } else {
        const int plv = SS::intOf(data->getProDataBySlotTag(slot), "plv");
        data->updateProSlot(slot, CU::formatString("plv=%d", plv + 1));
    }

    engine::Sprite* panel = frameOrPlaceholder("gv_bg.png", engine::Size(700, 300));
    panel->setScale(Config::ratio());
    panel->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(panel, 10000, kRewardPanelTag);
    const engine::Size size = panel->getContentSize();
    engine::Sprite* frame = frameOrPlaceholder("gv_proBg.png", engine::Size(120, 120));
    frame->setPosition(232, 166);
    panel->addChild(frame);
    // One name serves twice: as it stands it is the picture's file name, and through localString
    // it gives the text shown to the player.
    const std::string name = SS::textOf(info, "name");
    engine::Sprite* picture =
        fileOrPlaceholder(CU::formatString("image/pro/%s.png", name.c_str()), engine::Size(64, 64));
    picture->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    frame->addChild(picture);
    const std::string shown = Config::localString(name);
    engine::Label* label =
        panelLabel(lv < 1 ? CU::fillTemplate(Config::localString("story_dialog_alert_reward_pro"), {shown})
                          : CU::fillTemplate(Config::localString("story_dialog_alert_reward_pro_lv"),
                                             {shown, std::to_string(lv)}));
    label->setPosition(511, 163);
    panel->addChild(label);

    engine::Sprite* buttonImage = frameOrPlaceholder("pb_btn_0.png", engine::Size(160, 60));
    engine::Label* title = engine::Label::createWithSystemFont(Config::localString("story_dialog_btn_next"),
                                                               Config::fontName(), 26);
    title->setTextColor(engine::Color4B(Config::fontColor0()));
    title->enableShadow(engine::Color4B::BLACK, engine::Size(1, -1));
    title->enableOutline(engine::Color4B(Config::fontColor0()), 1);
    title->setPosition(buttonImage->getContentSize().width / 2, buttonImage->getContentSize().height / 2);
    buttonImage->addChild(title);
    engine::MenuItemSprite* button = engine::MenuItemSprite::create(
        buttonImage, nullptr, [this](engine::Ref* sender) { getRewardBtnPressed(sender); });
    button->setPosition(size.width / 2, 7);
    engine::Menu* menu = engine::Menu::create(button);
    // Puts the menu's origin on the panel's corner, so the button's position is in panel
    // coordinates.
    menu->setPosition(engine::Vec2::ZERO);
    panel->addChild(menu);
    (*_record)["index"] = _talkIndex + 1;
    saveRecord();
}

int StoryDialog::getProSlotOfHighestLvProInSlotByProTag(int kind, int lv) {
    return SS::highestLevelSlot(kind, lv);
}

// The flag and the panel go before the story moves on, because the next talk may be a reward too:
// it sets the flag again and adds a panel with the same tag.
void StoryDialog::getRewardBtnPressed(engine::Ref*) {
    _rewardShowing = false;
    removeChildByTag(kRewardPanelTag);
    ++_messageIndex;
    conversation();
}

// Cuts the story down to an alert. Raising _messageIndex skips the first line of the cost talk, so
// with a single line the conversation() call that follows goes straight to the alert. The flag
// makes finishStory leave the record open.
void StoryDialog::dealingLessOfMer() {
    SS::replaceRestWithAlert(_talks, _talkIndex, Config::localString("story_dialog_alert_not_enough_honor"));
    _honourShort = true;
    ++_messageIndex;
}

// Remembers the portrait so that the next talk can remove it. At z -1 it is drawn before the box
// itself and so stands behind it.
void StoryDialog::leftSpriteSet(engine::Sprite* portrait) {
    _portrait = portrait;
    if (portrait->getParent()) portrait->removeFromParent();
    portrait->setPosition(80, 230);
    portrait->setScale(2.0f);
    _dialogBox->addChild(portrait, -1);
}

void StoryDialog::rightSpriteSet(engine::Sprite* portrait) {
    _portrait = portrait;
    if (portrait->getParent()) portrait->removeFromParent();
    portrait->setPosition(740, 230);
    portrait->setScale(2.0f);
    _dialogBox->addChild(portrait, -1);
}
