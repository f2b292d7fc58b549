// Writes the bitmap font of the world map's titles and the city name plate: a text .fnt with one
// page picture beside it, rasterised from the bundled TTF (which has Latin and CJK glyphs) in
// white with a dark edge. The glyphs are printable ASCII and every character of the localised
// texts whose keys start with one of the given prefixes, in every given language file, so the
// chapter and city names of each shipped language can be drawn.
// Usage: gen_bitmap_font <font.ttf|ttc> <pixel size> <output .fnt> <key prefixes, comma list>
//                        <LocalString.json>...
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns a TTF font and a set of language files into a bitmap font: one PNG page and the text file
// that describes it. The main function first gathers the wanted code points in a sorted set, then
// renders each one to its own surface, packs the surfaces in rows, copies them to the page and
// writes the metrics. The Glyph records carry each surface and its place from the packing to both
// outputs, so packing must be finished before the page is created or the text written. The outline
// width enters the rendering, the advance and the line metrics alike, so these must change
// together.
constexpr int kOutline = 2;
constexpr int kPageWidth = 1024;
constexpr int kGap = 2;

// The code points of a UTF-8 text (malformed bytes are skipped).
std::vector<Uint32> codePoints(const std::string& text) {
    // The lead byte gives the length, and the mask 0x7F >> length keeps its payload bits. For C3
    // A9 the length is 2, C3 & 1F is 3, and (3 << 6) | 29 hex gives E9 hex, or 233. A stray
    // continuation byte, or a sequence cut off by the end of the text, advances by one byte and
    // yields nothing.
    std::vector<Uint32> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        Uint32 cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Empty parts are dropped, so "a,,b" gives two entries. This matters for the key prefixes, because
// an empty prefix would match every key.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

bool hasPrefix(const std::string& key, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes)
        if (key.compare(0, p.size(), p) == 0) return true;
    return false;
}

// The cell is an owned surface that the main function frees after the text file is written,
// because its width and height are still read there. x and y are zero until the packing sets them.
struct Glyph {
    Uint32 id;
    SDL_Surface* cell;
    int advance;
    int x = 0, y = 0;
};

// The glyph in white over its dark edge; null when the font has no such glyph.
SDL_Surface* renderGlyph(TTF_Font* font, Uint32 cp) {
    if (!TTF_GlyphIsProvided32(font, cp)) return nullptr;
    // The outline is a setting of the font, not of the call, so it is switched on for the edge and
    // back to 0 for the fill, which also leaves the font plain for the metrics read later.
    TTF_SetFontOutline(font, kOutline);
    SDL_Surface* edge = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{40, 20, 0, 255});
    TTF_SetFontOutline(font, 0);
    SDL_Surface* fill = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!edge || !fill) {
        // Either pointer may be null here; SDL_FreeSurface accepts that.
        SDL_FreeSurface(edge);
        SDL_FreeSurface(fill);
        return nullptr;
    }
    SDL_Surface* cell = SDL_ConvertSurfaceFormat(edge, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(edge);
    // Blending lets the dark edge show through the partly covered rim of the white fill. The fill
    // is shifted by the outline width on both axes, because the edge surface extends that far
    // beyond it on each side.
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at{kOutline, kOutline, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, cell, &at);
    SDL_FreeSurface(fill);
    return cell;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: gen_bitmap_font <font> <pixel size> <output .fnt> <key prefixes> <texts.json>...\n");
        return 2;
    }
    const std::string fontFile = argv[1];
    const int size = std::atoi(argv[2]);
    const std::string output = argv[3];
    const std::vector<std::string> prefixes = split(argv[4], ',');

    // The set removes characters shared between languages and sorts them, so the glyphs come out
    // in ascending code point order whatever the order of the files.
    std::set<Uint32> wanted;
    for (Uint32 c = 32; c < 127; ++c) wanted.insert(c);
    for (int i = 5; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json::Value doc;
        if (!Json::Reader().parse(text, doc) || !doc.isObject()) {
            std::fprintf(stderr, "gen_bitmap_font: %s is not a JSON object\n", argv[i]);
            return 1;
        }
        // Only top-level keys are looked at, and values that are not strings are passed over.
        for (const std::string& key : doc.getMemberNames())
            if (hasPrefix(key, prefixes) && doc[key].isString())
                for (Uint32 cp : codePoints(doc[key].asString())) wanted.insert(cp);
    }

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "gen_bitmap_font: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), size);
    if (!font) {
        std::fprintf(stderr, "gen_bitmap_font: cannot open %s: %s\n", fontFile.c_str(), TTF_GetError());
        return 1;
    }
    std::vector<Glyph> glyphs;
    for (Uint32 cp : wanted) {
        SDL_Surface* cell = renderGlyph(font, cp);
        // A character the font lacks is left out of both the page and the count, without stopping
        // the run.
        if (!cell) continue;
        int minx, maxx, miny, maxy, advance = 0;
        TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance);
        // The advance grows by the outline width, so that neighbouring letters leave room for
        // their dark edges.
        glyphs.push_back({cp, cell, advance + kOutline});
    }
    // Shelf packing.
    int x = 0, y = 0, shelf = 0;
    for (Glyph& g : glyphs) {
        // With cells 500 wide, the first two start at 0 and 502; a third at 1004 would end at
        // 1504, past 1024, so it opens a new row below the tallest cell of this one plus the gap.
        if (x + g.cell->w > kPageWidth) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.cell->w + kGap;
        shelf = std::max(shelf, g.cell->h);
    }
    // The last row has no successor to add its height to y, so it is added here. The page is at
    // least one pixel high even when no glyph was rendered.
    const int height = y + shelf;
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, kPageWidth, std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, 0);
    for (Glyph& g : glyphs) {
        // Copies colour and alpha unchanged. Blending onto the transparent page would darken the
        // soft edges.
        SDL_SetSurfaceBlendMode(g.cell, SDL_BLENDMODE_NONE);
        SDL_Rect at{g.x, g.y, g.cell->w, g.cell->h};
        SDL_BlitSurface(g.cell, nullptr, page, &at);
    }
    // For "out/titles.fnt" this gives "titles.png" and the path "out/titles.png". Without a slash,
    // npos + 1 wraps to 0 and the whole name is used. The text file names the page without its
    // folder, so the two must stay side by side.
    std::string pageName = output.substr(output.find_last_of('/') + 1);
    pageName = pageName.substr(0, pageName.find_last_of('.')) + ".png";
    const std::string pagePath = output.substr(0, output.find_last_of('/') + 1) + pageName;
    if (IMG_SavePNG(page, pagePath.c_str()) != 0) {
        std::fprintf(stderr, "gen_bitmap_font: cannot write %s: %s\n", pagePath.c_str(), IMG_GetError());
        return 1;
    }
    std::ofstream fnt(output, std::ios::binary | std::ios::trunc);
    // The outline adds to the line at top and bottom, but to the baseline only once, from above.
    const int lineHeight = TTF_FontLineSkip(font) + 2 * kOutline;
    fnt << "info face=\"" << TTF_FontFaceFamilyName(font) << "\" size=" << size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << TTF_FontAscent(font) + kOutline << " scaleW=" << kPageWidth
        << " scaleH=" << page->h << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << pageName << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs)
        fnt << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.cell->w << " height=" << g.cell->h
            << " xoffset=0 yoffset=0 xadvance=" << g.advance << " page=0 chnl=15\n";
    // The failure state of a stream is sticky, so a file that could not be opened is noticed here
    // too.
    if (!fnt) {
        std::fprintf(stderr, "gen_bitmap_font: cannot write %s\n", output.c_str());
        return 1;
    }
    for (Glyph& g : glyphs) SDL_FreeSurface(g.cell);
    SDL_FreeSurface(page);
    TTF_CloseFont(font);
    TTF_Quit();
    return 0;
}
