// RaffleView: the shop's lottery tab: the hero board and the item board side by side, a draw
// button under each and a refresh button. A draw costs honour (1000 for a hero, 500 for an
// item) unless a free draw of that kind is left; the prize is chosen before anything is spent,
// then the board spins to it and grants it: an item when it is shown, a hero when it has gone
// (a new hero is recruited, plays its story and opens its upgrade popup; an owned one gains a
// level). The two prize pools of twelve are kept in the key-value store until the next
// refresh; each visit shows them in a new order. A two-step tutorial gives one hero (always
// hero 24) and one item at no cost.
//
// Randomness comes only from CommonUtiles::myRand / myRand_0_1; each operation says its draws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Node.h"
#include "screens/heroes/RaffleTemplate.h"

namespace engine {
class Array;
class Dictionary;
namespace ui {
class Button;
}
} // namespace engine

class RaffleView : public engine::Node {
  public:
    static constexpr int kHeroCost = 1000;
    static constexpr int kItemCost = 500;
    static constexpr int kPoolSize = 12;
    static constexpr int kLockedHero = 22;
    static constexpr int kTutorialHero = 24;
    static constexpr const char* kHeroPoolKey = "shop_raffle_heros";
    static constexpr const char* kItemPoolKey = "shop_raffle_equips";

    // ---- rules ----
    // The grade an item draw's roll r in [0, 1] gives: 4 up to 0.01, 3 up to 0.06, 2 up to 0.2,
    // 1 up to 0.5, else 0.
    static int gradeOfRoll(float r);
    // Up to `count` of the candidates without replacement, in the order drawn: each the one at
    // myRand modulo the candidates left. Draws: one myRand per tag taken.
    static std::vector<int> drawWithoutReplacement(std::vector<int> candidates, int count);
    // A new hero pool: twelve heroes of the table, hero 22 only once it is unlocked.
    static std::vector<int> drawHeroPool();
    // A new item pool: 5, 3, 2, 1 and 1 kinds of grades 0 to 4, never kinds 24 and 25.
    static std::vector<int> drawItemPool();
    // A stored pool is kept when it names twelve table entries and, for items, every grade.
    static bool isHeroPoolValid(const std::vector<int>& tags);
    static bool isItemPoolValid(const std::vector<int>& tags);
    // The tags of a stored pool text ("a,b,c"; empty pieces skipped) and back.
    static std::vector<int> parsePool(const std::string& text);
    static std::string joinPool(const std::vector<int>& tags);
    // What drawing a hero gives.
    enum class HeroGrant { Recruit, LevelUp, Capped };
    static HeroGrant heroGrantFor(bool owned, int lv, int maxlv);
    // The prize of a hero draw among a pool's entries: the eligible ones (hero 22 only while it
    // is unlocked), the one at myRand modulo their number; -1 without one. Draws: one myRand.
    static int chooseHero(engine::Array* pool);
    // The prize of an item draw: the grade of a myRand_0_1 roll, then among the pool's entries of
    // that grade the one at myRand modulo their number; -1 without one. Draws: myRand_0_1 then
    // myRand.
    static int choosePro(engine::Array* pool);

    RaffleView() = default;
    ~RaffleView() override;
    static RaffleView* create();
    bool init() override;
    void initHerosAndEquipsInfo() {}

    // The pool arrays, built when needed. Draws: a new pool's draws when none is stored (or the
    // stored one is not valid), then one myRand per entry for the order.
    engine::Array* getHeroInfos();
    engine::Array* getProInfos();
    // A new pool stored; the cached array is dropped. Draws: those of drawHeroPool / drawItemPool.
    void updateHerosInfo();
    void updateProsInfo();
    // Both pools drawn again and shown, at no cost.
    void refresh();

    void getHerosBtnPressed();
    void getProsBtnPressed();
    // Starts the spin of a board to a prize already chosen (its button disabled until the spin
    // stops); false when the board does not show it.
    bool getHero(int tag);
    bool getPro(int kind);
    void updateGetBtn();
    void raffleTemplateCallback(RaffleTemplate* board, RaffleTemplate::Event event);
    void showTutorial(int step);
    void showRefreshEffect();
    // Swap two random entries of a pool array, pool size / 2 times. Draws: two myRand per swap.
    void reorderHerosInfo();
    void reorderProsInfo();

    RaffleTemplate* getHeroBoard() const { return _heroBoard; }
    RaffleTemplate* getProBoard() const { return _proBoard; }
    engine::ui::Button* getHeroBtn() const { return _heroBtn; }
    engine::ui::Button* getProBtn() const { return _proBtn; }
    engine::ui::Button* getRefreshBtn() const { return _refreshBtn; }

  protected:
    // The cached pool array of a key, or a new one from the store.
    engine::Array* poolArray(engine::Array*& cache, const char* key, bool heroes);
    void storePool(const char* key, const std::vector<int>& tags, engine::Array*& cache);
    // A confirmation box on the running scene whose first button runs `confirmed`.
    void confirm(const std::string& text, const std::function<void()>& confirmed);
    void grantItem(int kind);
    void grantHero(int hero);
    static void reorder(engine::Array* pool);
    void drawPressed(bool hero);
    static bool spinTo(RaffleTemplate* board, engine::ui::Button* button, int id);
    // The tutorial finger over a button; its tap runs `spin` (the busy guard goes on when the
    // spin starts) and takes the finger away.
    void pointFingerAt(engine::ui::Button* button, const std::function<bool()>& spin);

    RaffleTemplate* _heroBoard = nullptr;
    RaffleTemplate* _proBoard = nullptr;
    engine::ui::Button* _heroBtn = nullptr;
    engine::ui::Button* _proBtn = nullptr;
    engine::ui::Button* _refreshBtn = nullptr;
    engine::Array* _heroPool = nullptr; // retained
    engine::Array* _proPool = nullptr;  // retained
    bool _heroExitHeard = false;
};

// How many hero recruits are left today: 3 minus the day's count, which starts again from 0
// once 86400 s have passed since the stored day began. Nothing calls it.
int getHeroRestRecruitTimesOfDay();
