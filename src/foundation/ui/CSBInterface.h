// CSBInterface: the interface of nodes built from layout files. After the layout loader has built
// a node that implements it, construct() lets the node find its named children and bind them.
#pragma once

#include <string>

#include "loaders/LayoutLoader.h"

class CSBInterface : public engine::LayoutCallbackHandler {
  public:
    engine::ui::Widget::ccWidgetTouchCallback
    onLocateTouchCallback(const std::string& callBackName) override {
        (void)callBackName;
        return nullptr;
    }
    engine::ui::Widget::ccWidgetClickCallback
    onLocateClickCallback(const std::string& callBackName) override {
        (void)callBackName;
        return nullptr;
    }
    engine::ui::Widget::ccWidgetEventCallback
    onLocateEventCallback(const std::string& callBackName) override {
        (void)callBackName;
        return nullptr;
    }
    // Called once after the layout holding the node is built; children are constructed first.
    virtual void construct() {}
};
