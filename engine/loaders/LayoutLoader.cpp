// LayoutLoader: JSON layout documents to node trees and timelines.
#include "loaders/LayoutLoader.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "base/String.h"
#include "files/FileUtils.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"
#include "ui/UiLog.h"

namespace engine {

namespace {
// Nested layouts deeper than this are taken for a reference cycle.
constexpr int kMaxNesting = 16;
// A file that expands to more nodes than this (through nested references) is refused.
constexpr int kMaxNodes = 100000;
// Documents larger than this are refused before parsing.
constexpr std::size_t kMaxDocumentBytes = 16u * 1024u * 1024u;

// The instance pointer lives in a function-local static and is handed out by reference, so
// getInstance and destroyInstance read and change the same slot.
LayoutLoader*& instanceSlot() {
    static LayoutLoader* instance = nullptr;
    return instance;
}
} // namespace

// State of one createNode call.
struct LayoutLoader::BuildContext {
    std::string path;                          // the file being read (for messages)
    std::vector<std::string> files;            // nested layout chain
    // Holds only the ancestors of the node being built, because buildNode pushes a node after its
    // own callback is bound and pops it after its children. It runs on across nested files, so it
    // can contain nodes of the outer document.
    std::vector<Node*> building;               // enclosing nodes, outermost first
    // These references keep the finished nodes alive until createNode has run its callbacks, even
    // if a callback detaches a node from its parent.
    std::vector<RefPtr<Node>> constructed;     // completed nodes, in completion order
    // Keyed by the path as written in the reference, so a file used many times is read and parsed
    // once but still built anew for each use.
    std::map<std::string, Json::Value> nested; // nested documents read so far
    // Counts buildNode calls over the whole tree, nested files included. A nested reference
    // therefore counts twice: once for the reference itself and once for the root it brings in.
    int nodeCount = 0;
    // Once this is set, buildNode returns null at entry and the child loops stop, so the recursion
    // unwinds without building more.
    bool failed = false;
    std::string error;

    // Only the first message is kept. As the recursion unwinds, callers report broader failures
    // such as "cannot build a \"nested\" node", and these must not replace the message that names
    // the real cause.
    void fail(const std::string& message) {
        if (failed) return;
        failed = true;
        error = message;
    }
};

namespace {

// ---- Typed field readers: absent = keep the default; present but malformed = failure -------------

// A number that a float holds (beyond its range is malformed, not infinite).
bool toFloat(const Json::Value& v, float& out) {
    if (!v.isNumeric()) return false;
    const double d = v.asDouble();
    // The range is tested as a double before the cast, because converting a value a float cannot
    // represent is undefined. For example 1e38 passes and 1e39 is refused.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// A missing key and an explicit null both count as absent: the result is true and out keeps the
// default the caller put there. On malformed input out is left alone too. The desc passed to these
// readers must be a JSON object or null, since looking up a key in any other kind of value is an
// error in the JSON library.
bool readFloat(const Json::Value& desc, const char* key, float& out) {
    const Json::Value& v = desc[key];
    if (v.isNull()) return true;
    return toFloat(v, out);
}

bool readInt(const Json::Value& desc, const char* key, int& out) {
    const Json::Value& v = desc[key];
    if (v.isNull()) return true;
    if (!v.isNumeric()) return false;
    const double d = v.asDouble();
    // Refusing values outside the int range first keeps the cast below defined. Fractions are
    // accepted and cut toward zero, so 3.9 gives 3 and -3.9 gives -3.
    if (d < -2147483648.0 || d > 2147483647.0) return false;
    out = static_cast<int>(d);
    return true;
}

bool readBool(const Json::Value& desc, const char* key, bool& out) {
    const Json::Value& v = desc[key];
    if (v.isNull()) return true;
    // Only true and false are accepted; a number such as 1 or a text such as "true" is malformed.
    if (!v.isBool()) return false;
    out = v.asBool();
    return true;
}

bool readString(const Json::Value& desc, const char* key, std::string& out) {
    const Json::Value& v = desc[key];
    if (v.isNull()) return true;
    if (!v.isString()) return false;
    out = v.asString();
    return true;
}

// An array of exactly n (or, with `optionalLast`, n - 1) numbers.
bool readNumbers(const Json::Value& v, unsigned n, float* out, bool optionalLast = false) {
    if (!v.isArray()) return false;
    // With n = 4 and optionalLast set, lists of four or three numbers pass. For three, out[3] is
    // not written, so the caller must have given it a default.
    if (v.size() != n && !(optionalLast && v.size() == n - 1)) return false;
    // Values are stored as they are checked, so a bad later element leaves the earlier ones
    // already written. Callers read into a local array and copy it on only after success.
    for (Json::ArrayIndex i = 0; i < v.size(); ++i)
        if (!toFloat(v[i], out[i])) return false;
    return true;
}

// Unlike the scalar readers, presence is decided by isMember, so an explicit null counts as
// present and then fails for not being a list. The result false means malformed; a missing key
// returns true with present false, and callers must test both.
bool readVec2(const Json::Value& desc, const char* key, Vec2& out, bool& present) {
    present = desc.isMember(key);
    if (!present) return true;
    float f[2];
    if (!readNumbers(desc[key], 2, f)) return false;
    out = Vec2(f[0], f[1]);
    return true;
}

bool readSize(const Json::Value& desc, const char* key, Size& out, bool& present) {
    Vec2 v;
    if (!readVec2(desc, key, v, present)) return false;
    if (present) {
        // Zero is a valid extent, but a negative one makes the value malformed even though both
        // elements are numbers.
        if (v.x < 0 || v.y < 0) return false;
        out = Size(v.x, v.y);
    }
    return true;
}

uint8_t clampByte(float v) {
    // The clamp must come before the cast, since a float outside the byte range cannot be
    // converted safely. The fraction is dropped: 300 gives 255, -5 gives 0 and 127.9 gives 127.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

bool readColor3(const Json::Value& desc, const char* key, Color3B& out, bool& present) {
    present = desc.isMember(key);
    if (!present) return true;
    float f[3];
    if (!readNumbers(desc[key], 3, f)) return false;
    out = Color3B(clampByte(f[0]), clampByte(f[1]), clampByte(f[2]));
    return true;
}

bool readColor4(const Json::Value& desc, const char* key, Color4B& out, bool& present) {
    present = desc.isMember(key);
    if (!present) return true;
    // The preset 255 is what an omitted alpha falls back to, so [10, 20, 30] reads as 10, 20, 30,
    // 255.
    float f[4] = {255, 255, 255, 255};
    if (!readNumbers(desc[key], 4, f, true)) return false;
    out = Color4B(clampByte(f[0]), clampByte(f[1]), clampByte(f[2]), clampByte(f[3]));
    return true;
}

// A picture reference: {"frame": name} or {"file": path}.
bool readPicture(const Json::Value& desc, const char* key, std::string& name, ui::TextureResType& type,
                 bool& present) {
    present = desc.isMember(key);
    if (!present) return true;
    const Json::Value& v = desc[key];
    if (!v.isObject()) return false;
    // When both members are given, "frame" wins and "file" is not looked at. A "frame" that is not
    // text is passed over, so a valid "file" beside it still counts.
    if (v["frame"].isString()) {
        name = v["frame"].asString();
        type = ui::TextureResType::PLIST;
        return true;
    }
    if (v["file"].isString()) {
        name = v["file"].asString();
        type = ui::TextureResType::LOCAL;
        return true;
    }
    return false;
}

// The match is exact, including case. When ok comes back false the returned LEFT is only a filler,
// so callers must check ok before using it.
TextHAlignment hAlignFrom(const std::string& s, bool& ok) {
    ok = true;
    if (s == "left") return TextHAlignment::LEFT;
    if (s == "center") return TextHAlignment::CENTER;
    if (s == "right") return TextHAlignment::RIGHT;
    ok = false;
    return TextHAlignment::LEFT;
}

// Follows the same contract as hAlignFrom: the returned TOP means nothing when ok is false.
TextVAlignment vAlignFrom(const std::string& s, bool& ok) {
    ok = true;
    if (s == "top") return TextVAlignment::TOP;
    if (s == "center") return TextVAlignment::CENTER;
    if (s == "bottom") return TextVAlignment::BOTTOM;
    ok = false;
    return TextVAlignment::TOP;
}

// Canonical kind for a "type" value; the names are matched without regard to case, and
// "layout" / "colorLayer" mean a panel. Empty when the kind is unknown.
std::string canonicalKind(const std::string& type) {
    // Only A to Z are folded, independent of the locale. The lower-case form is used just for the
    // lookup, and the mixed-case value found is what the other methods compare with: "ScrollView"
    // becomes "scrollview" and comes back as "scrollView". A new kind needs an entry here and a
    // branch in createForKind.
    std::string lower;
    for (char c : type)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    static const std::map<std::string, std::string> kKinds = {
        {"node", "node"},           {"sprite", "sprite"},         {"panel", "panel"},
        {"layout", "panel"},        {"colorlayer", "panel"},      {"button", "button"},
        {"text", "text"},           {"textatlas", "textAtlas"},   {"scrollview", "scrollView"},
        {"listview", "listView"},   {"textfield", "textField"},   {"particle", "particle"},
        {"imageview", "imageView"}, {"textbmfont", "textBMFont"}, {"nested", "nested"}};
    auto it = kKinds.find(lower);
    return it == kKinds.end() ? std::string() : it->second;
}

} // namespace

// ---- Registry ---------------------------------------------------------------------------------------

LayoutLoader* LayoutLoader::getInstance() {
    LayoutLoader*& slot = instanceSlot();
    // The loader is made on first use, and again on the first use after destroyInstance.
    if (!slot) slot = new LayoutLoader();
    return slot;
}

void LayoutLoader::destroyInstance() {
    LayoutLoader*& slot = instanceSlot();
    delete slot;
    // Without this reset getInstance would return the deleted object. Calling destroyInstance with
    // no instance does nothing, since deleting null is allowed.
    slot = nullptr;
}

// Wraps the reader in a builder, so both kinds of registration share one table and the later one
// for a name replaces the earlier. The wrapper holds only the raw pointer, so the reader must stay
// alive for as long as the name is registered. A null reader removes the name.
void LayoutLoader::registerReader(const std::string& name, LayoutNodeReader* reader) {
    if (!reader) {
        unregister(name);
        return;
    }
    _builders[name] = [reader] { return reader->createCustomNode(); };
}

// An empty function is taken as a request to remove the name, which keeps uncallable entries out
// of the table that buildNode calls from.
void LayoutLoader::registerBuilder(const std::string& name, const Builder& builder) {
    if (!builder) {
        unregister(name);
        return;
    }
    _builders[name] = builder;
}

void LayoutLoader::unregister(const std::string& name) {
    _builders.erase(name);
}
bool LayoutLoader::isRegistered(const std::string& name) const {
    return _builders.count(name) != 0;
}
void LayoutLoader::clearRegistrations() {
    _builders.clear();
}

// Reads back the "userData" text that applyNodeProperties stores as the node's user object. A null
// node, a node without a user object and one whose object is not a String all give an empty text.
std::string LayoutLoader::getCustomProperty(const Node* node) {
    if (!node) return {};
    if (auto* s = dynamic_cast<String*>(node->getUserObject())) return s->getStdString();
    return {};
}

// ---- Reading ------------------------------------------------------------------------------------------

bool LayoutLoader::readDocument(const std::string& path, Json::Value& out) const {
    FileUtils* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        uiWarn("layout \"%s\" not found", path.c_str());
        return false;
    }
    const std::string text = files->getStringFromFile(path);
    // An empty text is reported here together with an oversized one, before the parser is
    // involved. The size is known only once the file has been read, so the limit bounds parsing
    // and not reading.
    if (text.empty() || text.size() > kMaxDocumentBytes) {
        uiWarn("layout \"%s\" is empty or too large", path.c_str());
        return false;
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 200;
    builder["failIfExtra"] = true; // text after the document is an error, not ignored
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // The reader takes a NUL for the end of the text, so one would hide what follows it.
    if (text.find('\0') != std::string::npos) errors = "NUL character in the text";
    // A message already set by the NUL check short-circuits the condition, so the parser is not
    // run and that message is what gets logged.
    if (!errors.empty() || !reader->parse(text.data(), text.data() + text.size(), &out, &errors)) {
        uiWarn("layout \"%s\" is not valid JSON: %s", path.c_str(), errors.c_str());
        return false;
    }
    // Callers rely on this check: they index the document and hand its "root" to buildNode without
    // testing for an object again. It applies to timelines as well, so a file holding only a
    // "timeline" is refused.
    if (!out.isObject() || !out["root"].isObject()) {
        uiWarn("layout \"%s\" has no root node", path.c_str());
        return false;
    }
    return true;
}

// Builds the whole tree first and runs the callback only after everything has succeeded, so the
// callback does not see nodes of a layout that later fails. A null result means the file could not
// be read or some node was invalid, and the reason has been logged.
Node* LayoutLoader::createNode(const std::string& path, const NodeCallback& constructed) {
    Json::Value doc;
    if (!readDocument(path, doc)) return nullptr;
    BuildContext ctx;
    // This stays the top-level path while nested files are built, so the warnings that use it name
    // the outer document.
    ctx.path = path;
    // Seeding the chain with the top-level file lets a nested reference back to it be caught as a
    // cycle.
    ctx.files.push_back(path);
    Node* root = buildNode(doc["root"], ctx);
    if (!root || ctx.failed) {
        uiWarn("layout \"%s\" is invalid: %s", path.c_str(), ctx.error.c_str());
        return nullptr;
    }
    // buildNode records children but not the node it returns, so the root is added here. The
    // resulting order is children before their parent and the root last.
    ctx.constructed.emplace_back(root);
    if (constructed) {
        for (const RefPtr<Node>& node : ctx.constructed)
            constructed(node.get());
    }
    return root;
}

// A document without a "timeline" member gives an empty timeline, while a malformed one gives
// null. fillTimeline may have added part of the content before it fails, so the object is then
// dropped and not returned.
ActionTimeline* LayoutLoader::createTimeline(const std::string& path) {
    Json::Value doc;
    if (!readDocument(path, doc)) return nullptr;
    ActionTimeline* timeline = ActionTimeline::create();
    if (doc.isMember("timeline") && !fillTimeline(timeline, doc["timeline"])) {
        uiWarn("layout \"%s\": invalid timeline", path.c_str());
        return nullptr;
    }
    return timeline;
}

// ---- Building -----------------------------------------------------------------------------------------

Node* LayoutLoader::buildNode(const Json::Value& desc, BuildContext& ctx) {
    // Once an error is recorded no further node is built, whichever branch of the tree the call
    // comes from.
    if (ctx.failed) return nullptr;
    if (!desc.isObject()) {
        ctx.fail("a node is not an object");
        return nullptr;
    }
    // The depth limit alone does not bound the size, because references multiply: if each file
    // names the next one ten times, six levels already ask for a million nodes. Counting before
    // anything is created stops that early.
    if (++ctx.nodeCount > kMaxNodes) {
        ctx.fail("too many nodes");
        return nullptr;
    }
    // A description without "type" is built as a plain node. A "type" that is present but not text
    // fails the layout.
    std::string type = "node", customClass;
    if (!readString(desc, "type", type) || !readString(desc, "customClass", customClass)) {
        ctx.fail("\"type\" and \"customClass\" must be text");
        return nullptr;
    }
    const std::string kind = canonicalKind(type);
    if (kind.empty()) {
        ctx.fail("unknown node type \"" + type + "\"");
        return nullptr;
    }

    Node* node = nullptr;
    bool customBuilt = false;
    // A nested reference builds the referenced file, whose root names its own class.
    if (!customClass.empty() && kind != "nested") {
        auto it = _builders.find(customClass);
        // The name is tried as written first and then with "Reader" added, so a customClass of
        // "Hero" also finds a builder registered as "HeroReader". If neither exists, the node is
        // built as its plain kind.
        if (it == _builders.end()) it = _builders.find(customClass + "Reader");
        if (it != _builders.end()) {
            node = it->second();
            // A registered builder that returns null fails the layout; there is no fallback to the
            // plain kind in that case.
            if (!node) {
                ctx.fail("the builder of \"" + customClass + "\" made no node");
                return nullptr;
            }
            customBuilt = true;
        }
    }
    if (!node) node = createForKind(kind, desc, ctx);
    // This covers a create call that returned null without recording an error. When createForKind
    // has already recorded one, the fail below changes nothing.
    if (!node || ctx.failed) {
        ctx.fail("cannot build a \"" + kind + "\" node");
        return nullptr;
    }
    // Holds a reference while properties, callbacks and children are applied, so the node cannot
    // be freed in the middle of the build.
    RefPtr<Node> keep(node);

    // Kind properties go first, so the generic ones have the last word where both touch the same
    // thing, such as "size". For a nested reference the node already carries the properties of its
    // own file, and those given on the reference now override them.
    applyKindProperties(node, kind, desc);
    applyNodeProperties(node, desc);
    // Plain sprites receive their picture in createForKind, which is skipped when a registered
    // builder made the node. A malformed value leaves its string empty here and so counts as not
    // given; "frame" is preferred to "file".
    if (customBuilt && kind == "sprite") {
        // A custom sprite gets its picture from the file as well.
        std::string frame, file;
        readString(desc, "frame", frame);
        readString(desc, "file", file);
        if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            if (!frame.empty())
                sprite->setSpriteFrame(frame);
            else if (!file.empty()) {
                if (Texture2D* tex = TextureCache::getInstance()->addImage(file))
                    sprite->setSpriteFrame(
                        SpriteFrame::createWithTexture(tex, Rect(Vec2::ZERO, tex->getContentSize())));
            }
        }
    }
    if (ctx.failed) return nullptr;
    // This runs before the node joins ctx.building, so a widget is not considered as the handler
    // of its own callback.
    bindWidgetCallback(node, desc, ctx);

    const Json::Value& children = desc["children"];
    if (!children.isNull() && !children.isArray()) {
        ctx.fail("\"children\" must be a list");
        return nullptr;
    }
    // From here on the node is a candidate handler for the callbacks of its descendants. The loop
    // below has no early return, so the matching pop is reached after a failure too.
    ctx.building.push_back(node);
    auto* list = dynamic_cast<ui::ListView*>(node);
    for (Json::ArrayIndex i = 0; i < children.size() && !ctx.failed; ++i) {
        Node* child = buildNode(children[i], ctx);
        if (!child) break;
        auto* widget = dynamic_cast<ui::Widget*>(child);
        // Only widgets can be list items. Another kind of child, such as a sprite, is attached to
        // the list as an ordinary child. The z order is passed explicitly because the child has
        // already taken its "z" from the file.
        if (list && widget)
            list->pushBackCustomItem(widget);
        else
            node->addChild(child, child->getLocalZOrder());
        // By this point the child's own descendants are in the list, which gives the order in
        // which createNode calls back.
        ctx.constructed.emplace_back(child);
    }
    ctx.building.pop_back();
    if (ctx.failed) return nullptr;
    return node;
}

Node* LayoutLoader::createForKind(const std::string& kind, const Json::Value& desc, BuildContext& ctx) {
    if (kind == "node") return Node::create();
    if (kind == "sprite") {
        std::string frame, file;
        if (!readString(desc, "frame", frame) || !readString(desc, "file", file)) {
            ctx.fail("sprite \"frame\"/\"file\" must be text");
            return nullptr;
        }
        const std::string& name = !frame.empty() ? frame : file;
        if (name.empty()) return Sprite::create();
        // Each attempt runs only if the one before gave null: the source the file asked for, then
        // a lookup that takes the name as either frame or file, and last a placeholder. Naming
        // neither "frame" nor "file" is not an error and gives an empty sprite above.
        Sprite* sprite = !frame.empty() ? Sprite::createWithSpriteFrameName(frame) : Sprite::create(file);
        if (!sprite) sprite = Sprite::createWithFrameOrFile(name);
        if (!sprite) {
            uiWarn("layout \"%s\": picture \"%s\" is missing", ctx.path.c_str(), name.c_str());
            sprite = Sprite::createPlaceholder(name);
        }
        return sprite;
    }
    if (kind == "panel") return ui::Layout::create();
    if (kind == "button") return ui::Button::create();
    if (kind == "text") return ui::Text::create();
    if (kind == "textAtlas") return ui::TextAtlas::create();
    if (kind == "imageView") return ui::ImageView::create();
    if (kind == "textBMFont") return ui::TextBMFont::create();
    if (kind == "scrollView") return ui::ScrollView::create();
    if (kind == "listView") return ui::ListView::create();
    // These three fields are arguments of the create call, so they are read here and not in
    // applyKindProperties, and a bad one fails the layout instead of being skipped. Without them
    // the field uses "Arial" at size 20.
    if (kind == "textField") {
        std::string placeholder, fontName = "Arial";
        float fontSize = 20;
        if (!readString(desc, "placeholder", placeholder) || !readString(desc, "fontName", fontName) ||
            !readFloat(desc, "fontSize", fontSize)) {
            ctx.fail("bad text field properties");
            return nullptr;
        }
        return TextFieldTTF::textFieldWithPlaceHolder(placeholder, fontName, fontSize);
    }
    if (kind == "particle") {
        std::string file;
        if (!readString(desc, "file", file)) {
            ctx.fail("particle \"file\" must be text");
            return nullptr;
        }
        if (Node* p = file.empty() ? nullptr : ParticleSystemQuad::create(file)) return p;
        uiWarn("layout \"%s\": particle \"%s\" is missing", ctx.path.c_str(), file.c_str());
        // The plain node takes the emitter's place, so its name, position and children from the
        // file still apply. An absent or empty "file" ends here as well.
        return Node::create();
    }
    if (kind == "nested") {
        std::string file;
        // An absent "file" leaves the string empty, so the second test catches both an absent and
        // an empty one.
        if (!readString(desc, "file", file) || file.empty()) {
            ctx.fail("a nested layout needs a \"file\"");
            return nullptr;
        }
        // A nested reference names content below the search paths, never an outside file.
        if (file.front() == '/' || file.find("..") != std::string::npos ||
            file.find('\\') != std::string::npos) {
            ctx.fail("nested layout \"" + file + "\" must be a content-relative path");
            return nullptr;
        }
        // The chain includes the top-level file, so at most fifteen nested levels fit below it.
        // Names are compared as written, so a cycle through another spelling, such as "./a.json"
        // for "a.json", gets past the search and is stopped by the depth limit. Using the same
        // file twice side by side is fine, because a file leaves the chain once it is built.
        if (ctx.files.size() >= static_cast<std::size_t>(kMaxNesting) ||
            std::find(ctx.files.begin(), ctx.files.end(), file) != ctx.files.end()) {
            ctx.fail("nested layout \"" + file + "\" refers back to itself");
            return nullptr;
        }
        auto cached = ctx.nested.find(file);
        if (cached == ctx.nested.end()) {
            Json::Value doc;
            if (!readDocument(file, doc)) {
                ctx.fail("nested layout \"" + file + "\" cannot be read");
                return nullptr;
            }
            // Building this document may add more entries to the map while its description is
            // still in use. That works because inserting into a std::map does not invalidate
            // iterators or references to existing elements; a container that moves its elements
            // would break it.
            cached = ctx.nested.emplace(file, std::move(doc)).first;
        }
        // The file is on the chain only while its own tree is being built, which makes the search
        // above find ancestors and not siblings.
        ctx.files.push_back(file);
        // The nested root replaces the reference node instead of becoming its child. buildNode
        // then applies the reference's own properties, callback and children to that root.
        Node* root = buildNode(cached->second["root"], ctx);
        ctx.files.pop_back();
        return ctx.failed ? nullptr : root;
    }
    // buildNode passes only names from canonicalKind, so this is reached when a kind is in that
    // table but has no branch here.
    ctx.fail("unknown node type \"" + kind + "\"");
    return nullptr;
}

void LayoutLoader::applyNodeProperties(Node* node, const Json::Value& desc) {
    // Failures of generic properties are collected by the caller through the context; here a
    // malformed value is skipped with a log so that the rest of the node still applies.
    auto warnBad = [&](const char* key) {
        uiWarn("layout: node \"%s\": bad \"%s\"", node->getName().c_str(), key);
    };

    // The name is applied first so that the warnings for the properties after it can say which
    // node they concern.
    std::string name;
    if (readString(desc, "name", name)) {
        if (!name.empty()) node->setName(name);
    } else
        warnBad("name");
    // The current values serve as defaults, so for an absent key the setter writes back what the
    // node already had. This keeps values set by a custom builder or by the root of a nested file.
    int tag = node->getTag(), z = node->getLocalZOrder();
    if (readInt(desc, "tag", tag))
        node->setTag(tag);
    else
        warnBad("tag");
    if (readInt(desc, "z", z))
        node->setLocalZOrder(z);
    else
        warnBad("z");

    bool present = false;
    Size size;
    if (!readSize(desc, "size", size, present))
        warnBad("size");
    else if (present)
        node->setContentSize(size);
    // The same vector is reused for "position" below. Nothing leaks from one to the other, because
    // a setter is called only when its key was present and read successfully.
    Vec2 v;
    if (!readVec2(desc, "anchor", v, present))
        warnBad("anchor");
    else if (present)
        node->setAnchorPoint(v);
    bool ignoreAnchor = node->isIgnoreAnchorPointForPosition();
    if (readBool(desc, "ignoreAnchor", ignoreAnchor))
        node->ignoreAnchorPointForPosition(ignoreAnchor);
    else
        warnBad("ignoreAnchor");
    if (!readVec2(desc, "position", v, present))
        warnBad("position");
    else if (present)
        node->setPosition(v);

    float sx = node->getScaleX(), sy = node->getScaleY(), rot = node->getRotation();
    // The two scales are read as a pair: if one is malformed neither is applied, so a scaleX of 2
    // beside a scaleY of "big" leaves both unchanged. If only one is given, the other axis keeps
    // its scale.
    if (readFloat(desc, "scaleX", sx) && readFloat(desc, "scaleY", sy)) {
        if (desc.isMember("scaleX")) node->setScaleX(sx);
        if (desc.isMember("scaleY")) node->setScaleY(sy);
    } else
        warnBad("scale");
    if (readFloat(desc, "rotation", rot)) {
        if (desc.isMember("rotation")) node->setRotation(rot);
    } else
        warnBad("rotation");

    bool flag = true;
    if (readBool(desc, "visible", flag)) {
        if (desc.isMember("visible")) node->setVisible(flag);
    } else
        warnBad("visible");
    flag = node->isCascadeOpacityEnabled();
    if (readBool(desc, "cascadeOpacity", flag))
        node->setCascadeOpacityEnabled(flag);
    else
        warnBad("cascadeOpacity");
    flag = node->isCascadeColorEnabled();
    if (readBool(desc, "cascadeColor", flag))
        node->setCascadeColorEnabled(flag);
    else
        warnBad("cascadeColor");
    float opacity = node->getOpacity();
    if (readFloat(desc, "opacity", opacity)) {
        // Opacity is read as a number and then limited to a byte, so 300 ends up as 255 and does
        // not cause a warning.
        if (desc.isMember("opacity")) node->setOpacity(clampByte(opacity));
    } else
        warnBad("opacity");
    Color3B color;
    if (!readColor3(desc, "color", color, present))
        warnBad("color");
    else if (present)
        node->setColor(color);

    std::string userData;
    if (readString(desc, "userData", userData)) {
        // An empty text leaves an existing user object in place, for example one set by a custom
        // builder.
        if (!userData.empty()) node->setUserObject(String::create(userData));
    } else
        warnBad("userData");
}

// Sections are chosen by kind, but each also casts the node, because a registered builder may
// return a class unrelated to the kind in the file. In that case the section is skipped. Bad
// values are logged by key and leave the node as it was, and the other properties still apply.
void LayoutLoader::applyKindProperties(Node* node, const std::string& kind, const Json::Value& desc) {
    auto warnBad = [&](const char* key) { uiWarn("layout: %s node: bad \"%s\"", kind.c_str(), key); };
    bool present = false;

    // This depends on the class and not on the kind, so a custom widget in a description of type
    // "node" gets these settings too.
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
        bool flag = false;
        flag = widget->isIgnoreContentAdaptWithSize();
        if (readBool(desc, "ignoreSize", flag)) {
            if (desc.isMember("ignoreSize")) widget->ignoreContentAdaptWithSize(flag);
        } else
            warnBad("ignoreSize");
        flag = widget->isTouchEnabled();
        if (readBool(desc, "touchEnabled", flag))
            widget->setTouchEnabled(flag);
        else
            warnBad("touchEnabled");
        flag = widget->isSwallowTouches();
        if (readBool(desc, "swallowTouches", flag))
            widget->setSwallowTouches(flag);
        else
            warnBad("swallowTouches");
        flag = widget->isEnabled();
        if (readBool(desc, "enabled", flag))
            widget->setEnabled(flag);
        else
            warnBad("enabled");
        // The default is taken after "enabled" has been applied, so without a "bright" key the
        // state left by that call is kept. An explicit "bright" has the last word.
        flag = widget->isBright();
        if (readBool(desc, "bright", flag))
            widget->setBright(flag);
        else
            warnBad("bright");
    }

    if (kind == "panel" || kind == "scrollView" || kind == "listView") {
        auto* layout = dynamic_cast<ui::Layout*>(node);
        if (!layout) return;
        std::string colorType;
        // Both "solid" and "gradient" select the SOLID type. An absent or empty value leaves the
        // type alone, and other texts are logged.
        if (readString(desc, "backgroundColorType", colorType)) {
            if (colorType == "solid" || colorType == "gradient")
                layout->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
            else if (colorType == "none")
                layout->setBackGroundColorType(ui::Layout::BackGroundColorType::NONE);
            else if (!colorType.empty())
                warnBad("backgroundColorType");
        } else
            warnBad("backgroundColorType");
        Color3B c;
        if (!readColor3(desc, "backgroundColor", c, present))
            warnBad("backgroundColor");
        else if (present)
            layout->setBackGroundColor(c);
        // Read as a float so that a value such as 400 can be limited to 255 by clampByte; without
        // the key the current opacity is written back.
        float bgOpacity = layout->getBackGroundColorOpacity();
        if (readFloat(desc, "backgroundOpacity", bgOpacity))
            layout->setBackGroundColorOpacity(clampByte(bgOpacity));
        else
            warnBad("backgroundOpacity");
        bool clip = layout->isClippingEnabled();
        if (readBool(desc, "clipping", clip))
            layout->setClippingEnabled(clip);
        else
            warnBad("clipping");
        std::string clipType;
        if (readString(desc, "clippingType", clipType)) {
            if (clipType == "scissor")
                layout->setClippingType(ui::Layout::ClippingType::SCISSOR);
            else if (clipType == "stencil")
                layout->setClippingType(ui::Layout::ClippingType::STENCIL);
        } else
            warnBad("clippingType");
    }

    if (kind == "scrollView" || kind == "listView") {
        auto* scroll = dynamic_cast<ui::ScrollView*>(node);
        if (!scroll) return;
        // The view size must be known before the inner size is fitted to it.
        Size size;
        // A malformed size is not logged here because applyNodeProperties reads the same key again
        // and reports it.
        if (readSize(desc, "size", size, present) && present) scroll->setContentSize(size);
        std::string dir;
        if (readString(desc, "direction", dir)) {
            if (dir == "vertical")
                scroll->setDirection(ui::ScrollView::Direction::VERTICAL);
            else if (dir == "horizontal")
                scroll->setDirection(ui::ScrollView::Direction::HORIZONTAL);
            else if (dir == "both")
                scroll->setDirection(ui::ScrollView::Direction::BOTH);
            else if (dir == "none")
                scroll->setDirection(ui::ScrollView::Direction::NONE);
            else if (!dir.empty())
                warnBad("direction");
        } else
            warnBad("direction");
        Size inner;
        // Comes after the view size and the direction, so both are already in place when the inner
        // size is set.
        if (!readSize(desc, "innerSize", inner, present))
            warnBad("innerSize");
        else if (present)
            scroll->setInnerContainerSize(inner);
        bool flag = scroll->isBounceEnabled();
        if (readBool(desc, "bounce", flag))
            scroll->setBounceEnabled(flag);
        else
            warnBad("bounce");
        flag = scroll->isInertiaScrollEnabled();
        if (readBool(desc, "inertia", flag))
            scroll->setInertiaScrollEnabled(flag);
        else
            warnBad("inertia");
        // The item margin exists only on lists, and a plain scroll view skips it without a
        // warning.
        if (auto* list = dynamic_cast<ui::ListView*>(node)) {
            float margin = list->getItemsMargin();
            if (readFloat(desc, "itemsMargin", margin))
                list->setItemsMargin(margin);
            else
                warnBad("itemsMargin");
        }
    } else if (kind == "button") {
        auto* button = dynamic_cast<ui::Button*>(node);
        if (!button) return;
        bool scale9 = button->isScale9Enabled();
        if (readBool(desc, "scale9", scale9))
            button->setScale9Enabled(scale9);
        else
            warnBad("scale9");
        float f[4];
        if (desc.isMember("capInsets")) {
            // The array f is filled only when the list has exactly four numbers, taken in the
            // order x, y, width, height. It is not used otherwise.
            if (readNumbers(desc["capInsets"], 4, f))
                button->setCapInsets(Rect(f[0], f[1], f[2], f[3]));
            else
                warnBad("capInsets");
        }
        const char* keys[] = {"normal", "pressed", "disabled"};
        // The three states are independent: a malformed picture is logged and only that state is
        // skipped, while an absent one keeps the texture the button has.
        for (int i = 0; i < 3; ++i) {
            std::string name;
            ui::TextureResType type = ui::TextureResType::LOCAL;
            if (!readPicture(desc, keys[i], name, type, present)) {
                warnBad(keys[i]);
                continue;
            }
            if (!present) continue;
            if (i == 0)
                button->loadTextureNormal(name, type);
            else if (i == 1)
                button->loadTexturePressed(name, type);
            else
                button->loadTextureDisabled(name, type);
        }
        std::string fontName;
        if (readString(desc, "fontName", fontName)) {
            if (!fontName.empty()) button->setTitleFontName(fontName);
        } else
            warnBad("fontName");
        float fontSize = button->getTitleFontSize();
        if (readFloat(desc, "fontSize", fontSize)) {
            if (desc.isMember("fontSize")) button->setTitleFontSize(fontSize);
        } else
            warnBad("fontSize");
        std::string title;
        if (readString(desc, "title", title)) {
            // The check for the key separates an absent title, which keeps the current one, from
            // an empty title, which clears it.
            if (desc.isMember("title")) button->setTitleText(title);
        } else
            warnBad("title");
        Color3B titleColor;
        if (!readColor3(desc, "titleColor", titleColor, present))
            warnBad("titleColor");
        else if (present)
            button->setTitleColor(titleColor);
        float zoom = button->getZoomScale();
        if (readFloat(desc, "zoomScale", zoom))
            button->setZoomScale(zoom);
        else
            warnBad("zoomScale");
        bool pressedAction = button->isPressedActionEnabled();
        if (readBool(desc, "pressedAction", pressedAction))
            button->setPressedActionEnabled(pressedAction);
        else
            warnBad("pressedAction");
        Size size;
        if (readSize(desc, "size", size, present) && present) button->setContentSize(size);
    } else if (kind == "text") {
        auto* text = dynamic_cast<ui::Text*>(node);
        if (!text) return;
        std::string fontName, str;
        if (readString(desc, "fontName", fontName)) {
            if (!fontName.empty()) text->setFontName(fontName);
        } else
            warnBad("fontName");
        float fontSize = text->getFontSize();
        if (readFloat(desc, "fontSize", fontSize)) {
            if (desc.isMember("fontSize")) text->setFontSize(fontSize);
        } else
            warnBad("fontSize");
        Color4B c;
        if (!readColor4(desc, "textColor", c, present))
            warnBad("textColor");
        else if (present)
            text->setTextColor(c);
        std::string align;
        bool ok = true;
        if (readString(desc, "hAlign", align) && !align.empty()) {
            const TextHAlignment h = hAlignFrom(align, ok);
            if (ok)
                text->setTextHorizontalAlignment(h);
            else
                warnBad("hAlign");
        }
        // readString leaves its output alone when the key is absent. Without this clear, a node
        // with "hAlign" of "center" and no "vAlign" would be centred vertically as well.
        align.clear();
        if (readString(desc, "vAlign", align) && !align.empty()) {
            const TextVAlignment v = vAlignFrom(align, ok);
            if (ok)
                text->setTextVerticalAlignment(v);
            else
                warnBad("vAlign");
        }
        Size area;
        if (!readSize(desc, "areaSize", area, present))
            warnBad("areaSize");
        else if (present) {
            // Sizing to the content is turned off before the area is set, so that the text is laid
            // out in the given area and does not dictate its size.
            text->ignoreContentAdaptWithSize(false);
            text->setContentSize(area);
        }
        if (desc["outline"].isObject()) {
            Color4B oc = Color4B::BLACK;
            int osize = 1;
            // The reader results are ignored on purpose of the defaults: a malformed colour or
            // size leaves opaque black and 1, and the outline is still enabled. The width is
            // raised to at least 1, so 0 and -3 both give 1.
            readColor4(desc["outline"], "color", oc, present);
            readInt(desc["outline"], "size", osize);
            text->enableOutline(oc, std::max(1, osize));
        }
        if (desc["shadow"].isObject()) {
            Color4B sc = Color4B::BLACK;
            // A shadow object without usable members gives a black shadow offset by 2 and -2
            // without blur, since each failed or absent read keeps the value set here.
            Vec2 offset(2, -2);
            int blur = 0;
            readColor4(desc["shadow"], "color", sc, present);
            readVec2(desc["shadow"], "offset", offset, present);
            readInt(desc["shadow"], "blur", blur);
            text->enableShadow(sc, Size(offset.x, offset.y), blur);
        }
        if (readString(desc, "text", str))
            text->setString(str);
        else
            warnBad("text");
    } else if (kind == "textAtlas") {
        auto* atlas = dynamic_cast<ui::TextAtlas*>(node);
        if (!atlas) return;
        std::string str, charMap, startChar = "0";
        int w = 0, h = 0;
        // The atlas takes all of these in a single setProperty call, so one malformed field drops
        // the whole group. Without a "charMap" nothing is applied, not even the text.
        if (!readString(desc, "text", str) || !readString(desc, "charMap", charMap) ||
            !readInt(desc, "itemWidth", w) || !readInt(desc, "itemHeight", h) ||
            !readString(desc, "startChar", startChar)) {
            warnBad("text atlas properties");
            return;
        }
        if (!charMap.empty()) atlas->setProperty(str, charMap, w, h, startChar);
    } else if (kind == "imageView") {
        auto* image = dynamic_cast<ui::ImageView*>(node);
        if (!image) return;
        bool scale9 = image->isScale9Enabled();
        if (readBool(desc, "scale9", scale9))
            image->setScale9Enabled(scale9);
        else
            warnBad("scale9");
        float f[4];
        if (desc.isMember("capInsets")) {
            if (readNumbers(desc["capInsets"], 4, f))
                image->setCapInsets(Rect(f[0], f[1], f[2], f[3]));
            else
                warnBad("capInsets");
        }
        std::string name;
        ui::TextureResType type = ui::TextureResType::LOCAL;
        // A malformed reference is logged and an absent one leaves the image as it is; loading
        // happens only for a well-formed one.
        if (!readPicture(desc, "image", name, type, present))
            warnBad("image");
        else if (present)
            image->loadTexture(name, type);
        Size size;
        if (readSize(desc, "size", size, present) && present) image->setContentSize(size);
    } else if (kind == "textBMFont") {
        auto* text = dynamic_cast<ui::TextBMFont*>(node);
        if (!text) return;
        std::string str, fnt;
        // As with the atlas, one malformed field skips both values, so text and font are not
        // applied by halves.
        if (!readString(desc, "text", str) || !readString(desc, "fntFile", fnt)) {
            warnBad("bitmap text properties");
            return;
        }
        text->setString(str);
        if (!fnt.empty()) text->setFntFile(fnt);
    } else if (kind == "textField") {
        std::string str;
        // Placeholder and font were already used by createForKind, so only the content is left.
        // Empty text does not touch the field.
        if (readString(desc, "text", str) && !str.empty())
            if (auto* field = dynamic_cast<TextFieldTTF*>(node)) field->setString(str);
    }
}

// Connects a widget to a callback supplied by an enclosing node. Malformed fields are only logged
// and do not fail the layout.
void LayoutLoader::bindWidgetCallback(Node* node, const Json::Value& desc, BuildContext& ctx) {
    auto* widget = dynamic_cast<ui::Widget*>(node);
    std::string type, name;
    if (!readString(desc, "callbackType", type) || !readString(desc, "callbackName", name)) {
        uiWarn("layout: bad widget callback fields");
        return;
    }
    if (!widget || name.empty()) return;
    // Type and name are stored on the widget before the handler search, so they can be read from
    // it even when nothing gets connected.
    widget->setCallbackType(type);
    widget->setCallbackName(name);
    LayoutCallbackHandler* handler = nullptr;
    // Searches from the innermost enclosing node outward and stops at the first one that
    // implements the handler interface. If that one has no callback for the name, nodes further
    // out are not asked. Since ctx.building spans nested files, a node in the outer document can
    // serve widgets of a nested one.
    for (auto it = ctx.building.rbegin(); it != ctx.building.rend() && !handler; ++it)
        handler = dynamic_cast<LayoutCallbackHandler*>(*it);
    if (!handler) return;
    // The type is matched exactly, so "click" or an absent type connects nothing. An empty
    // function returned by the handler is not added as a listener.
    if (type == "Touch") {
        if (auto cb = handler->onLocateTouchCallback(name)) widget->addTouchEventListener(cb);
    } else if (type == "Click") {
        if (auto cb = handler->onLocateClickCallback(name)) widget->addClickEventListener(cb);
    } else if (type == "Event") {
        if (auto cb = handler->onLocateEventCallback(name)) widget->addCCSEventListener(cb);
    }
}

// ---- Timelines ------------------------------------------------------------------------------------------

bool LayoutLoader::fillTimeline(ActionTimeline* timeline, const Json::Value& desc) const {
    if (!desc.isObject()) return false;
    float rate = 60;
    int duration = 0;
    // A rate of zero or less must be refused here, because setFrameRate would quietly replace it
    // by 60. A duration of 0 is accepted.
    if (!readFloat(desc, "frameRate", rate) || !readInt(desc, "duration", duration) || rate <= 0 ||
        duration < 0)
        return false;
    timeline->setFrameRate(rate);
    timeline->setDuration(duration);

    static const std::map<std::string, TimelineTrack::Property> kProps = {
        {"position", TimelineTrack::Property::POSITION}, {"scale", TimelineTrack::Property::SCALE},
        {"rotation", TimelineTrack::Property::ROTATION}, {"opacity", TimelineTrack::Property::OPACITY},
        {"visible", TimelineTrack::Property::VISIBLE},   {"color", TimelineTrack::Property::COLOR},
        {"frame", TimelineTrack::Property::FRAME}};

    const Json::Value& tracks = desc["tracks"];
    if (!tracks.isNull() && !tracks.isArray()) return false;
    for (const Json::Value& t : tracks) {
        if (!t.isObject()) return false;
        TimelineTrack track;
        std::string prop;
        if (!readString(t, "node", track.nodeName) || !readInt(t, "tag", track.nodeTag) ||
            !readString(t, "property", prop))
            return false;
        // A track must say which node it drives. The default tag of -1 does not count as an
        // address, so without a name the "tag" key has to be there.
        if (track.nodeName.empty() && !t.isMember("tag")) return false;
        // Property names are matched with their exact case, unlike node types. An absent property
        // leaves the text empty, which is not in the table, so the track is refused.
        auto p = kProps.find(prop);
        if (p == kProps.end()) return false;
        track.property = p->second;
        const Json::Value& frames = t["frames"];
        // The list is required, but it may be empty.
        if (!frames.isArray()) return false;
        for (const Json::Value& f : frames) {
            if (!f.isObject()) return false;
            TimelineKeyFrame key;
            // Without "frame" the key sits at frame 0, and without "tween" it is interpolated
            // toward the next key.
            if (!readInt(f, "frame", key.frame) || !readBool(f, "tween", key.tween) || key.frame < 0)
                return false;
            const Json::Value& value = f["value"];
            // Components a property does not use stay 0: a position of [10, 20] is stored as 10,
            // 20, 0 and a rotation of 90 as 90, 0, 0. A missing "value" is null, which fails the
            // type check in each branch below, so a key frame cannot silently take these zeros.
            float n[3] = {0, 0, 0};
            switch (track.property) {
            case TimelineTrack::Property::POSITION:
            case TimelineTrack::Property::SCALE:
                if (!readNumbers(value, 2, n)) return false;
                break;
            case TimelineTrack::Property::ROTATION:
            case TimelineTrack::Property::OPACITY:
                // Opacity is kept as the number in the file; the range is not limited at this
                // point.
                if (!toFloat(value, n[0])) return false;
                break;
            case TimelineTrack::Property::VISIBLE:
                if (!value.isBool()) return false;
                // Visibility travels in the same number field as the other properties, where
                // anything other than 0 means shown.
                n[0] = value.asBool() ? 1.0f : 0.0f;
                break;
            case TimelineTrack::Property::COLOR:
                if (!readNumbers(value, 3, n)) return false;
                break;
            case TimelineTrack::Property::FRAME:
                if (!value.isString()) return false;
                // A sprite frame name is the only value kept in text; the three numbers remain 0
                // for such a key.
                key.text = value.asString();
                break;
            }
            key.x = n[0];
            key.y = n[1];
            key.z = n[2];
            track.frames.push_back(key);
        }
        timeline->addTrack(track);
    }

    const Json::Value& events = desc["events"];
    if (!events.isNull() && !events.isArray()) return false;
    for (const Json::Value& e : events) {
        TimelineFrameEvent event;
        // An event without "frame" is placed at frame 0, and one without "name" is added with an
        // empty name.
        if (!e.isObject() || !readInt(e, "frame", event.frame) || !readString(e, "name", event.name))
            return false;
        timeline->addFrameEvent(event);
    }

    const Json::Value& animations = desc["animations"];
    if (!animations.isNull() && !animations.isArray()) return false;
    for (const Json::Value& a : animations) {
        std::string name;
        // A range without "end" runs to the end of the timeline: with a duration of 60, a start of
        // 10 gives 10 to 60. A start of 70 without an end is refused, because the default end of
        // 60 lies before it.
        int start = 0, end = duration;
        // The name is required, since play finds a range by it. Start and end may be equal, which
        // gives a range of a single frame.
        if (!a.isObject() || !readString(a, "name", name) || !readInt(a, "start", start) ||
            !readInt(a, "end", end) || name.empty() || start < 0 || end < start)
            return false;
        timeline->addAnimationInfo(name, start, end);
    }
    return true;
}

} // namespace engine
