// ComposeEffectNode: the picture, the clipped glow and their switches.
#include "screens/heroes/ComposeEffectNode.h"

#include "foundation/GameData.h"
#include "foundation/QXParticleManager.h"
#include "render/ClippingNode.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "screens/heroes/ProButton.h"

// Shows an item's picture with a hidden particle glow of the same shape lying over it. Creation
// goes straight on to updateWithType, which throws away the children and builds them anew under
// fixed names; the switches and the recolouring find them by those names, so they do nothing when
// the child is absent.
ComposeEffectNode* ComposeEffectNode::createWithType(int kind) {
    auto* node = engine::createAndInit<ComposeEffectNode>();
    if (node) node->updateWithType(kind);
    return node;
}

bool ComposeEffectNode::init() {
    if (!Node::init()) return false;
    _proId = -1;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    return true;
}

engine::Color4F ComposeEffectNode::getColorOfGrade(int grade) {
    switch (grade) {
    case 0:
        return engine::Color4F(0.84f, 0.88f, 0.89f, 1);
    case 1:
        return engine::Color4F(0.22f, 0.9f, 0.65f, 1);
    case 2:
        return engine::Color4F(0.03f, 0.77f, 0.93f, 1);
    case 3:
        return engine::Color4F(0.6f, 0.35f, 0.91f, 1);
    case 4:
        return engine::Color4F(0.9f, 0.65f, 0.2f, 1);
    default:
        // Also reached with -1, which updateWithType passes for a kind that has no info row; alpha
        // 0 then leaves the glow without a visible colour of its own.
        return engine::Color4F(0, 0, 0, 0);
    }
}

void ComposeEffectNode::updateWithType(int kind) {
    removeAllChildren();
    setProId(kind);

    engine::Sprite* picture = ProButton::getSpriteWithType(kind);
    setContentSize(picture->getContentSize());
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    picture->setPosition(centre);
    addChild(picture, 0, std::string("pro"));

    // The stencil is a second sprite of the same kind, because the first is already a child of
    // this node and has to stay visible by itself.
    auto* clip = engine::ClippingNode::create(ProButton::getSpriteWithType(kind));
    // Only stencil pixels that are almost fully opaque let the glow through, so soft edges of the
    // picture are cut off.
    clip->setAlphaThreshold(0.99f);
    clip->setPosition(centre);
    addChild(clip, 0, std::string("effect"));

    const int grade =
        GameData::shareData()->getProInfoByTag(kind) ? GameData::shareData()->getProGradeByTag(kind) : -1;
    // Without the particle system the clip stays empty, and changeToColor later finds no
    // "particle" and returns.
    if (engine::ParticleSystemQuad* particle =
            QXParticleManager::getInstance()->getParticleNode("composeEffect.plist")) {
        particle->setStartColor(getColorOfGrade(grade));
        particle->setEndColor(getColorOfGrade(grade));
        clip->addChild(particle, 0, std::string("particle"));
    }
    // The glow starts hidden after each rebuild, even if it was showing before;
    // showEffectNode(true) brings it back.
    clip->setVisible(false);
}

void ComposeEffectNode::showEffectNode(bool shown) {
    if (engine::Node* effect = getChildByName("effect")) effect->setVisible(shown);
}

void ComposeEffectNode::showProSprite(bool shown) {
    if (engine::Node* picture = getChildByName("pro")) picture->setVisible(shown);
}

void ComposeEffectNode::changeToColor(const engine::Color4F& colour) {
    engine::Node* effect = getChildByName("effect");
    auto* particle =
        effect ? dynamic_cast<engine::ParticleSystem*>(effect->getChildByName("particle")) : nullptr;
    if (!particle) return;
    particle->setStartColor(colour);
    particle->setEndColor(colour);
}
