// RaffleView: the pools (drawn, checked, stored, shown in a new order), the draw buttons with
// their costs and confirmations, the grants and the lottery tutorial.
#include "screens/heroes/RaffleView.h"

#include <algorithm>

#include <json/json.h>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "files/UserDefault.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/HeroModel.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/TutorialManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/CusAlertBox.h"
#include "foundation/ui/StuckView.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerCustom.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/heroes/HeroUpAlertView.h"
#include "screens/heroes/HeroUpLayer.h"
#include "screens/heroes/ProInfoView.h"
#include "screens/heroes/RaffleUnit.h"
#include "ui/UIButton.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;

// Gives -1 for anything that is not a dictionary, null included; chooseHero() filters that value
// out and drawPressed() reads it as no prize.
int tagOf(engine::Ref* obj) {
    auto* entry = dynamic_cast<engine::Dictionary*>(obj);
    return entry ? entry->valueForKey("tag")->intValue() : -1;
}

// Keeps the order and the length of the array, with -1 standing in for odd entries; a null array
// gives an empty list.
std::vector<int> tagsOf(engine::Array* entries) {
    std::vector<int> tags;
    if (entries)
        for (engine::Ref* obj : *entries)
            tags.push_back(tagOf(obj));
    return tags;
}

bool heroUnlocked(int hero) {
    engine::Dictionary* row = GameData::shareData()->getHeroDataByTag(hero);
    // A hero without a row counts as locked.
    return row && row->valueForKey("unlock")->intValue() == 1;
}

std::string heroName(int hero) {
    const Json::Value& name = Config::jsonForKey(
        "ui_config/HeroUIInfo.json", CommonUtiles::formatString("%d", hero).c_str(), "name", nullptr);
    return Config::localString(name.isString() ? name.asString() : "");
}

void playEffect(const char* name) {
    if (AudioShortcutsHook* audio = FoundationHooks::audio()) audio->playEffect(name, false, 1, 0, 1);
}

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

// The tutorial finger sits on the scene while its button sits deep in the layout, so the position
// is converted through the button's parent. Without a parent the node's own position is used.
engine::Vec2 worldPositionOf(engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

// The payload is passed on as a bare pointer. Callers here hand in the address of a local
// variable, so a listener must read it during the dispatch and not keep it.
void dispatch(const char* name, void* payload = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}
} // namespace

// ---- rules ----

int RaffleView::gradeOfRoll(float r) {
    // The bounds add up from the rarest grade, so the order of the tests matters. For an even roll
    // between 0 and 1 the chances are 1% for grade 4, 5% for 3, 14% for 2, 30% for 1 and 50% for
    // 0; a roll of 0.05 gives grade 3.
    if (r <= 0.01f) return 4;
    if (r <= 0.06f) return 3;
    if (r <= 0.2f) return 2;
    if (r <= 0.5f) return 1;
    return 0;
}

// Works on its own copy of the list, so the caller's stays whole. It stops early when the
// candidates run out: 3 candidates and a count of 5 give 3. A value listed twice can still be
// drawn twice.
std::vector<int> RaffleView::drawWithoutReplacement(std::vector<int> candidates, int count) {
    std::vector<int> drawn;
    while (static_cast<int>(drawn.size()) < count && !candidates.empty()) {
        // One random number is spent per pick, and the list shrinks after it, so the remaining
        // entries keep equal chances.
        const std::size_t at = CommonUtiles::myRand() % candidates.size();
        drawn.push_back(candidates[at]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return drawn;
}

std::vector<int> RaffleView::drawHeroPool() {
    std::vector<int> candidates = tagsOf(GameData::shareData()->herosInfo());
    // The locked hero leaves the candidates first, so no draw is spent on it.
    GameData* data = GameData::shareData();
    engine::Dictionary* locked = data->getHeroDataByTag(kLockedHero);
    // A missing row is treated as locked, the same rule as in heroUnlocked().
    if (!locked || locked->valueForKey("unlock")->intValue() == 0)
        candidates.erase(std::remove(candidates.begin(), candidates.end(), kLockedHero), candidates.end());
    return drawWithoutReplacement(candidates, kPoolSize);
}

std::vector<int> RaffleView::drawItemPool() {
    // Picks per grade, indexed by grade 0 to 4. They add up to 12, one for each cell of a board,
    // and no grade is left at zero, because isItemPoolValid() asks for all five.
    static const int counts[] = {5, 3, 2, 1, 1};
    std::vector<int> pool;
    for (int grade = 0; grade <= 4; ++grade) {
        std::vector<int> candidates = tagsOf(GameData::shareData()->getGradePros(grade));
        // The special kinds never come from a draw: they leave the candidates first.
        if (grade == 4)
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                            [](int kind) { return kind == 24 || kind == 25; }),
                             candidates.end());
        for (int kind : drawWithoutReplacement(candidates, counts[grade]))
            pool.push_back(kind);
    }
    return pool;
}

// One unknown tag or a wrong length rejects the whole pool, and poolArray() then draws a new one.
// Whether the locked hero is among the tags is not tested here; chooseHero() deals with that.
bool RaffleView::isHeroPoolValid(const std::vector<int>& tags) {
    if (static_cast<int>(tags.size()) != kPoolSize) return false;
    for (int tag : tags)
        if (!GameData::shareData()->getHeroInfoByTag(tag)) return false;
    return true;
}

bool RaffleView::isItemPoolValid(const std::vector<int>& tags) {
    if (static_cast<int>(tags.size()) != kPoolSize) return false;
    // Records which grades occur. choosePro() rolls the grade before it looks at the pool, so a
    // pool lacking one would leave that roll without a prize. Only presence counts: a split of 8,
    // 1, 1, 1, 1 passes as well as the drawn 5, 3, 2, 1, 1.
    bool grades[5] = {false, false, false, false, false};
    GameData* data = GameData::shareData();
    for (int tag : tags) {
        if (!data->getProInfoByTag(tag)) return false;
        const int grade = data->getProGradeByTag(tag);
        if (grade >= 0 && grade <= 4) grades[grade] = true;
    }
    return std::all_of(std::begin(grades), std::end(grades), [](bool g) { return g; });
}

// A piece that is not a number becomes 0 instead of being skipped; the validity checks then judge
// it like any other tag.
std::vector<int> RaffleView::parsePool(const std::string& text) {
    std::vector<std::string> pieces;
    CommonUtiles::splitString(text, ",", pieces);
    std::vector<int> tags;
    for (const std::string& piece : pieces)
        tags.push_back(std::atoi(piece.c_str()));
    return tags;
}

// The inverse of parsePool(): 3, 17 and 5 become "3,17,5", with no comma at the end, and an empty
// list becomes an empty text.
std::string RaffleView::joinPool(const std::vector<int>& tags) {
    std::string text;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(tags[i]);
    }
    return text;
}

// The levels matter only for an owned hero: level 9 of 10 can still rise, level 10 of 10 is
// capped.
RaffleView::HeroGrant RaffleView::heroGrantFor(bool owned, int lv, int maxlv) {
    if (!owned) return HeroGrant::Recruit;
    return lv < maxlv ? HeroGrant::LevelUp : HeroGrant::Capped;
}

int RaffleView::chooseHero(engine::Array* pool) {
    std::vector<int> eligible;
    // The lock is tested again at the draw, because a stored pool may hold the locked hero. It can
    // then be seen on the board but not won.
    const bool lockedHeroOpen = heroUnlocked(kLockedHero);
    for (int tag : tagsOf(pool))
        if (tag != -1 && (tag != kLockedHero || lockedHeroOpen)) eligible.push_back(tag);
    if (eligible.empty()) return -1;
    return eligible[CommonUtiles::myRand() % eligible.size()];
}

int RaffleView::choosePro(engine::Array* pool) {
    // The grade is rolled first and the item is then picked evenly within it, so an item's chance
    // depends on how many share its grade. With the drawn pool, each of the five grade 0 items has
    // about 50% / 5 = 10%, and the single grade 4 item has 1%.
    const int grade = gradeOfRoll(CommonUtiles::myRand_0_1());
    engine::Array* candidates =
        CommonUtiles::arrayWithKeyValue(pool, "grade", CommonUtiles::formatString("%d", grade));
    // No item of the rolled grade means no prize; drawPressed() then returns before anything is
    // spent.
    if (!candidates || candidates->count() == 0) return -1;
    return tagOf(
        candidates->getObjectAtIndex(static_cast<int>(CommonUtiles::myRand() % candidates->count())));
}

// ---- build ----

RaffleView* RaffleView::create() {
    return engine::createAndInit<RaffleView>();
}

// Gives back the references that poolArray() took when it filled the caches.
RaffleView::~RaffleView() {
    ENGINE_SAFE_RELEASE_NULL(_heroPool);
    ENGINE_SAFE_RELEASE_NULL(_proPool);
}

bool RaffleView::init() {
    if (!Node::init()) return false;
    QXAssetsManager::loadAssets(27);
    QXAssetsManager::loadAssets(28);
    engine::Node* layout = CSBLoader::loadCSBWithReader("csb/qx_raffle_bg.csb", nullptr);
    if (!layout) return false;
    addChild(layout);
    setContentSize(layout->getContentSize());
    initHerosAndEquipsInfo();

    // Asking for the pools here fills both caches, from the stored text or, when that is not
    // valid, from a new draw.
    _heroBoard = RaffleTemplate::create(RaffleUnit::kTypeHero, getHeroInfos());
    _proBoard = RaffleTemplate::create(RaffleUnit::kTypeItem, getProInfos());
    if (!_heroBoard || !_proBoard) return false;
    _heroBoard->setPosition(210, 258);
    _proBoard->setPosition(556, 258);
    // Both boards report to the same callback, which tells them apart by the board pointer it is
    // given.
    for (RaffleTemplate* board : {_heroBoard, _proBoard}) {
        board->setDelegate(
            [this](RaffleTemplate* b, RaffleTemplate::Event e) { raffleTemplateCallback(b, e); });
        addChild(board);
    }

    auto button = [layout](const char* name) {
        return dynamic_cast<engine::ui::Button*>(layout->findChildByNameRecursive(name));
    };
    _heroBtn = button("btn_get_hero");
    _proBtn = button("btn_get_pro");
    _refreshBtn = button("btn_refresh");
    // The bindings, updateGetBtn() and the spins use these pointers without testing them, so a
    // layout lacking one of the buttons has to fail here.
    if (!_heroBtn || !_proBtn || !_refreshBtn) return false;
    // The click sounds on touch down, but the action waits for the ended event, so a touch that is
    // cancelled does nothing more.
    auto bind = [](engine::ui::Button* b, const char* title, const std::function<void()>& action) {
        b->setTitleText(Config::localString(title));
        b->setTitleFontName(Config::fontName());
        b->setTitleColor(Config::fontColor0());
        b->addTouchEventListener([action](engine::Ref*, TouchType type) {
            if (type == TouchType::BEGAN) Config::playBtnSound();
            if (type == TouchType::ENDED) action();
        });
    };
    bind(_heroBtn, "recruit hero", [this]() { getHerosBtnPressed(); });
    bind(_proBtn, "random pro", [this]() { getProsBtnPressed(); });
    bind(_refreshBtn, "refresh", [this]() { refresh(); });
    // Has to follow the bindings, which set the plain titles: this puts "free" on a button whose
    // board still has free draws.
    updateGetBtn();
    return true;
}

// ---- pools ----

engine::Array* RaffleView::poolArray(engine::Array*& cache, const char* key, bool heroes) {
    // While the cache lives, callers get the same array in the same order; storePool() is what
    // drops it.
    if (cache) return cache;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::vector<int> tags = parsePool(store->getStringForKey(key));
    // Both validity checks also reject an empty list, so a player without a stored pool gets a
    // first draw here, without the warning below.
    if (!(heroes ? isHeroPoolValid(tags) : isItemPoolValid(tags))) {
        if (!tags.empty())
            engine::log(engine::LogLevel::Warning, "raffle", std::string("stored pool replaced: ") + key);
        if (heroes)
            updateHerosInfo();
        else
            updateProsInfo();
        // The update has written the new pool to the store, so it is read back from there and the
        // steps below serve both cases.
        tags = parsePool(store->getStringForKey(key));
    }
    GameData* data = GameData::shareData();
    // Created only after a possible update, because storePool() releases whatever the cache holds.
    cache = engine::Array::create();
    cache->retain();
    while (!tags.empty()) {
        // Entries are moved over in random order, so the ring shows a new arrangement each time
        // the cache is rebuilt while the stored text keeps its own order.
        const std::size_t at = CommonUtiles::myRand() % tags.size();
        const int tag = tags[at];
        tags.erase(tags.begin() + static_cast<std::ptrdiff_t>(at));
        if (engine::Dictionary* entry = heroes ? data->getHeroInfoByTag(tag) : data->getProInfoByTag(tag))
            cache->addObject(entry);
    }
    return cache;
}

engine::Array* RaffleView::getHeroInfos() {
    return poolArray(_heroPool, kHeroPoolKey, true);
}

engine::Array* RaffleView::getProInfos() {
    return poolArray(_proPool, kItemPoolKey, false);
}

// The stored text and the cache change together: the old array is released, so the next getter
// builds a new one from the new text. A pointer to the old array must not be used after this call.
void RaffleView::storePool(const char* key, const std::vector<int>& tags, engine::Array*& cache) {
    engine::UserDefault::getInstance()->setStringForKey(key, joinPool(tags));
    ENGINE_SAFE_RELEASE_NULL(cache);
}

void RaffleView::updateHerosInfo() {
    storePool(kHeroPoolKey, drawHeroPool(), _heroPool);
}

void RaffleView::updateProsInfo() {
    storePool(kItemPoolKey, drawItemPool(), _proPool);
}

// The update has to come before the getter, which would otherwise return the cached old pool. This
// redraws both boards and takes no payment itself.
void RaffleView::refresh() {
    updateHerosInfo();
    _heroBoard->load(RaffleUnit::kTypeHero, getHeroInfos());
    updateProsInfo();
    _proBoard->load(RaffleUnit::kTypeItem, getProInfos());
    showRefreshEffect();
}

void RaffleView::showRefreshEffect() {
    _heroBoard->showRerollParticle();
    _proBoard->showRerollParticle();
}

void RaffleView::reorder(engine::Array* pool) {
    if (!pool) return;
    const int n = static_cast<int>(pool->count());
    // Makes n / 2 attempts to swap two random entries, 6 for a pool of 12. Two equal picks waste
    // an attempt, so part of the order may stay. An empty pool skips the loop and with it the
    // modulo by zero.
    for (int i = 0; i < n / 2; ++i) {
        const int a = static_cast<int>(CommonUtiles::myRand() % n);
        const int b = static_cast<int>(CommonUtiles::myRand() % n);
        if (a != b) pool->exchangeObjectAtIndex(a, b);
    }
}

// Changes the order of the cached array only; the stored text and the cells already on the board
// stay as they are.
void RaffleView::reorderHerosInfo() {
    reorder(getHeroInfos());
}

void RaffleView::reorderProsInfo() {
    reorder(getProInfos());
}

// ---- draws ----

void RaffleView::confirm(const std::string& text, const std::function<void()>& confirmed) {
    engine::Scene* scene = runningScene();
    CusAlertBox* box = CusAlertBox::create(Config::localString("alert_title").c_str(), text.c_str(),
                                           Config::localString("alert_sure").c_str(),
                                           Config::localString("alert_cancel").c_str(), nullptr);
    // Without a box or a running scene the question is not asked and the action does not run.
    if (!box || !scene) return;
    // The box may outlive this screen, so its callback holds a reference that keeps the view alive
    // until the box lets go of the callback.
    engine::RefPtr<RaffleView> self(this);
    box->setCallback([self, confirmed](CusAlertBox*, int index, const std::string) {
        // Any index other than 0 counts as a refusal, and an answer that arrives after the view
        // has left the running scene is ignored too.
        if (index == 0 && self->isRunning()) confirmed();
    });
    box->setScale(Config::ratio());
    box->setPosition(scene->getContentSize().width / 2, scene->getContentSize().height / 2);
    scene->addChild(box, 10000);
}

void RaffleView::getHerosBtnPressed() {
    drawPressed(true);
}

void RaffleView::getProsBtnPressed() {
    drawPressed(false);
}

// A draw of a board: free while free draws of its kind are left (before any honour), else paid
// after a confirmation; the prize is chosen before anything is spent and the busy guard holds
// until the prize has gone. Too little honour and no free draw: a toast.
void RaffleView::drawPressed(bool hero) {
    GameData* data = GameData::shareData();
    const int cost = hero ? kHeroCost : kItemCost;
    // A function rather than a value, so the count is read afresh at each use.
    auto freeDraws = [hero, data] {
        return hero ? data->getFreeRaffleHeroCount() : data->getFreeRaffleProCount();
    };
    // For whole numbers this means less than the cost: at a cost of 100, 99 is too little and 100
    // is enough. Free draws let a player with too little honour through.
    if (data->getMer() <= cost - 1 && freeDraws() <= 0) {
        ToastView::createText(Config::localString(CommonUtiles::fillTemplate(
                                  Config::localString("alert_not_enough_honor"), {std::to_string(cost)})),
                              2);
        return;
    }
    // The prize on its board, or -1 when there is none to give.
    auto prize = [this, hero] {
        const int id = hero ? chooseHero(getHeroInfos()) : choosePro(getProInfos());
        // The prize must also stand on the board, since runToId() refuses an id that no cell shows
        // and the draw would then be spent without a spin.
        return id != -1 && (hero ? _heroBoard : _proBoard)->indexOfId(id) != -1 ? id : -1;
    };
    auto spin = [this, hero](int id) { hero ? getHero(id) : getPro(id); };
    if (freeDraws() > 0) {
        const int id = prize();
        if (id == -1) return;
        // Set before the spin and taken off in raffleTemplateCallback() when the board reports
        // that the prize has gone.
        StuckView::getInstance()->load(false);
        if (hero)
            data->reduceFreeRaffleHeroCount(1);
        else
            data->reduceFreeRaffleProCount(1);
        spin(id);
        // After the last free draw this changes the title from "free" back to the paid one.
        updateGetBtn();
        return;
    }
    const char* key = hero ? "shop_view_alert_comfirm_recruit_hero" : "shop_view_alert_confirm_random_pro";
    // The closure copies the cost and both helpers, because it runs after this function has
    // returned.
    confirm(CommonUtiles::fillTemplate(Config::localString(key), {std::to_string(cost)}),
            [cost, prize, spin]() {
                GameData* data = GameData::shareData();
                // Checked a second time, as the honour may have changed while the box was open.
                if (data->getMer() < cost) return;
                // The prize is chosen only now, from the pool as it is at the moment of the
                // answer, so a cancelled box uses up no random draw.
                const int id = prize();
                if (id == -1) return;
                StuckView::getInstance()->load(false);
                data->costMer(cost);
                // Sent after the cost is taken, so listeners that read the balance see the new
                // one.
                dispatch("UpdateMerShowNotification");
                spin(id);
            });
}

bool RaffleView::spinTo(RaffleTemplate* board, engine::ui::Button* button, int id) {
    // The button comes back when the light stops, which is earlier than the end of the prize show;
    // the busy guard covers the rest.
    button->setEnabled(false);
    if (board->runToId(
            id, [button](RaffleTemplate*) { button->setEnabled(true); }, 4))
        return true;
    // The board does not call the completion when it refuses to spin, so the button has to be
    // freed here.
    button->setEnabled(true);
    return false;
}

bool RaffleView::getHero(int tag) {
    return spinTo(_heroBoard, _heroBtn, tag);
}

bool RaffleView::getPro(int kind) {
    return spinTo(_proBoard, _proBtn, kind);
}

// Changes only the titles; drawPressed() reads the counts itself and does not rely on what the
// button says.
void RaffleView::updateGetBtn() {
    GameData* data = GameData::shareData();
    _heroBtn->setTitleText(Config::localString(data->getFreeRaffleHeroCount() > 0 ? "free" : "recruit hero"));
    _proBtn->setTitleText(Config::localString(data->getFreeRaffleProCount() > 0 ? "free" : "random pro"));
}

// ---- grants ----

void RaffleView::raffleTemplateCallback(RaffleTemplate* board, RaffleTemplate::Event event) {
    // An item is granted while it is still on display, a hero only once its picture has gone. The
    // stopped event of both boards and the shown event of the hero board fall through without
    // effect.
    if (event == RaffleTemplate::kEventShown && board == _proBoard) {
        grantItem(board->getId());
    } else if (event == RaffleTemplate::kEventGone && board == _proBoard) {
        // The pool is the cached one, so the same items return in the same places; the new cells
        // start with the lit frame hidden.
        _proBoard->load(RaffleUnit::kTypeItem, getProInfos());
        StuckView::getInstance()->unload();
    } else if (event == RaffleTemplate::kEventGone && board == _heroBoard) {
        // The id is read from the lit cell before grantHero() runs, since that may rebuild the
        // board.
        grantHero(board->getId());
        StuckView::getInstance()->unload();
    }
}

void RaffleView::grantItem(int kind) {
    GameData* data = GameData::shareData();
    engine::Dictionary* info = data->getProInfoByTag(kind);
    // An unknown kind, or the -1 of a board with no lit cell, is logged and nothing is granted.
    // The gone event still lifts the busy guard later.
    if (!info) {
        engine::log(engine::LogLevel::Warning, "raffle",
                    "no item kind " + std::to_string(kind) + " to grant");
        return;
    }
    std::string message =
        CommonUtiles::fillTemplate(Config::localString("shop_view_alert_get_pro"),
                                   {Config::localString(info->valueForKey("name")->getCString())});
    const int type = data->getProTypeByTag(kind);
    const int place = GameTool::addNewProToStore(kind, false);
    // Asked after the item has been added, so the answer takes it into account. When the type's
    // storage is full, this text replaces the prize text in the single toast below.
    if (data->getStoreIsFullOfType(type))
        message = CommonUtiles::fillTemplate(Config::localString("alert_not_enough_storage_of_type"),
                                             {GameTool::storeNameOfType(type)});
    if (ProInfoView* card = ProInfoView::createWithSlotId(data->getProSlotInStoreByTag(place))) {
        card->setScale(Config::ratio());
        card->setPosition(Config::screenCenter());
        // With touch on, the card swallows the touches and closes itself, so nothing here has to
        // remove it.
        card->setTouchEnable(true);
        if (engine::Scene* scene = runningScene()) scene->addChild(card, 10000);
    }
    ToastView::createText(message, 2);
}

void RaffleView::grantHero(int hero) {
    GameData* data = GameData::shareData();
    if (!data->getHeroInfoByTag(hero)) {
        engine::log(engine::LogLevel::Warning, "raffle", "no hero " + std::to_string(hero) + " to grant");
        return;
    }
    const std::string name = heroName(hero);
    // Ownership has to be read before "unlock" is written below, or a new hero would be taken for
    // a duplicate.
    if (heroUnlocked(hero)) {
        const HeroModel model(hero);
        std::string message;
        if (heroGrantFor(true, model.lv, model.maxlv) == HeroGrant::LevelUp) {
            message = CommonUtiles::fillTemplate(Config::localString("shop_view_alert_hero_upgrade"), {name});
            // A duplicate is worth one level: a hero at level 4 is stored as 5. At the maximum
            // level nothing is written and only the text differs.
            data->updateHeroData(hero, "lv", CommonUtiles::formatString("%d", model.lv + 1));
            int tag = hero;
            dispatch("hero upgrade notification", &tag);
            // Created after the new level has been stored and announced. When there is no panel
            // the level still counts and the toast still appears.
            if (HeroUpAlertView* panel = HeroUpAlertView::createWithHeroTag(hero)) {
                const engine::Size screen = Config::ScreenSize();
                panel->setPosition(screen.width / 2, screen.height / 2);
                panel->setScale(Config::ratio());
                if (engine::Scene* scene = runningScene()) scene->addChild(panel);
            }
        } else {
            message = Config::localString("shop_view_alert_hero_maxlv");
        }
        ToastView::createText(message, 4);
        return;
    }

    playEffect("yqSkill");
    // Written before the notification and before the board is reloaded, as both are about the hero
    // being owned.
    data->updateHeroData(hero, "unlock", "1");
    const std::string message =
        CommonUtiles::fillTemplate(Config::localString("shop_view_alert_hero_recruit_success"), {name});
    int tag = hero;
    dispatch("hero unlock notification", &tag);
    // Runs either when the story ends or directly, possibly long after this function has returned.
    // It therefore copies the hero and the message and looks up the running scene anew.
    auto openPopup = [hero, message](StoryDialog*, int) {
        engine::Scene* scene = runningScene();
        HeroUpLayer* popup = HeroUpLayer::create(hero);
        if (popup && scene) {
            popup->setPosition(scene->getContentSize().width / 2, scene->getContentSize().height / 2);
            popup->setScale(Config::ratio());
            // Closing the popup sends the event that showTutorial(0) listens for to go on to step
            // 1.
            popup->setOnExitCallback([]() { dispatch("hero_up_layer_exit"); });
            scene->addChild(popup);
        }
        ToastView::createText(message, 4);
    };
    StoryDialog* story = StoryDialog::createWithId(StoryDialogManager::getIdOfGetHero(hero));
    engine::Scene* scene = runningScene();
    if (story && scene) {
        scene->addChild(story, 10000);
        story->setCallback(openPopup);
    } else {
        // Without a story, or a scene to show it on, the popup comes at once; the two arguments
        // are placeholders that it does not read.
        openPopup(nullptr, 0);
    }
    // Builds new cells so that the hero gets the owned background; an existing cell would ignore a
    // load with the same id.
    _heroBoard->load(RaffleUnit::kTypeHero, getHeroInfos());
}

// ---- tutorial ----

void RaffleView::pointFingerAt(engine::ui::Button* button, const std::function<bool()>& spin) {
    engine::ui::Widget* finger = TutorialManager::touchFingerNode([spin](engine::Ref*, TouchType type) {
        if (type == TouchType::BEGAN) Config::playBtnSound();
        if (type != TouchType::ENDED) return;
        // The busy guard goes up only if the spin has started. A refused spin sends no gone event,
        // and nothing would take the guard down again.
        if (spin()) StuckView::getInstance()->load(false);
        TutorialManager::touchFingerNode(nullptr); // takes the finger away
    });
    finger->setPosition(worldPositionOf(button));
    if (engine::Scene* scene = runningScene()) scene->addChild(finger, 10000);
}

void RaffleView::showTutorial(int step) {
    GameData* data = GameData::shareData();
    if (step == 0) {
        // A player who has had the hero step goes straight to the item step, which has a flag of
        // its own.
        if (data->getValueForKey("raffle_free_hero_get") == "1") {
            showTutorial(1);
            return;
        }
        // Stored before the finger appears, so the step is offered once even if the player leaves
        // without tapping.
        data->setValueForKey("1", "raffle_free_hero_get");
        engine::Array* pool = getHeroInfos();
        // Draws: one myRand for the entry that makes room for hero 24, when it is missing.
        const std::vector<int> tags = tagsOf(pool);
        if (std::find(tags.begin(), tags.end(), kTutorialHero) == tags.end()) {
            // One entry goes out and one comes in, so the pool keeps its length. Only the cached
            // array changes; the stored text keeps the pool as drawn.
            if (pool->count() > 0)
                pool->removeObjectAtIndex(static_cast<int>(CommonUtiles::myRand() % pool->count()));
            if (engine::Dictionary* entry = data->getHeroInfoByTag(kTutorialHero)) pool->addObject(entry);
        }
        // The cells have to be rebuilt from the edited pool before the finger is tapped, or the
        // spin would not find the hero on the board.
        _heroBoard->load(RaffleUnit::kTypeHero, pool);
        // Calls the spin directly instead of drawPressed(), so it takes neither honour nor a free
        // draw and asks for no confirmation.
        pointFingerAt(_heroBtn, [this] { return getHero(kTutorialHero); });
        // One listener is enough for the life of the view; a second would run step 1 twice for one
        // closed popup.
        if (!_heroExitHeard) {
            _heroExitHeard = true;
            getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                engine::EventListenerCustom::create("hero_up_layer_exit",
                                                    [this](engine::EventCustom*) { showTutorial(1); }),
                this);
        }
    } else if (step == 1) {
        // The exit event comes after later recruits as well, and this flag turns those calls into
        // nothing.
        if (data->getValueForKey("raffle_free_pro_get") == "1") return;
        data->setValueForKey("1", "raffle_free_pro_get");
        // The item is picked when the finger is tapped, not when it is shown, so a pool refreshed
        // in between is respected. Without a grade 1 item the spin is refused.
        pointFingerAt(_proBtn, [this] {
            // Draws: one myRand for the grade-1 item of the pool.
            engine::Array* ones = CommonUtiles::arrayWithKeyValue(getProInfos(), "grade", "1");
            if (!ones || ones->count() == 0) return false;
            return getPro(
                tagOf(ones->getObjectAtIndex(static_cast<int>(CommonUtiles::myRand() % ones->count()))));
        });
    } else if (step == 2) {
        TutorialManager::touchFingerNode([](engine::Ref*, TouchType type) {
            if (type == TouchType::BEGAN) Config::playBtnSound();
        });
    }
}

// ---- the recruit count of a day ----

int getHeroRestRecruitTimesOfDay() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const long now = CommonUtiles::getLocalTimestamp();
    // The day is a span of 86400 seconds from the last reset, not a calendar day. A stored 100000
    // still holds at 186400 and is reset at 186401. With nothing stored the time reads as 0, so
    // the first call resets.
    if (now - store->getIntegerForKey("shop_raffle_hero_timestamp_key", 0) > 86400) {
        store->setIntegerForKey("shop_raffle_hero_rest_timesofday", 0);
        store->setIntegerForKey("shop_raffle_hero_timestamp_key", static_cast<int>(now));
    }
    // The stored number is what has been used up, despite its key: 0 gives 3 left and 2 gives 1.
    return 3 - store->getIntegerForKey("shop_raffle_hero_rest_timesofday", 0);
}
