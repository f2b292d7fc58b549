// StoryScript: branch edits, event choice, resume replay, option row, honour alert, upgrade slot.
#include "screens/campaign/StoryScript.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/GameData.h"
#include "foundation/JsonHelpers.h"
#include "foundation/PersistProxy.h"
#include "foundation/ProModel.h"

using CU = CommonUtiles;

// A null dictionary reads as 0, so the result of dictAt can be passed in unchecked. textOf and
// arrayOf follow the same rule.
int StoryScript::intOf(engine::Dictionary* dic, const char* key) {
    return dic ? dic->valueForKey(key)->intValue() : 0;
}

std::string StoryScript::textOf(engine::Dictionary* dic, const char* key) {
    return dic ? dic->valueForKey(key)->getStdString() : std::string();
}

// A value of another type gives null, just like a missing one.
engine::Array* StoryScript::arrayOf(engine::Dictionary* dic, const char* key) {
    return dic ? dynamic_cast<engine::Array*>(dic->objectForKey(key)) : nullptr;
}

// Null covers a null list, an index out of range and an entry that isn't a dictionary. StoryDialog
// takes this null as the end of the story.
engine::Dictionary* StoryScript::dictAt(engine::Array* array, long index) {
    if (!array || index < 0 || index >= array->count()) return nullptr;
    return dynamic_cast<engine::Dictionary*>(array->getObjectAtIndex(index));
}

// Counts the talks that the branches take up behind a choice. Options with a nonzero
// "disable_count" add nothing: counts of 2, 3 and a disabled 2 make 5.
int StoryScript::blockSize(engine::Array* options) {
    int size = 0;
    for (long i = 0; options && i < options->count(); ++i) {
        engine::Dictionary* option = dictAt(options, i);
        if (option && intOf(option, "disable_count") == 0) size += intOf(option, "count");
    }
    return size;
}

// Cuts the talks of all branches out from behind the choice and puts back the chosen slice. With
// the choice at 4 and counts 2 and 3, talks 5 to 9 are cut; an option with jump 2 and count 3
// brings back the former 7, 8 and 9 as 5, 6 and 7, and the former 10 follows as 8.
void StoryScript::applyChoice(engine::Array* talks, int talkIndex, engine::Array* options,
                              engine::Dictionary* chosen) {
    if (!talks) return;
    const int size = blockSize(options);
    engine::Array* block = engine::Array::create();
    for (int i = 0; i < size && talkIndex + 1 < talks->count(); ++i) {
        // Added to the block before it is removed from the list, so that a reference to the talk
        // remains throughout.
        block->addObject(talks->getObjectAtIndex(talkIndex + 1));
        talks->removeObjectAtIndex(talkIndex + 1);
    }
    // Without a chosen option the whole block stays out and the story goes on behind it.
    if (!chosen) return;
    const int jump = intOf(chosen, "jump");
    const int count = intOf(chosen, "count");
    long at = talkIndex + 1;
    for (int i = jump; i < jump + count; ++i) {
        engine::Ref* talk = i >= 0 && i < block->count() ? block->getObjectAtIndex(i) : nullptr;
        if (!talk) continue;
        if (at > talks->count()) at = talks->count();
        talks->insertObject(talk, at++);
    }
}

// The first event whose needs are all met wins, so order decides. An event without "need" fits in
// any case and hides those after it. A need is met by any value that isn't empty, even "0".
int StoryScript::chooseEvent(engine::Array* events) {
    GameData* data = GameData::shareData();
    for (long i = 0; events && i < events->count(); ++i) {
        engine::Dictionary* event = dictAt(events, i);
        if (!event) continue;
        bool met = true;
        if (engine::Array* needs = arrayOf(event, "need")) {
            for (engine::Ref* key : *needs) {
                auto* text = dynamic_cast<engine::String*>(key);
                if (!text || data->getValueForKey(text->getStdString()).empty()) {
                    met = false;
                    break;
                }
            }
        }
        if (met) return static_cast<int>(i);
    }
    return -1;
}

// Walks the talks before the saved index and repeats the edits made there, since that index counts
// in the rearranged list. It must go from the front, because each edit shifts the talks behind it.
StoryScript::Replay StoryScript::replay(engine::Array* talks, const Json::Value& record) {
    Replay result;
    if (!talks || !record.isObject() || record.empty()) return result;
    const Json::Value& interrupt = record["is_interrupt"];
    // A closed record holds "0" here, so the story starts afresh with the list untouched.
    if (!interrupt.isString() || interrupt.asString() != "1") return result;
    const int last = jsonInt(record["index"]);
    const Json::Value& selects = record["selects"];
    for (int t = 0; t < last && t < talks->count(); ++t) {
        engine::Dictionary* talk = dictAt(talks, t);
        engine::Array* options = arrayOf(talk, "select");
        engine::Array* events = arrayOf(talk, "event");
        if (options && options->count() > 0) {
            const std::string key = CU::formatString("%d", result.choices++);
            // A choice with no saved answer gives -1, dictAt turns that into null, and applyChoice
            // then drops all its branches.
            const int chosen = selects.isObject() && selects.isMember(key) ? jsonInt(selects[key], -1) : -1;
            applyChoice(talks, t, options, dictAt(options, chosen));
        } else if (events && events->count() > 0) {
            const int chosen = chooseEvent(events);
            if (chosen < 0) {
                // The saved index is still returned; dealingRecordData replaces it with the end of
                // the list.
                result.stuck = true;
                break;
            }
            applyChoice(talks, t, events, dictAt(events, chosen));
        }
    }
    result.index = last;
    return result;
}

// The gap is 88 while the row fits. In a box of 840, widths 300, 300 and 200 need 800 + 176, so
// the 40 left over are split into 4 gaps of 10, margins included. Options wider than the box
// together give a negative gap and overlap.
float StoryScript::optionGap(float boxWidth, const std::vector<float>& widths) {
    float total = 0;
    for (float w : widths)
        total += w;
    const float n = static_cast<float>(widths.size());
    if (total + 88.0f * (n - 1) > boxWidth) return (boxWidth - total) / (n + 1);
    return 88.0f;
}

std::vector<float> StoryScript::optionLefts(float boxWidth, const std::vector<float>& widths) {
    std::vector<float> lefts;
    // Needed before the arithmetic below: size() - 1 on an empty list would wrap to a huge number.
    if (widths.empty()) return lefts;
    const float gap = optionGap(boxWidth, widths);
    float total = 0;
    for (float w : widths)
        total += w;
    // Centres the row. For 300, 300 and 200 with a gap of 10 it starts at 420 - 410 = 10, and the
    // left edges are 10, 320 and 630.
    float x = boxWidth / 2 - (total + gap * static_cast<float>(widths.size() - 1)) / 2;
    for (float w : widths) {
        lefts.push_back(x);
        x += gap + w;
    }
    return lefts;
}

std::string StoryScript::choiceKey(int story, int choice, int option) {
    return CU::formatString("story_%d_%d_%d", story, choice, option);
}

// A value not set yet is empty and reads as 0, so the first count stores "1". An event can name
// such a key, like story_3_0_1, in its "need". Note that setValueForKey takes the value before the
// key.
void StoryScript::countChoice(int story, int choice, int option) {
    GameData* data = GameData::shareData();
    const std::string key = choiceKey(story, choice, option);
    const int count = std::atoi(data->getValueForKey(key).c_str());
    data->setValueForKey(CU::formatString("%d", count + 1), key);
}

// Looks back from the talk before this one for the nearest with both a name and a picture, and
// lets that speaker give the alert. If there is none, the alert has just its message.
void StoryScript::replaceRestWithAlert(engine::Array* talks, int talkIndex, const std::string& message) {
    if (!talks) return;
    engine::Dictionary* speaker = nullptr;
    for (int t = talkIndex - 1; t >= 0 && !speaker; --t) {
        engine::Dictionary* talk = dictAt(talks, t);
        if (!textOf(talk, "name").empty() && !textOf(talk, "roleimage").empty()) speaker = talk;
    }
    engine::Dictionary* alert = engine::Dictionary::create();
    for (const char* key : {"name", "roleimage", "roletag"}) {
        if (speaker && speaker->objectForKey(key)) alert->setObject(speaker->objectForKey(key), key);
    }
    engine::Array* lines = engine::Array::create();
    lines->addObject(engine::String::create(message));
    alert->setObject(lines, "msg");
    // Keeps the talks up to and including talkIndex, so the alert lands right behind it: at index
    // 4, five talks stay and the alert becomes number 5.
    while (talks->count() > talkIndex + 1)
        talks->removeLastObject();
    talks->addObject(alert);
}

// Finds the held item of this kind to upgrade and returns its tag, or -1 when none fits or there
// is no database; showGetProInfo then adds a new item.
int StoryScript::highestLevelSlot(int kind, int lv) {
    PersistProxy* db = GameData::shareData()->getDb();
    if (!db) return -1;
    // Only items a player holds: a store place or one of the six hero package positions.
    engine::Array* rows = db->query(CU::formatString(
        "select * from %s where ptype=%d and (tag in (select pslot from proStore) or tag in "
        "(select p0slot from heroPro) or tag in (select p1slot from heroPro) or tag in (select p2slot "
        "from heroPro) or tag in (select p3slot from heroPro) or tag in (select p4slot from heroPro) "
        "or tag in (select p5slot from heroPro)) order by tag",
        "proTable", kind));
    engine::Dictionary* taken = nullptr;
    for (long i = 0; rows && i < rows->count(); ++i) {
        engine::Dictionary* row = dictAt(rows, i);
        const int plv = intOf(row, "plv");
        // Passes over items that lv would bring to the top level or beyond. With lv 2, an item at
        // maxLv - 2 is left out and one at maxLv - 3 still fits.
        if (!row || lv + plv >= ProModel::maxLv) continue;
        // The strict comparison keeps the earlier row on equal levels, which is the lowest tag
        // because the rows are sorted by tag.
        if (!taken || plv > intOf(taken, "plv")) taken = row;
    }
    return taken ? intOf(taken, "tag") : -1;
}
