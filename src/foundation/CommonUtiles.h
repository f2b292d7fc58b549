// CommonUtiles: the small services the whole game leans on. Text building, splitting and
// fitting, the layout-point helper, the case-insensitive file-name hash, shader effects and
// short node animations, engine container helpers, random numbers and time stamps (through the
// engine's injectable sources), 2-D geometry tests, HTTP requests and the network-time request,
// and file copying. All static; engine objects it creates come back autoreleased unless said.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Value.h"

namespace Json {
class Value;
}

namespace engine {
class Array;
class Dictionary;
class FiniteTimeAction;
class HttpClient;
class HttpResponse;
class Node;
class Ref;
class Sprite;
} // namespace engine

class CommonUtiles {
  public:
    // Layout flags of pointMake.
    enum PointFlags {
        kPointAsGiven = 0x1,
        kPointTopLeft = 0x2,
        kPointTopRight = 0x4,
        kPointBottomRight = 0x8,
        kPointFractionX = 0x10,
        kPointFractionY = 0x20,
        kPointFromCenter = 0x40,
    };

    // printf-style text of any length (long JSON records are never cut).
    static std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Fills a localised template (content, not code) without printf: each conversion ("%d",
    // "%s", "%.0f", ...) takes the next argument text in order, "%%" gives "%", and conversions
    // beyond the arguments stay as written.
    static std::string fillTemplate(const std::string& format, const std::vector<std::string>& args);

    // Byte length of a UTF-8 character from its lead byte: 4, 3, 2 or 1.
    static int wideWithUTF_8(unsigned char leadByte);
    // Appends the pieces of a UTF-8 text: mode 0 words (3-byte characters and the separators
    // ",.:;\n !\"\t*<>?[]{}-+~" are pieces of their own), mode 1 single characters. Joining the
    // pieces gives the text back. Other modes append nothing.
    static void seperateUTF8StrToWords(const std::string& text, std::vector<std::string>& out, int mode);
    // Appends the non-empty pieces of `text` between occurrences of `delimiter`.
    static void splitString(const std::string& text, const std::string& delimiter,
                            std::vector<std::string>& out);
    // Case-insensitive 32-bit hash (FNV-1 step from 0; bytes >= 0x80 are not folded).
    static int getHashCodeByString(const char* text);
    // Byte index where the (n+1)-th UTF-8 character starts; -1 when n <= 0 or the text is shorter.
    static int getIndexOfStr(const std::string& text, int n);
    // Number of UTF-8 characters.
    static int getWordNumOfStr(const std::string& text);
    static bool isCaptialChar(char c) { return c >= 'A' && c <= 'Z'; }
    static std::string localizedString(const std::string& text) { return text; }

    // Byte length of the longest run of leading words (mode 0 pieces) that fits the box when
    // drawn as a wrapped system-font label of the box width (bisection over the word count).
    static int getCullingStrEndIndex(const std::string& text, const engine::Size& box,
                                     const std::string& fontName, float fontSize);

    // A point inside a box of size W x H by the flags (see PointFlags).
    static engine::Vec2 pointMake(float x, float y, int flags, const engine::Size& box);

    // ---- nodes and effects (null nodes are ignored) ----
    // True when the node and every ancestor are visible and running.
    static bool isNodeActive(engine::Node* node);
    // Pauses the node's timers and actions, then its descendants' (depth first); resuming runs
    // the descendants first, then the node.
    static void pauseTimersForHierarchy(engine::Node* node);
    static void resumeTimersForHierarchy(engine::Node* node);
    // "kShader_HSLModel" with hsl_h / hsl_s / hsl_l (shared by every node of the program).
    static void setWithHSLModel(engine::Node* node, float hue, float saturation, float lightness);
    static void convertToGrey(engine::Node* node);
    // The node and all descendants; nine-slice sprites switch to their grey state.
    static void convertToGreyR(engine::Node* node);
    static void convertToNormal(engine::Node* node);
    static void convertToNormalR(engine::Node* node);
    static void setOutliveForJpg(engine::Node* node, const engine::Color4F& colour, float radius);
    static void setOutline(engine::Node* node, const engine::Color3B& colour, float radius, float threshold);
    // Flashes the running scene white (fade in 0.2 s, out 0.2 s, then removed). The action
    // argument is not run.
    static void showShineEffect(engine::FiniteTimeAction* callback);
    static void runFadeEffect(engine::Node* node, float from, float to, float duration);
    // Refusal wobble: -5, +5, back (0.05, 0.1, 0.05 s), twice, then the callback action.
    static void runRejectEffect(engine::Node* node, engine::FiniteTimeAction* callback);
    // Pulse: 1.05 x scale in 0.04 s and back in 0.1 s (exponential ease-out), then the callback.
    static void runShackEffect(engine::Node* node, engine::FiniteTimeAction* callback);
    // The sprite drawn twelve times, 30 degrees apart on a circle of radius `width`, tinted and
    // blended additively into a render texture two widths larger than its texture; the sprite's
    // position, colour, blend function and visibility are restored. The render texture's
    // sprite, or null without a texture.
    static engine::Sprite* strokeForSprite(engine::Sprite* sprite, float width,
                                           const engine::Color3B& colour);

    // ---- network ----
    using HttpCallback = std::function<void(engine::HttpClient*, engine::HttpResponse*)>;
    // Sends a request ("GET", "POST", ...) through the engine's HTTP client; the callback runs
    // on the engine thread.
    static void sendRequest(const std::string& url, const HttpCallback& callback, const std::string& type);
    // Asks the network-time service for the time; `callback` gets {"timestamp": seconds} (0
    // unless the reply says success "1"), a null value when the request failed. `owner` is
    // retained until the reply has been handled.
    static void getNetTimestamp(const std::function<void(const Json::Value&)>& callback, engine::Ref* owner);
    // Number of owners waiting for a network-time reply (each pending request counts once).
    static std::size_t pendingNetTimestampOwners();

    // Engine value tree -> engine containers (maps -> Dictionary, vectors -> Array, every other
    // value -> String of its text), recursively; autoreleased.
    static engine::Ref* convertValueToCC(const engine::Value& value);
    // A property-list array file with every scalar as String; an empty array when unreadable.
    static engine::Array* createArrayFromFile(const std::string& path);
    // The dictionaries of `array` whose String under `key` equals `value` byte for byte.
    static engine::Array* arrayWithKeyValue(engine::Array* array, const std::string& key,
                                            const std::string& value);
    // arrayWithKeyValue with the first key of `dic` and its value.
    static engine::Array* arrayWithDic(engine::Array* array, engine::Dictionary* dic);
    // One-entry dictionaries {key: object} for the keys present in `dic` (capacity 4).
    static engine::Array* propertyWithKeys(engine::Dictionary* dic, const std::vector<std::string>& keys);
    // The same with the keys as a null-terminated list of C strings.
    static engine::Array* propertyWithKeys(engine::Dictionary* dic, const char* key, ...);
    // A new empty array that the caller already owns (retained once; the caller releases it).
    static engine::Array* newArray();

    // Copies a file: the source is read through the search paths; true when the write
    // succeeded. False when either path is null or the source is missing.
    static bool moveDataFrom(const char* sourcePath, const char* destinationPath);
    // Writes a byte buffer to a file (created or truncated); true when all bytes were written.
    static bool moveData(const unsigned char* bytes, std::size_t length, const char* path);

    // 32 random bits from the engine random source.
    static uint32_t myRand();
    // |myRand() as a signed 32-bit integer| x 2^-31, in [0, 1].
    static float myRand_0_1();
    // Device clock in whole seconds since 1970 (the engine wall clock).
    static long getLocalTimestamp();

    // True when the circle overlaps the rectangle (nearest corner within the radius, or the
    // centre within the rectangle's bands widened by the radius).
    static bool rectIntersectsCircular(const engine::Rect& rect, const engine::Vec2& centre, float radius);
    // True when segment p1-p2 crosses one of the rectangle's edges (a segment wholly inside
    // does not count).
    static bool isSegmentIntersectsRect(const engine::Rect& rect, const engine::Vec2& p1,
                                        const engine::Vec2& p2);
    // Where segment a-b crosses the segment of length 2r through `centre` perpendicular to a-b;
    // (0, 0) when they do not cross.
    static engine::Vec2 getIntersectPoint(const engine::Vec2& centre, float radius, const engine::Vec2& a,
                                          const engine::Vec2& b);
    // As getIntersectPoint, for the infinite lines.
    static engine::Vec2 getLineIntersectPoint(const engine::Vec2& centre, float radius, const engine::Vec2& a,
                                              const engine::Vec2& b);
    // Unit normal of a vector: (1, 0) when v.x is 0, else (-v.y / v.x, 1) normalised.
    static engine::Vec2 getVerticalNormal(const engine::Vec2& v);
    // Lines A-B and C-D: true when not parallel, with the parameters along each.
    static bool lineIntersect(const engine::Vec2& A, const engine::Vec2& B, const engine::Vec2& C,
                              const engine::Vec2& D, float* s, float* t);
    static bool segmentIntersect(const engine::Vec2& A, const engine::Vec2& B, const engine::Vec2& C,
                                 const engine::Vec2& D);
};
