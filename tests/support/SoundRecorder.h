// A recorder of the sounds the game asks for through the foundation's audio shortcuts, shared by
// the screen tests: install it with FoundationHooks::setAudio and read `sounds` in order.
#pragma once

#include <string>
#include <vector>

#include "foundation/FoundationHooks.h"

namespace testsupport {

class SoundRecorder : public AudioShortcutsHook {
  public:
    void playBtnSound() override { sounds.push_back("button"); }
    void playDisableBtnSound() override { sounds.push_back("button-disable"); }
    void playEffect(const std::string& name, bool, float, float, float) override { sounds.push_back(name); }
    void playBackgroundMusic(int, bool) override {}
    // How often a sound was asked for.
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& s : sounds)
            n += s == name;
        return n;
    }
    std::vector<std::string> sounds;
};

} // namespace testsupport
