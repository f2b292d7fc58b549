// The captioned corner buttons of the world map (to the city, the shop, the social service and
// the leaderboard): a push button on the class's icon with a localised caption on a plate.
// CommBtn is the plain variant without a background.
#pragma once

#include "ui/ControlButton.h"

class CornerCaptionBtn : public engine::extension::ControlButton {
  public:
    // Builds the button on `iconFrame` with the localised caption of `captionKey`.
    bool initWithIconAndCaption(const char* iconFrame, const char* captionKey, bool centreOnFrame);
    engine::Node* getCaptionPlate() const { return _plate; }
    engine::Node* getCaption() const { return _caption; }

  protected:
    engine::Node* _plate = nullptr;
    engine::Node* _caption = nullptr;
};

class NestBtn : public CornerCaptionBtn {
  public:
    static NestBtn* create() { return engine::createAndInit<NestBtn>(); }
    bool init() override { return initWithIconAndCaption("pb_LianShanBtn.png", "liangshan", false); }
};

class ShopBtn : public CornerCaptionBtn {
  public:
    static ShopBtn* create() { return engine::createAndInit<ShopBtn>(); }
    bool init() override { return initWithIconAndCaption("pb_shopBtn.png", "shop", false); }
};

class KTBtn : public CornerCaptionBtn {
  public:
    static KTBtn* create() { return engine::createAndInit<KTBtn>(); }
    bool init() override { return initWithIconAndCaption("pb_ktBtn.png", "social", true); }
};

class RankBtn : public CornerCaptionBtn {
  public:
    static RankBtn* create() { return engine::createAndInit<RankBtn>(); }
    bool init() override { return initWithIconAndCaption("pb_rankBtn.png", "leaderboard", false); }
};

class CommBtn : public engine::extension::ControlButton {
  public:
    static CommBtn* create() { return engine::createAndInit<CommBtn>(); }
    bool init() override;
};
