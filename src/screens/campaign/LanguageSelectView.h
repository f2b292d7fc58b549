// LanguageSelectView: the language choice panel of the main menu. One button per language of
// the layout (its tag is the language id), the offered languages enabled, the effective one
// marked. Choosing a language other than the stored choice stores it for the next start, says
// so in a toast and closes the panel; a touch that begins and ends outside the panel closes it.
#pragma once

#include "scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class LanguageSelectView : public engine::Node {
  public:
    static LanguageSelectView* create();
    bool init() override;

    void btnPressed(engine::Ref* sender);
    engine::Node* getPanel() const { return _panel; }

  private:
    engine::Node* _panel = nullptr;
};
