// Hero_4: the coin rain.
#include "units/heroes/Hero_4.h"

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/QXParticleManager.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "scene/Layer.h"
#include "units/heroes/HeroSkillTable.h"

// Drops a shower of coins and starts a timed gold effect in the battle. skillBegin plays the cast
// effect, whose callback, coinDrop, does the rest. The falling coins are decoration that cleans
// itself up, while the effect itself is handed to the battle through sernEffectShow.
bool Hero_4::init() {
    if (!initAsType(4)) return false;
    addSheets({"animation/hero/moneySkill-animation.plist", "animation/hero/sern-s-animation.plist"});
    return true;
}

void Hero_4::skillBegin() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    playCastEffect(
        "sern-s-", 8, 0.1f, [this] { coinDrop(); }, roleCentre());
    playSkillSound("senSkill");
}

void Hero_4::coinDrop() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    if (engine::Layer* layer = battle->getBattleLayer()) {
        const engine::Size size = layer->getContentSize();
        for (int i = 0; i < HeroSkillTable::row(4).count; ++i) {
            engine::Sprite* coin = effectSprite("moneySkill-0.png");
            // With the anchor at the bottom centre, a coin placed at the layer's full height
            // starts just above the top edge.
            coin->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
            // The glitter is optional: without the particle node the coin still falls. As a child
            // of the coin it moves along with it.
            if (engine::ParticleSystemQuad* gold =
                    QXParticleManager::getInstance()->getParticleNode("gold.plist")) {
                gold->setAutoRemoveOnFinish(true);
                gold->setPosition(coin->getContentSize().width / 2.0f, 0.0f);
                coin->addChild(gold);
            }
            coin->setPosition(CommonUtiles::myRand_0_1() * size.width, size.height);
            coin->setScale(Config::ratio() * 0.5f);
            layer->addChild(coin);
            coin->runAction(frameLoop("moneySkill-", 5, 0.08f));
            const float f = CommonUtiles::myRand_0_1() > 0.3f ? CommonUtiles::myRand_0_1() : 0.3f;
            // Coins start 0.1 s apart. Each then falls for 0.4 s, rests 0.4 s and fades for 0.5 s,
            // so the coin with i = 4 starts at 0.4 s and is removed at about 1.7 s.
            coin->runAction(
                engine::Sequence::create(engine::DelayTime::create(0.1f * static_cast<float>(i)),
                                         engine::MoveBy::create(0.4f, engine::Vec2(0.0f, -f * size.height)),
                                         engine::DelayTime::create(0.4f), engine::FadeTo::create(0.5f, 0),
                                         engine::RemoveSelf::create(), nullptr));
        }
    }
    // This stands outside the layer check, so the gold effect starts even when there is no layer
    // to show coins on.
    battle->sernEffectShow(HeroSkillTable::skillValue(4, skillLevel()),
                           HeroSkillTable::skillTime(4, skillLevel()));
}
