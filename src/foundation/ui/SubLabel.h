// SubLabel: reveals a text in an existing label one UTF-8 character per step, like a typewriter.
// It rides on the driven label as a child while revealing and removes itself when done.
// SubLabelProtocol is an empty marker base of the typewriter's owners.
#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {
class Label;
}

class SubLabelProtocol {
  public:
    virtual ~SubLabelProtocol() = default;
};

class SubLabel : public engine::Node {
  public:
    bool init() override;
    void onEnter() override;

    // Sets the driven label and takes its current string as the text.
    void setLabel(engine::Label* label);
    engine::Label* getLabel() const { return _label; }
    // Null gives the empty text.
    void setOriginStr(const char* text);
    const std::string& getOriginStr() const { return _text; }
    // The revealed leading bytes of the text.
    std::string getCurStr() const;
    // Restarts revealing from an empty label.
    void startShow();
    void pauseShow() { pause(); }
    void resumeShow() { resume(); }
    // Shows the whole text, stops and takes the typewriter off its parent.
    void showAll();
    // True once the revealed count has reached (or passed) the text's byte length.
    bool isDone() const;
    void showOver();
    void update(float dt) override;

    // Byte length of the UTF-8 character that starts with this byte.
    static int wideOfWord(char leadByte);
    static void to_wstring(std::wstring& out, const std::string& utf8);
    static void to_string(std::string& out, const std::wstring& wide);

    float interval = 0.1f; // seconds per character

  protected:
    engine::Label* _label = nullptr; // not retained
    float _elapsed = 0;
    std::string _text;
    int _revealed = 0;
};
