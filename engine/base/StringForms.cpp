// Parsers and printers for the "{x,y}" / "{{x,y},{w,h}}" text forms.
#include "base/StringForms.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

// A tiny recursive-descent reader over the text; any failure makes the whole parse fail.
class Reader {
  public:
    explicit Reader(const std::string& s) : _s(s) {}

    void skipSpace() {
        while (_p < _s.size() && (_s[_p] == ' ' || _s[_p] == '\t' || _s[_p] == '\n' || _s[_p] == '\r'))
            ++_p;
    }
    // A mismatch uses up only the leading spaces, never the unexpected character.
    bool expect(char c) {
        skipSpace();
        if (_p < _s.size() && _s[_p] == c) {
            ++_p;
            return true;
        }
        return false;
    }
    bool number(float& out) {
        skipSpace();
        if (_p >= _s.size()) return false;
        const char* begin = _s.c_str() + _p;
        char* end = nullptr;
        double v = std::strtod(begin, &end);
        // strtod leaves end at begin when it finds no number. The finite test also turns away
        // "inf", "nan" and overflowing text such as "1e999".
        if (end == begin || !std::isfinite(v)) return false;
        // Moves past the number alone: in "{1.5,2}" the position goes from 1 to 4, where the comma
        // is expected next.
        _p += static_cast<size_t>(end - begin);
        out = static_cast<float>(v);
        return true;
    }
    // "{a,b}"
    bool pair(float& a, float& b) {
        // Stops at the first token that fails, by which time a may already be written, so callers
        // must ignore both outputs on false.
        return expect('{') && number(a) && expect(',') && number(b) && expect('}');
    }
    bool atEnd() {
        skipSpace();
        return _p == _s.size();
    }

  private:
    // A reference, not a copy: the text must outlive the reader.
    const std::string& _s;
    size_t _p = 0;
};

template <class F> std::string shortest(F v) {
    if (v == 0) return "0"; // also folds -0
    char buf[64];
    // Works in F's own precision: the float 0.1 prints as "0.1", but widened to double first it
    // would print as "0.10000000149011612".
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    if (res.ec != std::errc()) return "0";
    // to_chars writes no terminating NUL, so the end comes from res.ptr.
    return std::string(buf, res.ptr);
}

} // namespace

Vec2 PointFromString(const std::string& text) {
    Reader r(text);
    float x = 0, y = 0;
    // The atEnd test makes trailing text an error, so "{1,2}x" gives zero rather than (1, 2).
    if (!r.pair(x, y) || !r.atEnd()) return Vec2::ZERO;
    return {x, y};
}

Size SizeFromString(const std::string& text) {
    Reader r(text);
    float w = 0, h = 0;
    if (!r.pair(w, h) || !r.atEnd()) return Size::ZERO;
    return {w, h};
}

Rect RectFromString(const std::string& text) {
    Reader r(text);
    float x = 0, y = 0, w = 0, h = 0;
    // Each pair reads its own braces; the outer braces and the comma between the pairs are matched
    // here.
    if (!(r.expect('{') && r.pair(x, y) && r.expect(',') && r.pair(w, h) && r.expect('}')) || !r.atEnd())
        return Rect::ZERO;
    return {x, y, w, h};
}

std::string shortestNumberText(float v) {
    return shortest(v);
}
std::string shortestNumberText(double v) {
    return shortest(v);
}

// Built by appending: "literal" + std::string&& trips a false -Wrestrict in g++ 12.
static std::string braced(const std::string& a, const std::string& b) {
    std::string out;
    out.reserve(a.size() + b.size() + 3);
    out += '{';
    out += a;
    out += ',';
    out += b;
    out += '}';
    return out;
}

std::string StringFromPoint(const Vec2& p) {
    return braced(shortest(p.x), shortest(p.y));
}
std::string StringFromSize(const Size& s) {
    return braced(shortest(s.width), shortest(s.height));
}
std::string StringFromRect(const Rect& r) {
    // Both parts arrive already braced, so "{1,2}" and "{3,4}" become "{{1,2},{3,4}}".
    return braced(StringFromPoint(r.origin), StringFromSize(r.size));
}

} // namespace engine
