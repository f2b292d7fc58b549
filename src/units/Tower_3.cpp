// Tower_3: artillery shells.
#include "units/Tower_3.h"

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXAudioManager.h"
#include "render/SpriteFrameCache.h"
#include "units/BoomBullet.h"
#include "units/Enemy.h"

namespace {
// The tutorial step in which a landed shell, from the tower's second on, calls
// tutorialBuildTower4.
constexpr int kTutorialShellStep = 22;
}

bool Tower_3::init(int type, int lv) {
    if (!Tower::init(type, lv)) return false;
    hurtProperty.wuXing.tu = 1.0f;
    // Goes with setCanHurtFly(false) on each shell: this one is set on the tower, the other on the
    // explosion.
    enableHurtFly = false;
    shellCount = 0;
    updateDisplay();
    return displayShown();
}

void Tower_3::updateDisplay() {
    // Loaded before showFrame, which looks for a frame by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/tower/t3-animation.plist",
                                                                     engine::Texture2D::PixelFormat::RGBA4444);
    if (!showFrame(CommonUtiles::formatString("t3-l%d-0.png", displayLevel()), engine::Vec2(0.5f, 0.23f))) return;
    getBuffNode()->setPositionY(getBuffNode()->getPositionY() + (displayLevel() < 2 ? 10.0f : 5.0f));
}

void Tower_3::attackAnimationDown() {
    BattleContext* battle = activeGameLayer();
    if (!target || !battle || !getParent()) return;
    QXAudioManager::getInstance()->playEffect("t3Attack");
    BoomBullet* shell = BoomBullet::createWithLv(displayLevel());
    if (!shell) return;
    shell->setCanHurtFly(false);
    shell->setHurtProperty(hurtProperty);
    const engine::Vec2 start = getPosition() + engine::Vec2(0, 40);
    shell->setPosition(start);
    shell->setRange(getHurtRange());
    shell->setHurtValue(getDamage());
    getParent()->addChild(shell, 10000);
    const engine::Vec2 centre = target->getCenter();
    const engine::Vec2 aim = centre + engine::Vec2(randomOffset(10), randomOffset(10));
    // Seconds at 1000 px/s: a centre 500 px away takes 0.5. The distance is taken to the centre,
    // not to the scattered aim, so the real speed differs slightly.
    const float duration = start.distance(centre) / 1000.0f;
    // Counted before the test below, so the second shell already sees 2. A shell that could not be
    // created is not counted.
    ++shellCount;
    // The landing holds no tower or enemy: the tower may be sold while the shell flies.
    auto* land = engine::CallFunc::create([shell] { shell->collision(); });
    if (shellCount >= 2) {
        // Captures nothing and asks for the battle again on landing, since it may have ended
        // during the flight.
        auto* tell = engine::CallFunc::create([] {
            BattleContext* b = Tower::activeGameLayer();
            if (b && b->shouldShowTutorialIndex() == kTutorialShellStep) b->tutorialBuildTower4();
        });
        // The tutorial is told after the explosion, as the sequence runs its steps in order.
        shell->runAction(engine::Sequence::create(engine::MoveTo::create(duration, aim), land, tell));
    } else {
        shell->runAction(engine::Sequence::create(engine::MoveTo::create(duration, aim), land));
    }
}

void Tower_3::wuxingPropertyBeEnabled(Tower* source) {
    Tower::wuxingPropertyBeEnabled(source);
    // Replaces the 1 that init set, so a tower whose search finds no source ends up with 0.
    hurtProperty.wuXing.tu = source ? 1.0f : 0.0f;
}
