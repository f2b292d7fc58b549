// EditorTower: the frame and its two labels.
#include "editor/EditorTower.h"

#include "editor/Configuration.h"
#include "editor/EditorNodes.h"
#include "foundation/CommonUtiles.h"
#include "render/Label.h"
#include "render/Sprite.h"

// Shows a tower's type and level as two red labels over a frame picture. Both values are stored
// and turned into text once, during init.
EditorTower* EditorTower::create(int type, int level) {
    return engine::createAndInit<EditorTower>(type, level);
}

bool EditorTower::init(int type, int level) {
    if (!Node::init()) return false;
    _type = type;
    _level = level;
    addChild(EditorNodes::picture("equip_horse.png"));
    const engine::Color3B red(255, 0, 0);
    _idLabel = EditorNodes::label(CommonUtiles::formatString("id:%d", type), "Arial", 35, red);
    // Only the offset is scaled, not the font size: with yScale 1.5 the labels stand at -30 and
    // 30.
    _idLabel->setPosition(0, -20 * jw::yScale);
    addChild(_idLabel);
    _lvLabel = EditorNodes::label(CommonUtiles::formatString("lv:%d", level), "Arial", 35, red);
    _lvLabel->setPosition(0, 20 * jw::yScale);
    addChild(_lvLabel);
    return true;
}
