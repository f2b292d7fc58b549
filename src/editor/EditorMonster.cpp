// EditorMonster: the three parts of a monster icon in either build.
#include "editor/EditorMonster.h"

#include "editor/EditorNodes.h"
#include "editor/myclipLabelTTF.h"
#include "editor/wyb_clipLabelTTF.h"
#include "editor/wyb_clipSprite.h"
#include "foundation/CommonUtiles.h"
#include "render/Label.h"
#include "render/Sprite.h"

// Builds a monster icon from a frame, a picture and a name, using the node classes that the chosen
// kind calls for. myCreate() passes type and kind to myInit(), which stores both and adds the
// parts as children, so that moving or scaling the monster carries them along.
const char* const EditorMonsterName[17] = {"怪 1",  "怪 2",  "怪 3",  "怪 4",  "怪 5",  "怪 6",
                                           "怪 7",  "怪 8",  "怪 9",  "怪 10", "怪 11", "怪 12",
                                           "怪 13", "怪 14", "怪 15", "怪 16", "怪 17"};

namespace {
const engine::Color3B kRed(255, 0, 0);

// The editor's own sprite class, or an empty sprite when the file is missing.
engine::Sprite* clipSprite(const std::string& file) {
    // A missing picture gives an empty sprite, so the addChild() calls in myInit() still get a
    // node.
    if (engine::Sprite* sprite = jw::wyb_clipSprite::create(file)) return sprite;
    return engine::Sprite::create();
}

void colour(engine::Label* label) {
    label->setTextColor(engine::Color4B(kRed.r, kRed.g, kRed.b, 255));
}
} // namespace

EditorMonster* EditorMonster::myCreate(int type, int kind) {
    auto* monster = new EditorMonster();
    return engine::finishCreate(monster, monster->myInit(type, kind));
}

bool EditorMonster::myInit(int type, int kind) {
    if (!Node::init()) return false;
    _type = type;
    _kind = kind;
    const std::string icon = CommonUtiles::formatString("enemy%d.png", type);
    // A type outside 0 to 16 gets an empty name instead of reading past the table.
    const std::string name = type >= 0 && type < 17 ? EditorMonsterName[type] : "";
    if (kind == 1) {
        _frame = EditorNodes::picture("equip_horse.png");
        _icon = EditorNodes::picture(icon);
        _name = EditorNodes::label(name, "Arial", 25, kRed);
    } else if (kind == 2) {
        _frame = clipSprite("equip_horse.png");
        _icon = clipSprite(icon);
        _name = jw::myclipLabelTTF::create(name, "Arial", 25);
        colour(_name);
    } else if (kind == 0) {
        _icon = clipSprite(icon);
        _frame = clipSprite("equip_horse.png");
        _name = jw::wyb_clipLabelTTF::create(name, "Arial", 25);
        colour(_name);
        // Children are drawn in the order they are added, so here the frame covers the icon; the
        // other kinds add the frame first.
        addChild(_icon);
        addChild(_frame);
        addChild(_name);
        return true;
    } else {
        // For an unknown kind creation succeeds without parts, and getNameLabel() returns null.
        return true;
    }
    addChild(_frame);
    addChild(_icon);
    // The name under the icon, inside the frame.
    _name->setPosition(0, -30);
    addChild(_name);
    return true;
}

void EditorMonster::onTimer(float) {}
