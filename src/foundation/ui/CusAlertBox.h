// CusAlertBox: the game's modal message box: a title, a scrolling message and a centred row of
// buttons. A press reports the button's index to a receiver and to a callback, then closes the
// box. CusAlertLabel is a small self-removing message label of the same family.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/Label.h"
#include "scene/Node.h"

namespace engine {
class Menu;
class FiniteTimeAction;
class Sprite;
} // namespace engine
class CusAlertBox;
class RQScrollLabel;

// Receiver of the box's button presses.
class CusAlertBoxProtocol {
  public:
    virtual void alertBoxEventsCallBack(CusAlertBox* box, int index, const char* text) {
        (void)box, (void)index, (void)text;
    }
};

class CusAlertBox : public engine::Node {
  public:
    using Callback = std::function<void(CusAlertBox*, int, const std::string)>;

    // create(title, message, "OK", "Cancel", nullptr): the labels end with a null pointer and
    // may be empty (first label null). Autoreleased; the caller adds and places it.
    static CusAlertBox* create(const char* title, const char* message, const char* firstLabel, ...);
    // The same with the labels as a list.
    static CusAlertBox* createWithLabels(const char* title, const char* message,
                                         const std::vector<std::string>& labels);
    bool init(const char* title, const char* message, const std::vector<std::string>& labels);

    void setDelegate(CusAlertBoxProtocol* receiver) { _receiver = receiver; }
    void setCallback(const Callback& callback) { _callback = callback; }
    // Rebuilds the message with another horizontal alignment.
    void setTextAlignment(engine::TextHAlignment alignment);
    // Looks for a push button with that tag among the box's own children (the buttons live in
    // the menu, so this finds none).
    engine::Node* getBtnByIndex(int index);

    engine::Label* getTitleLabel() const { return _titleLabel; }
    RQScrollLabel* getMessageBox() const { return _message; }
    engine::Menu* getMenu() const { return _menu; }
    engine::Node* getContentNode() const { return _content; }

  protected:
    void initBtnWithLabelStr(const std::vector<std::string>& labels);
    engine::Node* itemWithStr(const std::string& text);
    void btnPressed(engine::Ref* sender);

    CusAlertBoxProtocol* _receiver = nullptr;
    Callback _callback;
    engine::Label* _titleLabel = nullptr;
    RQScrollLabel* _message = nullptr;
    engine::Node* _content = nullptr;
    engine::Menu* _menu = nullptr;
    std::string _messageText;
};

class CusAlertLabel : public engine::Node {
  public:
    static CusAlertLabel* createWithStr(const char* text);
    bool initWithStr(const char* text);
    void setLabelStr(const char* text);
    void setLabel(engine::Label* label);
    engine::Label* getLabel() const { return _label; }
    void updateShow();
    // Runs the action, waits 2 s, then removes the label; nothing with a null action.
    void showWithAnimate(engine::FiniteTimeAction* action);
    // Runs the action and removes the label; with a null action removes it at once.
    void hideWithAnimate(engine::FiniteTimeAction* action);

  protected:
    engine::Label* _label = nullptr;
    engine::Sprite* _background = nullptr;
};
