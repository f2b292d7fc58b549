// SqBullet: a hero's lingering bullet. Every frame of its flight it hits each enemy on the field it
// meets, once per bullet, and poisons it with its hurt value spread over its remain time (status
// 0x8000). It hits no barriers; its shooter's flight action removes it.
#pragma once

#include <string>

#include "units/BaseBullet.h"

namespace engine {
class Array;
}

class SqBullet : public BaseBullet {
  public:
    // Null when the file is missing.
    static SqBullet* createWithFileName(const std::string& file);
    ~SqBullet() override;
    bool initWithFile(const std::string& file) override;

    virtual float getRemainTime() { return remainTime; }
    virtual void setRemainTime(float value) { remainTime = value; }
    void logic(float dt);
    bool isEnemyHurt(Enemy* enemy);

  private:
    float remainTime = 0.0f;
    engine::Array* hitList = nullptr; // retained
};
