// BaseInterfaceLayer: the base of the game's full-screen menus: the stretched background picture,
// a content node in 960 x 640 design coordinates, a title plate with a title and a help button,
// a back button in the top-left corner and the honour display, each made on first request.
// Screens build on the full base (init), on a plain layer (initPlain), may put a node of their
// own in the background's place, and may replace the back button's touch handling.
#pragma once

#include <functional>

#include "scene/Layer.h"
#include "ui/UIWidget.h"

namespace engine {
class Label;
class Scale9Sprite;
namespace ui {
class Button;
}
} // namespace engine
class PropertyFlag;

class BaseInterfaceLayer : public engine::Layer {
  public:
    BaseInterfaceLayer() = default;
    static BaseInterfaceLayer* create();
    // Layer init, background picture and content node.
    bool init() override;
    // Layer init only: no background picture and no content node.
    bool initPlain();

    virtual void help() {}
    // Run by the back button (touch up inside, 32); pops the running scene by default.
    virtual void exit(engine::Ref* sender, int controlEvent);
    // Makes the honour display when missing and shows the current balance.
    virtual void updateMerShow();

    engine::Scale9Sprite* getTitleBg();
    void setTitle(const char* text);
    void showHelpBtn();
    void showExitBtn();
    // The back button's press sound: the door sound (true) or the button click (false).
    void setAsLSInterface(bool doorSound);
    // Replaces the back button's touch handling; nothing without a back button.
    void setExitBtnTouchCallback(const engine::ui::Widget::ccWidgetTouchCallback& callback);
    // Puts `node` where the background picture was (the picture is removed); null only removes.
    void setBackgroundNode(engine::Node* node);

    engine::Node* getBackground() const { return _background; }
    engine::ui::Button* getHelpBtn() const { return _helpBtn; }
    engine::ui::Button* getExitBtn() const { return _exitBtn; }
    PropertyFlag* getMerShow() const { return _merShow; }
    engine::Label* getTitleLabel() const { return _titleLabel; }
    engine::Node* getContentNode() const { return _contentNode; }

  protected:
    void keepMerShowClearOfTitle();

    engine::Node* _background = nullptr;
    engine::ui::Button* _helpBtn = nullptr;
    engine::ui::Button* _exitBtn = nullptr;
    PropertyFlag* _merShow = nullptr;
    engine::Scale9Sprite* _titleBg = nullptr;
    engine::Label* _titleLabel = nullptr;
    engine::Node* _contentNode = nullptr;
};
