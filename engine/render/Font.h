// Fonts and text measurement.
//
// Every system font name ("Helvetica", "Arial", "Marker Felt", unknown names...) stands for the
// one bundled TTF with Latin and CJK glyphs; a font name that is a readable file is used as a
// TTF file. The bundled font is looked up as "fonts/engine-default.ttc" and
// "default/fonts/engine-default.ttc" through the search paths, then at the system location.
//
// Measurement goes through one replaceable TextMeasurer: SDL2_ttf by default, or the fixed
// measurer (tests) whose advances depend only on the character class.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/Image.h"

namespace engine {

// Resolves a font name or TTF path to a font file path ("" when nothing is usable).
std::string resolveFontFile(const std::string& fontNameOrFile);
// True when the name itself names a readable font file (used as given).
bool isFontFile(const std::string& fontNameOrFile);

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width in pixels of one line of UTF-8 text.
    virtual float lineWidth(const std::string& fontFile, float size, const std::string& text) = 0;
    // Distance between baselines of consecutive lines.
    virtual float lineHeight(const std::string& fontFile, float size) = 0;

    // The measurer in use (the TTF one unless replaced).
    static TextMeasurer* get();
    // Replaces the measurer; null restores the TTF one.
    static void set(std::unique_ptr<TextMeasurer> measurer);
};

// Advances: size/2 for ASCII and other narrow characters, size for CJK and other wide
// characters; line height = size * 5/4.
class FixedTextMeasurer : public TextMeasurer {
public:
    float lineWidth(const std::string& fontFile, float size, const std::string& text) override;
    float lineHeight(const std::string& fontFile, float size) override;
};

class TtfTextMeasurer : public TextMeasurer {
public:
    float lineWidth(const std::string& fontFile, float size, const std::string& text) override;
    float lineHeight(const std::string& fontFile, float size) override;
};

// UTF-8 helpers.
std::vector<uint32_t> decodeUtf8(const std::string& text);
std::string encodeUtf8(uint32_t codepoint);
// CJK ideographs, kana, hangul, full-width forms: text may break before and after them.
bool isWideCharacter(uint32_t codepoint);
// Removes the last UTF-8 character (no-op on empty text).
void popLastUtf8Character(std::string& text);

// Splits text into lines: at "\n", and when maxWidth > 0 at spaces for Latin text (an overlong
// word breaks by character) and between any two CJK characters.
std::vector<std::string> wrapText(const std::string& text, float maxWidth,
                                  const std::function<float(const std::string&)>& measure);

// Renders one line with the TTF font as a white-on-transparent coverage image (alpha only
// meaningful); `outline` > 0 renders the outline glyphs instead. Empty image on failure.
Image renderTextLine(const std::string& fontFile, float size, const std::string& text, int outline = 0);

// Test-only: closes every opened font.
void closeAllFonts();

}  // namespace engine
