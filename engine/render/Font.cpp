// Font resolution, the two text measurers, UTF-8 helpers, wrapping and TTF line rendering.
#include "render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <tuple>

#include "base/Log.h"
#include "files/FileUtils.h"

namespace engine {

namespace {

// Finds font files, measures and wraps UTF-8 text, and renders single lines to images through
// SDL_ttf. Font names are first resolved to a path; measuring and rendering then obtain an open
// font for that path from one shared table keyed by file, point size and outline. Text measuring
// goes through a replaceable measurer, and the SDL_ttf one falls back to fixed widths when a font
// cannot be used. Wrapping knows nothing of fonts and relies on a width callback. Closing the
// fonts empties the shared table, after which they are opened again on demand.
const char* kSystemFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Rejects directories as well as missing paths, since stat() also succeeds on a directory.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The map is allocated once and never destroyed, so it remains usable during static destruction;
// the fonts in it are closed by closeAllFonts(). Outline is part of the key because it is a
// setting of the font object itself.
std::map<std::tuple<std::string, int, int>, TTF_Font*>& openFonts() {
    static auto* fonts = new std::map<std::tuple<std::string, int, int>, TTF_Font*>();
    return *fonts;
}

TTF_Font* fontFor(const std::string& file, float size, int outline) {
    if (file.empty()) return nullptr;
    // Sizes are rounded to whole points and never fall below 1, so 16.6 and 17.4 share one font of
    // 17 points.
    int pt = std::max(1, int(std::lround(size)));
    auto key = std::make_tuple(file, pt, outline);
    auto& fonts = openFonts();
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    // A failed library start is not stored in the table, so the next request tries again, unlike a
    // font that fails to open.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log(LogLevel::Error, "font", std::string("SDL_ttf unavailable: ") + TTF_GetError());
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(file.c_str(), pt);
    if (!f) {
        log(LogLevel::Warning, "font", "cannot open font " + file + ": " + TTF_GetError());
    } else if (outline > 0) {
        TTF_SetFontOutline(f, outline);
    }
    fonts[key] = f;  // a failure is remembered too, so it is logged once
    return f;
}

std::unique_ptr<TextMeasurer>& measurerSlot() {
    static std::unique_ptr<TextMeasurer> slot;
    return slot;
}

}  // namespace

bool isFontFile(const std::string& name) {
    if (name.empty()) return false;
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    return isRegularFile(full);
}

// Tries the requested name, then the bundled fonts, then the system font. An empty result means
// none exists, and fontFor() answers it with null.
std::string resolveFontFile(const std::string& name) {
    FileUtils* fu = FileUtils::getInstance();
    if (isFontFile(name)) return fu->fullPathForFilename(name);
    for (const char* bundled : {"fonts/engine-default.ttc", "default/fonts/engine-default.ttc"}) {
        std::string full = fu->fullPathForFilename(bundled);
        if (isRegularFile(full)) return full;
    }
    return isRegularFile(kSystemFontPath) ? std::string(kSystemFontPath) : std::string();
}

// Creates the SDL_ttf measurer on first use, and again after set() was given null. A pointer from
// here is invalid once set() replaces the measurer.
TextMeasurer* TextMeasurer::get() {
    auto& slot = measurerSlot();
    if (!slot) slot = std::make_unique<TtfTextMeasurer>();
    return slot.get();
}

void TextMeasurer::set(std::unique_ptr<TextMeasurer> measurer) { measurerSlot() = std::move(measurer); }

float FixedTextMeasurer::lineWidth(const std::string&, float size, const std::string& text) {
    float w = 0;
    // Wide characters take the full size and others half: at size 20, two Latin letters and one
    // Chinese character measure 10 + 10 + 20 = 40.
    for (uint32_t cp : decodeUtf8(text)) w += isWideCharacter(cp) ? size : size / 2.0f;
    return w;
}

float FixedTextMeasurer::lineHeight(const std::string&, float size) { return size * 1.25f; }

float TtfTextMeasurer::lineWidth(const std::string& fontFile, float size, const std::string& text) {
    if (text.empty()) return 0;
    TTF_Font* f = fontFor(fontFile, size, 0);
    int w = 0, h = 0;
    // An unusable font or a failed measurement still gives a plausible width, so layout can go on.
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return FixedTextMeasurer().lineWidth(fontFile, size, text);
    return float(w);
}

float TtfTextMeasurer::lineHeight(const std::string& fontFile, float size) {
    TTF_Font* f = fontFor(fontFile, size, 0);
    if (!f) return FixedTextMeasurer().lineHeight(fontFile, size);
    return float(TTF_FontLineSkip(f));
}

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    std::size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; a stray continuation byte matches
        // none of them and gets 0. The check below also stops a sequence cut off by the end of the
        // text from being read past it.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {  // invalid byte: skip it as U+FFFD
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // Each following byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Picks the shortest form for the value. U+4E2D needs three bytes: E4 B8 AD.
std::string encodeUtf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

// Shared by the fixed measurer and wrapText(), so changing a range alters both the widths and the
// places where lines may break.
bool isWideCharacter(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

void popLastUtf8Character(std::string& text) {
    if (text.empty()) return;
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.resize(i);
}

// Splits at newlines, then fills each line greedily. Every newline starts another entry, so empty
// text gives one empty line and "a\n" gives two. A width of 0 or less turns wrapping off and keeps
// only the newline breaks.
std::vector<std::string> wrapText(const std::string& text, float maxWidth,
                                  const std::function<float(const std::string&)>& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (maxWidth <= 0) {
            lines.push_back(para);
        } else {
            // Tokens: runs of spaces, Latin words, and single wide characters.
            std::vector<std::string> tokens;
            std::vector<uint32_t> cps = decodeUtf8(para);
            std::string cur;
            int curKind = -1;  // 0 space, 1 word
            for (uint32_t cp : cps) {
                if (isWideCharacter(cp)) {
                    // Ends the pending run first, so a line may break before and after every wide
                    // character.
                    if (!cur.empty()) tokens.push_back(cur), cur.clear();
                    tokens.push_back(encodeUtf8(cp));
                    curKind = -1;
                    continue;
                }
                int kind = cp == ' ' || cp == '\t' ? 0 : 1;
                if (kind != curKind && !cur.empty()) tokens.push_back(cur), cur.clear();
                cur += encodeUtf8(cp);
                curKind = kind;
            }
            if (!cur.empty()) tokens.push_back(cur);

            std::string line;
            auto flush = [&]() {
                while (!line.empty() && line.back() == ' ') line.pop_back();
                lines.push_back(line);
                line.clear();
            };
            // Becomes true once something has been placed in this paragraph. Until then leading
            // spaces are kept as indentation; afterwards spaces at the start of a line are
            // dropped.
            bool any = false;
            for (const std::string& tok : tokens) {
                bool space = tok[0] == ' ' || tok[0] == '\t';
                if (space && line.empty() && any) continue;  // no leading spaces on wrapped lines
                // Measures the whole candidate line and not the token alone. With 10 units per
                // character and a limit of 60, "hello " fits exactly, "world" does not, and the
                // flush trims the trailing space.
                if (measure(line + tok) <= maxWidth) {
                    line += tok;
                    any = true;
                    continue;
                }
                // A space run that does not fit ends the line and is itself discarded.
                if (space) {
                    flush();
                    continue;
                }
                if (!line.empty()) flush();
                if (measure(tok) <= maxWidth) {
                    line = tok;
                    any = true;
                    continue;
                }
                // An overlong word breaks by character (at least one per line).
                for (uint32_t cp : decodeUtf8(tok)) {
                    std::string ch = encodeUtf8(cp);
                    // The emptiness test guarantees progress: a character wider than the limit
                    // still gets a line. The rest of the word stays in `line`, so the next token
                    // can follow it.
                    if (!line.empty() && measure(line + ch) > maxWidth) flush();
                    line += ch;
                    any = true;
                }
            }
            // Emits the unfinished line, and keeps a blank paragraph as one empty line.
            if (!line.empty() || !any) flush();
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

Image renderTextLine(const std::string& fontFile, float size, const std::string& text, int outline) {
    if (text.empty()) return Image();
    TTF_Font* f = fontFor(fontFile, size, outline);
    if (!f) return Image();
    // The glyphs are white with their coverage in alpha, so multiplying by a tint yields that
    // tint. Every failure in this function returns an empty image.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return Image();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return Image();
    Image img(rgba->w, rgba->h);
    if (!img.isEmpty()) {
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(img.getData() + std::size_t(y) * rgba->w * 4,
                        static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch, std::size_t(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return img;
}

// Handles obtained earlier are invalid after this. Emptying the table keeps fontFor() from
// returning closed fonts, and also forgets remembered failures, so those files are tried again.
void closeAllFonts() {
    for (auto& [k, f] : openFonts())
        if (f) TTF_CloseFont(f);
    openFonts().clear();
}

}  // namespace engine
