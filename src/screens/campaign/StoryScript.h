// StoryScript: the rules of a story's talk list, apart from the nodes that show it. A story is
// an array of talks (dictionaries of texts from "data/DialogText.plist"); options and events
// cut the block of talks that follows them down to the chosen branch, a resumed story replays
// its saved choices over a fresh copy of the list, and the rewards look up the save data. All
// static; the talk lists are edited in place. Engine thread only.
#pragma once

#include <string>
#include <vector>

#include <json/json.h>

namespace engine {
class Array;
class Dictionary;
} // namespace engine

class StoryScript {
  public:
    // Integer value of a key of a talk, option or event ("" and missing read as 0).
    static int intOf(engine::Dictionary* dic, const char* key);
    // Text of a key ("" when missing or not a text).
    static std::string textOf(engine::Dictionary* dic, const char* key);
    // The array under a key, or null.
    static engine::Array* arrayOf(engine::Dictionary* dic, const char* key);
    // The dictionary at an index of an array, or null.
    static engine::Dictionary* dictAt(engine::Array* array, long index);

    // Sum of "count" over the entries whose "disable_count" is 0: the number of talks that
    // follow a choice and belong to its options.
    static int blockSize(engine::Array* options);
    // The branch edit of a choice made at talk `talkIndex`: the block of talks after it is
    // taken out, and the chosen entry's talks ("jump" .. "jump" + "count" - 1 within that
    // block) are put back right after the talk. A null choice keeps none of the block.
    static void applyChoice(engine::Array* talks, int talkIndex, engine::Array* options,
                            engine::Dictionary* chosen);
    // Index of the first event whose "need" keys all hold a non-empty game_data value (an
    // event without "need" always qualifies); -1 when none does.
    static int chooseEvent(engine::Array* events);

    // The outcome of replaying a saved record over a fresh talk list.
    struct Replay {
        int index = 0;      // the talk the story continues from
        int choices = 0;    // choices replayed (the next choice gets this number)
        bool stuck = false; // an event list on the way had no qualifying event
    };
    // Replays the record's choices and events over the talks before its "index" when the
    // record says the story was interrupted ("is_interrupt" "1"); otherwise index 0.
    static Replay replay(engine::Array* talks, const Json::Value& record);

    // Gap between option buttons: 88, or (box width - W) / (n + 1) when the row with gaps of
    // 88 is wider than the box (W = the options' summed widths).
    static float optionGap(float boxWidth, const std::vector<float>& widths);
    // Left edges of the option buttons: a row centred in the box with optionGap between them.
    static std::vector<float> optionLefts(float boxWidth, const std::vector<float>& widths);

    // game_data key counting how often an option was chosen at a choice of a story.
    static std::string choiceKey(int story, int choice, int option);
    // Adds one to that count.
    static void countChoice(int story, int choice, int option);

    // The honour-short alert: a talk spoken by the nearest earlier talk that has both "name"
    // and "roleimage" (its "name", "roleimage" and "roletag"), saying `message`. Every talk
    // after `talkIndex` is dropped and the alert appended.
    static void replaceRestWithAlert(engine::Array* talks, int talkIndex, const std::string& message);

    // The owned item of a kind to upgrade: among the item slots of that kind that a store
    // place or a hero package position holds and whose level still allows `lv` more
    // (lv + plv below ProModel::maxLv), the one of the highest level (the first of equals);
    // -1 when none qualifies.
    static int highestLevelSlot(int kind, int lv);
};
