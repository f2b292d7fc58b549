// Rich text line layout by measured widths, and the property flag's formats and layout. The
// fixed measurer gives ASCII characters size / 2 and CJK characters size of advance, and lines
// of size x 5 / 4.
#include <gtest/gtest.h>

#include "ToolkitTestSupport.h"
#include "foundation/ui/PropertyFlag.h"
#include "foundation/ui/vnRichText.h"
#include "render/Label.h"
#include "render/Sprite.h"

using namespace toolkittest;

namespace {
// Checks text layout against widths that can be worked out by hand. The rich text tests push
// elements, call formatText and then read lines, node positions and the content size; an edit
// shows in these after the next formatText, which is why that call is repeated. The helpers turn
// laid-out lines into strings and make plain nodes of a known size. The property flag tests build
// a flag from a key or a type and read its value text, icon, title and the row they form.
std::vector<std::vector<std::string>> lineTexts(vnRichText* text) {
    std::vector<std::vector<std::string>> out;
    for (const auto& line : text->getLaidOutLines()) {
        if (line.empty()) continue; // a run that ends exactly at a break leaves an empty line
        out.emplace_back();
        for (Node* n : line) {
            auto* label = dynamic_cast<Label*>(n);
            // A custom node has no text, so a marker stands in its place and its position in the
            // line can still be compared.
            out.back().push_back(label ? label->getString() : "<node>");
        }
    }
    return out;
}
Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}
} // namespace

TEST_F(ToolkitTest, RichTextWrapsTextRunsAtTheWidthLeft) {
    struct Case {
        float width;
        std::vector<std::string> runs;
        std::vector<std::vector<std::string>> lines;
    };
    // At size 20 an ASCII character is 10 wide, so a width of 100 holds ten. In the second case
    // "abcdef" uses 60, the next run puts "ghij" into the 40 left, and "kl" wraps.
    const std::vector<Case> cases = {
        {100, {"abcdefghijklmno"}, {{"abcdefghij"}, {"klmno"}}},
        {100, {"abcdef", "ghijkl"}, {{"abcdef", "ghij"}, {"kl"}}},
        // One character wider than the line still takes one character per line.
        {5, {"ab"}, {{"a"}, {"b"}}},
        // CJK characters of 20 px: four fit into 85.
        {85,
         {"\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94"},
         {{"\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B"}, {"\xE4\xBA\x94"}}},
    };
    for (const Case& c : cases) {
        vnRichText* text = vnRichText::create(vnRichText::LEFT);
        text->setContentSize(Size(c.width, 40));
        for (const std::string& run : c.runs)
            text->pushBackElement(
                vnRichElementText::create(0, Color3B(10, 20, 30), 200, run, "Helvetica", 20));
        text->formatText();
        EXPECT_EQ(lineTexts(text), c.lines) << c.runs[0];
        // Each line is 20 x 5 / 4 = 25 high. The height of 40 set above is replaced by the number
        // of lines times 25.
        EXPECT_FLOAT_EQ(text->getContentSize().height, 25.0f * float(c.lines.size()));
    }
}

TEST_F(ToolkitTest, RichTextPlacesLinesTopDownAndAlignsAgainstTheWidestLine) {
    vnRichText* text = vnRichText::create(vnRichText::CENTER);
    text->setContentSize(Size(300, 10));
    Node* wide = box(200, 30);
    Node* narrow = box(100, 20);
    text->pushBackElement(vnRichElementCustomNode::create(0, Color3B(), 255, wide));
    text->pushBackElement(vnRichElementNewLine::create(0, Color3B(), 255));
    text->pushBackElement(vnRichElementCustomNode::create(0, Color3B(), 255, narrow));
    text->formatText();
    // The width shrinks from the 300 allowed to the widest line, 200, and the heights add up to 30
    // + 20 = 50.
    EXPECT_EQ(text->getContentSize(), Size(200, 50));
    // The origin is at the bottom: the first line sits on top of the 20-high second one. The
    // narrow box is centred within 200, not 300, so its x is (200 - 100) / 2 = 50.
    EXPECT_EQ(wide->getPosition(), Vec2(0, 20));
    EXPECT_EQ(narrow->getPosition(), Vec2(50, 0));
    EXPECT_EQ(narrow->getParent(), text);

    // Setting the alignment already in force must not ask for a new layout; a different one marks
    // the layout dirty but moves nothing until formatText runs.
    text->setHAlignment(vnRichText::CENTER);
    EXPECT_FALSE(text->isLayoutDirty());
    text->setHAlignment(vnRichText::RIGHT);
    EXPECT_TRUE(text->isLayoutDirty());
    text->formatText();
    // Right alignment puts the narrow box at 200 - 100 = 100.
    EXPECT_EQ(narrow->getPosition(), Vec2(100, 0));
}

TEST_F(ToolkitTest, RichTextCustomNodeWiderThanTheRestOpensANewLine) {
    vnRichText* text = vnRichText::create(vnRichText::LEFT);
    text->setContentSize(Size(100, 10));
    text->pushBackElement(vnRichElementText::create(0, Color3B(255, 0, 0), 128, "abcdef", "Helvetica", 20));
    // The text before it takes 60 of 100, so this 150-wide box does not fit and moves to a new
    // line, although it is too wide for that one as well.
    Node* big = box(150, 10);
    text->pushBackElement(vnRichElementCustomNode::create(0, Color3B(), 255, big));
    text->pushBackElement(vnRichElementText::create(0, Color3B(), 255, "xy", "Helvetica", 20));
    text->formatText();
    // The text after the oversized node finds no room left: its first character still joins
    // that line (at least one character per line), the rest goes on.
    EXPECT_EQ(lineTexts(text), (std::vector<std::vector<std::string>>{{"abcdef"}, {"<node>", "x"}, {"y"}}));
    auto* first = dynamic_cast<Label*>(text->getLaidOutLines()[0][0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(first->getOpacity(), 128);
    // The second line is the widest: 150 for the box plus 10 for "x", which goes beyond the 100
    // asked for.
    EXPECT_FLOAT_EQ(text->getContentSize().width, 160.0f);
}

TEST_F(ToolkitTest, RichTextIgnoringSizeLaysEverythingOnOneLine) {
    vnRichText* text = vnRichText::create(vnRichText::LEFT);
    // With this on, the width of 30 set next does not wrap anything: eight characters take 80, the
    // box follows at x 80, and the total is 120 wide and as high as the taller item, 60.
    text->ignoreContentAdaptWithSize(true);
    text->setContentSize(Size(30, 10));
    Node* node = box(40, 60);
    text->pushBackElement(vnRichElementText::create(0, Color3B(1, 2, 3), 255, "abcdefgh", "Helvetica", 20));
    text->pushBackElement(vnRichElementCustomNode::create(0, Color3B(9, 9, 9), 100, node));
    text->formatText();
    EXPECT_EQ(lineTexts(text), (std::vector<std::vector<std::string>>{{"abcdefgh", "<node>"}}));
    EXPECT_EQ(node->getPosition(), Vec2(80, 0));
    // The element's opacity is passed on to the custom node.
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_EQ(text->getContentSize(), Size(120, 60));
}

TEST_F(ToolkitTest, PropertyFlagWritesValuesByKey) {
    struct Case {
        const char* key;
        float value;
        bool plus;
        const char* text;
    };
    // The key picks the format. "exten_attack" shows 0.125 as a percentage with one decimal,
    // "tower_attack" shows 0.15 as a whole percentage, and "attack" rounds 150.6 to 151. The plus
    // flag adds a sign to positive values: -0.05 keeps its minus and zero stays a bare "0". An
    // unknown "constant_" key gives an empty text, while an empty key gives a plain number. The
    // last row pins rounding of halves upward: 7.25 is exact in binary, and rounding half to even
    // would give 7.2.
    const Case cases[] = {
        {"exten_attack", 0.125f, true, "+12.5%"},
        {"exten_attack", -0.05f, true, "-5.0%"},
        {"attackspeed", 1.5f, false, "1.5"},
        {"attack", 150.6f, true, "+151"},
        {"base_attack", 2.46f, false, "2.5"},
        {"base_attack", 3.0f, false, "3"},
        {"mer", 2.46f, false, "2.5"},
        {"mer", 1234, false, "1234"},
        {"wuxing_huo", 0, true, "0"},
        {"wuxing_huo", 0.2f, false, "20.0%"},
        {"tower_attack", 0.15f, false, "15%"},
        {"constant_movespeed", 3, false, "3"},
        {"constant_movespeed", 3.5f, false, "3.5"},
        {"constant_wuxing", 0.1f, false, "10.0%"},
        {"constant_other", 5, false, ""},
        {"crip", 0, false, "0"},
        {"crip", 0.25f, false, "25.0%"},
        {"movespeed", 44.4f, false, "44"},
        {"", 7.24f, false, "7.2"},
        {"", 7.25f, false, "7.3"},
    };
    for (const Case& c : cases) {
        PropertyFlag* flag = PropertyFlag::createWithKey(c.key, c.value, c.plus);
        ASSERT_NE(flag, nullptr);
        // Keys repeat in the table, so the message needs the value as well to tell which case
        // failed.
        EXPECT_EQ(flag->getValueLabel()->getString(), c.text) << c.key << " " << c.value;
    }
}

TEST_F(ToolkitTest, PropertyFlagIconsTitlesAndGapByKey) {
    struct Case {
        const char* key;
        const char* icon;
        const char* title;
    };
    // Prefixed keys share the icon of their base key, and "crit" uses the picture named "crip".
    // The last two keys have no icon, in which case getFlag must return null.
    const Case cases[] = {
        {"tower_attack", "pb_flag_attack.png", "tower addition attack"},
        {"exten_movespeed", "pb_flag_movespeed.png", "movespeed"},
        {"crit", "pb_flag_crip.png", "crit"},
        {"wuxing_shui", "pb_flag_shui.png", "shui"},
        {"mer", "pb_flag_mer.png", "honor"},
        {"tower_attackrange", "", ""},
        {"constant_wuxing", "", "fixed wuxing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PropertyFlag::iconFrameOfKey(c.key), c.icon) << c.key;
        PropertyFlag* flag = PropertyFlag::createWithKey(c.key, 1, false);
        EXPECT_EQ(flag->getTitleStr(), c.title) << c.key;
        // Wrapping the icon name in a std::string compares text; two char pointers would compare
        // addresses.
        EXPECT_EQ(flag->getFlag() != nullptr, std::string(c.icon) != "") << c.key;
    }
    EXPECT_FLOAT_EQ(PropertyFlag::createWithKey("mer", 1, false)->getOffset(), 0.0f);
    EXPECT_FLOAT_EQ(PropertyFlag::createWithKey("attack", 1, false)->getOffset(), 3.0f);
    // Type 12 yields an empty key, so the flag has no icon and its value uses the plain number
    // format.
    PropertyFlag* typed = PropertyFlag::createWithType(12, 2.0f);
    EXPECT_EQ(typed->getKey(), "");
    EXPECT_EQ(typed->getFlag(), nullptr);
    EXPECT_EQ(typed->getValueLabel()->getString(), "2");
    EXPECT_EQ(PropertyFlag::createWithType(PropertyFlag::kIgnoreDefence, 0)->getKey(), "ignoredefence");
}

TEST_F(ToolkitTest, PropertyFlagLaysOutIconTitleAndValueInARow) {
    // Register the icon with a known size, since the row's height and every x below start from its
    // 30 x 40.
    solidFrame("pb_flag_attack.png", 30, 40);
    PropertyFlag* flag = PropertyFlag::createWithKey("attack", 150, false);
    const float titleWidth = flag->getTitleLabel()->getContentSize().width;
    const float valueWidth = flag->getValueLabel()->getContentSize().width;
    EXPECT_FLOAT_EQ(titleWidth, 60.0f); // "attack" at 10 px per character
    // The gap of 3 is not part of the content width, though it does shift the labels: the title
    // starts at 30 + 3 = 33 and the value at 33 + 60 = 93.
    EXPECT_FLOAT_EQ(flag->getContentSize().width, 30 + titleWidth + valueWidth);
    EXPECT_FLOAT_EQ(flag->getContentSize().height, 40);
    EXPECT_EQ(flag->getFlag()->getPosition(), Vec2(15, 20));
    EXPECT_FLOAT_EQ(flag->getTitleLabel()->getPositionX(), 33);
    EXPECT_FLOAT_EQ(flag->getValueLabel()->getPositionX(), 33 + titleWidth);
    // Hiding the title closes the space it took: the value moves back to 33 and the width loses
    // the title's 60.
    flag->showTitleLabel(false);
    EXPECT_FALSE(flag->getTitleLabel()->isVisible());
    EXPECT_FLOAT_EQ(flag->getValueLabel()->getPositionX(), 33);
    EXPECT_FLOAT_EQ(flag->getContentSize().width, 30 + valueWidth);
    flag->setOffset(10);
    // The new offset replaces the 3, so the value starts at 30 + 10 = 40.
    EXPECT_FLOAT_EQ(flag->getValueLabel()->getPositionX(), 40);
    flag->showFarAttack();
    EXPECT_EQ(flag->getFlag()->getPlaceholderName(), "pb_flag_attack_far.png");
}
