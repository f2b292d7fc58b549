// SubLabel: the per-frame reveal step, at most one character per frame once the interval passed.
#include "foundation/ui/SubLabel.h"

#include <clocale>
#include <cstdlib>
#include <cwchar>

#include "foundation/CommonUtiles.h"
#include "render/Label.h"

// Types a text into a label by raising a count of revealed bytes and writing that prefix back.
// setLabel or setOriginStr supplies the text, startShow attaches the node to the label and
// schedules update, and update or showAll ends the run by detaching it. The label is not retained
// and must outlive the reveal.
bool SubLabel::init() {
    if (!Node::init()) return false;
    interval = 0.1f;
    _label = nullptr;
    return true;
}

void SubLabel::onEnter() {
    Node::onEnter();
}

void SubLabel::setLabel(engine::Label* label) {
    _label = label;
    // Replaces a text set earlier through setOriginStr, so that call has to come after this one.
    _text = label ? label->getString() : std::string();
}

void SubLabel::setOriginStr(const char* text) {
    _text = text ? text : "";
}

std::string SubLabel::getCurStr() const {
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(_revealed, 0)), _text.size());
    return _text.substr(0, n);
}

void SubLabel::startShow() {
    // Leaving the old parent may drop the last reference, so the node holds itself until it is
    // attached again.
    retain();
    if (getParent()) removeFromParent();
    if (_label) _label->addChild(this);
    _revealed = 0;
    _elapsed = 0;
    if (_label) _label->setString(getCurStr());
    scheduleUpdate();
    release();
}

void SubLabel::showAll() {
    unscheduleUpdate();
    _revealed = static_cast<int>(_text.size());
    if (_label) _label->setString(_text);
    showOver();
}

// Clamped: a text whose last character is cut short still counts as done.
bool SubLabel::isDone() const {
    return _revealed >= static_cast<int>(_text.size());
}

void SubLabel::showOver() {
    if (getParent()) removeFromParent();
}

void SubLabel::update(float dt) {
    _elapsed += dt;
    if (!(_elapsed > interval)) return;
    // Drops the excess instead of carrying it over: with an interval of 0.1 and frames of 0.04, a
    // step falls on every third frame.
    _elapsed = 0;
    if (_revealed < static_cast<int>(_text.size()))
        _revealed += wideOfWord(_text[static_cast<std::size_t>(_revealed)]);
    if (_revealed > static_cast<int>(_text.size())) _revealed = static_cast<int>(_text.size());
    if (_label) _label->setString(getCurStr());
    if (isDone()) {
        unscheduleUpdate();
        // Kept last, because detaching may release the final reference to this node.
        showOver();
    }
}

int SubLabel::wideOfWord(char leadByte) {
    // A plain char may be signed, and a lead byte such as 0xE4 would then arrive as a negative
    // number.
    return CommonUtiles::wideWithUTF_8(static_cast<unsigned char>(leadByte));
}

void SubLabel::to_wstring(std::wstring& out, const std::string& utf8) {
    std::setlocale(LC_CTYPE, "");
    out.clear();
    std::mbstate_t state{};
    const char* src = utf8.c_str();
    // The first pass only counts, and the second fills the buffer from a fresh source pointer and
    // state. Bytes that the current locale cannot convert leave the result empty. The setlocale
    // call affects the whole process.
    const std::size_t n = std::mbsrtowcs(nullptr, &src, 0, &state);
    if (n == static_cast<std::size_t>(-1)) return;
    out.resize(n);
    src = utf8.c_str();
    state = std::mbstate_t{};
    std::mbsrtowcs(out.data(), &src, n, &state);
}

void SubLabel::to_string(std::string& out, const std::wstring& wide) {
    std::setlocale(LC_CTYPE, "");
    out.clear();
    std::mbstate_t state{};
    const wchar_t* src = wide.c_str();
    // Counts bytes here, not characters, so the buffer fits multi-byte output.
    const std::size_t n = std::wcsrtombs(nullptr, &src, 0, &state);
    if (n == static_cast<std::size_t>(-1)) return;
    out.resize(n);
    src = wide.c_str();
    state = std::mbstate_t{};
    std::wcsrtombs(out.data(), &src, n, &state);
}
