// CusAlertBox: layout of the box and its button row, and the press handling.
#include "foundation/ui/CusAlertBox.h"

#include <cstdarg>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/RQScrollLabel.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "ui/ControlButton.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace {
// Serves both as the plate's left and right cap width and as the smallest side margin around a
// button's text.
constexpr float kBtnInset = 15.0f;
constexpr float kBtnGap = 32.0f;
const engine::Size kMessageSize(401, 108);
} // namespace

CusAlertBox* CusAlertBox::create(const char* title, const char* message, const char* firstLabel, ...) {
    std::vector<std::string> labels;
    // With a null first label the argument list is never opened, so whatever follows it is not
    // read and the box gets no buttons.
    if (firstLabel) {
        labels.emplace_back(firstLabel);
        va_list args;
        va_start(args, firstLabel);
        while (const char* next = va_arg(args, const char*))
            labels.emplace_back(next);
        va_end(args);
    }
    return createWithLabels(title, message, labels);
}

CusAlertBox* CusAlertBox::createWithLabels(const char* title, const char* message,
                                           const std::vector<std::string>& labels) {
    auto* box = new CusAlertBox();
    if (!box->init(title, message, labels)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

// Builds the box from back to front. The background picture comes first because its size becomes
// the box's size, and the title, message and button row are all placed from that size.
bool CusAlertBox::init(const char* title, const char* message, const std::vector<std::string>& labels) {
    if (!Node::init()) return false;
    QXAssetsManager::loadAssets(1);
    _receiver = nullptr;
    _callback = nullptr;

    // The handler claims each touch it gets without testing the position, so touches outside the
    // picture are swallowed too and do not go on to listeners behind the box.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    engine::Sprite* bg = engine::Sprite::createWithSpriteFrameName("alertBg.png");
    if (!bg) bg = engine::Sprite::createPlaceholder("alertBg.png", engine::Size(480, 320));
    setContentSize(bg->getContentSize());
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = getContentSize();
    bg->setPosition(size.width / 2, size.height / 2);
    addChild(bg);
    _content = engine::Node::create();
    addChild(_content);

    _titleLabel =
        engine::Label::createWithSystemFont(title ? title : "", "Helvetica", 33, engine::Size(350, 0),
                                            engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    _titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    _titleLabel->setPosition(size.width / 2, 297);
    addChild(_titleLabel);

    // Kept as a member because setTextAlignment builds a new message label from it.
    _messageText = message ? message : "";
    _message =
        RQScrollLabel::create(_messageText, "Helvetica", 22, engine::TextHAlignment::CENTER, kMessageSize);
    // The message label may fail to build; the box then still opens with its title and buttons,
    // and _message stays null.
    if (_message) {
        _message->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        _message->setPosition(CommonUtiles::pointMake(0.5f, 215, 0x10, size));
        _message->setTextColor(Config::fontColor0());
        _content->addChild(_message);
    }
    initBtnWithLabelStr(labels);
    return true;
}

// The row is centred as if every button had the first button's width; each next button sits 32
// beyond the previous one's centre plus its own width.
void CusAlertBox::initBtnWithLabelStr(const std::vector<std::string>& labels) {
    // The menu sits at the box's origin with a zero anchor, so button positions can be given
    // directly in box coordinates. It is created even without labels, so getMenu() is not null
    // after init.
    _menu = engine::Menu::create();
    _menu->ignoreAnchorPointForPosition(true);
    _menu->setAnchorPoint(engine::Vec2::ZERO);
    _menu->setPosition(engine::Vec2::ZERO);
    addChild(_menu, 10000);
    // The row is measured from items[0], so an empty list has to leave here.
    if (labels.empty()) return;

    std::vector<engine::Node*> items;
    for (const std::string& text : labels)
        items.push_back(itemWithStr(text));
    const float n = static_cast<float>(items.size());
    const float w = items[0]->getContentSize().width;
    // For a box 480 wide with two buttons of 100, the row is 2 * 100 + 32 = 232 wide and starts at
    // 240 - 116 = 124. The centres fall at 174 and 174 + 32 + 100 = 306, evenly around 240.
    const float rowWidth = n * w + kBtnGap * (n - 1);
    const float x0 = getContentSize().width / 2 - rowWidth / 2;
    float x = x0 + items[0]->getContentSize().width / 2;
    const float y = 55;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) x += kBtnGap + items[i]->getContentSize().width;
        // The tag is the label's position in the list, counted from 0; btnPressed reads it back as
        // the index it reports.
        items[i]->setTag(static_cast<int>(i));
        items[i]->setPosition(x, y);
        _menu->addChild(items[i]);
    }
}

// Makes one button: a stretchable plate with the text centred on it, wrapped in a menu item whose
// press goes to btnPressed. If the picture is missing, an empty plate is used and the text alone
// sets the size.
engine::Node* CusAlertBox::itemWithStr(const std::string& text) {
    engine::Scale9Sprite* plate = engine::Scale9Sprite::createWithSpriteFrameName("alertBtn.png");
    if (!plate) plate = engine::Scale9Sprite::create();
    const engine::Size frame = plate->getOriginalSize();
    plate->setInsetLeft(kBtnInset);
    plate->setInsetRight(kBtnInset);
    auto* label = engine::Label::createWithSystemFont(text, "Helvetica", 26);
    const float labelWidth = label->getContentSize().width;
    engine::Size size = frame;
    // The plate grows only when the text does not fit between the margins. With a frame 120 wide
    // there is room for 90: a text of 80 keeps the width at 120, while a text of 110 widens it to
    // 140.
    if (labelWidth > frame.width - 2 * kBtnInset) size.width = 2 * kBtnInset + labelWidth;
    // A plate without a height of its own takes the text's height, so the button does not end up
    // flat.
    if (size.height <= 0) size.height = label->getContentSize().height;
    plate->setPreferredSize(size);
    label->setPosition(size.width / 2, size.height / 2);
    plate->addChild(label, 1);
    return engine::MenuItemSprite::create(plate, nullptr,
                                          [this](engine::Ref* sender) { btnPressed(sender); });
}

// Tells the receiver first, then the callback, and removes the box last, so both can still query
// it while they run. Both get the same index and an empty text.
void CusAlertBox::btnPressed(engine::Ref* sender) {
    Config::playBtnSound();
    const int index = static_cast<engine::Node*>(sender)->getTag();
    // A handler may remove the box itself, which could drop the last reference; this one keeps the
    // object valid until release() below.
    retain();
    if (_receiver) _receiver->alertBoxEventsCallBack(this, index, "");
    if (_callback) _callback(this, index, std::string());
    removeFromParent();
    release();
}

// The label is replaced rather than changed, so pointers taken earlier from getMessageBox() must
// not be used after this call. If the new label cannot be built, the old one is already gone and
// _message is null.
void CusAlertBox::setTextAlignment(engine::TextHAlignment alignment) {
    if (_message) _message->removeFromParent();
    _message = RQScrollLabel::create(_messageText, "Helvetica", 22, alignment, kMessageSize);
    if (!_message) return;
    _message->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    _message->setPosition(getContentSize().width / 2, 230);
    _message->setTextColor(Config::fontColor0());
    addChild(_message);
}

engine::Node* CusAlertBox::getBtnByIndex(int index) {
    for (engine::Node* child : getChildren())
        if (child->getTag() == index && dynamic_cast<engine::extension::ControlButton*>(child)) return child;
    return nullptr;
}

CusAlertLabel* CusAlertLabel::createWithStr(const char* text) {
    auto* label = new CusAlertLabel();
    if (!label->initWithStr(text)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool CusAlertLabel::initWithStr(const char* text) {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _background = engine::Sprite::create("image/viewBg.png");
    if (!_background) _background = engine::Sprite::createPlaceholder("image/viewBg.png");
    // The negative z order draws the background behind the text.
    addChild(_background, -1);
    _label = engine::Label::createWithSystemFont("", "Helvetica", 26, engine::Size::ZERO,
                                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    _label->setTextColor(engine::Color4B(255, 0, 0, 255));
    addChild(_label);
    // Set last, once the background and label both exist, because this call also does the first
    // layout.
    setLabelStr(text);
    return true;
}

// A null text empties the label. The layout is redone each time because the size of the whole node
// follows the text.
void CusAlertLabel::setLabelStr(const char* text) {
    if (_label) _label->setString(text ? text : "");
    updateShow();
}

// Takes the old label off before adding the new one. With null the node keeps its last size, since
// updateShow returns early without a label.
void CusAlertLabel::setLabel(engine::Label* label) {
    if (_label) _label->removeFromParent();
    _label = label;
    if (_label) addChild(_label);
    updateShow();
}

// Fits the node around the text: 50 units of margin on each side and twice the text's height. A
// text of 200 x 30 gives 300 x 60, and a background picture of 100 x 20 is then scaled by 3 both
// ways.
void CusAlertLabel::updateShow() {
    if (!_label) return;
    const engine::Size ls = _label->getContentSize();
    const engine::Size size(ls.width + 100, 2 * ls.height);
    setContentSize(size);
    if (_background) {
        const engine::Size bs = _background->getContentSize();
        // A picture without a size would cause a division by zero, so its scale is left as it is.
        if (bs.width > 0 && bs.height > 0)
            _background->setScale(size.width / bs.width, size.height / bs.height);
        _background->setPosition(size.width / 2, size.height / 2);
    }
    _label->setPosition(size.width / 2, size.height / 2);
}

void CusAlertLabel::showWithAnimate(engine::FiniteTimeAction* action) {
    if (!action) return;
    // The three steps run one after another, so the 2 seconds count from the end of the given
    // action, not from its start.
    runAction(
        engine::Sequence::create(action, engine::DelayTime::create(2.0f), engine::RemoveSelf::create()));
}

void CusAlertLabel::hideWithAnimate(engine::FiniteTimeAction* action) {
    if (!action) {
        removeFromParent();
        return;
    }
    // Removal is the last step, so the given action plays to its end while the label is still in
    // the scene.
    runAction(engine::Sequence::create(action, engine::RemoveSelf::create()));
}
