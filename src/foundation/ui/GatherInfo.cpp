// GatherInfo and BrixCommon: drop rolls from the drop table and the pickup's flight.
#include "foundation/ui/GatherInfo.h"

#include <cstdlib>
#include <ctime>

#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "render/Sprite.h"

namespace {
// Rolls item drops from property lists and animates the resulting pickups. handleDrap asks isDrop
// for an item id, builds a GatherInfo with its sprite under the parent node and counts the id;
// handleProRun then steps the pickups in the array through gatherRun until they finish. Start and
// target points stay in design coordinates and are converted when a position or move is set. Table
// lookups give null for an absent table, an index out of range or an entry that is no dictionary,
// and the callers handle that.
engine::Dictionary* entryOf(const char* file, int index) {
    engine::Array* table = CommonUtiles::createArrayFromFile(file);
    if (!table || index < 0 || index >= table->count()) return nullptr;
    return dynamic_cast<engine::Dictionary*>(table->getObjectAtIndex(index));
}
// Each axis has its own ratio: with ratios 2 and 1.5, design point (100, 40) becomes (200, 60).
engine::Vec2 designToScreen(float x, float y) {
    return engine::Vec2(x * Config::ratio_X(), y * Config::ratio_y());
}
} // namespace

GatherInfo::GatherInfo() = default;
GatherInfo::~GatherInfo() {
    ENGINE_SAFE_RELEASE(sprite);
}

GatherInfo* GatherInfo::create() {
    auto* info = new GatherInfo();
    info->autorelease();
    return info;
}

void GatherInfo::gatherInfoInit(int itemId) {
    id = itemId;
    engine::Dictionary* entry = entryOf("ProSaveData.plist", itemId);
    imagePath = entry ? entry->valueForKey("image")->getStdString() : "";
    saveNumber = entry ? entry->valueForKey("saveNumber")->intValue() : 0;
    engine::Sprite* s = imagePath.empty() ? nullptr : engine::Sprite::create(imagePath);
    // An unknown id or an image that cannot be loaded still gets a 32 x 32 placeholder, so
    // handleDrap can position the sprite without a check.
    if (!s)
        s = engine::Sprite::createPlaceholder(imagePath.empty() ? "gather" : imagePath, engine::Size(32, 32));
    ENGINE_SAFE_RETAIN(s);
    ENGINE_SAFE_RELEASE(sprite);
    sprite = s;
}

void GatherInfo::setNode(engine::Node* node) {
    if (node && sprite) node->addChild(sprite);
}

void GatherInfo::removeNode(engine::Node* node) {
    // Detaches the sprite only from its actual parent; the reference held by this object keeps it
    // usable afterwards.
    if (node && sprite && sprite->getParent() == node) node->removeChild(sprite);
}

// Handles at most one state per call. The timer restarts at each change up to kFlying, and each
// wait outlasts the move begun before it, so moves do not overlap: 0.22 s for the 0.2 s rise, 1 s
// for the 0.25 s drop, 1.1 s for the 0.5 s flight.
void GatherInfo::gatherRun(float dt) {
    timer += dt;
    if (!sprite) return;
    // The smaller ratio scales both axes alike, so the picture keeps its proportions.
    const float scale = std::min(Config::ratio_X(), Config::ratio_y());
    switch (state) {
    case kDropped:
        state = kRising;
        timer = 0;
        sprite->runAction(engine::MoveTo::create(0.2f, designToScreen(startX, startY + 40)));
        sprite->runAction(engine::ScaleTo::create(0.2f, scale));
        break;
    case kRising:
        if (timer > 0.22f) {
            state = kSettled;
            timer = 0;
            sprite->runAction(engine::MoveTo::create(0.25f, designToScreen(startX, startY - 10)));
        }
        break;
    case kSettled:
        if (timer > 1.0f) {
            state = kFlying;
            timer = 0;
            sprite->runAction(engine::MoveTo::create(0.5f, designToScreen(targetX, targetY)));
        }
        break;
    case kFlying:
        if (timer > 1.1f) {
            state = kFinished;
            sprite->setVisible(false);
        }
        break;
    default:
        break;
    }
}

int BrixCommon::getRandom(int n) {
    srand48(static_cast<long>(std::time(nullptr)));
    if (n <= 0) return 0;
    return static_cast<int>(lrand48() % n);
}

int BrixCommon::isDrop(int entry, bool kind) {
    engine::Dictionary* info = entryOf("GatherInfo.plist", entry);
    if (!info) return -1;
    // `kind` selects the pair of keys: true reads the chance and ids ending in 1, false those
    // ending in 0.
    const float chance = info->valueForKey(kind ? "probaility1" : "probaility0")->floatValue();
    std::vector<std::string> ids;
    CommonUtiles::splitString(info->valueForKey(kind ? "randomData1" : "randomData0")->getStdString(), ",",
                              ids);
    // An empty id list drops nothing, whatever the chance; testing it first also keeps the index
    // below valid. For "3,7" the index is 0 or 1.
    if (!ids.empty() && chance >= static_cast<float>(getRandom(100))) {
        const int id =
            std::atoi(ids[static_cast<std::size_t>(getRandom(static_cast<int>(ids.size())))].c_str());
        engine::logDebug("gather", "随机成功");
        return id;
    }
    engine::logDebug("gather", "随机失败 ");
    return -1;
}

void BrixCommon::handleDrap(int entry, bool kind, int, int, float startX, float startY, float targetX,
                            float targetY, engine::Node* parent, engine::Array* array,
                            std::vector<int>& counts) {
    const int id = isDrop(entry, kind);
    if (id < 0) return;
    GatherInfo* info = GatherInfo::create();
    info->state = GatherInfo::kDropped;
    info->startX = startX, info->startY = startY, info->targetX = targetX, info->targetY = targetY;
    // Must come before setPosition and setNode, since it creates the sprite they use.
    info->gatherInfoInit(id);
    info->sprite->setPosition(designToScreen(startX, startY));
    info->setNode(parent);
    if (array) array->addObject(info);
    // Grows the counters to reach the id: with 3 counters and id 5 the size becomes 6, the new
    // ones start at 0, and counts[5] ends as 1.
    if (static_cast<std::size_t>(id) >= counts.size()) counts.resize(static_cast<std::size_t>(id) + 1, 0);
    counts[static_cast<std::size_t>(id)] += 1;
}

void BrixCommon::handleProRun(float dt, engine::Array* array) {
    if (!array) return;
    // Going backwards, a removal shifts only entries that have already been run, so none is
    // skipped.
    for (ssize_t i = array->count() - 1; i >= 0; --i) {
        auto* info = dynamic_cast<GatherInfo*>(array->getObjectAtIndex(i));
        if (!info) continue;
        info->gatherRun(dt);
        if (info->state == GatherInfo::kFinished) array->removeObjectAtIndex(i);
    }
}

void BrixCommon::SaveProData(int index, int value, std::vector<int>& array) {
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= array.size()) array.resize(static_cast<std::size_t>(index) + 1, 0);
    // Replaces the stored value, unlike handleDrap, which adds to it.
    array[static_cast<std::size_t>(index)] = value;
}
