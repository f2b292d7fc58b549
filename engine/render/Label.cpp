// Label layout (all kinds), TTF rasterising with outline and shadow, bitmap-font parsing and
// glyph quads, character maps, and the text field.
#include "render/Label.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <sstream>
#include <unordered_map>

#include "base/Log.h"
#include "base/Numeric.h"
#include "files/FileUtils.h"
#include "render/DrawHelpers.h"
#include "render/Effects.h"
#include "render/Font.h"
#include "render/TextureCache.h"

namespace engine {

// ---- Bitmap fonts ---------------------------------------------------------------------------

struct BMGlyph {
    // x, y, width and height are the glyph's rectangle in page pixels. xoffset and yoffset move it
    // right from the pen and down from the line's top, xadvance moves the pen on, and page is a
    // key into BMFontData::pages.
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
};

// One parsed .fnt file, shared by the labels that use it. It holds references to its page
// textures, so they live at least as long as the font.
struct BMFontData {
    float lineHeight = 0;
    float base = 0;
    std::map<int, RefPtr<Texture2D>> pages;
    std::unordered_map<uint32_t, BMGlyph> glyphs;
    // Keyed by (previous, current) code point; the amount is added to the pen position before the
    // current glyph.
    std::map<std::pair<uint32_t, uint32_t>, int> kernings;
};

namespace {

// key=value pairs of one .fnt line (values may be quoted).
std::map<std::string, std::string> fntFields(const std::string& line) {
    std::map<std::string, std::string> out;
    std::size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && line[i] == ' ') ++i;
        std::size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        // The first key still has the line's tag in front of it: for "char id=65 x=2" the text up
        // to the first '=' is "char id", and cutting at the last space leaves "id".
        std::string key = line.substr(i, eq - i);
        std::size_t sp = key.find_last_of(' ');
        if (sp != std::string::npos) key = key.substr(sp + 1);
        i = eq + 1;
        std::string value;
        // A quoted value may contain spaces, as in file="my font.png", so it ends at the closing
        // quote. If that is missing, the value runs to the end of the line.
        if (i < n && line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) end = n;
            value = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            std::size_t end = line.find(' ', i);
            if (end == std::string::npos) end = n;
            value = line.substr(i, end - i);
            i = end;
        }
        out[key] = value;
    }
    return out;
}

// A number of the line, saturated to int (atoi's result is undefined out of range).
int fieldInt(const std::map<std::string, std::string>& f, const char* key) {
    // A missing field counts as 0, and so does text that does not start with a number. 99999999999
    // becomes 2147483647.
    auto it = f.find(key);
    if (it == f.end()) return 0;
    const long long v = std::strtoll(it->second.c_str(), nullptr, 10);
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Returns the cached font when a label still holds it, otherwise parses the file line by line.
// Null means that the file or a page is missing, or that the result is unusable.
std::shared_ptr<BMFontData> loadBMFont(const std::string& fntFile) {
    // The cache holds weak pointers, so a font is freed with its last user and parsed again on the
    // next request. The map itself is never deleted, which keeps it usable while other statics are
    // destroyed at exit.
    static auto* cache = new std::unordered_map<std::string, std::weak_ptr<BMFontData>>();
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(fntFile);
    if (full.empty()) {
        log(LogLevel::Warning, "label", "bitmap font not found: " + fntFile);
        return nullptr;
    }
    if (auto hit = (*cache)[full].lock()) return hit;
    std::string text = fu->getStringFromFile(full);
    auto data = std::make_shared<BMFontData>();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Files with CRLF line ends leave a '\r' here, which would otherwise end up in the last
        // value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string tag = line.substr(0, line.find(' '));
        auto f = fntFields(line);
        if (tag == "common") {
            data->lineHeight = float(fieldInt(f, "lineHeight"));
            data->base = float(fieldInt(f, "base"));
        } else if (tag == "page") {
            std::string page = f["file"];
            // Page names are relative to the .fnt file, so its resolved path is passed as the
            // base.
            Texture2D* tex = TextureCache::getInstance()->addImage(fu->fullPathFromRelativeFile(page, full));
            // One missing page fails the whole font. Nothing has been cached yet, so a later call
            // tries again.
            if (!tex) {
                log(LogLevel::Warning, "label", "bitmap font page missing: " + page + " (for " + fntFile + ")");
                return nullptr;
            }
            data->pages[fieldInt(f, "id")] = tex;
        } else if (tag == "char") {
            BMGlyph g;
            g.x = fieldInt(f, "x"), g.y = fieldInt(f, "y");
            g.width = fieldInt(f, "width"), g.height = fieldInt(f, "height");
            g.xoffset = fieldInt(f, "xoffset"), g.yoffset = fieldInt(f, "yoffset");
            g.xadvance = fieldInt(f, "xadvance"), g.page = fieldInt(f, "page");
            // If an id appears twice, the later line wins.
            data->glyphs[uint32_t(fieldInt(f, "id"))] = g;
        } else if (tag == "kerning") {
            data->kernings[{uint32_t(fieldInt(f, "first")), uint32_t(fieldInt(f, "second"))}] = fieldInt(f, "amount");
        }
    }
    // With no positive line height, lines would be stacked on top of each other or upwards, so
    // such a font is refused.
    if (data->pages.empty() || data->glyphs.empty() || data->lineHeight <= 0) {
        log(LogLevel::Warning, "label", "malformed bitmap font: " + fntFile);
        return nullptr;
    }
    (*cache)[full] = data;
    return data;
}

// Straight-alpha "over" of a coverage image tinted with `color` onto `dst` at (x, y).
void blendCoverage(Image& dst, const Image& coverage, int x, int y, const Color4B& color) {
    for (int j = 0; j < coverage.getHeight(); ++j) {
        int dy = y + j;
        // Pixels outside the canvas are skipped, so callers may pass positions that are negative
        // or too far right or down.
        if (dy < 0 || dy >= dst.getHeight()) continue;
        for (int i = 0; i < coverage.getWidth(); ++i) {
            int dx = x + i;
            if (dx < 0 || dx >= dst.getWidth()) continue;
            // Only the coverage image's alpha counts; its colours are ignored. Coverage 128 with
            // an opaque colour gives about 0.5.
            float sa = coverage.pixel(i, j).a / 255.0f * color.a / 255.0f;
            if (sa <= 0) continue;
            Color4B d = dst.pixel(dx, dy);
            float da = d.a / 255.0f;
            // This is above 0 because sa is, so the division in mix is always defined.
            float oa = sa + da * (1 - sa);
            // Each colour is weighted by its share of the result, then divided by the total alpha,
            // because pixels are stored unmultiplied. White at coverage 128 over opaque black
            // gives 128.
            auto mix = [&](uint8_t s, uint8_t dd) {
                return uint8_t(std::lround((s * sa + dd * da * (1 - sa)) / oa));
            };
            dst.setPixel(dx, dy, Color4B(mix(color.r, d.r), mix(color.g, d.g), mix(color.b, d.b),
                                         uint8_t(std::lround(oa * 255))));
        }
    }
}

// A cheap box blur of the alpha channel (shadow blur).
Image blurCoverage(const Image& src, int radius) {
    // Each output alpha is the mean of a square of (2 * radius + 1)² source pixels, so the work
    // per pixel grows with the square of the radius.
    if (radius <= 0) return src;
    // The result is larger by radius on every side, so the soft edge is not cut off. The caller
    // must draw it that much further left and up to keep it in line.
    Image out(src.getWidth() + 2 * radius, src.getHeight() + 2 * radius);
    for (int y = 0; y < out.getHeight(); ++y)
        for (int x = 0; x < out.getWidth(); ++x) {
            int sum = 0, count = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx, ++count) sum += src.pixel(x - radius + dx, y - radius + dy).a;
            // A single pixel of 255 blurred with radius 1 becomes a 3 x 3 patch of 255 / 9 = 28.
            out.setPixel(x, y, Color4B(255, 255, 255, uint8_t(sum / count)));
        }
    return out;
}

}  // namespace

// ---- Label ----------------------------------------------------------------------------------

Label::Label() = default;
Label::~Label() = default;

Label* Label::create() {
    auto* l = new Label();
    l->init();
    l->autorelease();
    return l;
}

// Ends with a layout, so kind, text, size and the font or character-map fields must be set before
// this is called; for a bitmap font, relayout reads _bmFont at once.
bool Label::init() {
    if (!Node::init()) return false;
    Node::setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _fontFile = resolveFontFile(_fontName);
    relayout();
    return true;
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    l->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign);
    l->autorelease();
    return l;
}

// The fields are set first and init() runs last, so the text is laid out once with its final
// settings. A font size of 0 or less becomes 12.
bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    _kind = Kind::TTF;
    _fontName = fontName;
    _fontSize = fontSize > 0 ? fontSize : 12;
    _dimensions = dimensions;
    _hAlign = hAlign;
    _vAlign = vAlign;
    _text = text;
    return init();
}

bool Label::initWithStringAndTextDefinition(const std::string& text, const FontDefinition& definition) {
    _text = text;
    // This first layout uses the current font settings; the definition then replaces them and lays
    // the text out again.
    if (!init()) return false;
    setFontDefinition(definition);
    return true;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return create(text, font, fontSize, dimensions, hAlign, vAlign);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // A missing file is only logged. The label is still created, and resolveFontFile picks the
    // font to use.
    if (!isFontFile(fontFile)) log(LogLevel::Warning, "label", "TTF file not found, using the default: " + fontFile);
    return create(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

Label* Label::createWithFontDefinition(const std::string& text, const FontDefinition& def) {
    auto* l = new Label();
    l->initWithStringAndTextDefinition(text, def);
    l->autorelease();
    return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               int maxLineWidth, const Vec2& imageOffset) {
    // Loaded before the label exists, so a bad font gives null and leaves nothing to clean up.
    auto font = loadBMFont(fntFile);
    if (!font) return nullptr;
    auto* l = new Label();
    l->_kind = Kind::BMFONT;
    l->_bmFont = font;
    l->_bmFontPath = fntFile;
    l->_imageOffset = imageOffset;
    l->_hAlign = hAlign;
    // A negative width becomes 0, which means no wrapping. Height 0 lets the box follow the text.
    l->_dimensions = Size(float(std::max(0, maxLineWidth)), 0);
    l->_text = text;
    l->init();
    l->autorelease();
    return l;
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startChar) {
    Texture2D* tex = TextureCache::getInstance()->addImage(charMapFile);
    if (!tex) return nullptr;
    return createWithCharMap(tex, itemWidth, itemHeight, startChar);
}

// Starts with empty text; the caller sets the string later. The cell size must be positive because
// drawGlyphQuads divides by the width.
Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startChar) {
    if (!texture || itemWidth <= 0 || itemHeight <= 0) return nullptr;
    auto* l = new Label();
    l->_kind = Kind::CHARMAP;
    l->_charMapTexture = texture;
    l->_itemWidth = itemWidth;
    l->_itemHeight = itemHeight;
    l->_startChar = startChar;
    l->init();
    l->autorelease();
    return l;
}

// Counts code points, not bytes: "é" encoded in two bytes counts as one.
int Label::getStringLength() const { return int(decodeUtf8(_text).size()); }

void Label::setString(const std::string& text) {
    // Setting the same text again costs neither a layout nor a new bitmap.
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setSystemFontName(const std::string& font) {
    _fontName = font;
    // Measuring and rasterising use the resolved file, not the name, so it has to be refreshed
    // before the layout.
    _fontFile = resolveFontFile(font);
    relayout();
}

void Label::setSystemFontSize(float size) {
    if (size <= 0) return;
    _fontSize = size;
    relayout();
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    // The new font is loaded before any field changes, so on failure the label keeps its old look.
    auto font = loadBMFont(fntFile);
    if (!font) return false;
    _kind = Kind::BMFONT;
    _bmFont = font;
    _bmFontPath = fntFile;
    relayout();
    return true;
}

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    // Colour is baked into the text bitmap but does not affect sizes, so the bitmap is marked for
    // redrawing and the layout is kept.
    _textureDirty = true;
}

void Label::setDimensions(float width, float height) {
    // 0 on an axis means that the box follows the text there; negative values are treated the same
    // way.
    _dimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    _hAlign = a;
    // Alignment changes neither line breaks nor widths. Positions are worked out when drawing, so
    // no new layout is needed.
    _textureDirty = true;
}

void Label::setVerticalAlignment(TextVAlignment a) {
    _vAlign = a;
    _textureDirty = true;
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _hAlign = h;
    _vAlign = v;
    _textureDirty = true;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadow._shadowEnabled = true;
    _shadow._shadowOffset = offset;
    _shadow._shadowBlur = float(std::clamp(blurRadius, 0, kMaxEffectSize));
    // The opacity is kept apart from the colour, and getTextTexture takes the shadow's alpha from
    // here, not from _shadowColor.
    _shadow._shadowOpacity = color.a;
    _shadowColor = color;
    relayout();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    // A size of 0 or less is ignored and does not switch an existing outline off; disableEffect()
    // does that.
    if (outlineSize <= 0) return;
    _stroke._strokeEnabled = true;
    _stroke._strokeColor = Color3B(color.r, color.g, color.b);
    _stroke._strokeAlpha = color.a;
    _stroke._strokeSize = float(std::min(outlineSize, kMaxEffectSize));
    relayout();
}

void Label::disableEffect() {
    _shadow = FontShadow();
    _stroke = FontStroke();
    relayout();
}

void Label::setFontDefinition(const FontDefinition& def) {
    _fontName = def._fontName;
    _fontFile = resolveFontFile(_fontName);
    // A size of 0 or less in the definition keeps the current one.
    _fontSize = def._fontSize > 0 ? float(def._fontSize) : _fontSize;
    _hAlign = def._alignment;
    _vAlign = def._vertAlignment;
    _dimensions = def._dimensions;
    _textColor = Color4B(def._fontFillColor, def._fontAlpha);
    _shadow = def._shadow;
    // The shadow is black here. The opacity arrives as a float and is clamped, since converting an
    // out-of-range value to uint8_t is undefined.
    _shadowColor = Color4B(Color3B::BLACK, uint8_t(std::clamp(def._shadow._shadowOpacity, 0.0f, 255.0f)));
    _stroke = def._stroke;
    relayout();
}

FontDefinition Label::getFontDefinition() const {
    FontDefinition d;
    d._fontName = _fontName;
    // The definition's size is read back as a whole number, so 12.5 comes out as 13.
    d._fontSize = int(std::lround(_fontSize));
    d._alignment = _hAlign;
    d._vertAlignment = _vAlign;
    d._dimensions = _dimensions;
    d._fontFillColor = Color3B(_textColor.r, _textColor.g, _textColor.b);
    d._fontAlpha = _textColor.a;
    d._shadow = _shadow;
    d._stroke = _stroke;
    return d;
}

// Used both as the wrapping callback and for the stored line widths, so line breaks and alignment
// rest on the same numbers.
float Label::measureLine(const std::string& line) const {
    switch (_kind) {
        case Kind::TTF:
            return TextMeasurer::get()->lineWidth(_fontFile, _fontSize, line);
        case Kind::BMFONT: {
            float w = 0;
            uint32_t prev = 0;
            for (uint32_t cp : decodeUtf8(line)) {
                // A character without a glyph adds no width, just as drawGlyphQuads does not move
                // the pen for it. The kerning rules must also stay the same in both places, or
                // centred and right-aligned lines shift. Advances 20 and 18 with kerning -2 give
                // 36.
                auto it = _bmFont->glyphs.find(cp);
                if (it != _bmFont->glyphs.end()) w += float(it->second.xadvance);
                auto k = _bmFont->kernings.find({prev, cp});
                if (k != _bmFont->kernings.end()) w += float(k->second);
                prev = cp;
            }
            return w;
        }
        case Kind::CHARMAP:
            // One cell per byte, matching the byte loop that draws character maps.
            return float(line.size()) * float(_itemWidth);
    }
    return 0;
}

// Rebuilds lines, widths, line height and content size from the current text and font. Setters
// that affect sizes end here, and the bitmap is redrawn later, when it is next asked for.
void Label::relayout() {
    _textureDirty = true;
    _lines.clear();
    _lineWidths.clear();
    // Character maps are one unwrapped line: "12:30" with cells 10 wide is 50 wide. Empty text
    // still gets a content box one cell high, though _textSize is then 0 high.
    if (_kind == Kind::CHARMAP) {
        _lines.push_back(_text);
        _lineHeight = float(_itemHeight);
        _textSize = Size(float(_text.size()) * float(_itemWidth), _text.empty() ? 0.0f : float(_itemHeight));
        _lineWidths.push_back(_textSize.width);
        Node::setContentSize(Size(_textSize.width, float(_itemHeight)));
        return;
    }
    _lineHeight = _kind == Kind::BMFONT ? _bmFont->lineHeight : TextMeasurer::get()->lineHeight(_fontFile, _fontSize);
    // Empty text leaves no lines at all, so the text size comes out as 0 x 0.
    if (!_text.empty()) {
        _lines = wrapText(_text, _dimensions.width, [this](const std::string& s) { return measureLine(s); });
    }
    float w = 0;
    for (const auto& line : _lines) {
        _lineWidths.push_back(measureLine(line));
        w = std::max(w, _lineWidths.back());
    }
    // Rounded up so that fractional widths are not cut: a widest line of 30.2 gives 31.
    _textSize = Size(std::ceil(w), std::ceil(_lineHeight * float(_lines.size())));
    Size content = _textSize;
    // A fixed dimension replaces the measured one on its own axis, even when the text is larger
    // than the box.
    if (_dimensions.width > 0) content.width = _dimensions.width;
    if (_dimensions.height > 0) content.height = _dimensions.height;
    Node::setContentSize(content);
}

Texture2D* Label::getTextTexture() {
    if (_kind != Kind::TTF) return nullptr;
    if (!_textureDirty) return _textTexture.get();
    // Cleared before the work starts, so a failure is remembered: later calls return null at once,
    // without trying each frame, until a setter marks the bitmap dirty again.
    _textureDirty = false;
    _textTexture.reset();
    if (_lines.empty()) return nullptr;
    // Effect sizes may also arrive through a font definition, so they are clamped here again.
    int outline = _stroke._strokeEnabled ? std::clamp(saturatingCast<int>(_stroke._strokeSize), 1, kMaxEffectSize) : 0;
    int blur = _shadow._shadowEnabled ? std::clamp(saturatingCast<int>(_shadow._shadowBlur), 0, kMaxEffectSize) : 0;
    float sx = _shadow._shadowEnabled ? std::fabs(_shadow._shadowOffset.width) : 0;
    float sy = _shadow._shadowEnabled ? std::fabs(_shadow._shadowOffset.height) : 0;
    // The same margin goes on all four sides and must hold the outline, the blur and the larger
    // shadow offset. Outline 2, blur 3 and offset (2, -4) give 2 + 3 + 4 + 1 = 10. draw() uses it
    // to place the bitmap.
    _margin = std::ceil(float(outline + blur) + std::max(sx, sy)) + 1;
    // The bitmap's size is checked while still a float: a huge area or shadow offset does not fit an int.
    const float fw = std::ceil(_contentSize.width + 2 * _margin), fh = std::ceil(_contentSize.height + 2 * _margin);
    // Written as a negated "all in range" test so that NaN, which fails every comparison, is
    // refused too.
    if (!(fw > 0 && fh > 0 && fw <= 2 * kMaxImageSide && fh <= 2 * kMaxImageSide)) return nullptr;
    const int W = int(fw), H = int(fh);
    Image canvas(W, H);
    float blockH = _lineHeight * float(_lines.size());
    float top = 0;  // offset of the text block inside the content box, from its top
    // For a box 100 high and a block of 40, top is 30 when centred and 60 at the bottom. It turns
    // negative when the block is taller than the box, and blendCoverage then clips what leaves the
    // canvas.
    if (_vAlign == TextVAlignment::CENTER) top = (_contentSize.height - blockH) / 2;
    if (_vAlign == TextVAlignment::BOTTOM) top = _contentSize.height - blockH;
    Color4B shadowColor = _shadowColor;
    shadowColor.a = uint8_t(std::clamp(_shadow._shadowOpacity, 0.0f, 255.0f));
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        Image glyphs = renderTextLine(_fontFile, _fontSize, _lines[i]);
        // A line that cannot be rendered is skipped but keeps its slot, because y depends on the
        // line index.
        if (glyphs.isEmpty()) continue;
        float lw = _lineWidths[i];
        float x = 0;
        // A 50-pixel line in a 200-pixel box starts at 75 when centred and at 150 when
        // right-aligned.
        if (_hAlign == TextHAlignment::CENTER) x = (_contentSize.width - lw) / 2;
        if (_hAlign == TextHAlignment::RIGHT) x = _contentSize.width - lw;
        // The glyph image may be higher or lower than the line, so it is centred in its slot.
        float y = top + _lineHeight * float(i) + (_lineHeight - float(glyphs.getHeight())) / 2;
        int px = int(std::lround(x + _margin)), py = int(std::lround(y + _margin));
        if (_shadow._shadowEnabled) {
            // The blurred image has grown by blur on each side, which the "- blur" below undoes.
            // The vertical offset is subtracted because it points up while bitmap rows run down.
            Image s = blurCoverage(glyphs, blur);
            // The margin holds the offset, so it is within the bitmap's size.
            blendCoverage(canvas, s, px + int(std::lround(_shadow._shadowOffset.width)) - blur,
                          py - int(std::lround(_shadow._shadowOffset.height)) - blur, shadowColor);
        }
        if (outline > 0) {
            // Drawn further left and up by its thickness, so that the fill sits in the middle of
            // it.
            Image o = renderTextLine(_fontFile, _fontSize, _lines[i], outline);
            blendCoverage(canvas, o, px - outline, py - outline, Color4B(_stroke._strokeColor, _stroke._strokeAlpha));
        }
        // The fill goes last, on top of this line's outline, which lies on top of its shadow.
        blendCoverage(canvas, glyphs, px, py, _textColor);
    }
    auto* tex = new Texture2D();
    tex->initWithImage(std::move(canvas));
    // The member takes its own reference before release() gives up the one from new; the other way
    // round, the texture would be destroyed first.
    _textTexture = tex;
    tex->release();
    return tex;
}

void Label::drawGlyphQuads(Renderer* renderer, const AffineTransform& world) {
    Color4B color(_displayedColor, _displayedOpacity);
    float blockH = _lineHeight * float(_lines.size());
    float topY = _contentSize.height;  // y of the block's top edge, y up
    // With y pointing up, a box 100 high and a block of 40 put the top edge at 70 when centred and
    // at 40 at the bottom.
    if (_vAlign == TextVAlignment::CENTER) topY = (_contentSize.height + blockH) / 2;
    if (_vAlign == TextVAlignment::BOTTOM) topY = blockH;
    if (_kind == Kind::CHARMAP) {
        Texture2D* tex = _charMapTexture.get();
        // At least one column, so a texture narrower than a cell does not lead to a division by
        // zero.
        int cols = std::max(1, tex->getPixelsWide() / _itemWidth);
        float x = 0;
        // Read as unsigned, so bytes above 127 do not turn into negative indexes.
        for (unsigned char c : _text) {
            // Cells are numbered row by row from _startChar. With start 48 and 4 columns, '5' (53)
            // has index 5, which is column 1 of row 1.
            int idx = int(c) - _startChar;
            if (idx >= 0) {
                Rect cell(float((idx % cols) * _itemWidth), float((idx / cols) * _itemHeight), float(_itemWidth),
                          float(_itemHeight));
                // Characters before the start or below the last full row draw nothing but still
                // take up a cell.
                if (cell.getMaxY() <= float(tex->getPixelsHigh()))
                    drawTexturedQuad(renderer, tex, getGLProgramState(), world,
                                     Rect(x, 0, float(_itemWidth), float(_itemHeight)),
                                     quadUVForRect(cell, tex->getContentSize(), false, false, false), color,
                                     _blendFunc);
            }
            x += float(_itemWidth);
        }
        return;
    }
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        float x = 0;
        if (_hAlign == TextHAlignment::CENTER) x = (_contentSize.width - _lineWidths[i]) / 2;
        if (_hAlign == TextHAlignment::RIGHT) x = _contentSize.width - _lineWidths[i];
        float lineTop = topY - _lineHeight * float(i);
        uint32_t prev = 0;
        for (uint32_t cp : decodeUtf8(_lines[i])) {
            // Kerning is applied and prev updated before the glyph lookup, so characters without a
            // glyph count as neighbours here exactly as they do in measureLine.
            auto k = _bmFont->kernings.find({prev, cp});
            if (k != _bmFont->kernings.end()) x += float(k->second);
            prev = cp;
            auto it = _bmFont->glyphs.find(cp);
            if (it == _bmFont->glyphs.end()) continue;
            const BMGlyph& g = it->second;
            auto page = _bmFont->pages.find(g.page);
            // Glyphs without an area, such as a space, draw nothing but still move the pen.
            if (g.width > 0 && g.height > 0 && page != _bmFont->pages.end()) {
                Texture2D* tex = page->second.get();
                Rect src(float(g.x) + _imageOffset.x, float(g.y) + _imageOffset.y, float(g.width), float(g.height));
                // yoffset runs down from the line's top while y runs up: lineTop 100, yoffset 4
                // and height 20 put the quad between 76 and 96.
                Rect dst(x + float(g.xoffset), lineTop - float(g.yoffset) - float(g.height), float(g.width),
                         float(g.height));
                drawTexturedQuad(renderer, tex, getGLProgramState(), world, dst,
                                 quadUVForRect(src, tex->getContentSize(), false, false, false), color, _blendFunc);
            }
            x += float(g.xadvance);
        }
    }
}

void Label::draw(Renderer* renderer, const AffineTransform& world) {
    // Returning before getTextTexture() means that no bitmap is made for a renderer that does not
    // draw pixels.
    if (!renderer || !renderer->drawsPixels() || _text.empty()) return;
    if (_kind != Kind::TTF) {
        drawGlyphQuads(renderer, world);
        return;
    }
    Texture2D* tex = getTextTexture();
    if (!tex) return;
    Rect r(-_margin, -_margin, float(tex->getPixelsWide()), float(tex->getPixelsHigh()));
    // The texture's top-left pixel sits at the content box's top-left corner minus the margin.
    r.origin.y = _contentSize.height + _margin - float(tex->getPixelsHigh());
    QuadUV uv{{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    drawTexturedQuad(renderer, tex, getGLProgramState(), world, r, uv, Color4B(_displayedColor, _displayedOpacity),
                     _blendFunc);
}

// ---- LabelAtlas -----------------------------------------------------------------------------

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar) {
    auto* l = new LabelAtlas();
    if (!l->initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) {
        // Not yet autoreleased, so it is deleted directly.
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar) {
    Texture2D* tex = TextureCache::getInstance()->addImage(charMapFile);
    // Checked before any member changes, because drawing divides by the cell width.
    if (!tex || itemWidth <= 0 || itemHeight <= 0) return false;
    _kind = Kind::CHARMAP;
    _charMapTexture = tex;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    _text = text;
    return init();
}

// ---- TextFieldTTF ---------------------------------------------------------------------------

namespace {
// Holds the one field that receives typed text, or null. It returns a reference so callers can
// replace the pointer. It does not own the field, which is why the destructor has to clear it.
TextFieldTTF*& attachedSlot() {
    static TextFieldTTF* field = nullptr;
    return field;
}
}  // namespace

TextFieldTTF::TextFieldTTF() = default;

TextFieldTTF::~TextFieldTTF() {
    // Without this, injected text would go to a destroyed field.
    if (attachedSlot() == this) attachedSlot() = nullptr;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    auto* f = new TextFieldTTF();
    if (!f->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    auto* f = new TextFieldTTF();
    if (!f->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize) {
    // Set before the shorter overload runs, since its Label::init() already lays the text out with
    // them.
    _hAlign = alignment;
    _dimensions = dimensions;
    return initWithPlaceHolder(placeholder, fontName, fontSize);
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize) {
    _placeholder = placeholder;
    _fontName = fontName;
    _fontSize = fontSize > 0 ? fontSize : 12;
    if (!Label::init()) return false;
    // The placeholder becomes visible here; until then it is stored but is not the label's text.
    refreshDisplay();
    return true;
}

// The label's own text is either the input or the placeholder, and this keeps it in step, so every
// change to the input, the placeholder or their colours must end here. The Label:: qualifiers
// matter: the unqualified names are this class's own setters, which call back into this method
// without end.
void TextFieldTTF::refreshDisplay() {
    Label::setTextColor(_input.empty() ? _placeholderColor : _inputColor);
    Label::setString(_input.empty() ? _placeholder : _input);
}

// Replaces the input directly, without asking the delegate as insertText does.
void TextFieldTTF::setString(const std::string& text) {
    _input = text;
    refreshDisplay();
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    _placeholder = text;
    refreshDisplay();
}

void TextFieldTTF::setColorSpaceHolder(const Color4B& color) {
    _placeholderColor = color;
    refreshDisplay();
}

void TextFieldTTF::setTextColor(const Color4B& color) {
    _inputColor = color;
    refreshDisplay();
}

// Counts the typed characters; a visible placeholder does not count.
int TextFieldTTF::getCharCount() const { return int(decodeUtf8(_input).size()); }

bool TextFieldTTF::attachWithIME() {
    // A delegate returning true refuses the change. This holds for the detach, insert and delete
    // callbacks as well.
    if (_delegate && _delegate->onTextFieldAttachWithIME(this)) return false;
    TextFieldTTF*& slot = attachedSlot();
    // The old field is detached while it is still in the slot, because detachWithIME does nothing
    // for a field that is not there.
    if (slot && slot != this) slot->detachWithIME();
    slot = this;
    // SDL text input needs the video subsystem; without it the field still attaches and can take
    // injected text.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    return true;
}

bool TextFieldTTF::detachWithIME() {
    if (attachedSlot() != this) return false;
    // On a refusal the field stays in the slot and keeps receiving text.
    if (_delegate && _delegate->onTextFieldDetachWithIME(this)) return false;
    attachedSlot() = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    return true;
}

void TextFieldTTF::insertText(const char* text, std::size_t len) {
    if (!text || len == 0) return;
    std::string in(text, len);
    std::size_t nl = in.find('\n');
    // Text up to the first newline is inserted, and the newline counts as Enter. "ab\ncd" adds
    // "ab", then detaches the field, and "cd" is not used. Without a newline, substr takes the
    // whole string.
    std::string part = in.substr(0, nl);
    if (!part.empty() && !(_delegate && _delegate->onTextFieldInsertText(this, part.c_str(), part.size()))) {
        _input += part;
        refreshDisplay();
    }
    if (nl == std::string::npos) return;
    // A delegate that handles the newline itself keeps the field attached.
    if (_delegate && _delegate->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (_input.empty()) return;
    // The cut is made on a copy, so the delegate can be shown the bytes about to go and may still
    // refuse. For "aé" that is the last two bytes.
    std::string shorter = _input;
    popLastUtf8Character(shorter);
    std::size_t removed = _input.size() - shorter.size();
    if (_delegate && _delegate->onTextFieldDeleteBackward(this, _input.c_str() + shorter.size(), removed)) return;
    _input = shorter;
    refreshDisplay();
}

TextFieldTTF* TextFieldTTF::attachedField() { return attachedSlot(); }

// True means that a field was attached, not that the text was accepted; the delegate may have
// refused it.
bool TextFieldTTF::injectText(const std::string& utf8) {
    TextFieldTTF* f = attachedSlot();
    if (!f) return false;
    RefPtr<TextFieldTTF> keep(f);  // a delegate may drop the field while it handles the text
    f->insertText(utf8.c_str(), utf8.size());
    return true;
}

bool TextFieldTTF::injectBackspace() {
    TextFieldTTF* f = attachedSlot();
    if (!f) return false;
    // The delete callback may drop the field too, so it is held until deleteBackward returns.
    RefPtr<TextFieldTTF> keep(f);
    f->deleteBackward();
    return true;
}

}  // namespace engine
