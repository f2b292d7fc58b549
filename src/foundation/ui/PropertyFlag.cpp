// PropertyFlag: icon, title and value rules by key, and the row layout.
#include "foundation/ui/PropertyFlag.h"

#include <cmath>
#include <cstring>

#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "render/Label.h"
#include "render/Sprite.h"

namespace {
// Builds a row of icon, title and value from a property key, which decides the frame name, the
// title and the number format. Both factories end in init, which stores the key and the sign
// choice before it makes the parts, because setValue reads both through formatValue. Setters that
// swap a part, its text or the gap finish in updateShow, which measures the parts again and places
// them from left to right. The parts live as children of the node; the member pointers take no
// reference of their own.
bool holds(const std::string& key, const char* part) {
    return key.find(part) != std::string::npos;
}
bool isAny(const std::string& key, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (key == n) return true;
    return false;
}
// Whole when the value equals the integer conversion of its ceiling.
bool isWhole(float value) {
    return value == static_cast<float>(static_cast<int>(std::ceil(value)));
}
// "%.f" for whole values, else rounded to one decimal.
std::string wholeOrOneDecimal(float value) {
    if (isWhole(value)) return CommonUtiles::formatString("%.f", value);
    // Adds half a tenth and floors, so 2.34 gives 23.9, then 23 and "2.3", while 2.37 gives 24.2
    // and "2.4". A value just under a whole number keeps its decimal: 2.98 prints "3.0", where an
    // exact 3 prints "3".
    const double rounded = std::floor((static_cast<double>(value) + 0.05) * 10.0) / 10.0;
    return CommonUtiles::formatString("%.1f", rounded);
}
// Takes a fraction, so 0.125 becomes "12.5%". Zero is a bare "0" without the percent sign.
std::string percentOrZero(float value) {
    if (value == 0) return "0";
    return CommonUtiles::formatString("%.1f%%", value * 100);
}
} // namespace

PropertyFlag* PropertyFlag::createWithKey(const char* key, float value, bool plusSign) {
    auto* flag = new PropertyFlag();
    if (!flag->init(key, value, plusSign)) {
        delete flag;
        return nullptr;
    }
    flag->autorelease();
    return flag;
}

PropertyFlag* PropertyFlag::createWithType(int type, float value) {
    // The temporary string from getKeyWithType lives until this whole expression ends, so its
    // c_str stays valid while init copies it into _key.
    return createWithKey(getKeyWithType(type).c_str(), value, false);
}

std::string PropertyFlag::getKeyWithType(int type) {
    // Indexed by FlagType, so the order must follow that enum, and the bound of 11 below must
    // change together with the table.
    static const char* const kKeys[] = {"attack",    "attackspeed",  "attackrange",   "movespeed",
                                        "crip",      "deadlyattack", "ignoredefence", "wuxing_jin",
                                        "wuxing_mu", "wuxing_shui",  "wuxing_huo",    "wuxing_tu"};
    if (type < 0 || type > 11) return "";
    return kKeys[type];
}

bool PropertyFlag::init(const char* key, float value, bool plusSign) {
    if (!Node::init()) return false;
    _key = key ? key : "";
    _plusSign = plusSign;
    setAnchorPoint(engine::Vec2(0, 0.5f));
    _icon = getSpriteWithKey(_key.c_str());
    if (_icon) addChild(_icon);
    convertStrToTitleStr(_key.c_str());
    _showTitle = true;
    _titleLabel = makeLabel(_titleText);
    addChild(_titleLabel);
    // Makes the value label and runs the first layout, so the key, the sign choice, the icon, the
    // title label and _showTitle must be in place by now.
    setValue(value);
    if (_key == "mer") _gap = 0;
    return true;
}

engine::Label* PropertyFlag::makeLabel(const std::string& text) {
    auto* label = engine::Label::createWithSystemFont(text, "Helvetica", 20, engine::Size::ZERO,
                                                      engine::TextHAlignment::CENTER);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setColor(engine::Color3B(255, 233, 198));
    return label;
}

std::string PropertyFlag::iconFrameOfKey(const std::string& key) {
    // Compared whole, because "attack" is also a part of "attackspeed" and "attackrange". The
    // substring tests let prefixed keys share a frame: "exten_movespeed" and "constant_movespeed"
    // both get the movespeed icon.
    if (isAny(key, {"attack", "exten_attack", "tower_attack"})) return "pb_flag_attack.png";
    if (holds(key, "movespeed")) return "pb_flag_movespeed.png";
    if (holds(key, "attackspeed")) return "pb_flag_attackspeed.png";
    if (isAny(key, {"attackrange", "exten_attackrange"})) return "pb_flag_attackrange.png";
    if (isAny(key, {"crit", "crip", "exten_crip"})) return "pb_flag_crip.png";
    if (holds(key, "deadlyattack")) return "pb_flag_deadlyattack.png";
    if (holds(key, "ignoredefence")) return "pb_flag_ignoredefence.png";
    if (holds(key, "wuxing_jin")) return "pb_flag_jin.png";
    if (holds(key, "wuxing_mu")) return "pb_flag_mu.png";
    if (holds(key, "wuxing_shui")) return "pb_flag_shui.png";
    if (holds(key, "wuxing_huo")) return "pb_flag_huo.png";
    if (holds(key, "wuxing_tu")) return "pb_flag_tu.png";
    if (key == "mer") return "pb_flag_mer.png";
    return "";
}

engine::Sprite* PropertyFlag::getSpriteWithKey(const char* key) {
    const std::string frame = iconFrameOfKey(key ? key : "");
    if (frame.empty()) return nullptr;
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame);
    // A key that has a frame name but whose sprite cannot be made gets a 32 by 32 placeholder, so
    // the row keeps room for an icon.
    return icon ? icon : engine::Sprite::createPlaceholder(frame, engine::Size(32, 32));
}

// Looks for the exact key and stops at the first hit. Only _titleText changes; a title label that
// already exists keeps its string, which is why init calls this before it makes the label.
void PropertyFlag::convertStrToTitleStr(const char* keyText) {
    static const std::pair<const char*, const char*> kTitles[] = {
        {"attack", "attack"},
        {"exten_attack", "attack"},
        {"movespeed", "movespeed"},
        {"exten_movespeed", "movespeed"},
        {"attackspeed", "attackspeed"},
        {"exten_attackspeed", "attackspeed"},
        {"attackrange", "attackrange"},
        {"exten_attackrange", "attackrange"},
        {"crip", "crit"},
        {"exten_crip", "crit"},
        {"crit", "crit"},
        {"deadlyattack", "deadly attack"},
        {"exten_deadlyattack", "deadly attack"},
        {"ignoredefence", "ignore defense"},
        {"exten_ignoredefence", "ignore defense"},
        {"wuxing_jin", "jin"},
        {"wuxing_mu", "mu"},
        {"wuxing_shui", "shui"},
        {"wuxing_huo", "huo"},
        {"wuxing_tu", "tu"},
        {"constant_movespeed", "fixed movespeed"},
        {"constant_wuxing", "fixed wuxing"},
        {"tower_attack", "tower addition attack"},
        {"tower_attackspeed", "tower addition attackspeed"},
        {"mer", "honor"},
    };
    const std::string key = keyText ? keyText : "";
    for (const auto& [k, title] : kTitles) {
        if (key == k) {
            _titleText = Config::localString(title);
            return;
        }
    }
}

std::string PropertyFlag::formatValue(const std::string& key, float value, bool plusSign) {
    // Zero gets no plus, and a negative value brings its own minus from the number format.
    std::string text = (value > 0 && plusSign) ? "+" : "";
    if (holds(key, "exten")) {
        text += CommonUtiles::formatString("%.1f%%", value * 100);
    } else if (holds(key, "base")) {
        text += wholeOrOneDecimal(value);
    } else if (holds(key, "constant")) {
        if (key == "constant_movespeed")
            text += CommonUtiles::formatString(value == std::ceil(value) ? "%.f" : "%.1f", value);
        else if (key == "constant_wuxing")
            text += CommonUtiles::formatString("%.1f%%", value * 100);
    } else if (holds(key, "wuxing")) {
        text += percentOrZero(value);
    } else if (isAny(key, {"attack", "attackrange"})) {
        text += CommonUtiles::formatString("%.f", value);
    } else if (key == "attackspeed") {
        text += CommonUtiles::formatString("%.1f", value);
    } else if (holds(key, "movespeed")) {
        text += CommonUtiles::formatString("%.f", value);
    } else if (isAny(key, {"ignoredefence", "deadlyattack", "crip"})) {
        text += percentOrZero(value);
    } else if (holds(key, "tower")) {
        // "tower_attack" gets this far because the "attack" test above compares the whole key;
        // 0.25 becomes "25%".
        text += CommonUtiles::formatString("%.f%%", value * 100);
    } else {
        text += wholeOrOneDecimal(value);
    }
    return text;
}

void PropertyFlag::setValue(float value) {
    // Uses the sign choice of this moment, so a change through showPlusSign shows from the next
    // setValue on.
    setValueStr(formatValue(_key, value, _plusSign).c_str());
}

// Writes the text as given, past the key's format; the next setValue overwrites it. The layout
// must run again because the new string can change the row's size.
void PropertyFlag::setValueStr(const char* text) {
    if (!_valueLabel) {
        _valueLabel = makeLabel("");
        addChild(_valueLabel);
    }
    _valueLabel->setString(text ? text : "");
    updateShow();
}

void PropertyFlag::setTitleStr(const char* text) {
    _titleText = text ? text : "";
    if (!_titleLabel) {
        _titleLabel = makeLabel(_titleText);
        addChild(_titleLabel);
    } else {
        _titleLabel->setString(_titleText);
    }
    // Also brings back a hidden title, and does the layout for the new text.
    showTitleLabel(true);
}

void PropertyFlag::showTitleLabel(bool show) {
    _showTitle = show;
    // The label can be gone after setTitleLabel(nullptr). It is made again from the kept
    // _titleText, even when the call hides the title.
    if (!_titleLabel) {
        _titleLabel = makeLabel(_titleText);
        addChild(_titleLabel);
    }
    updateShow();
}

void PropertyFlag::showFarAttack() {
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("pb_flag_attack_far.png");
    setFlag(icon ? icon : engine::Sprite::createPlaceholder("pb_flag_attack_far.png", engine::Size(32, 32)));
}

void PropertyFlag::setOffset(float gap) {
    _gap = gap;
    updateShow();
}

// Leaves _titleText alone, so getTitleStr goes on returning the earlier text and not the string of
// the new label.
void PropertyFlag::setTitleLabel(engine::Label* label) {
    if (_titleLabel) _titleLabel->removeFromParent();
    _titleLabel = label;
    if (label) addChild(label);
    updateShow();
}

void PropertyFlag::setValueLabel(engine::Label* label) {
    if (_valueLabel) _valueLabel->removeFromParent();
    _valueLabel = label;
    if (label) addChild(label);
    updateShow();
}

void PropertyFlag::setFlag(engine::Sprite* icon) {
    if (_icon) _icon->removeFromParent();
    _icon = icon;
    if (icon) addChild(icon);
    updateShow();
}

// Measures each part with its scale, a missing part counting as zero. With an icon 32 wide, a
// title of 60, a value of 40 and a gap of 3, the node is 132 wide, the title starts at 35 and the
// value at 95. With the title hidden the width is 72 and the value starts at 35. The gap shifts
// the labels but is not added to the width.
void PropertyFlag::updateShow() {
    auto scaled = [](engine::Node* n) {
        if (!n) return engine::Size(0, 0);
        const engine::Size s = n->getContentSize();
        return engine::Size(s.width * n->getScaleX(), s.height * n->getScaleY());
    };
    const engine::Size icon = scaled(_icon), value = scaled(_valueLabel), title = scaled(_titleLabel);
    float width = icon.width + value.width;
    float height = std::max(icon.height, value.height);
    if (_showTitle) {
        width += title.width;
        height = std::max(height, title.height);
    }
    setContentSize(engine::Size(width, height));
    // Uses half the icon's own height, while the labels use half the row's height, so the two
    // differ when a label is taller than the icon.
    if (_icon) _icon->setPosition(icon.width / 2, icon.height / 2);
    // Positions are of the labels' left edges, adjusted by their anchors.
    auto place = [height](engine::Node* n, const engine::Size& s, float x) {
        n->setPosition(x + s.width * n->getAnchorPoint().x, height / 2);
    };
    float x = icon.width + _gap;
    if (_titleLabel) {
        _titleLabel->setVisible(_showTitle);
        if (_showTitle) {
            place(_titleLabel, title, x);
            x += title.width;
        }
    }
    if (_valueLabel) place(_valueLabel, value, x);
}
