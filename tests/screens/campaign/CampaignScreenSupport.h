// The campaign screens' fixture with two helpers for screens reached by scene changes: waiting
// (a bounded number of frames) until the running scene holds a screen of a type, and a node's
// centre on the screen, where a tap on it lands.
#pragma once

#include "CampaignTestSupport.h"

namespace campaigntest {

class CampaignScreenTest : public CampaignTest {
  protected:
    // The running scene's first child of type T once it is shown, or null after `most` frames.
    template <class T> T* shownScreen(int most = 240) {
        for (int i = 0; i < most; ++i) {
            if (engine::Scene* s = director->getRunningScene())
                for (engine::Node* child : s->getChildren())
                    if (auto* found = dynamic_cast<T*>(child)) return found;
            frames(1);
        }
        return nullptr;
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        return node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
};

} // namespace campaigntest
