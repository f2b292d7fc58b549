// TowerInfo: a tower widget of the prototype map editor: the item frame "pb_proBg.png" with its
// kind ("id:%d", named "id") at the top and level ("lv:%d", named "lv") at the bottom, and the
// record it stands for ("id", "lv", "pos_x", "pos_y").
#pragma once

#include "base/Ref.h"
#include "ui/UIWidget.h"

namespace engine {
class Dictionary;
class Label;
} // namespace engine

class TowerInfo : public engine::ui::Widget {
  public:
    static TowerInfo* createWithId(int kind, int level);
    // The widget of the record's kind and level, with setInfo applied.
    static TowerInfo* createWithDic(engine::Dictionary* record);
    bool initWithId(int kind, int level);
    // Keeps the record, writes its kind and level into the texts, moves to its position.
    void setInfo(engine::Dictionary* record);

    int getKind() const { return _kind; }
    int getLevel() const { return _level; }
    engine::Dictionary* getRecord() const { return _record.get(); }

  private:
    engine::RefPtr<engine::Dictionary> _record;
    int _kind = 0;
    int _level = 0;
    engine::Node* _background = nullptr;
};
