// Layout loading through CSBLoader: reader registration and the construct order of nested
// custom nodes, with layouts written by the test into a temporary resource root.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "ToolkitTestSupport.h"
#include "files/FileUtils.h"
#include "foundation/ui/CSBInterface.h"
#include "foundation/ui/CSBLoader.h"

using namespace toolkittest;

namespace {
// Loads JSON layouts through CSBLoader and records which custom nodes get their construct call,
// and in what order. Each test writes a layout under a temporary resource root, loads it with or
// without ItemReader, and compares the recorded names. The loader creates the items through the
// reader, so a test cannot hand them its own list; this global pointer leads them to the running
// fixture's list. It is set in SetUp and null outside a test.
std::vector<std::string>* g_order = nullptr;

class Item : public Node, public CSBInterface {
  public:
    static Item* create() { return createAndInit<Item>(); }
    // Logs the node's name at the moment of the call, so the loader must have set the name before
    // it calls construct.
    void construct() override {
        ++constructs;
        if (g_order) g_order->push_back(getName());
    }
    int constructs = 0;
};

// The layout names the class "Item", while the tests register this reader under "ItemReader".
class ItemReader : public LayoutNodeReader {
  public:
    static LayoutNodeReader* getInstance() {
        static ItemReader reader;
        return &reader;
    }
    Node* createCustomNode() override { return Item::create(); }
};

class LayoutsTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/toolkit-layouts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // An ofstream does not create directories, so the folder has to exist before the first
        // write.
        std::filesystem::create_directories(root + "/csb");
        FileUtils::getInstance()->setResourceRoot(root);
        FileUtils::getInstance()->setSearchPaths({""});
        g_order = &order;
    }
    void TearDown() override {
        // Cleared before the fixture and its order list are destroyed, so no item can write
        // through a dangling pointer.
        g_order = nullptr;
        FileUtils::getInstance()->purgeCachedEntries();
        std::filesystem::remove_all(root);
        ToolkitTest::TearDown();
    }
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // purge. The purge makes the next lookup see the new file and not a remembered result.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root + "/" + name, std::ios::binary | std::ios::trunc) << text;
        FileUtils::getInstance()->purgeCachedEntries();
    }
    std::string root;
    std::vector<std::string> order;
};

// Three custom nodes nested in one line, plus a sprite without a custom class that must not appear
// in the order.
const char* kNested = R"({"version": 1, "root": {"type": "node", "name": "root", "customClass": "Item",
  "children": [
    {"type": "node", "name": "mid", "customClass": "Item",
     "children": [{"type": "node", "name": "leaf", "customClass": "Item"}]},
    {"type": "sprite", "name": "plain"}
  ]}})";
} // namespace

TEST_F(LayoutsTest, CustomNodesAreConstructedInnermostFirstAndRootLastOnce) {
    write("csb/nested.csb", kNested);
    // Readers are passed as pairs of name and getter, and the closing null ends the list.
    Node* node =
        CSBLoader::loadCSBWithReader("csb/nested.csb", "ItemReader", &ItemReader::getInstance, nullptr);
    ASSERT_NE(node, nullptr);
    // Children come before their parent, so a node can rely on its custom descendants being
    // constructed when its own turn comes.
    EXPECT_EQ(order, (std::vector<std::string>{"leaf", "mid", "root"}));
    auto* rootItem = dynamic_cast<Item*>(node);
    ASSERT_NE(rootItem, nullptr);
    EXPECT_EQ(rootItem->constructs, 1);
    auto* leaf = dynamic_cast<Item*>(node->findChildByNameRecursive("leaf"));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->constructs, 1);
}

TEST_F(LayoutsTest, WithoutReadersTheLayoutStillLoadsAsPlainNodes) {
    // The layout loader is a singleton, so a reader registered by an earlier test could still be
    // there.
    LayoutLoader::getInstance()->clearRegistrations();
    write("csb/nested.csb", kNested);
    Node* node = CSBLoader::loadCSBWithReader("csb/nested.csb", nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(dynamic_cast<Item*>(node), nullptr);
    EXPECT_NE(node->findChildByNameRecursive("leaf"), nullptr);
    EXPECT_TRUE(order.empty());
}

TEST_F(LayoutsTest, MissingOrBrokenLayoutGivesNullAndConstructsNothing) {
    // "children" is a number where a list belongs. The whole layout is refused, and its root, a
    // valid custom node, must not be constructed either.
    write("csb/broken.csb",
          R"({"version": 1, "root": {"type": "node", "customClass": "Item", "children": 5}})");
    EXPECT_EQ(CSBLoader::loadCSBWithReader("csb/broken.csb", "ItemReader", &ItemReader::getInstance, nullptr),
              nullptr);
    EXPECT_EQ(CSBLoader::loadCSBWithReader("csb/none.csb", "ItemReader", &ItemReader::getInstance, nullptr),
              nullptr);
    EXPECT_EQ(CSBLoader::loadTimeline("csb/none.csb"), nullptr);
    EXPECT_TRUE(order.empty());
}
