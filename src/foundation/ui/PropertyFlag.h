// PropertyFlag: one property as a small horizontal row: an icon chosen by the property's key, a
// localised title and the value written in the key's format (whole number, one decimal or a
// percentage of a fraction).
#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

class PropertyFlag : public engine::Node {
  public:
    enum FlagType {
        kAttack = 0,
        kAttackSpeed = 1,
        kAttackRange = 2,
        kMoveSpeed = 3,
        kCrip = 4,
        kDeadlyAttack = 5,
        kIgnoreDefence = 6,
        kWuXingJin = 7,
        kWuXingMu = 8,
        kWuXingShui = 9,
        kWuXingHuo = 10,
        kWuXingTu = 11,
    };

    static PropertyFlag* createWithKey(const char* key, float value, bool plusSign);
    static PropertyFlag* createWithType(int type, float value);
    bool init(const char* key, float value, bool plusSign);

    void setValue(float value);
    void setValueStr(const char* text);
    void setTitleStr(const char* text);
    void showTitleLabel(bool show);
    void showPlusSign(bool show) { _plusSign = show; }
    void showFarAttack();
    void setOffset(float gap);
    void setTitleLabel(engine::Label* label);
    void setValueLabel(engine::Label* label);
    void setFlag(engine::Sprite* icon);
    // The icon of a key, or null for a key without icon.
    static engine::Sprite* getSpriteWithKey(const char* key);
    // The frame name of a key's icon ("" for none).
    static std::string iconFrameOfKey(const std::string& key);
    // Sets the title text from the key; a key without title leaves it as it was.
    void convertStrToTitleStr(const char* key);
    static std::string getKeyWithType(int type);
    // The value text of a key, as setValue writes it.
    static std::string formatValue(const std::string& key, float value, bool plusSign);
    void updateShow();

    engine::Label* getTitleLabel() const { return _titleLabel; }
    engine::Label* getValueLabel() const { return _valueLabel; }
    engine::Sprite* getFlag() const { return _icon; }
    const std::string& getKey() const { return _key; }
    const std::string& getTitleStr() const { return _titleText; }
    float getOffset() const { return _gap; }
    bool isTitleShown() const { return _showTitle; }

  protected:
    static engine::Label* makeLabel(const std::string& text);

    float _gap = 3.0f;
    bool _showTitle = false;
    bool _plusSign = false;
    std::string _titleText;
    engine::Label* _titleLabel = nullptr;
    engine::Label* _valueLabel = nullptr;
    engine::Sprite* _icon = nullptr;
    std::string _key;
};
