// Test support: a unique temporary folder and a small TMX map written in any of the layer data
// encodings from one set of GIDs, so every encoding can be checked against the same content.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestTempDir.h"

namespace tmxtest {

using TempDir = testsupport::TempDir;

// Packs three bytes into a 24-bit number and writes it as four 6-bit characters, highest bits
// first. The loop stops while one or two bytes may remain, and the branches after it pad those;
// empty input gives an empty string. For example, bytes 1, 0, 0 make 0x010000, whose 6-bit parts
// are 0, 16, 0, 0, which gives "AQAA".
inline std::string base64(const std::vector<unsigned char>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        out += abc[v >> 18];
        out += abc[(v >> 12) & 63];
        out += abc[(v >> 6) & 63];
        out += abc[v & 63];
    }
    // One byte left over: its 8 bits sit at the top of the 24-bit group, so two characters hold
    // them and two '=' fill the group. A lone byte 1 becomes "AQ==".
    if (i + 1 == in.size()) {
        uint32_t v = uint32_t(in[i]) << 16;
        out += abc[v >> 18];
        out += abc[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        // Two bytes left over: 16 bits need three characters, the last carrying four data bits and
        // two zero bits.
        uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8);
        out += abc[v >> 18];
        out += abc[(v >> 12) & 63];
        out += abc[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// zlib stream (windowBits 15) or gzip stream (windowBits 31).
inline std::vector<unsigned char> deflateWith(const std::vector<unsigned char>& in, int windowBits) {
    z_stream zs;
    // Zeroed allocator fields make zlib use its own allocator, so this has to come before
    // deflateInit2.
    std::memset(&zs, 0, sizeof(zs));
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream. A buffer of at least that size lets the one
    // Z_FINISH call below write the whole stream, so no output loop is needed.
    std::vector<unsigned char> out(deflateBound(&zs, in.size()) + 32);
    // zlib declares next_in without const by default, but deflate just reads from it.
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // Cuts the buffer down to the bytes really written, including the zlib or gzip header and
    // trailer.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Writes a GID as four bytes, lowest first, by shifting, so the result does not depend on the
// host's byte order. 0x80000002 becomes 02 00 00 80.
inline std::vector<unsigned char> littleEndian(const std::vector<uint32_t>& gids) {
    std::vector<unsigned char> bytes;
    for (uint32_t g : gids)
        for (int s = 0; s < 32; s += 8)
            bytes.push_back(static_cast<unsigned char>((g >> s) & 0xFF));
    return bytes;
}

// The first two write GIDs as decimal text; the three Base64 kinds share the bytes from
// littleEndian and differ in compression alone.
enum class Encoding { XmlTiles, Csv, Base64, Base64Zlib, Base64Gzip };

// The <data> element of a layer in the given encoding.
inline std::string dataElement(const std::vector<uint32_t>& gids, Encoding enc, int width) {
    // GIDs keep their flip bits in each encoding, so a flipped tile 2 is written as 2147483650 in
    // the text forms. Only Csv uses width.
    switch (enc) {
    case Encoding::XmlTiles: {
        std::string s = "<data>\n";
        for (uint32_t g : gids)
            s += "  <tile gid=\"" + std::to_string(g) + "\"/>\n";
        return s + "</data>";
    }
    case Encoding::Csv: {
        std::string s = "<data encoding=\"csv\">\n";
        for (std::size_t i = 0; i < gids.size(); ++i) {
            s += std::to_string(gids[i]);
            // The comma also follows the last value of a row, ahead of the line break; just the
            // final value of the layer has none.
            if (i + 1 < gids.size()) s += ",";
            if ((i + 1) % static_cast<std::size_t>(width) == 0) s += "\n";
        }
        return s + "</data>";
    }
    case Encoding::Base64:
        // The line breaks and spaces around the payload are deliberate content: a reader has to
        // skip them before decoding.
        return "<data encoding=\"base64\">\n   " + base64(littleEndian(gids)) + "\n</data>";
    case Encoding::Base64Zlib:
        return "<data encoding=\"base64\" compression=\"zlib\">" +
               base64(deflateWith(littleEndian(gids), 15)) + "</data>";
    case Encoding::Base64Gzip:
        return "<data encoding=\"base64\" compression=\"gzip\">" +
               base64(deflateWith(littleEndian(gids), 31)) + "</data>";
    }
    // Reached just by a value that is none of the enumerators, since each case above returns.
    return "";
}

// Map geometry shared by the fixture and the checks.
constexpr int kCols = 6, kRows = 4, kTileW = 32, kTileH = 16;
// 4 rows of 16 pixels give 64. The checks subtract from it to turn the file's downward y into an
// upward one.
constexpr int kPixelHeight = kRows * kTileH;

// Flip flags in the top bits of a GID, combined with the tile number by OR.
constexpr uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;

// Ground: every cell set, a few flipped; castle_old: sparse, from the second tile set.
inline std::vector<uint32_t> groundGids() {
    // With six columns, i % 6 restarts on each row, so a row holds tiles 1 to 6, the full range of
    // the first tile set.
    std::vector<uint32_t> g;
    for (int i = 0; i < kCols * kRows; ++i)
        g.push_back(1 + static_cast<uint32_t>(i % 6));
    // Cells 1, 7 and 8 are row 0 column 1, row 1 column 1 and row 1 column 2. The last carries two
    // flags at once: tile 3 becomes 0xA0000003.
    g[1] |= kFlipH;
    g[7] |= kFlipV;
    g[8] |= kFlipD | kFlipH;
    return g;
}
inline std::vector<uint32_t> castleGids() {
    // Only the first and last of the 24 cells are filled, with tiles from the set that starts at
    // GID 101.
    std::vector<uint32_t> g(kCols * kRows, 0);
    g[0] = 101;
    g[kCols * kRows - 1] = 102 | kFlipV;
    return g;
}

// A 6 x 4 map of 32 x 16 tiles: two tile sets, two layers and two object groups (between and
// after the layers), map / layer / group / object properties of several types.
inline std::string mapXml(Encoding enc) {
    // The sizes in this text repeat kCols, kRows, kTileW and kTileH and must change together with
    // them. Tests also search it for exact pieces, so spacing and attribute order matter as well.
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down"
     width="6" height="4" tilewidth="32" tileheight="16" infinite="0" nextlayerid="5" nextobjectid="9">
 <properties>
  <property name="title" value="Test Field"/>
  <property name="level" type="int" value="7"/>
  <property name="ratio" type="float" value="1.5"/>
  <property name="night" type="bool" value="true"/>
  <property name="note">line one
line two</property>
 </properties>
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="16" spacing="2" margin="1" tilecount="6" columns="3">
  <image source="tiles/ground.png" width="101" height="37"/>
 </tileset>
 <tileset firstgid="101" name="castle" tilewidth="32" tileheight="32" tilecount="2" columns="2">
  <image source="castle.png" width="64" height="32"/>
 </tileset>
 <layer id="1" name="ground" width="6" height="4">
  <properties><property name="pos_y" type="int" value="300"/></properties>
  )" + dataElement(groundGids(), enc, kCols) +
                      R"(
 </layer>
 <objectgroup id="3" name="way0">
  <properties><property name="speed" type="float" value="2.25"/></properties>
  <object id="1" name="way0_0" x="10" y="20"><properties>
    <property name="wptype" type="int" value="0"/><property name="castle" value="1"/></properties><point/></object>
  <object id="2" name="way0_1" x="100.4" y="40.6"><point/></object>
 </objectgroup>
 <layer id="2" name="castle_old1" width="6" height="4" visible="0" opacity="0.5">
  )" + dataElement(castleGids(), enc, kCols) +
                      R"(
 </layer>
 <objectgroup id="4" name="Objects">
  <object id="3" name="tower0" type="place" x="40" y="8" width="80" height="30"/>
  <object id="4" name="point0" x="5" y="60"><properties><property name="teleport" type="int" value="3"/>
    <property name="x" value="999"/></properties><point/></object>
  <object id="5" name="waySeg0" class="area" x="0" y="0" width="192" height="64"/>
 </objectgroup>
</map>
)";
    return xml;
}

} // namespace tmxtest
