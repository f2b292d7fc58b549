// BarrierInfo: a barrier widget of the prototype map editor: the barrier's picture standing on
// the widget's bottom centre, the widget as large as the picture, and the record it stands for
// ("id", "pos_x", "pos_y"). The picture names it asks for carry no extension and find nothing:
// the widget then has no picture and no size.
#pragma once

#include <string>

#include "base/Ref.h"
#include "ui/UIWidget.h"

namespace engine {
class Dictionary;
class Sprite;
} // namespace engine

class BarrierInfo : public engine::ui::Widget {
  public:
    static BarrierInfo* createWithId(int kind);
    static BarrierInfo* createWithDic(engine::Dictionary* record);
    bool initWithId(int kind);
    // Keeps the record, shows the picture of its "id" and moves to its position.
    void setInfo(engine::Dictionary* record);

    int getKind() const { return _kind; }
    engine::Dictionary* getRecord() const { return _record.get(); }
    engine::Sprite* getPicture() const { return _picture; }

  private:
    void showPicture(const std::string& name);

    engine::RefPtr<engine::Dictionary> _record;
    int _kind = 0;
    engine::Sprite* _picture = nullptr;
};
