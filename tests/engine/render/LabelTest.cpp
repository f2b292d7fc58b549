// Labels: measured sizes (fixed and real measurers), wrapping rules, rendering, effects,
// bitmap-font and character-map labels, and the text field.
#include <unistd.h>

#include "RenderTestSupport.h"
#include "render/Label.h"

using namespace rt;

namespace {

// Checks how labels turn a string, a font and optional dimensions into lines, a content size and
// pixels. Tests that need exact numbers first install a fixed measurer, under which sizes can be
// worked out by hand; the others use the bundled font and check relations or count coloured
// pixels. Bitmap-font and character-map labels get their pages written into the fixture's
// directory before they are created. The text field tests send text through static inject calls,
// which reach whichever field is attached.
class LabelTest : public RenderTest {
protected:
    // Call it before creating the label, so that the first layout already uses the fixed advances.
    void useFixedMeasurer() { TextMeasurer::set(std::make_unique<FixedTextMeasurer>()); }
};

// Counts pixels with some channel above 60, so text of any bright colour counts while faint
// smoothed edges do not. It expects a black background.
int inkPixels(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x) {
            Color4B c = img.pixel(x, y);
            if (c.r > 60 || c.g > 60 || c.b > 60) ++n;
        }
    return n;
}

TEST_F(LabelTest, RealFontRendersInkAndLongerTextMeasuresWider) {
    makeRenderer(200, 60);
    Label* shortLabel = Label::createWithSystemFont("Hi", "Arial", 24);
    Label* longLabel = Label::createWithSystemFont("Hi there, longer", "Arial", 24);
    ASSERT_NE(shortLabel, nullptr);
    EXPECT_FALSE(shortLabel->getFontFile().empty());
    EXPECT_GT(shortLabel->getContentSize().width, 0);
    EXPECT_GT(longLabel->getContentSize().width, shortLabel->getContentSize().width);
    // Both strings take one line of the same font, and the height comes from the font, not from
    // the letters used.
    EXPECT_EQ(longLabel->getContentSize().height, shortLabel->getContentSize().height);
    longLabel->setPosition(100, 30);
    Image img = render(longLabel);
    EXPECT_GT(inkPixels(img), 50);
    // Ink stays inside the label's box.
    Size cs = longLabel->getContentSize();
    // The label is anchored at its middle, so its box runs half a width to each side of x = 100.
    // The columns tested lie 3 pixels outside, which leaves room for rounding and smoothed edges.
    float x0 = 100 - cs.width / 2, x1 = 100 + cs.width / 2;
    for (int y = 0; y < img.getHeight(); ++y) {
        EXPECT_TRUE(near(img.pixel(int(x0) - 3, y), BLACK));
        EXPECT_TRUE(near(img.pixel(int(x1) + 3, y), BLACK));
    }
    // Every system font name stands for the same bundled font.
    for (const char* name : {"Helvetica", "Helvetica Bold", "Marker Felt", "Arail", "NoSuchFont"})
        EXPECT_EQ(Label::createWithSystemFont("x", name, 12)->getFontFile(), shortLabel->getFontFile()) << name;
}

TEST_F(LabelTest, AFontNameThatIsAFileIsUsedAsTheTtf) {
    std::string bundled = resolveFontFile("Arial");
    ASSERT_FALSE(bundled.empty());
    // The link gives the bundled font a second path. The label must report the link's path, which
    // shows that the name was looked up as a file and not replaced by the default.
    ASSERT_EQ(symlink(bundled.c_str(), (dir + "own.ttf").c_str()), 0);
    Label* l = Label::createWithTTF("abc", "own.ttf", 16);
    EXPECT_EQ(l->getFontFile(), dir + "own.ttf");
    EXPECT_GT(l->getContentSize().width, 0);
    // A missing file falls back to the bundled font.
    EXPECT_EQ(Label::createWithTTF("abc", "fonts/none.ttf", 16)->getFontFile(), bundled);
}

TEST_F(LabelTest, ChineseTextRendersWithTheBundledFont) {
    makeRenderer(120, 60);
    Label* l = Label::createWithSystemFont("你好世界", "Helvetica", 24);
    l->setPosition(60, 30);
    EXPECT_GT(inkPixels(render(l)), 50);
}

// With the bundled font, (20, 0) dimensions hold one CJK character per line at the sizes name
// labels use, and the height is the lines' height.
TEST_F(LabelTest, NarrowDimensionsGiveOneRealCjkCharacterPerLine) {
    // Two characters of about one em each exceed 20 units even at size 16. At 24 a single
    // character is already wider than the limit and must still get its own line.
    for (float size : {16.0f, 18.0f, 20.0f, 24.0f}) {
        Label* l = Label::createWithSystemFont("张三丰", "Helvetica", size, Size(20, 0));
        EXPECT_EQ(l->getLines(), (std::vector<std::string>{"张", "三", "丰"})) << size;
        Label* one = Label::createWithSystemFont("张", "Helvetica", size);
        EXPECT_EQ(l->getContentSize().width, 20) << size;
        // The tolerance covers rounding: three lines measured together may round differently from
        // one line's height taken three times.
        EXPECT_NEAR(l->getContentSize().height, 3 * one->getContentSize().height, 2) << size;
    }
}

// One row of the wrapping table. A width of 0 sets no limit, so only newlines break the text.
struct WrapCase {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};

class Wrap : public LabelTest, public ::testing::WithParamInterface<WrapCase> {};

// Fixed measurer at size 20: Latin characters advance 10, CJK 20.
TEST_P(Wrap, BreaksAsTheRulesSay) {
    useFixedMeasurer();
    const WrapCase& c = GetParam();
    Label* l = Label::createWithSystemFont(c.text, "Arial", 20, Size(c.width, 0));
    EXPECT_EQ(l->getLines(), c.lines) << c.name;
    // The fixed measurer's line height is 1.25 times the font size, 25 here. With a width set, the
    // box keeps that width even when the lines are shorter: two lines at width 50 give 50 x 50.
    float lineHeight = 20 * 1.25f;
    if (c.width > 0) {
        EXPECT_EQ(l->getContentSize(), Size(c.width, std::ceil(lineHeight * float(c.lines.size()))));
    }
}

// The limit is inclusive: "aa bb" is 5 x 10 = 50 and fits in 50, and the space at the break is
// dropped. "fgh ij" would be 60, so "ij" moves down. "ab 一" is 30 + 20 = 50, which pushes "二" to
// the next line. The case names become test names, so they must hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrap,
    ::testing::Values(WrapCase{"newlines", "ab\ncd\n\ne", 0, {"ab", "cd", "", "e"}},
                      WrapCase{"atSpaces", "aa bb cc", 50, {"aa bb", "cc"}},
                      WrapCase{"longWordByCharacter", "abcdefgh ij", 50, {"abcde", "fgh", "ij"}},
                      WrapCase{"cjkPerCharacter", "一二三四", 45, {"一二", "三四"}},
                      WrapCase{"oneCjkPerLine", "张三丰", 20, {"张", "三", "丰"}},
                      WrapCase{"mixed", "ab 一二", 50, {"ab 一", "二"}}),
    [](const ::testing::TestParamInfo<WrapCase>& i) { return std::string(i.param.name); });

// Each size is read straight after the setter, with no frame drawn in between, so the setters or
// the getter must bring the layout up to date.
TEST_F(LabelTest, ContentSizeFollowsDimensionsSynchronously) {
    useFixedMeasurer();
    Label* l = Label::createWithSystemFont("abcd", "Arial", 20);
    EXPECT_EQ(l->getContentSize(), Size(40, 25));
    l->setString("abcdef");
    EXPECT_EQ(l->getContentSize(), Size(60, 25));
    l->setString("ab\nabcdef");
    // The widest line sets the width, 6 x 10 = 60, and two lines of 25 give 50.
    EXPECT_EQ(l->getContentSize(), Size(60, 50));
    l->setDimensions(100, 80);
    EXPECT_EQ(l->getContentSize(), Size(100, 80));
    // Zero dimensions hand the size back to the text. At size 40 the advance is 20 and the line
    // height 50, so "ab\nabcdef" measures 6 x 20 = 120 by 100.
    l->setDimensions(0, 0);
    l->setSystemFontSize(40);
    EXPECT_EQ(l->getContentSize(), Size(120, 100));
    l->setString("");
    // An empty string keeps no line height either.
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, TextColourOutlineAndShadowShowInThePixels) {
    makeRenderer(160, 80);
    Label* plain = Label::createWithSystemFont("HHH", "Arial", 40);
    plain->setTextColor(Color4B(255, 0, 0, 255));
    plain->setPosition(80, 40);
    Image a = render(plain);
    int red = 0, other = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x) {
            Color4B c = a.pixel(x, y);
            if (c.r > 200 && c.g < 40) ++red;
            // Red text smoothed against black only gets darker, so green or blue here would mean a
            // wrong colour.
            if (c.g > 100 || c.b > 100) ++other;
        }
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);

    plain->enableOutline(Color4B(0, 255, 0, 255), 2);
    // The shadow is shifted by 4 and the outline is 2 wide, so a strip of blue stays visible
    // beside the letters. Most of it is covered, hence the low count asked for below.
    plain->enableShadow(Color4B(0, 0, 255, 255), Size(4, -4), 0);
    EXPECT_TRUE(plain->isOutlineEnabled());
    EXPECT_EQ(plain->getOutlineSize(), 2);
    Image b = render(plain);
    int green = 0, blue = 0;
    for (int y = 0; y < b.getHeight(); ++y)
        for (int x = 0; x < b.getWidth(); ++x) {
            Color4B c = b.pixel(x, y);
            if (c.g > 150 && c.r < 80) ++green;
            if (c.b > 150 && c.r < 80 && c.g < 80) ++blue;
        }
    EXPECT_GT(green, 20);
    EXPECT_GT(blue, 5);
    FontDefinition def = plain->getFontDefinition();
    EXPECT_TRUE(def._stroke._strokeEnabled);
    EXPECT_TRUE(def._shadow._shadowEnabled);
    plain->disableEffect();
    EXPECT_FALSE(plain->isShadowEnabled());
}

TEST_F(LabelTest, FontDefinitionAppliesEveryField) {
    useFixedMeasurer();
    FontDefinition def;
    def._fontName = "Helvetica";
    def._fontSize = 10;
    def._dimensions = Size(30, 0);
    def._fontFillColor = Color3B(1, 2, 3);
    def._shadow._shadowEnabled = true;
    def._shadow._shadowOffset = Size(2, -2);
    def._shadow._shadowBlur = 1;
    def._shadow._shadowOpacity = 125;
    def._stroke._strokeEnabled = true;
    def._stroke._strokeSize = 1;
    Label* l = Label::createWithFontDefinition("abcdefgh", def);
    // Six characters fill the 30 units exactly, so the lines are "abcdef" and "gh".
    EXPECT_EQ(l->getLines().size(), 2u);  // 8 x 5 = 40 > 30
    // The fill colour has no alpha, so the label makes it opaque; the shadow's opacity becomes the
    // alpha of the shadow colour.
    EXPECT_EQ(l->getTextColor(), Color4B(1, 2, 3, 255));
    EXPECT_EQ(l->getShadowColor().a, 125);
    EXPECT_EQ(l->getOutlineSize(), 1);
    FontDefinition back = l->getFontDefinition();
    EXPECT_EQ(back._fontSize, 10);
    EXPECT_EQ(back._dimensions, Size(30, 0));
}

TEST_F(LabelTest, BitmapFontLabelMeasuresByAdvancesAndDraws) {
    makeRenderer(80, 40);
    // Page: two 8x10 glyph cells, 'A' white and 'B' red.
    Image page(16, 10, WHITE);
    for (int y = 0; y < 10; ++y)
        for (int x = 8; x < 16; ++x) page.setPixel(x, y, RED);
    writePng("font_page.png", page);
    // Each glyph is 8 wide but advances 9, and the kerning pair pulls a B that follows an A back
    // by 1. The pair is ordered: B followed by A is not kerned.
    std::string fnt =
        "info face=\"test\" size=10\n"
        "common lineHeight=12 base=10 scaleW=16 scaleH=10 pages=1\n"
        "page id=0 file=\"font_page.png\"\n"
        "chars count=2\n"
        "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9 page=0\n"
        "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9 page=0\n"
        "kerning first=65 second=66 amount=-1\n";
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(fnt, dir + "test.fnt"));
    Label* l = Label::createWithBMFont("test.fnt", "AB");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(17, 12));  // 9 + 9 - 1
    l->setString("ABA\nB");
    // The first line is 9 + 9 - 1 + 9 = 26 wide, and two lines of 12 make 24.
    EXPECT_EQ(l->getContentSize(), Size(26, 24));
    l->setString("AB");
    // With the corner at (10, 10), A covers x from 10 to 18 and B starts at 10 + 9 - 1 = 18, so x
    // = 14 and x = 21 fall inside one glyph each.
    l->setAnchorPoint(Vec2(0, 0));
    l->setPosition(10, 10);
    Image img = render(l);
    EXPECT_TRUE(near(at(img, 14, 15), WHITE));
    EXPECT_TRUE(near(at(img, 21, 15), RED));
    EXPECT_EQ(Label::createWithBMFont("missing.fnt", "x"), nullptr);

    // The page image is found beside the .fnt file, not through the search paths.
    FileUtils::getInstance()->createDirectory(dir + "fonts");
    writePng("fonts/nested_page.png", page);
    std::string nested = fnt;
    // 13 is the length of "font_page.png"; the glyph lines stay as they are.
    nested.replace(nested.find("font_page.png"), 13, "nested_page.png");
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(nested, dir + "fonts/nested.fnt"));
    Label* n = Label::createWithBMFont("fonts/nested.fnt", "B");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getContentSize(), Size(9, 12));
    // A file without glyphs or without a readable page gives null.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
        "common lineHeight=12 base=10\npage id=0 file=\"font_page.png\"\n", dir + "noglyphs.fnt"));
    EXPECT_EQ(Label::createWithBMFont("noglyphs.fnt", "A"), nullptr);
    // Only the page name changes, 15 characters of it, so the missing image is the sole reason for
    // the null result.
    nested.replace(nested.find("nested_page.png"), 15, "gone_page.png");
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(nested, dir + "nopage.fnt"));
    EXPECT_EQ(Label::createWithBMFont("nopage.fnt", "A"), nullptr);
    // A page line naming no file names the font's own folder: no page either.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("page", dir + "folderpage.fnt"));
    EXPECT_EQ(Label::createWithBMFont("folderpage.fnt", "A"), nullptr);
}

TEST_F(LabelTest, CharMapLabelIsCountTimesCell) {
    makeRenderer(60, 30);
    // Cells '0' red, '1' green, '2' blue, 10x12 each.
    Image map(30, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x) map.setPixel(x, y, x < 10 ? RED : x < 20 ? GREEN : BLUE);
    writePng("digits.png", map);
    // The last argument is the character in the first cell, so a digit's cell is its code minus
    // that of '0'. Three digits of 10 give a width of 30.
    LabelAtlas* l = LabelAtlas::create("210", "digits.png", 10, 12, '0');
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(30, 12));
    l->setString("1");
    EXPECT_EQ(l->getContentSize(), Size(10, 12));
    l->setString("2101");
    l->setAnchorPoint(Vec2(0, 0));
    // The cells of "2101" start at x = 5, 15, 25 and 35, so the samples at 10, 20, 30 and 40 hit
    // their middles.
    l->setPosition(5, 5);
    Image img = render(l);
    EXPECT_TRUE(near(at(img, 10, 10), BLUE));
    EXPECT_TRUE(near(at(img, 20, 10), GREEN));
    EXPECT_TRUE(near(at(img, 30, 10), RED));
    EXPECT_TRUE(near(at(img, 40, 10), GREEN));
    EXPECT_EQ(Label::createWithCharMap("missing.png", 10, 12, '0'), nullptr);
}

class RefusingDelegate : public TextFieldDelegate {
public:
    // Returning true refuses the text; here only "x" is refused. The string is built from the
    // length given, so no terminator is assumed.
    bool onTextFieldInsertText(TextFieldTTF*, const char* text, std::size_t len) override {
        return std::string(text, len) == "x";
    }
};

TEST_F(LabelTest, TextFieldTakesInjectedTextAndBackspacesWholeCharacters) {
    useFixedMeasurer();
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("name?", "Arial", 20);
    ASSERT_NE(field, nullptr);
    // The placeholder is display only: it appears in the lines but is not part of the string.
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getLines(), std::vector<std::string>{"name?"});  // the placeholder shows
    EXPECT_FALSE(TextFieldTTF::injectText("lost"));                   // nothing attached
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(TextFieldTTF::injectText("ab"));
    EXPECT_TRUE(TextFieldTTF::injectText("中"));
    EXPECT_EQ(field->getString(), "ab中");
    // Two Latin advances and one CJK advance at size 20.
    EXPECT_EQ(field->getContentSize().width, 10 + 10 + 20);
    // The last character takes three bytes in UTF-8. Removing a single byte would leave a broken
    // sequence, so the whole character must go.
    EXPECT_TRUE(TextFieldTTF::injectBackspace());
    EXPECT_EQ(field->getString(), "ab");
    RefusingDelegate refuse;
    field->setDelegate(&refuse);
    TextFieldTTF::injectText("x");
    EXPECT_EQ(field->getString(), "ab");
    // The delegate is a local object, so the field lets go of it before the test ends.
    field->setDelegate(nullptr);
    // The text before the newline is still inserted; the newline itself ends the input and is not
    // stored.
    TextFieldTTF::injectText("c\n");  // a newline detaches
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(TextFieldTTF::injectText("d"));
    field->setString("");
    EXPECT_EQ(field->getLines(), std::vector<std::string>{"name?"});
}

}  // namespace

namespace {

// Game classes derive their own labels and fields and initialise them through the base.
class CentredLabel : public Label {
public:
    // Creation has two steps: a failed initialisation deletes the object and returns null, and a
    // good one hands it to the autorelease pool. A caller that wants to keep the label must retain
    // it.
    static CentredLabel* create(const std::string& text, const std::string& font, float size) {
        auto* l = new CentredLabel();
        if (!l->initWithString(text, font, size, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER)) {
            delete l;
            return nullptr;
        }
        l->autorelease();
        return l;
    }
};

TEST_F(LabelTest, SubclassesInitialiseThroughTheBase) {
    useFixedMeasurer();
    CentredLabel* l = CentredLabel::create("abcd", "Arial", 20);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(40, 25));
    EXPECT_EQ(l->getHorizontalAlignment(), TextHAlignment::CENTER);
    TextFieldTTF* f = TextFieldTTF::textFieldWithPlaceHolder("hint", Size(100, 0), TextHAlignment::RIGHT, "Arial", 20);
    ASSERT_NE(f, nullptr);
    // The box keeps the given 100 units, although "hint" alone would measure 40.
    EXPECT_EQ(f->getContentSize().width, 100);
    EXPECT_EQ(f->getHorizontalAlignment(), TextHAlignment::RIGHT);
}

}  // namespace
