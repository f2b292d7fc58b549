// EnemyUnit: an enemy of the prototype wave editor: a touch-enabled widget the size of the item
// frame "pb_proBg.png" showing the picture "enemy<type>.png" at its centre.
#pragma once

#include "ui/UIWidget.h"

class EnemyUnit : public engine::ui::Widget {
  public:
    static EnemyUnit* createWithType(int type);
    bool initWithType(int type);
    // Stores the type and shows its picture (named "enemy") in place of the one before.
    void setType(int type);
    int getType() const { return _type; }

  private:
    int _type = 0;
};
