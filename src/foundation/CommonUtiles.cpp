// CommonUtiles: text, layout point, hash, containers, random, time, geometry and files.
#include "foundation/CommonUtiles.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "base/Array.h"
#include "base/Clock.h"
#include "base/Dictionary.h"
#include "base/Random.h"
#include "base/String.h"
#include "files/FileUtils.h"
#include "files/Plist.h"

using engine::Array;
using engine::Dictionary;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// Measures and formats in one call: text that fits the 1024-byte stack buffer is copied straight
// out, and longer text is formatted again at its exact size. A null format gives an empty string.
std::string CommonUtiles::formatString(const char* format, ...) {
    if (!format) return std::string();
    va_list args;
    va_start(args, format);
    // The first vsnprintf consumes args, so the second pass needs its own copy. It must be taken
    // before the first pass and ended on each path that returns.
    va_list copy;
    va_copy(copy, args);
    char small[1024];
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    // A negative count means the formatting failed, and the result is then empty rather than
    // partial.
    if (n < 0) {
        va_end(copy);
        return out;
    }
    // The count leaves out the terminator, so 1023 characters still fit and 1024 do not.
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        // vsnprintf also writes a terminating zero, so the string is one byte too long for the
        // call and is then trimmed back to n.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, copy);
        out.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    return out;
}

// Scans once and copies ordinary bytes through. With arguments "3" and "x", "%d/%s 100%%" becomes
// "3/x 100%". Arguments are inserted as they are, so a '%' inside one is not expanded again, and
// precision such as "%.2f" has no effect on the inserted text.
std::string CommonUtiles::fillTemplate(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' that is the last byte has nothing to convert and is kept as text.
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // A conversion: flags, width, precision and length, then its letter.
        std::size_t end = i + 1;
        while (end < format.size() && std::strchr("-+ #0123456789.hlLqjzt", format[end])) ++end;
        // When no valid conversion letter follows, or the arguments have run out, just the '%' is
        // copied here. The loop then copies the rest of the sequence byte by byte, which leaves it
        // as written.
        if (end >= format.size() || !std::strchr("diouxXeEfFgGaAcsp", format[end]) || next >= args.size()) {
            out += format[i];
            continue;
        }
        out += args[next++];
        i = end;
    }
    return out;
}

// The ranges are tested from the top down, so each test needs just a lower bound. A stray
// continuation byte (0x80 to 0xBF) counts as 1, so loops stepping by this width move forward even
// in malformed text.
int CommonUtiles::wideWithUTF_8(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Cuts the text into characters and, in mode 0, gathers them in pending until a piece that stands
// alone arrives. "ab, c" gives "ab", ",", " " and "c". Characters of 2 or 4 bytes join the current
// word. The output vector is not cleared first.
void CommonUtiles::seperateUTF8StrToWords(const std::string& text, std::vector<std::string>& out, int mode) {
    if (mode != 0 && mode != 1) return;
    static const char* kSeparators = ",.:;\n !\"\t*<>?[]{}-+~";
    std::string pending;
    size_t i = 0;
    while (i < text.size()) {
        size_t w = static_cast<size_t>(wideWithUTF_8(static_cast<unsigned char>(text[i])));
        // A character cut off at the end of the text is shortened to the bytes that are left, so
        // no byte is lost when the pieces are joined.
        if (i + w > text.size()) w = text.size() - i;
        const std::string ch = text.substr(i, w);
        i += w;
        if (mode == 1) {
            out.push_back(ch);
            continue;
        }
        // strchr also finds the terminator of the separator list, so a zero byte in the text has
        // to be excluded explicitly.
        const bool separator = w == 1 && std::strchr(kSeparators, ch[0]) != nullptr && ch[0] != '\0';
        if (w == 3 || separator) {
            // The word gathered so far goes out before the piece that ended it, which keeps the
            // pieces in text order.
            if (!pending.empty()) out.push_back(pending);
            pending.clear();
            out.push_back(ch);
        } else {
            pending += ch;
        }
    }
    if (!pending.empty()) out.push_back(pending);
}

// Runs of delimiters leave no empty pieces: ",a,,b" split at "," gives "a" and "b". Pieces are
// added after whatever the output vector already holds.
void CommonUtiles::splitString(const std::string& text, const std::string& delimiter,
                               std::vector<std::string>& out) {
    // Without a delimiter the whole text is a single piece, and an empty text still adds nothing.
    if (delimiter.empty()) {
        if (!text.empty()) out.push_back(text);
        return;
    }
    size_t pos = 0;
    while (pos < text.size()) {
        pos = text.find_first_not_of(delimiter, pos);
        if (pos == std::string::npos) break;
        size_t end = text.find(delimiter, pos);
        if (end == std::string::npos) end = text.size();
        if (end > pos) out.push_back(text.substr(pos, end - pos));
        pos = end;
    }
}

// Multiplies before the XOR, so with a start of 0 the first byte becomes the hash itself. For
// "ab", folded to "AB": 65, then 65 * 16777619 = 0x41006653, XOR 0x42 = 0x41006611. Unsigned
// arithmetic makes the overflow wrap at 32 bits, and the result may be negative as an int. Null
// and empty text both give 0.
int CommonUtiles::getHashCodeByString(const char* text) {
    uint32_t h = 0;
    if (!text) return 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        unsigned char c = *p;
        if (c < 0x80 && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        h *= 16777619u;
        h ^= c;
    }
    return static_cast<int>(h);
}

// Steps over n characters by their lead bytes. In a text of a 3-byte character followed by "b", n
// = 1 gives 3.
int CommonUtiles::getIndexOfStr(const std::string& text, int n) {
    if (n <= 0) return -1;
    size_t i = 0;
    for (int k = 0; k < n; ++k) {
        if (i >= text.size()) return -1;
        i += static_cast<size_t>(wideWithUTF_8(static_cast<unsigned char>(text[i])));
    }
    // A text of exactly n characters has no character after them and gives -1, so a caller cutting
    // at this index can take -1 as nothing to cut.
    return i < text.size() ? static_cast<int>(i) : -1;
}

// Counts lead-byte steps, so a truncated last character still counts as one.
int CommonUtiles::getWordNumOfStr(const std::string& text) {
    int count = 0;
    for (size_t i = 0; i < text.size();
         i += static_cast<size_t>(wideWithUTF_8(static_cast<unsigned char>(text[i]))))
        ++count;
    return count;
}

// The flags choose the corner that x and y are measured from, with y growing upwards in the
// result. Without a corner or centre flag, the origin is the bottom left. A fraction flag makes
// its own axis a share of the box: in a box 200 wide, a fraction of 0.25 from the right gives (1 -
// 0.25) * 200 = 150.
Vec2 CommonUtiles::pointMake(float x, float y, int flags, const Size& box) {
    const float W = box.width, H = box.height;
    // This is an equality test, so kPointAsGiven combined with another flag does not return here.
    if (flags == kPointAsGiven) return Vec2(x, y);
    const bool fx = flags & kPointFractionX, fy = flags & kPointFractionY;
    // Right-hand corners are tested first and therefore win over the centre and top-left flags. If
    // both right-hand flags are set, the bottom one decides y.
    if (flags & (kPointTopRight | kPointBottomRight)) {
        const float px = fx ? (1 - x) * W : W - x;
        float py;
        if (flags & kPointBottomRight)
            py = fy ? y * H : y;
        else
            py = fy ? (1 - y) * H : H - y;
        return Vec2(px, py);
    }
    // Offsets from the centre may be negative. In a box 200 wide, x = 10 gives 110, and a fraction
    // of 0.25 gives 200 * 0.75 = 150.
    if (flags & kPointFromCenter)
        return Vec2(fx ? W * (x + 0.5f) : x + W / 2, fy ? H * (y + 0.5f) : y + H / 2);
    const float px = fx ? x * W : x;
    float py;
    if (flags & kPointTopLeft)
        py = fy ? (1 - y) * H : H - y;
    else
        py = fy ? y * H : y;
    return Vec2(px, py);
}

engine::Ref* CommonUtiles::convertValueToCC(const engine::Value& value) {
    using Type = engine::Value::Type;
    switch (value.getType()) {
    case Type::MAP: {
        auto* dic = Dictionary::create();
        for (const auto& kv : value.asValueMap())
            dic->setObject(convertValueToCC(kv.second), kv.first);
        return dic;
    }
    case Type::INT_KEY_MAP: {
        auto* dic = Dictionary::create();
        for (const auto& kv : value.asIntKeyMap())
            dic->setObject(convertValueToCC(kv.second), kv.first);
        return dic;
    }
    case Type::VECTOR: {
        auto* arr = Array::create();
        for (const auto& v : value.asValueVector())
            arr->addObject(convertValueToCC(v));
        return arr;
    }
    // Numbers and booleans lose their type here, so readers of the converted tree must parse the
    // text.
    default:
        return engine::String::create(value.asString());
    }
}

Array* CommonUtiles::createArrayFromFile(const std::string& path) {
    Array* arr = engine::arrayFromFile(path);
    return arr ? arr : Array::create();
}

// Entries that are not dictionaries, and dictionaries whose key is missing or holds something
// other than a String, fail a cast and are skipped. Matches keep their order in the array.
Array* CommonUtiles::arrayWithKeyValue(Array* array, const std::string& key, const std::string& value) {
    auto* out = Array::create();
    if (!array) return out;
    for (engine::Ref* obj : *array) {
        auto* dic = dynamic_cast<Dictionary*>(obj);
        if (!dic) continue;
        auto* s = dynamic_cast<engine::String*>(dic->objectForKey(key));
        if (s && s->getStdString() == value) out->addObject(dic);
    }
    return out;
}

Array* CommonUtiles::arrayWithDic(Array* array, Dictionary* dic) {
    // An empty dictionary has no first entry to read, so it is answered before begin() is
    // dereferenced.
    if (!dic || dic->count() == 0) return Array::create();
    const auto& first = *dic->begin();
    auto* s = dynamic_cast<engine::String*>(first.getObject());
    // A first value that is not a String is compared as empty text.
    return arrayWithKeyValue(array, first.getStrKey(), s ? s->getStdString() : std::string());
}

// The result follows the order of keys, not that of the dictionary, and a key listed twice gives
// two entries.
Array* CommonUtiles::propertyWithKeys(Dictionary* dic, const std::vector<std::string>& keys) {
    auto* out = Array::createWithCapacity(4);
    if (!dic) return out;
    for (const auto& key : keys) {
        engine::Ref* obj = dic->objectForKey(key);
        if (!obj) continue;
        auto* one = Dictionary::create();
        one->setObject(obj, key);
        out->addObject(one);
    }
    return out;
}

// The list must end with a null pointer of pointer type, because the loop has no other way to
// stop. A null first key gives an empty result.
Array* CommonUtiles::propertyWithKeys(Dictionary* dic, const char* key, ...) {
    std::vector<std::string> keys;
    va_list args;
    va_start(args, key);
    for (const char* k = key; k; k = va_arg(args, const char*))
        keys.emplace_back(k);
    va_end(args);
    return propertyWithKeys(dic, keys);
}

Array* CommonUtiles::newArray() {
    auto* arr = new Array();
    arr->init();
    return arr;
}

bool CommonUtiles::moveDataFrom(const char* sourcePath, const char* destinationPath) {
    if (!sourcePath || !destinationPath) return false;
    auto* fu = engine::FileUtils::getInstance();
    const std::string full = fu->fullPathForFilename(sourcePath);
    if (full.empty()) return false;
    const std::vector<unsigned char> bytes = fu->getDataFromFile(full);
    // An empty buffer can mean an empty file or a failed read. Checking that the file exists lets
    // an empty source be copied as an empty file.
    if (bytes.empty() && !fu->isFileExist(full)) return false;
    static const unsigned char kNothing = 0; // an empty source still has a buffer to write from
    return moveData(bytes.empty() ? &kNothing : bytes.data(), bytes.size(), destinationPath);
}

bool CommonUtiles::moveData(const unsigned char* bytes, std::size_t length, const char* path) {
    if (!path || !bytes) return false;
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const size_t written = length ? std::fwrite(bytes, 1, length, f) : 0;
    // Synced, so that a rename that follows (the first-run copy) never exposes a short file.
    const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    // The file is closed even when the flush failed, and the results are kept apart so that an
    // error at any stage makes the call return false.
    const bool closed = std::fclose(f) == 0;
    return written == length && flushed && closed;
}

uint32_t CommonUtiles::myRand() {
    return engine::RandomSource::getInstance()->next32();
}

// The sign is dropped after scaling, so 0x40000000 and 0xC0000000 both give 0.5. The upper bound 1
// can occur, so an index made by multiplying with a count needs a clamp.
float CommonUtiles::myRand_0_1() {
    const auto v = static_cast<int32_t>(myRand());
    return std::fabs(static_cast<float>(v) * (1.0f / 2147483648.0f));
}

long CommonUtiles::getLocalTimestamp() {
    return static_cast<long>(engine::WallClock::nowSeconds());
}

// The distances to the nearer vertical and horizontal edge give the nearest corner. The band tests
// then cover a circle beside an edge: for a 10 x 10 rectangle at the origin and a circle at (12,
// 5) of radius 3, the corner test fails (4 + 25 >= 9), but 7 < 5 + 3 and 0 < 5 succeed. Mere
// touching does not count.
bool CommonUtiles::rectIntersectsCircular(const Rect& rect, const Vec2& c, float r) {
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const float ex = std::fmin(std::fabs(x - c.x), std::fabs(x + w - c.x));
    const float ey = std::fmin(std::fabs(y - c.y), std::fabs(y + h - c.y));
    if (ex * ex + ey * ey < r * r) return true;
    if (std::fabs(x + w / 2 - c.x) < w / 2 + r && std::fabs(y + h / 2 - c.y) < h / 2) return true;
    if (std::fabs(y + h / 2 - c.y) < h / 2 + r && std::fabs(x + w / 2 - c.x) < w / 2) return true;
    return false;
}

// Solves A + s * ab = C + t * cd with cross products. For A(0,0), B(4,0), C(2,-1), D(2,1), denom
// is 8 and both s and t are 4 / 8 = 0.5.
bool CommonUtiles::lineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* s,
                                 float* t) {
    const Vec2 ab = B - A, cd = D - C, ca = A - C;
    const float denom = cd.y * ab.x - cd.x * ab.y;
    // Parallel lines, coinciding lines and a line given by two equal points all end here, with s
    // and t left unwritten.
    if (denom == 0) return false;
    if (s) *s = (cd.x * ca.y - cd.y * ca.x) / denom;
    if (t) *t = (ab.x * ca.y - ab.y * ca.x) / denom;
    return true;
}

// End points count as crossing, but overlapping segments on one line do not, because lineIntersect
// rejects them.
bool CommonUtiles::segmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0, t = 0;
    return lineIntersect(A, B, C, D, &s, &t) && s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

// A segment lying along one edge is parallel to it, so it is found through the edges at right
// angles, if it reaches a corner.
bool CommonUtiles::isSegmentIntersectsRect(const Rect& rect, const Vec2& p1, const Vec2& p2) {
    const Vec2 bl(rect.getMinX(), rect.getMinY()), br(rect.getMaxX(), rect.getMinY());
    const Vec2 tl(rect.getMinX(), rect.getMaxY()), tr(rect.getMaxX(), rect.getMaxY());
    return segmentIntersect(p1, p2, bl, br) || segmentIntersect(p1, p2, bl, tl) ||
           segmentIntersect(p1, p2, tl, tr) || segmentIntersect(p1, p2, br, tr);
}

// The y part is positive or zero, whichever way v points. For (3, 4), (-4/3, 1) normalises to
// (-0.8, 0.6). The separate case avoids dividing by zero and also covers the zero vector.
Vec2 CommonUtiles::getVerticalNormal(const Vec2& v) {
    if (v.x == 0) return Vec2(1, 0);
    return Vec2(-v.y / v.x, 1).getNormalized();
}

// Finds the foot of the perpendicular from centre. For a(0,0), b(10,0), centre (3, 2) and radius
// 5, the crossing segment runs from (3, 7) to (3, -3), s is 0.3 and the result is (3, 0).
Vec2 CommonUtiles::getIntersectPoint(const Vec2& centre, float radius, const Vec2& a, const Vec2& b) {
    const Vec2 n = getVerticalNormal((a - b).getNormalized());
    const Vec2 p1 = centre + n * radius, p2 = centre - n * radius;
    float s = 0, t = 0;
    if (lineIntersect(a, b, p1, p2, &s, &t) && s >= 0 && s <= 1 && t >= 0 && t <= 1) return a + (b - a) * s;
    return Vec2(0, 0);
}

// Without the range checks the foot may lie beyond a or b, or farther away than radius. The radius
// must still be non-zero, since otherwise p1 equals p2, no line is defined and the result is (0,
// 0).
Vec2 CommonUtiles::getLineIntersectPoint(const Vec2& centre, float radius, const Vec2& a, const Vec2& b) {
    const Vec2 n = getVerticalNormal((a - b).getNormalized());
    const Vec2 p1 = centre + n * radius, p2 = centre - n * radius;
    float s = 0, t = 0;
    if (lineIntersect(a, b, p1, p2, &s, &t)) return a + (b - a) * s;
    return Vec2(0, 0);
}
