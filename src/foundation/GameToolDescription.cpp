// GameTool's item information panel: the title block (rich-text name and level, owner line,
// grade label) over one property flag per non-zero stat, laid out as a top-down list.
#include <json/json.h>

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/ProModel.h"
#include "foundation/ui/PropertyFlag.h"
#include "foundation/ui/vnRichText.h"
#include "render/Label.h"
#include "render/Sprite.h"

namespace {
// Wraps `top` over `bottom`, both centred horizontally, in a new node.
engine::Node* stackCentred(engine::Node* top, engine::Node* bottom) {
    // Sizes are taken after scaling, since the content size alone ignores a node's scale and the
    // parts would overlap or leave a gap.
    auto sizeOf = [](engine::Node* n) {
        const engine::Size s = n->getContentSize();
        return engine::Size(s.width * n->getScaleX(), s.height * n->getScaleY());
    };
    const engine::Size a = sizeOf(top), b = sizeOf(bottom);
    auto* holder = engine::Node::create();
    const float width = std::max(a.width, b.width);
    holder->setContentSize(engine::Size(width, a.height + b.height));
    // Both parts are anchored at their bottom centre, so the lower part's height is the upper
    // part's y. A 100 x 40 node over a 60 x 20 one gives a holder of 100 x 60, with the parts at
    // (50, 20) and (50, 0). Earlier anchors and positions of the two are overwritten.
    top->setAnchorPoint(engine::Vec2(0.5f, 0));
    top->setPosition(width / 2, b.height);
    bottom->setAnchorPoint(engine::Vec2(0.5f, 0));
    bottom->setPosition(width / 2, 0);
    holder->addChild(top);
    holder->addChild(bottom);
    return holder;
}

std::string kindName(int kind) {
    engine::Dictionary* info = GameData::getInstance()->getProInfoByTag(kind);
    // An unknown kind or a missing name ends in a lookup of the empty key instead of a null
    // access.
    const engine::String* name = info ? info->valueForKey("name") : nullptr;
    return Config::localString(name ? name->getCString() : "");
}
} // namespace

engine::Node* GameTool::generalProInfoNode(const ProModel& model, bool showGrade, const engine::Size& size) {
    auto* panel = engine::Node::create();
    // This size is provisional: once the children are in place the panel is resized to fit them.
    panel->setContentSize(size);

    // Title: the name and "+level" in one centred rich text, held by a node of its size.
    vnRichText* rich = vnRichText::create(vnRichText::CENTER);
    // Turns off sizing by content, so that the fixed 180 x 48 box set next applies.
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(engine::Size(180, 48));
    rich->pushBackElement(vnRichElementText::create(0, engine::Color3B(122, 227, 255), 255,
                                                    kindName(model.ptype), "Helvetica", 24));
    rich->pushBackElement(vnRichElementText::create(
        0, engine::Color3B(129, 255, 0), 255, CommonUtiles::formatString("+%d", model.plv), "Helvetica", 24));
    // Lays out the pushed elements, so it has to follow both pushes and the size setting.
    rich->formatText();
    // The title gets a holder because the later stacking changes the anchor and position of the
    // node it is given. Inside the holder the rich text stays centred.
    engine::Node* top = engine::Node::create();
    top->setContentSize(rich->getContentSize());
    rich->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    rich->setPosition(rich->getContentSize().width / 2, rich->getContentSize().height / 2);
    top->addChild(rich);

    // Each optional line wraps the title so far in a new holder. With both present, the name and
    // owner line form one block and the grade label goes below it.
    if (model.isOwner()) {
        const Json::Value& heroName =
            Config::jsonForKey("ui_config/HeroUIInfo.json",
                               CommonUtiles::formatString("%d", model.owner).c_str(), "name", nullptr);
        // A hero entry without a text name leaves the brackets empty, as asString is called on
        // strings only.
        const std::string owner = heroName.isString() ? Config::localString(heroName.asString()) : "";
        const std::string line = CommonUtiles::formatString("\xEF\xBC\x88%s\xEF\xBC\x89", owner.c_str()) +
                                 Config::localString("preserve");
        auto* label = engine::Label::createWithSystemFont(line, "Helvetica", 18);
        label->setColor(engine::Color3B(129, 255, 0));
        top = stackCentred(top, label);
    }
    if (showGrade) {
        const std::string frame = CommonUtiles::formatString("proview_label_%d.png", model.grade);
        engine::Sprite* grade = engine::Sprite::createWithSpriteFrameName(frame);
        // A missing frame is replaced by a placeholder of 80 x 24, so the title block still
        // reserves room for the label. Grade 2 asks for "proview_label_2.png".
        if (!grade) grade = engine::Sprite::createPlaceholder(frame, engine::Size(80, 24));
        top = stackCentred(top, grade);
    }
    // Has to be added before any flag, because the layout below treats the first child as the
    // title. The name goes to the outermost holder, whichever lines it contains.
    panel->addChild(top, 0, std::string("label_name"));

    struct Stat {
        const char* key;
        float value;
    };
    auto addFlags = [panel](std::initializer_list<Stat> stats, bool plus) {
        for (const Stat& s : stats) {
            // Only an exact zero is left out; negative values still get a flag. A key for which no
            // flag is created is passed over without a gap, since the layout goes by the children
            // that exist.
            if (s.value == 0) continue;
            if (PropertyFlag* flag = PropertyFlag::createWithKey(s.key, s.value, plus)) {
                flag->showTitleLabel(true);
                panel->addChild(flag);
            }
        }
    };
    // The order of these blocks is the order on screen. A group without values is skipped whole,
    // and within a group addFlags drops the single zero stats.
    if (model.baseProperty.haveValue())
        addFlags({{"attack", model.attack()},
                  {"attackspeed", model.attackSpeed()},
                  {"attackrange", model.attackRange()},
                  {"movespeed", model.moveSpeed()}},
                 true);
    if (model.extenProperty.haveValue())
        addFlags({{"exten_attack", model.extenAttack()},
                  {"exten_attackspeed", model.extenAttackSpeed()},
                  {"exten_attackrange", model.extenAttackRange()},
                  {"exten_movespeed", model.extenMoveSpeed()},
                  {"exten_deadlyattack", model.deadlyAttack()},
                  {"exten_crip", model.crip()},
                  {"exten_ignoredefence", model.ignoreDefense()}},
                 true);
    if (model.wuxingProperty.haveValue())
        addFlags({{"wuxing_jin", model.jin()},
                  {"wuxing_mu", model.mu()},
                  {"wuxing_shui", model.shui()},
                  {"wuxing_huo", model.huo()},
                  {"wuxing_tu", model.tu()}},
                 true);
    // The constant group is the only one to pass false for the plus argument.
    if (model.constantValue.haveValue())
        addFlags(
            {{"constant_movespeed", model.constantMoveSpeed()}, {"constant_wuxing", model.constantWuXing()}},
            false);
    if (model.towerProperty.haveValue())
        addFlags({{"tower_attack", model.towerAttack()},
                  {"tower_attackspeed", model.towerAttackSpeed()},
                  {"tower_attackrange", model.towerAttackRange()}},
                 true);

    // A top-down list: the title block centred, the flags left-aligned under it.
    float width = 0, height = 0;
    // The first pass only measures: the widest child sets the width and the scaled heights add up.
    // The total must be known before placing, because y counts upwards from the bottom edge.
    for (engine::Node* child : panel->getChildren()) {
        width = std::max(width, child->getContentSize().width * child->getScaleX());
        height += child->getContentSize().height * child->getScaleY();
    }
    panel->setContentSize(engine::Size(width, height));
    float y = height;
    bool first = true;
    for (engine::Node* child : panel->getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        // Moves down by the child's own height first, as the children are anchored at their lower
        // edge. A title of 60 and two flags of 20 make a height of 100 and land at y 40, 20 and 0.
        y -= h;
        if (first) {
            // The title is centred over the widest child, so a flag wider than the title shifts it
            // to the right.
            child->setAnchorPoint(engine::Vec2(0.5f, 0));
            child->setPosition(width / 2, y);
            first = false;
        } else {
            child->setAnchorPoint(engine::Vec2(0, 0));
            child->setPosition(0, y);
        }
    }
    return panel;
}
