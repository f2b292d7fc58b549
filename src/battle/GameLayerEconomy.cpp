// GameLayer: gold, castle points and the castle pictures, the damage each source dealt, the
// rewards of kills and pickups, the rising gain icons, the battle-wide map effects on the
// towers and the end of the player skill.
#include "battle/GameLayer.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleHero.h"
#include "battle/BattleHud.h"
#include "battle/BattleTower.h"
#include "battle/TowerPlace.h"
#include "battle/WayPoint.h"
#include "foundation/CommonUtiles.h"
#include "foundation/GameData.h"
#include "foundation/GatherManager.h"
#include "foundation/QXParticleManager.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/tmx/TMXLayer.h"
#include "render/tmx/TMXTiledMap.h"

namespace {
// The mode in which enemyDeath still pays gold but drops no collection pieces.
constexpr int kChallengeMode = 1;
// A random roll strictly below the chance drops a piece: a boss needs a roll under 0.5, another
// enemy one under 0.02.
constexpr float kBossDropChance = 0.5f;
constexpr float kDropChance = 0.02f;
// Damage of one drum beat of the player skill, and its source id.
constexpr int kSkillDamagePerTap = 200;
// It is negative on purpose of the records: getBestDamageHero and getTotalHeroDamage count sources
// from 0 up, so damage booked under this id is left out there, while getTotalDamage includes it.
constexpr int kPlayerSkillSource = -2;
// Towers keep the battle-wide bonuses until the effect ends, not for a time of their own.
constexpr float kUntilEffectEnds = 99999.0f;

// The same value goes to the show call and to the matching hide call, so a tower can tell the
// timed map bonus from the equipment bonus on the same attribute. Keep the four values distinct.
constexpr int kTowerBuffAttack = 1;
constexpr int kTowerBuffEquipAttack = 16;
constexpr int kTowerBuffEquipAttackSpeed = 32;
constexpr int kTowerBuffAttackSpeed = 64;

// The array must not be null, and apply must not add or remove towers, because the array is being
// walked. Entries that are not towers are skipped by the cast.
template <class F> void forEachTower(engine::Array* towers, F apply) {
    for (engine::Ref* r : *towers)
        if (auto* tower = dynamic_cast<BattleTower*>(r)) apply(tower);
}

} // namespace

// ---- gold and castle ----------------------------------------------------------------------------

void GameLayer::addGold(int gold) {
    _gold += gold;
    // The battle also runs without a HUD; the count is kept and just the display is skipped.
    if (_hud) _hud->updateGold(_gold);
}

// The amount is taken without a check, so a caller that sells something has to compare the price
// with the gold first.
void GameLayer::reduceGold(int gold) {
    _gold -= gold;
    if (_hud) _hud->updateGold(_gold);
}

void GameLayer::enemyDropGold(int gold) {
    // A find is used because indexing would add an entry for an effect that was never started. An
    // entry that was cleared is still found, hence the extra isActive test.
    auto it = _mapEffects.find(kMapEffectCoinRain);
    if (it != _mapEffects.end() && it->second.isActive())
        gold = static_cast<int>(gold * (1.0f + it->second.value));
    // The cast has cut the fraction by now: 15 gold with a bonus of 0.5 is 22.5 and pays 22.
    addGold(gold);
}

void GameLayer::reduceHp(int points) {
    // Defeat is not decided here. gameLogic looks for zero or less later in the battle, so a hit
    // that takes more points than are left still counts.
    _castleHp -= points;
    if (_hud) {
        _hud->updateCastle(_castleHp);
        _hud->showCastleHpReduceEffect();
    }
}

// Only the first castle layer whose name holds the castle's number changes: a ruin ("old" in
// its name) shows, an intact castle hides.
void GameLayer::updateCastle(WayPoint* point) {
    // A point whose castle still has points keeps its picture; the swap is made when they are used
    // up.
    if (!point || point->getCastleHp() > 0 || !_castleLayers) return;
    const std::string number = CommonUtiles::formatString("%d", point->getCastle());
    for (engine::Ref* r : *_castleLayers) {
        auto* layer = dynamic_cast<engine::TMXLayer*>(r);
        if (!layer) continue;
        const std::string& name = layer->getLayerName();
        if (name.find(number) == std::string::npos) continue;
        layer->setVisible(name.find("old") != std::string::npos);
        return;
    }
}

// ---- damage records ------------------------------------------------------------------------------

void GameLayer::addDamageRecord(int damage, int source) {
    // Indexing starts a new source at zero, so a source needs no setup before its first hit.
    _damageRecords[source] += damage;
}

int GameLayer::getHeroDamage(int type) const {
    // A source that never dealt damage gives 0 and gets no entry, which keeps the lookup const.
    auto it = _damageRecords.find(type);
    return it == _damageRecords.end() ? 0 : it->second;
}

// Sources are visited in ascending order, so a tie goes to the lowest hero type.
int GameLayer::getBestDamageHero() const {
    int best = -1;
    int bestTotal = 0;
    for (const auto& [source, total] : _damageRecords) {
        // A total must exceed the best so far, which starts at 0, so a hero without damage is not
        // picked. With totals of 900 for source -2 and 400 each for types 1 and 3, the answer is
        // 1.
        if (source < 0 || total <= bestTotal) continue;
        best = source;
        bestTotal = total;
    }
    if (best >= 0) return best;
    // Before a hero has dealt damage the controlled hero stands in, and -1 means there is none
    // either.
    return _hero ? _hero->getType() : -1;
}

int GameLayer::getTotalHeroDamage() const {
    int sum = 0;
    for (const auto& [source, total] : _damageRecords)
        if (source >= 0) sum += total;
    // A sum of 0 becomes 1 so that a caller can divide by it; each hero's share then comes out as
    // 0 instead of failing.
    return sum == 0 ? 1 : sum;
}

// This sum takes in the negative sources as well, and it can be 0, so it must be checked before
// dividing by it.
int GameLayer::getTotalDamage() const {
    int sum = 0;
    for (const auto& entry : _damageRecords)
        sum += entry.second;
    return sum;
}

// ---- kills, drops and pickups ----------------------------------------------------------------------

void GameLayer::enemyDeath(engine::Node* node) {
    auto* enemy = dynamic_cast<BattleEnemy*>(node);
    if (!enemy) return;
    // Gold comes before the mode test, so a kill in challenge mode still pays.
    enemyDropGold(enemy->deathGold());
    if (_gameMode == kChallengeMode) return;
    const float chance = enemy->isBoss() ? kBossDropChance : kDropChance;
    if (!(CommonUtiles::myRand_0_1() < chance)) return;
    // A second, separate roll chooses between the piece tied to the map and the one tied to the
    // kind of enemy.
    const int piece = CommonUtiles::myRand_0_1() < 0.5f ? GatherManager::getGatherIdOfMap(_mapTag)
                                                        : GatherManager::getGatherIdOfEnemy(enemy->getType());
    // No collection piece is named for this map or kind: nothing drops.
    if (piece < 0) return;
    dropGatherProWithId(piece, node->getPosition());
    // The piece is credited at once, not when the picture has faded. A missing image therefore
    // costs the player nothing but the show.
    GatherManager::getInstance()->addGather(piece, 1);
}

// This is display alone; enemyDeath does the crediting. The picture is placed in map coordinates,
// the same ones the dead enemy's position uses.
void GameLayer::dropGatherProWithId(int piece, const engine::Vec2& position) {
    engine::Sprite* drop =
        engine::Sprite::create(CommonUtiles::formatString("image/gather/gather_%d.png", piece));
    if (!drop || !_tiledMap) return;
    drop->setPosition(position);
    _tiledMap->addChild(drop, footZOrderAt(position.y));
    // The picture shrinks and swells for 0.32 s, rests 2 s and fades for 0.2 s, so the gain icon
    // follows after about 2.5 s. The callback holds copies of the piece and the position, because
    // the caller's reference may be gone by then.
    drop->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.16f, 0.6f), engine::ScaleTo::create(0.16f, 1.5f),
        engine::DelayTime::create(2.0f), engine::FadeOut::create(0.2f),
        engine::CallFunc::create([this, piece, position] { showGatherGainAt(position, piece); }),
        engine::RemoveSelf::create()));
}

void GameLayer::getHornorPro(engine::Node* pickup) {
    // The cast drops the fraction before 5 is added: a roll of 0 gives 5, 0.5 gives 7 and 0.9
    // gives 9.
    const int honour = 5 + static_cast<int>(5.0f * CommonUtiles::myRand_0_1());
    // Honour is booked in GameData before anything is shown, so a null pickup or a missing HUD
    // does not lose it.
    GameData::shareData()->earnMer(honour);
    if (_hud) _hud->getHornorProShow(pickup);
    if (pickup) showMerGainAt(pickup->getPosition(), honour);
}

void GameLayer::getGoldPro(engine::Node* pickup) {
    if (_hud) _hud->getGoldProShow(pickup);
}

// ---- gain icons ----------------------------------------------------------------------------------

void GameLayer::showGainAt(engine::Node* icon) {
    if (!icon) return;
    // The icon springs up from nothing in 0.4 s, stands for 1 s, then rises by 80 while it fades
    // to opacity 100. It removes itself after 1.7 s, so callers keep no pointer to it.
    icon->setScale(0.0f);
    icon->runAction(engine::Sequence::create(
        engine::EaseElasticOut::create(engine::ScaleTo::create(0.4f, 1.0f), 0.7f),
        engine::DelayTime::create(1.0f),
        engine::Spawn::create(
            engine::EaseOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0, 80)), 0.5f),
            engine::FadeTo::create(0.3f, 100)),
        engine::RemoveSelf::create()));
}

void GameLayer::showGainIcon(engine::Sprite* icon, const std::string& text, const engine::Vec2& position,
                             int z) {
    // The icon is tested here, which lets the callers below pass a freshly made sprite straight in
    // even when its image is missing.
    if (!icon || !_tiledMap) return;
    if (engine::Label* label = engine::Label::createWithSystemFont(text, "Helvetica", 25)) {
        label->enableOutline(engine::Color4B::WHITE, 1);
        // Anchored at its left middle and placed at the icon's right edge, the text starts just
        // beside the picture whatever its length. As a child it scales and moves with the icon.
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        const engine::Size size = icon->getContentSize();
        label->setPosition(size.width, size.height / 2);
        icon->addChild(label);
    }
    // Opacity does not reach children by default; without this the icon would fade and its text
    // would stay solid.
    icon->setCascadeOpacityEnabled(true);
    icon->setPosition(position);
    _tiledMap->addChild(icon, z);
    showGainAt(icon);
}

void GameLayer::showCoinGainAt(const engine::Vec2& position, int gold) {
    // The draw order follows the height of the position, as it does for units, so the icon sorts
    // among those standing nearby.
    showGainIcon(engine::Sprite::createWithSpriteFrameName("hud_coin.png"),
                 CommonUtiles::formatString("%d", gold), position, footZOrderAt(position.y));
}

void GameLayer::showMerGainAt(const engine::Vec2& position, int honour) {
    showGainIcon(engine::Sprite::createWithSpriteFrameName("hud_honor.png"),
                 CommonUtiles::formatString("%d", honour), position, footZOrderAt(position.y));
}

void GameLayer::showBuffGainAt(const engine::Vec2& position, int type, float value) {
    // Types other than 1 and 2 have no picture and show nothing.
    const char* frame = type == 1 ? "pb_flag_movespeed.png" : type == 2 ? "pb_flag_attackspeed.png" : nullptr;
    if (!frame) return;
    // The value is a fraction and is shown as a whole percentage: 0.25 becomes "+25%".
    showGainIcon(engine::Sprite::createWithSpriteFrameName(frame),
                 CommonUtiles::formatString("+%.f%%", value * 100.0f), position, footZOrderAt(position.y));
}

void GameLayer::showGatherGainAt(const engine::Vec2& position, int piece) {
    // The order is fixed here and does not depend on the height of the position, unlike the other
    // gain icons.
    showGainIcon(engine::Sprite::create(CommonUtiles::formatString("image/gather/gather_%d.png", piece)),
                 "+1", position, kTopZOrder);
}

void GameLayer::showTowerBuildEffect(TowerPlace* place) {
    if (place && _tiledMap) showParticle("tower-build.plist", place->getPosition(), kFlagZOrder);
}

// ---- map effects ---------------------------------------------------------------------------------

void GameLayer::clearMapEffect(int key) {
    // The entry is emptied but stays in the map, so finding a key does not prove that its effect
    // is running.
    _mapEffects[key].clear();
}

void GameLayer::startEffectTimer(float time, void (GameLayer::*hide)()) {
    // The timer is an action of the layer itself, so it does not outlive the object its callback
    // uses. The method pointer lets one helper serve the three timed effects.
    runAction(engine::Sequence::create(engine::DelayTime::create(time),
                                       engine::CallFunc::create([this, hide] { (this->*hide)(); })));
}

void GameLayer::sernEffectShow(float value, float time) {
    // This entry is what raises the gold, through enemyDropGold; the calls to the towers do not
    // change the amount.
    _mapEffects[kMapEffectCoinRain] = EffectData(time, value);
    forEachTower(_towers, [](BattleTower* t) { t->moneySkillShow(); });
    startEffectTimer(time, &GameLayer::sernEffectHide);
}

void GameLayer::sernEffectHide() {
    clearMapEffect(kMapEffectCoinRain);
    forEachTower(_towers, [](BattleTower* t) { t->moneySkillHide(); });
}

void GameLayer::hsnEffectShow(float value, float time) {
    _mapEffects[kMapEffectTowerAttack] = EffectData(time, value);
    // The towers get a time far longer than the effect. The layer's timer ends the bonus for them
    // together through hsnEffectHide.
    forEachTower(_towers,
                 [value](BattleTower* t) { t->externAttackShow(value, kUntilEffectEnds, kTowerBuffAttack); });
    startEffectTimer(time, &GameLayer::hsnEffectHide);
}

void GameLayer::hsnEffectHide() {
    const EffectData& effect = _mapEffects[kMapEffectTowerAttack];
    // Zero time and zero value mean the effect is already over, so a repeated call leaves the
    // towers alone. The test has to come before the entry is cleared.
    if (effect.time == 0.0f && effect.value == 0.0f) return;
    clearMapEffect(kMapEffectTowerAttack);
    forEachTower(_towers, [](BattleTower* t) { t->externAttackHide(kTowerBuffAttack); });
}

void GameLayer::qmEffectShow(float value, float time) {
    _mapEffects[kMapEffectTowerAttackSpeed] = EffectData(time, value);
    // This works like hsnEffectShow but on attack speed, under its own key and tag, so both
    // effects can run side by side.
    forEachTower(_towers, [value](BattleTower* t) {
        t->extenAttackSpeedShow(value, kUntilEffectEnds, kTowerBuffAttackSpeed);
    });
    startEffectTimer(time, &GameLayer::qmEffectHide);
}

void GameLayer::qmEffectHide() {
    const EffectData& effect = _mapEffects[kMapEffectTowerAttackSpeed];
    // The same guard as in hsnEffectHide: an effect that has ended is not taken off the towers
    // twice.
    if (effect.time == 0.0f && effect.value == 0.0f) return;
    clearMapEffect(kMapEffectTowerAttackSpeed);
    forEachTower(_towers, [](BattleTower* t) { t->extenAttackSpeedHide(kTowerBuffAttackSpeed); });
}

void GameLayer::equipAttackEffect(float value, float time) {
    _mapEffects[kMapEffectEquipAttack] = EffectData(time, value);
    // The towers receive the real time here and the layer starts no timer, unlike the three
    // effects above.
    forEachTower(_towers,
                 [value, time](BattleTower* t) { t->externAttackShow(value, time, kTowerBuffEquipAttack); });
}

// There is no test for a running effect; the towers are told to drop the equipment bonus on each
// call. The tag leaves the bonus of hsnEffectShow out of it.
void GameLayer::equipAttackHide() {
    clearMapEffect(kMapEffectEquipAttack);
    forEachTower(_towers, [](BattleTower* t) { t->externAttackHide(kTowerBuffEquipAttack); });
}

void GameLayer::equipAttackSpeedEffect(float value, float time) {
    _mapEffects[kMapEffectEquipAttackSpeed] = EffectData(time, value);
    // As with equipAttackEffect, the duration is handed to the towers and not timed by the layer.
    forEachTower(_towers, [value, time](BattleTower* t) {
        t->extenAttackSpeedShow(value, time, kTowerBuffEquipAttackSpeed);
    });
}

void GameLayer::equipAttackSpeedHide() {
    clearMapEffect(kMapEffectEquipAttackSpeed);
    forEachTower(_towers, [](BattleTower* t) { t->extenAttackSpeedHide(kTowerBuffEquipAttackSpeed); });
}

// ---- the player skill --------------------------------------------------------------------------

void GameLayer::gameSkillEnd(GameLayerSkill*, int taps) {
    // A snapshot: an enemy that dies here reports itself on the dead list, not by leaving this one.
    engine::Array* enemys = engine::Array::createWithArray(_enemys);
    for (engine::Ref* r : *enemys) {
        auto* enemy = dynamic_cast<BattleEnemy*>(r);
        if (!enemy) continue;
        // Each enemy takes the full amount, which is not shared out: 7 taps cost each of them 1400
        // points before whatever reduceHp makes of it. With no taps the damage is 0, yet the hurt
        // effect still plays.
        enemy->reduceHp(static_cast<float>(taps * kSkillDamagePerTap), kPlayerSkillSource);
        enemy->hurtEffect();
    }
}
