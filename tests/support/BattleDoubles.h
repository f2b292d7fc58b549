// Doubles of everything the battle layer is assembled from but does not build itself: enemies
// that walk their routes, route arrows, barriers that cover tower places, towers that record
// their buffs, heroes that obey orders (a kill order kills one second later), hero houses, a
// recording HUD, a tutorial overlay with a settable step, the tap menus, the unit factory that
// makes them, and FakeBattle, a BattleContext for unit tests that need no battle layer.
//
// Each double draws as a box coloured and lettered by kind (E enemy, B barrier, T tower, H hero,
// P projectile, W route arrow) so a screenshot shows what is where. Header-only; shared by the
// test programs and the benchmarks. Engine thread only.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "battle/BattleBarrier.h"
#include "battle/BattleBuildMenu.h"
#include "battle/BattleContext.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleHero.h"
#include "battle/BattleHouse.h"
#include "battle/BattleHud.h"
#include "battle/BattleTower.h"
#include "battle/BattleTutorial.h"
#include "battle/BattleUnitFactory.h"
#include "battle/GameLayer.h"
#include "battle/TowerPlace.h"
#include "battle/Wave.h"
#include "battle/WayPoint.h"
#include "battle/WaySegment.h"
#include "foundation/TowerModel.h"
#include "foundation/ui/ScaleGesture.h"
#include "render/Font.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "render/tmx/TMXTiledMap.h"
#include "scene/Layer.h"

namespace battletest {

// ---- looks ------------------------------------------------------------------------------------

// A w x h box in `colour` with a darker border and `letter` in white in the middle, drawn with
// the engine's font (textures made once per letter, colour and size).
inline engine::Texture2D* boxTexture(const std::string& letter, engine::Color4B colour, int w, int h) {
    // The map is never deleted, so its textures live until the program ends and are not released
    // during static destruction. Callers get a borrowed pointer; the cache holds the reference.
    static auto* cache = new std::map<std::string, engine::RefPtr<engine::Texture2D>>();
    // An enemy box gives the key "E/200,40,40/36x44". Alpha is left out because the box is always
    // drawn opaque, so colours that differ in alpha alone share a texture.
    const std::string key = letter + "/" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
                            std::to_string(colour.b) + "/" + std::to_string(w) + "x" + std::to_string(h);
    auto it = cache->find(key);
    if (it != cache->end()) return it->second.get();
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The border is three pixels wide on each side, with each colour channel divided by 3:
            // 200, 40, 40 becomes 66, 13, 13.
            const bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            image.setPixel(x, y,
                           border ? engine::Color4B(colour.r / 3, colour.g / 3, colour.b / 3, 255)
                                  : engine::Color4B(colour.r, colour.g, colour.b, 255));
        }
    const engine::Image text = engine::renderTextLine(engine::resolveFontFile(""), h * 0.6f, letter);
    // Centres the letter. The offsets turn negative when the text is larger than the box, and the
    // loop below then visits positions outside it.
    const int ox = (w - text.getWidth()) / 2, oy = (h - text.getHeight()) / 2;
    for (int y = 0; y < text.getHeight(); ++y)
        for (int x = 0; x < text.getWidth(); ++x) {
            const int a = text.pixel(x, y).a;
            const engine::Color4B under = image.pixel(ox + x, oy + y);
            // Each box pixel was written with alpha 255, so a zero alpha underneath can only come
            // from a position outside the box; nothing is drawn there.
            if (a == 0 || under.a == 0) continue;
            // Blends one channel towards white by the letter's coverage: 200 under an alpha of 128
            // gives (200 * 127 + 255 * 128) / 255 = 227.
            auto mix = [a](int from) {
                return static_cast<unsigned char>((from * (255 - a) + 255 * a) / 255);
            };
            image.setPixel(ox + x, oy + y, engine::Color4B(mix(under.r), mix(under.g), mix(under.b), 255));
        }
    engine::Texture2D* tex = engine::Texture2D::createWithImage(image);
    (*cache)[key] = tex;
    return tex;
}

// The lettered box a double draws: anchored at its bottom centre, like a unit's role sprite.
inline engine::Sprite* kindBox(const std::string& letter, engine::Color4B colour, float w, float h) {
    // Sizes are cut to whole pixels here. A null texture is accepted, and the engine's placeholder
    // sprite then takes its place at the size asked for.
    engine::Texture2D* tex = boxTexture(letter, colour, int(w), int(h));
    engine::Sprite* box =
        tex ? engine::Sprite::createWithTexture(tex) : engine::Sprite::createPlaceholder(letter, {w, h});
    box->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    return box;
}

inline const engine::Color4B kEnemyColour{200, 40, 40, 255};
inline const engine::Color4B kBarrierColour{150, 100, 50, 255};
inline const engine::Color4B kTowerColour{40, 90, 210, 255};
inline const engine::Color4B kHeroColour{40, 170, 60, 255};
inline const engine::Color4B kProjectileColour{230, 200, 40, 255};
inline const engine::Color4B kArrowColour{240, 240, 240, 255};

// The running battle the doubles report to (the layer or FakeBattle).
inline BattleContext* battle() {
    // Null while no battle is active, so the doubles check the result before they report anything.
    return GameLayer::activeGameLayer();
}

// ---- enemies, arrows, barriers ------------------------------------------------------------------

class FakeEnemy : public engine::Node, public BattleEnemy {
  public:
    // On the field, walked to a castle point, dead.
    enum State { kOnField = -1, kAtCastle = 1, kDead = 2 };

    // The result is autoreleased: the caller has to add it to a parent or retain it to keep it.
    // With walks false, run() does nothing and the enemy stays where it is put.
    static FakeEnemy* create(int type, bool walks = true) {
        auto* e = new FakeEnemy();
        e->setUp(type, "E", kEnemyColour, 36, 44, walks);
        e->autorelease();
        return e;
    }

    engine::Node* asNode() override { return this; }
    int getType() override { return type; }
    // The route is retained, not copied. Enemies on the same route share its way points, so a
    // castle point worn down by one is seen by the others.
    void setWay(engine::Array* route) override { way = route; }
    // Call after setWay and before run: it places the enemy on the route's start and resets the
    // index from which run looks for the next point. Without a route, or with an empty one,
    // nothing changes.
    void setPositionAtFirstWP() override {
        if (!way || way->count() == 0) return;
        wayIndex = 0;
        setPosition(static_cast<WayPoint*>(way->objectAtIndex(0))->getPosition());
    }
    void showEnterEffect() override { ++enterEffects; }
    // One straight step to the next way point at moveSpeed; doors and teleports jump.
    void run() override {
        if (!walks || !way) return;
        auto* next = static_cast<WayPoint*>(way->objectAtIndex(wayIndex + 1));
        // No next point means that the route is used up, so the walk ends here.
        if (!next) {
            end();
            return;
        }
        auto* here = static_cast<WayPoint*>(way->objectAtIndex(wayIndex));
        // The type of the point being left decides the step, not that of the point ahead. Types 0
        // and 2 wait 0.6 and 0.4 seconds and then jump; other types walk, so 300 units at the
        // default speed of 100 take 3 seconds.
        const int kind = here ? here->getType() : -1;
        engine::FiniteTimeAction* step = nullptr;
        if (kind == 0 || kind == 2)
            step = engine::Sequence::create(engine::DelayTime::create(kind == 0 ? 0.6f : 0.4f),
                                            engine::Place::create(next->getPosition()));
        else
            step = engine::MoveTo::create(getPosition().distance(next->getPosition()) / moveSpeed,
                                          next->getPosition());
        // Tag 0 marks the walk. Stopping the old one first means that a second call to run cannot
        // leave two walks advancing the index together.
        stopActionByTag(0);
        // The callback fires when the step is done and either ends the walk or calls run again, so
        // the route is walked as a chain of single steps.
        auto* walk = engine::Sequence::create(step, engine::CallFunc::create([this] { walkCallBack(); }));
        walk->setTag(0);
        runAction(walk);
    }
    // Scales the current maximum and refills hp to it. Repeated calls multiply: 100 with a factor
    // of 1.5 applied twice becomes 225.
    void setDiffcultDegree(float factor) override {
        maxHp *= factor;
        hp = maxHp;
    }
    void setGoldScale(float scale) override { goldScale = scale; }
    // Passing false clears the flag but leaves the scale as it is.
    void setAsBoss(bool b) override {
        boss = b;
        if (b) setScale(1.5f);
    }
    bool isBoss() override { return boss; }
    // The fraction is cut off: 10 gold at a scale of 1.25 pays 12.
    int deathGold() override { return static_cast<int>(gold * goldScale); }
    void resetHp(float value) override { hp = maxHp = value; }
    void setDefence(float value) override { defence = value; }
    bool isFullHp() override { return hp == maxHp; }
    bool canBeFind() override { return !hidden; }
    // Carries the role's own rectangle through the role's transform and then the enemy's, so the
    // result is in the parent's space and grows with the boss scale. A 36 x 44 role anchored at
    // its bottom centre spans x -18 to 18 and y 0 to 44 before the enemy's transform.
    engine::Rect boundingBox() override {
        if (!role) return getBoundingBox();
        const engine::Rect local(0, 0, role->getContentSize().width, role->getContentSize().height);
        return engine::RectApplyAffineTransform(
            engine::RectApplyAffineTransform(local, role->getNodeToParentTransform()),
            getNodeToParentTransform());
    }
    engine::Sprite* getRoleSprite() override { return role; }
    // Every hit counts in the damage record of its source; a dead enemy takes no more.
    void reduceHp(float damage, int source) override {
        // Recorded before the check for death, so hits on a dead enemy still count for their
        // source. The damage is cut to a whole number (12.9 counts as 12), and a killing blow
        // counts in full, not just the hp that was left.
        if (BattleContext* b = battle()) b->addDamageRecord(static_cast<int>(damage), source);
        if (state == kDead) return;
        hp -= damage;
        // The call is virtual: a barrier falls through its own death(). An enemy that has reached
        // the castle can still lose hp, but death() ignores it because its state is no longer
        // kOnField.
        if (hp <= 0) death();
    }
    void hurtEffect() override { ++hurtEffects; }

    // Arrives at the next point and chooses what follows. A castle point with hp left ends the
    // walk even in the middle of the route, while one already at 0 is passed like any other point.
    // On a route of four points, index 3 is the last and ends it too.
    void walkCallBack() {
        ++wayIndex;
        auto* reached = static_cast<WayPoint*>(way->objectAtIndex(wayIndex));
        if (reached && reached->getCastle() >= 0 && reached->getCastleHp() > 0)
            end();
        else if (wayIndex >= way->count() - 1)
            end();
        else
            run();
    }
    // At a castle point or the route's end: leaves the map and costs the castle a point.
    virtual void end() {
        // Removal from the parent may drop the last reference, and members are still used after
        // it; this keeps the enemy alive until the function returns.
        engine::RefPtr<FakeEnemy> keep(this);
        stopAllActions();
        state = kAtCastle;
        removeFromParent();
        BattleContext* b = battle();
        if (!b) return;
        // The dead list takes a reference to the enemy. The list of living enemies is not touched
        // here.
        b->getDeadEnemys()->addObject(this);
        // The index already names the point that was reached, because walkCallBack advances it
        // before it calls end.
        auto* point = static_cast<WayPoint*>(way->objectAtIndex(wayIndex));
        if (point && point->getCastle() >= 0 && point->getCastleHp() > 0) {
            point->setCastleHp(point->getCastleHp() - 1);
            b->updateCastle(point);
        }
        // Comes on top of the point's own loss: the battle's castle hp falls by one even when the
        // route ends at a plain way point.
        b->reduceHp(1);
    }
    // Only the first call from the field has an effect. The state changes before the battle is
    // told, so a further hit during enemyDeath cannot start a second death or pay gold twice.
    virtual void death() {
        if (state != kOnField) return;
        engine::RefPtr<FakeEnemy> keep(this);
        stopAllActions();
        state = kDead;
        if (BattleContext* b = battle()) {
            b->getDeadEnemys()->addObject(this);
            b->enemyDeath(this);
        }
        removeFromParent();
    }

    // For a barrier this is its id; arrows carry -1.
    int type = -1;
    int state = kOnField;
    bool walks = true;
    float hp = 100, maxHp = 100;
    int gold = 10;
    float goldScale = 1.0f;
    float defence = 0;
    // Map units per second.
    float moveSpeed = 100;
    bool boss = false;
    bool hidden = false;
    // Index of the way point last reached; run aims at the one after it.
    int wayIndex = 0;
    int enterEffects = 0;
    int hurtEffects = 0;
    engine::RefPtr<engine::Array> way;
    // Owned by the node tree as a child, so it is not retained here.
    engine::Sprite* role = nullptr; // child

  protected:
    // Shared by the create functions of the subclasses. init() comes first, before the node gets a
    // child, and the content size is taken from the box, so the node reports the size that is
    // seen.
    void setUp(int kind, const std::string& letter, engine::Color4B colour, float w, float h, bool walking) {
        init();
        type = kind;
        walks = walking;
        role = kindBox(letter, colour, w, h);
        addChild(role);
        setContentSize(role->getContentSize());
    }
};

// The arrow that runs ahead of a new wave: fast, and it leaves without touching the castle.
class FakeArrow : public FakeEnemy {
  public:
    // Uses the inherited walk at eight times an enemy's default speed: 640 units take 0.8 seconds.
    static FakeArrow* create() {
        auto* a = new FakeArrow();
        a->setUp(-1, "W", kArrowColour, 20, 20, true);
        a->moveSpeed = 800;
        a->autorelease();
        return a;
    }
    // Reached through the inherited run and walkCallBack. Neither the dead list nor the castle
    // hears of the arrow, and no member is used after the removal, so no extra reference is
    // needed.
    void end() override {
        stopAllActions();
        removeFromParent();
    }
};

// A barrier: covers tower places, never walks, pays gold and frees its places when it falls.
class FakeBarrier : public FakeEnemy, public BattleBarrier {
  public:
    // Hp and maxHp are set together so that isFullHp holds for a new barrier.
    static FakeBarrier* create(int id) {
        auto* b = new FakeBarrier();
        b->setUp(id, "B", kBarrierColour, 70, 50, false);
        b->hp = b->maxHp = 1000;
        b->gold = 200;
        b->autorelease();
        return b;
    }
    engine::Node* asNode() override { return this; }
    // Links both ways: the place points to the barrier that covers it, and the barrier remembers
    // the place so that it can free it on death. Places are not retained and have to outlive the
    // barrier.
    void addTowerPlae(TowerPlace* place) override {
        if (!place) return;
        place->setEnemy(this);
        places.push_back(place);
    }
    // Goes to the barrier list, not the enemy list, and pays through enemyDropGold directly. The
    // battle's enemyDeath is therefore not called, and a fallen barrier does not appear among
    // FakeBattle's deaths.
    void death() override {
        if (state != kOnField) return;
        engine::RefPtr<FakeBarrier> keep(this);
        state = kDead;
        if (BattleContext* b = battle()) {
            b->getDeadBarriers()->addObject(this);
            b->enemyDropGold(deathGold());
        }
        // Clears the back pointers before the barrier leaves the map, so no place goes on pointing
        // to it.
        for (TowerPlace* place : places)
            place->setEnemy(nullptr);
        removeFromParent();
    }

    std::vector<TowerPlace*> places;
};

// ---- towers, heroes, houses, projectiles ------------------------------------------------------------

// A tower that records every buff the battle gives it, as "name value time bit" lines.
class FakeTower : public engine::Node, public BattleTower {
  public:
    // Levels count from 0, and getMaxLevel gives 2, so a tower has three levels.
    static FakeTower* create(int id, int lv) {
        auto* t = new FakeTower();
        t->init();
        t->kind = id;
        t->level = lv;
        engine::Sprite* box = kindBox("T", kTowerColour, 44, 56);
        t->addChild(box);
        t->setContentSize(box->getContentSize());
        t->autorelease();
        return t;
    }
    engine::Node* asNode() override { return this; }
    void moneySkillShow() override {
        moneyShown = true;
        calls.push_back("moneySkillShow");
    }
    void moneySkillHide() override {
        moneyShown = false;
        calls.push_back("moneySkillHide");
    }
    // A show keeps the larger of the old and new value of that bit.
    void externAttackShow(float value, float time, int bit) override {
        // Only the value keeps its maximum; the time is replaced by the new one. With 0.3 in
        // force, a show of 0.2 for 5 seconds leaves 0.3 with a time of 5. EffectData takes the
        // time first and the value second.
        attack[bit] = EffectData(time, std::max(value, attack[bit].value));
        // Logs the value that was passed in, which can be lower than the one now in force.
        calls.push_back(line("externAttackShow", value, time, bit));
    }
    void externAttackHide(int bit) override {
        // Clears the entry but leaves its key in the map. The log line carries zeros for value and
        // time.
        attack[bit].clear();
        calls.push_back(line("externAttackHide", 0, 0, bit));
    }
    void extenAttackSpeedShow(float value, float time, int bit) override {
        speed[bit] = EffectData(time, std::max(value, speed[bit].value));
        calls.push_back(line("extenAttackSpeedShow", value, time, bit));
    }
    void extenAttackSpeedHide(int bit) override {
        speed[bit].clear();
        calls.push_back(line("extenAttackSpeedHide", 0, 0, bit));
    }

    int getKind() const override { return kind; }
    int getLevel() const override { return level; }
    int getMaxLevel() const override { return 2; }
    // The real tower's prices: the upgrade from a level costs cost x (1 + (level + 1) x 0.5),
    // a sale pays back 0.7 of everything paid.
    float getUpCost() override { return TowerModel(kind).upgradeValue(level); }
    // Adds the purchase price and each upgrade already made. By the prices above, a tower of cost
    // 100 at level 2 has cost 100 + 150 + 200 = 450 and sells for 315.
    float getSellValue() override {
        const TowerModel model(kind);
        float paid = static_cast<float>(model.cost);
        for (int i = 0; i < level; ++i)
            paid += model.upgradeValue(i);
        return 0.7f * paid;
    }
    // At level 2 the level stays put, yet the call is still logged.
    void upTower() override {
        if (level < 2) ++level;
        calls.push_back("upTower");
    }
    void showAvaliableRange(bool show) override { rangeShown = show; }
    void enterWithEffect() override { calls.push_back("enterWithEffect"); }
    // There is no effect to wait for: the tower leaves its parent within the call.
    void exitWithEffect() override {
        calls.push_back("exitWithEffect");
        removeFromParent();
    }
    bool isWxActived() const override { return wxActive; }
    std::string getWxFlagSpriteFrameName() override { return wxActive ? "hud_tower_tu.png" : ""; }
    float getQiZhiAttackValue() const override { return qizhiAttack; }
    float getQizhiAttackSpeedValue() const override { return qizhiSpeed; }
    bool isActive() const override { return active; }
    void setActive(bool value) override { active = value; }

    int kind = 0;
    int level = 0;
    bool moneyShown = false;
    bool rangeShown = false;
    bool wxActive = false;
    float qizhiAttack = 0, qizhiSpeed = 0;
    bool active = true;
    // Buffs by bit, kept apart for attack and attack speed, so the same bit can be active in both.
    std::map<int, EffectData> attack;
    std::map<int, EffectData> speed;
    std::vector<std::string> calls;

  private:
    // %g drops trailing zeros, so a logged call reads "externAttackShow 0.5 10 1"; tests that
    // compare lines depend on this form.
    static std::string line(const char* name, float value, float time, int bit) {
        char text[128];
        std::snprintf(text, sizeof text, "%s %g %g %d", name, value, time, bit);
        return text;
    }
};

// A hero that walks straight to where it is sent and, told to kill, kills one second later
// (its damage counts for its type).
class FakeHero : public engine::Node, public BattleHero {
  public:
    static FakeHero* create(int type) {
        auto* h = new FakeHero();
        h->init();
        h->heroType = type;
        engine::Sprite* box = kindBox("H", kHeroColour, 40, 52);
        h->addChild(box);
        h->setContentSize(box->getContentSize());
        h->autorelease();
        return h;
    }
    engine::Node* asNode() override { return this; }
    int getType() override { return heroType; }
    void standCurrentPoint() override {
        standPoint = getPosition();
        controlState = 0;
        orders.push_back("stand");
    }
    void showFootCircle() override { footCircle = true; }
    void gamePaused() override { paused = true; }
    void gameResumed() override { paused = false; }
    // Asks the running battle for a path. No battle, no path and an empty path all mean no;
    // FakeBattle returns an empty one while it is blocked.
    bool canFindWay(const engine::Vec2& point) override {
        BattleContext* b = battle();
        engine::Array* path = b ? b->findWay(getPosition(), point) : nullptr;
        return path && path->count() > 0;
    }
    // The order is logged and the state changes at once, but the blow falls one second later, so a
    // test has to let that time pass before it looks for the death.
    void killTarget(engine::Node* enemy) override {
        orders.push_back("kill");
        controlState = 4;
        // Held by a reference, so the target still exists when the timer fires, even if it has
        // left the map by then.
        target = enemy;
        scheduleOnce(
            [this](float) {
                auto* e = dynamic_cast<FakeEnemy*>(target.get());
                // Checked again after the wait, since something else may have killed the enemy or
                // it may have reached the castle. Dealing exactly its remaining hp brings it to 0
                // and credits that amount to this hero's type.
                if (e && e->state == FakeEnemy::kOnField) e->reduceHp(e->hp, heroType);
                target = nullptr;
                controlState = 0;
            },
            1.0f, "kill");
    }
    // The stand point becomes the destination at once, before the hero arrives. A new order
    // replaces the move under way, and the time follows from the distance: 400 units at speed 200
    // take 2 seconds.
    void goToPoint(const engine::Vec2& point) override {
        orders.push_back("go");
        controlState = 3;
        standPoint = point;
        stopActionByTag(0);
        auto* move = engine::MoveTo::create(getPosition().distance(point) / speed, point);
        move->setTag(0);
        runAction(move);
    }
    void switchState(int state) override { controlState = state; }
    void prepareSkill() override {
        orders.push_back("skill");
        controlState = 5;
    }
    float getSkillCD() override { return skillCD; }
    void setBehaver(int value) override { behaver = value; }
    void forceMoveToPoint(const engine::Vec2& point) override {
        goToPoint(point);
        // Renames the "go" that goToPoint has just pushed, so each order leaves one entry.
        orders.back() = "force";
    }
    void moveToPointWithFree(const engine::Vec2& point) override {
        goToPoint(point);
        orders.back() = "free";
        // Has to follow goToPoint, which sets the state to 3.
        controlState = 1;
    }
    // Read from the move action itself, so it falls back to 0 once the hero arrives, although
    // controlState keeps its value.
    int getMotionState() override { return getActionByTag(0) ? 1 : 0; }
    const engine::Vec2& getStandPoint() const override { return standPoint; }

    int heroType = 0;
    int behaver = 0;
    float skillCD = 30;
    // Set by the orders: 0 after standing or a finished kill, 1 for a free move, 3 for an ordinary
    // or forced move, 4 for a kill, 5 for a skill.
    int controlState = 0;
    float speed = 200;
    bool footCircle = false;
    bool paused = false;
    engine::Vec2 standPoint;
    engine::RefPtr<engine::Node> target;
    std::vector<std::string> orders;
};

// A house without a picture. It keeps a reference to its hero, so the hero lives at least as long
// as the house does.
class FakeHouse : public engine::Node, public BattleHouse {
  public:
    static FakeHouse* create(engine::Node* heroNode) {
        auto* h = new FakeHouse();
        h->init();
        h->hero = heroNode;
        h->autorelease();
        return h;
    }
    engine::Node* asNode() override { return this; }
    engine::Node* getHero() override { return hero.get(); }
    float getRange() override { return range; }
    engine::RefPtr<engine::Node> hero;
    float range = 350;
};

// A projectile that only stands on the map (the benchmark's load).
inline engine::Node* fakeProjectile() {
    engine::Sprite* box = kindBox("P", kProjectileColour, 14, 14);
    // Replaces the bottom anchor from kindBox, so the projectile's position is its middle.
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return box;
}

// ---- HUD, tutorial, menus ------------------------------------------------------------------------

// Records every HUD call as a line ("updateGold 120", "showAddWaveBtn 15 0", ...).
class FakeHud : public engine::Layer, public BattleHud {
  public:
    static FakeHud* create() { return engine::createAndInit<FakeHud>(); }
    engine::Node* asNode() override { return this; }
    void updateGold(int gold) override { record("updateGold " + std::to_string(gold)); }
    void updateCastle(int points) override { record("updateCastle " + std::to_string(points)); }
    void updateWave(int number) override { record("updateWave " + std::to_string(number)); }
    void showCastleHpReduceEffect() override { record("showCastleHpReduceEffect"); }
    // %g writes a duration of 15 as "15", without decimals. Each call also raises callButtons, so
    // a test can count them without reading the lines.
    void showAddWaveBtn(float duration, bool withReward) override {
        char text[64];
        std::snprintf(text, sizeof text, "showAddWaveBtn %g %d", duration, withReward ? 1 : 0);
        record(text);
        ++callButtons;
    }
    void showEnemyWarning(Wave* wave) override {
        // The two lines share their beginning, so count("showEnemyWarning") includes the calls
        // without a wave.
        record(wave ? "showEnemyWarning" : "showEnemyWarning none");
    }
    void playerSkillPause() override { record("playerSkillPause"); }
    void playerSkillResume() override { record("playerSkillResume"); }
    void playerSkillIntoCooling() override { record("playerSkillIntoCooling"); }
    void showHeroSkillAlert(const char* text) override {
        // A null text is logged as an empty one, because building a std::string from a null
        // pointer is undefined.
        record(std::string("showHeroSkillAlert ") + (text ? text : ""));
    }
    void hideHeroSkillAlert() override { record("hideHeroSkillAlert"); }
    void getHornorProShow(engine::Node*) override { record("getHornorProShow"); }
    void getGoldProShow(engine::Node*) override { record("getGoldProShow"); }
    void gameWin() override { record("gameWin"); }
    void gameFailWithAnimation() override { record("gameFailWithAnimation"); }
    void tutorialInit() override { record("tutorialInit"); }
    void tutorialQuickGame() override { record("tutorialQuickGame"); }
    void tutorialQuickSpawnEnemy() override { record("tutorialQuickSpawnEnemy"); }
    void tutorialGameSkill() override { record("tutorialGameSkill"); }

    // Lines that start with `prefix`.
    int count(const std::string& prefix) const {
        // rfind with position 0 matches only at the start of the line. It is a plain prefix, so
        // "updateWave 1" also counts "updateWave 10"; pass the whole name and value with care.
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    std::vector<std::string> calls;
    int callButtons = 0;

  private:
    void record(const std::string& line) { calls.push_back(line); }
};

// Draws nothing and never advances by itself: a test sets step and inTutorial directly.
class FakeTutorial : public engine::Layer, public BattleTutorial {
  public:
    static FakeTutorial* create(int battleLv) {
        FakeTutorial* t = engine::createAndInit<FakeTutorial>();
        if (t) t->battleLevel = battleLv;
        return t;
    }
    engine::Node* asNode() override { return this; }
    int getTutorialIndex() override { return step; }
    bool isInTutorial() override { return inTutorial; }
    int battleLevel = 0;
    int step = 0;
    bool inTutorial = false;
};

// Notes the place it was last opened for and how often. The place is not retained, and a null one
// counts as an opening too.
class FakeBuildMenu : public engine::Layer, public BattleBuildMenu {
  public:
    static FakeBuildMenu* create() { return engine::createAndInit<FakeBuildMenu>(); }
    engine::Node* asNode() override { return this; }
    void setTowerPlace(TowerPlace* p) override {
        place = p;
        ++opened;
    }
    void tutorialInit() override { ++tutorialInits; }
    TowerPlace* place = nullptr;
    int opened = 0;
    int tutorialInits = 0;
};

// ---- the unit factory ---------------------------------------------------------------------------

class FakeUnitFactory : public BattleUnitFactory {
  public:
    // The request is counted before it can fail, so enemyRequests includes those answered with
    // null. Types outside 0 to 16 fail as well as those a test has put in failingEnemyTypes.
    BattleEnemy* creatWithType(int type) override {
        ++enemyRequests;
        if (failingEnemyTypes.count(type) || type < 0 || type > 16) return nullptr;
        return FakeEnemy::create(type, walking);
    }
    // Arrows are counted apart from enemies and ignore the walking flag.
    BattleEnemy* createPreWalk() override {
        ++arrows;
        return FakeArrow::create();
    }
    BattleBarrier* createBarrier(int id) override {
        if (failingBarriers.count(id)) return nullptr;
        return FakeBarrier::create(id);
    }
    BattleTower* createTower(int id, int lv) override {
        if (failingTowers.count(id)) return nullptr;
        return FakeTower::create(id, lv);
    }
    // Valid hero types run from 0 to 25; a null answer lets a test see how the battle copes with a
    // hero that cannot be made.
    BattleHero* createHero(int type) override {
        if (failingHeroes.count(type) || type < 0 || type > 25) return nullptr;
        return FakeHero::create(type);
    }
    void loadHeroImage(int type) override { heroImages.push_back(type); }

    // Passed on to each enemy made after it is set; enemies that already exist keep their own
    // flag.
    bool walking = true;
    // Types and ids for which the factory returns null, one set per kind of unit; empty by
    // default.
    std::set<int> failingEnemyTypes, failingBarriers, failingTowers, failingHeroes;
    int enemyRequests = 0;
    int arrows = 0;
    std::vector<int> heroImages;
};

// ---- a battle without a battle layer --------------------------------------------------------------

// BattleContext for tests of units alone: real lists and an empty map, plain gold and castle
// counters, damage records, map effects and selection, straight-line ways (none while
// `blocked`, a test's own routes while `ways` is set), and a log of the calls that have no
// state of their own.
class FakeBattle : public BattleContext {
  public:
    FakeBattle() {
        // Goes through the addresses of the members, so one loop both fills and retains them.
        // create() returns autoreleased arrays, and without the retain they would vanish with the
        // pool; the destructor releases the same nine.
        for (engine::Array** a :
             {&enemys, &deadEnemys, &barriers, &deadBarriers, &towers, &houses, &heroPoints, &segments, &routes}) {
            *a = engine::Array::create();
            (*a)->retain();
        }
        layer = engine::Layer::create();
        layer->retain();
        // An empty map of 30 x 20 tiles of 64 units, 1920 x 1280 in all. If it cannot be made, map
        // stays null, and getTiledMap returns that null.
        map = engine::TMXTiledMap::createWithXML(
            R"(<map orientation="orthogonal" width="30" height="20" tilewidth="64" tileheight="64"></map>)",
            "");
        if (map) {
            map->retain();
            layer->addChild(map);
        }
    }
    ~FakeBattle() override {
        // Steps down only if this battle is the active one, so destroying an old battle does not
        // unhook another that was installed after it.
        if (GameLayer::activeGameLayer() == this) GameLayer::setActiveGameLayer(nullptr);
        for (engine::Ref* r : {static_cast<engine::Ref*>(enemys), static_cast<engine::Ref*>(deadEnemys),
                               static_cast<engine::Ref*>(barriers), static_cast<engine::Ref*>(deadBarriers),
                               static_cast<engine::Ref*>(towers), static_cast<engine::Ref*>(houses),
                               static_cast<engine::Ref*>(heroPoints), static_cast<engine::Ref*>(segments),
                               static_cast<engine::Ref*>(routes),
                               static_cast<engine::Ref*>(map), static_cast<engine::Ref*>(layer)})
            if (r) r->release();
        // Released apart from the list above because setSelectedTarget holds its own reference to
        // whatever is selected at the time.
        ENGINE_SAFE_RELEASE(selected);
    }
    // A copy would share the retained pointers and release them a second time.
    FakeBattle(const FakeBattle&) = delete;
    FakeBattle& operator=(const FakeBattle&) = delete;
    // Becomes the running battle.
    void install() { GameLayer::setActiveGameLayer(this); }

    engine::Array* getEnemys() override { return enemys; }
    engine::Array* getDeadEnemys() override { return deadEnemys; }
    engine::Array* getBarriers() override { return barriers; }
    engine::Array* getDeadBarriers() override { return deadBarriers; }
    engine::Array* getTowers() override { return towers; }
    engine::Array* getHeroHouses() override { return houses; }
    engine::Array* getRoutes() const override { return routes; }
    engine::TMXTiledMap* getTiledMap() override { return map; }
    engine::Layer* getBattleLayer() override { return layer; }
    int getGameState() override { return gameState; }
    // The default state of 1 counts as running; states 2 to 7 count as stopped.
    bool gameIsStop() override { return gameState >= 2 && gameState <= 7; }
    engine::Node* currentHero() override { return hero; }
    engine::Dictionary* getEnemyInfoByTag(int type) override {
        auto it = enemyInfo.find(type);
        return it == enemyInfo.end() ? nullptr : it->second.get();
    }
    int getGold() override { return gold; }
    void addGold(int n) override { gold += n; }
    void reduceGold(int n) override { gold -= n; }
    void enemyDropGold(int n) override {
        // Looked up with find, since indexing would add an entry to the map. Hidden effects stay
        // in the map cleared, which is why isActive is asked as well.
        auto it = mapEffects.find(kMapEffectCoinRain);
        // A coin rain of 0.5 turns a drop of 10 into 15, with any fraction cut off. Only dropped
        // gold is raised; addGold is not.
        if (it != mapEffects.end() && it->second.isActive())
            n = static_cast<int>(n * (1.0f + it->second.value));
        gold += n;
    }
    int getCastleHp() override { return castleHp; }
    void reduceHp(int points) override { castleHp -= points; }
    void updateCastle(WayPoint* point) override { castleUpdates.push_back(point); }
    // Logs the node and then pays its death gold through enemyDropGold, so a coin rain raises it.
    // A node that is not a BattleEnemy is logged but pays nothing.
    void enemyDeath(engine::Node* enemy) override {
        deaths.push_back(enemy);
        if (auto* e = dynamic_cast<BattleEnemy*>(enemy)) enemyDropGold(e->deathGold());
    }
    void addDamageRecord(int damage, int source) override { damage_[source] += damage; }
    engine::Node* getSelectedTarget() override { return selected; }
    void setSelectedTarget(engine::Node* target) override {
        // Retains the new target before releasing the old one, so selecting the same target again
        // cannot free it in between. Null clears the selection.
        ENGINE_SAFE_RETAIN(target);
        ENGINE_SAFE_RELEASE(selected);
        selected = target;
    }
    // The mark is kept apart from the selected target and holds no reference.
    void showSelectSprite(engine::Node* target) override { marked = target; }
    void hideSelectSprite() override { marked = nullptr; }
    engine::Array* findWay(const engine::Vec2& start, const engine::Vec2& destination) override {
        // A test's own routes come first and apply even while blocked is set.
        if (ways) return ways(start, destination);
        engine::Array* path = engine::Array::create();
        if (blocked) return path;
        // The path holds two points and begins with the start itself, so it has an entry even when
        // start and destination are the same.
        for (const engine::Vec2& p : {start, destination}) {
            WayPoint* w = WayPoint::create();
            w->setPosition(p);
            path->addObject(w);
        }
        return path;
    }
    engine::Array* getHeroPoints() override { return heroPoints; }
    WayPoint* getHeroPointByIndex(int index) override {
        return static_cast<WayPoint*>(heroPoints->objectAtIndex(index));
    }
    engine::Array* getWaySegments() override { return segments; }
    WaySegment* getTouchedWaySegment(const engine::Vec2& point) override {
        // Segments are tried in list order, so where two overlap the earlier one is returned.
        for (engine::Ref* r : *segments)
            if (static_cast<WaySegment*>(r)->containsPoint(point)) return static_cast<WaySegment*>(r);
        return nullptr;
    }
    bool inWaySegment(const engine::Vec2& point) override { return getTouchedWaySegment(point) != nullptr; }
    engine::Vec2 getCenterOfSegmentWithPt(const engine::Vec2& point, WaySegment* segment) override {
        // A null segment is looked up from the point; if none contains it, the point comes back
        // unchanged.
        if (!segment) segment = getTouchedWaySegment(point);
        if (!segment) return point;
        const engine::Rect r = segment->getRect();
        // On a wide segment the point keeps its x and moves to the middle height; otherwise, a
        // square included, it keeps its y and moves to the middle width. In a 200 x 50 segment at
        // (0, 100), the point (30, 110) becomes (30, 125).
        if (r.size.width > r.size.height) return engine::Vec2(point.x, r.getMidY());
        return engine::Vec2(r.getMidX(), point.y);
    }
    // Each pair of show and hide calls works on its own key of the effect map, so the five effects
    // do not disturb one another.
    void sernEffectShow(float value, float time) override {
        show(kMapEffectCoinRain, "sernEffectShow", value, time);
    }
    void sernEffectHide() override { hide(kMapEffectCoinRain, "sernEffectHide"); }
    void hsnEffectShow(float value, float time) override {
        show(kMapEffectTowerAttack, "hsnEffectShow", value, time);
    }
    void hsnEffectHide() override { hide(kMapEffectTowerAttack, "hsnEffectHide"); }
    void qmEffectShow(float value, float time) override {
        show(kMapEffectTowerAttackSpeed, "qmEffectShow", value, time);
    }
    void qmEffectHide() override { hide(kMapEffectTowerAttackSpeed, "qmEffectHide"); }
    void equipAttackEffect(float value, float time) override {
        show(kMapEffectEquipAttack, "equipAttackEffect", value, time);
    }
    void equipAttackHide() override { hide(kMapEffectEquipAttack, "equipAttackHide"); }
    void equipAttackSpeedEffect(float value, float time) override {
        show(kMapEffectEquipAttackSpeed, "equipAttackSpeedEffect", value, time);
    }
    void equipAttackSpeedHide() override { hide(kMapEffectEquipAttackSpeed, "equipAttackSpeedHide"); }
    const std::map<int, EffectData>& getMapEffects() override { return mapEffects; }
    // Only the amount is logged; the position is dropped, here and in the gain calls that follow.
    void showCoinGainAt(const engine::Vec2&, int n) override {
        log.push_back("showCoinGainAt " + std::to_string(n));
    }
    void showMerGainAt(const engine::Vec2&, int n) override {
        log.push_back("showMerGainAt " + std::to_string(n));
    }
    void showBuffGainAt(const engine::Vec2&, int type, float) override {
        log.push_back("showBuffGainAt " + std::to_string(type));
    }
    void showGatherGainAt(const engine::Vec2&, int piece) override {
        log.push_back("showGatherGainAt " + std::to_string(piece));
    }
    void showTowerBuildEffect(TowerPlace*) override { log.push_back("showTowerBuildEffect"); }
    void getHornorPro(engine::Node*) override { log.push_back("getHornorPro"); }
    void getGoldPro(engine::Node*) override { log.push_back("getGoldPro"); }
    void getBlessingStonePro(engine::Node*) override { log.push_back("getBlessingStonePro"); }
    int shouldShowTutorialIndex() override { return tutorialStep; }
    bool isInTutorial() override { return inTutorial; }
    void tutorialAttackEnemy(engine::Node*) override { log.push_back("tutorialAttackEnemy"); }
    void tutorialBuildTower4() override { log.push_back("tutorialBuildTower4"); }
    void showHeroSkillAlert(const char* text) override {
        log.push_back(std::string("showHeroSkillAlert ") + (text ? text : ""));
    }
    void hideHeroSkillAlert() override { log.push_back("hideHeroSkillAlert"); }

    // Gives 0 for a source that never hit, without adding an entry for it.
    int damageOf(int source) const {
        auto it = damage_.find(source);
        return it == damage_.end() ? 0 : it->second;
    }

    // These arrays, the layer and the map are owned: retained in the constructor and released in
    // the destructor.
    engine::Array *enemys = nullptr, *deadEnemys = nullptr, *barriers = nullptr, *deadBarriers = nullptr;
    engine::Array *towers = nullptr, *houses = nullptr, *heroPoints = nullptr, *segments = nullptr;
    // Enemy routes (arrays of WayPoints).
    engine::Array* routes = nullptr;
    engine::Layer* layer = nullptr;
    engine::TMXTiledMap* map = nullptr;
    // Set by the test and not retained, so the test has to keep the hero alive while it is in use.
    engine::Node* hero = nullptr;
    engine::Node* selected = nullptr;
    engine::Node* marked = nullptr;
    std::map<int, engine::RefPtr<engine::Dictionary>> enemyInfo;
    int gameState = 1;
    int gold = 1000;
    int castleHp = 20;
    int tutorialStep = -1;
    bool inTutorial = false;
    bool blocked = false;
    // When set, gives the routes in place of the straight line.
    std::function<engine::Array*(const engine::Vec2&, const engine::Vec2&)> ways;
    // Damage summed by source, as whole numbers; damageOf reads it.
    std::map<int, int> damage_;
    std::map<int, EffectData> mapEffects;
    // Bare pointers, in the order of the calls. A point reached by several enemies appears once
    // for each of them.
    std::vector<WayPoint*> castleUpdates;
    // Also bare pointers: it is the dead list that keeps a FakeEnemy alive after its death, not
    // this one.
    std::vector<engine::Node*> deaths;
    std::vector<std::string> log;

  private:
    // Replaces the running effect outright, unlike FakeTower, where the larger value stays. The
    // log gets the name alone, so value and time have to be read from the map.
    void show(int key, const char* name, float value, float time) {
        mapEffects[key] = EffectData(time, value);
        log.push_back(name);
    }
    // The key stays in the map with a cleared effect, so readers should ask isActive and not just
    // whether the key is there.
    void hide(int key, const char* name) {
        mapEffects[key].clear();
        log.push_back(name);
    }
};

} // namespace battletest
