// Menu items: state changes swap which child image shows; label items zoom; toggles cycle.
#include "ui/MenuItem.h"

#include "actions/ActionInterval.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/UiLog.h"

namespace engine {

namespace {
// Implements menu items that answer selected, unselected, activate and setEnabled. The base class
// keeps the flags and the callback; derived classes override these calls, run the base version and
// also update what is shown, by swapping image children, zooming a label or forwarding to a
// toggle's sub-items. The create functions end in finishCreateWith with a new object and its init
// call. The inits run initWithCallback before attaching any child, so the flags are set when the
// first image is chosen.
constexpr int kNormalTag = 0x1;
constexpr int kSelectedTag = 0x2;
constexpr int kDisabledTag = 0x3;
// Marks the one sub-item a toggle currently shows, so setSelectedIndex can find and detach it.
constexpr int kCurrentItemTag = 0xc0c05001;
} // namespace

// ---- MenuItem ----------------------------------------------------------------------------------

MenuItem::MenuItem() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _cascadeOpacityEnabled = true;
    _cascadeColorEnabled = true;
}

MenuItem* MenuItem::create() {
    return create(nullptr);
}

MenuItem* MenuItem::create(const Callback& callback) {
    return finishCreateWith(new MenuItem(), [&](MenuItem* m) { return m->initWithCallback(callback); });
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove the item; keep it alive for the call.
    RefPtr<Ref> keep(this);
    // The copy keeps the function object alive if the call replaces _callback while it is running.
    Callback cb = _callback;
    cb(this);
}

void MenuItem::selected() {
    _selected = true;
}
void MenuItem::unselected() {
    _selected = false;
}
void MenuItem::setEnabled(bool enabled) {
    _enabled = enabled;
}

Rect MenuItem::rect() const {
    // The item's box in its parent's space, without scale: position (100, 50), size 40 by 20 and a
    // middle anchor give a corner at (80, 40).
    return Rect(_position.x - _contentSize.width * _anchorPoint.x,
                _position.y - _contentSize.height * _anchorPoint.y, _contentSize.width, _contentSize.height);
}

// ---- MenuItemSprite ----------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
    return finishCreateWith(new MenuItemSprite(), [&](MenuItemSprite* m) {
        return m->initWithNormalSprite(normal, selected, disabled, callback);
    });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    if (!normal) {
        uiWarn("MenuItemSprite: no normal image");
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Puts an image into one of the three slots. A null image just empties the slot, and setting the
// same image again does nothing, since the parent check would otherwise reject it.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image == slot) return;
    if (image) {
        // A refused image leaves the slot and its old image as they were.
        if (image->getParent()) {
            uiWarn("MenuItemSprite: image already has a parent");
            return;
        }
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2::ZERO);
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    // The normal image can be replaced but not cleared, because updateImagesVisibility falls back
    // to it.
    if (!image) return;
    replaceImage(_normal, image, kNormalTag);
    // replaceImage may have refused the image; the size follows only one that was really taken.
    if (_normal == image) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabled, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The normal image stands in for whatever is absent. A disabled item without a disabled image
    // shows the normal one, even while it is selected, since the selected image also requires the
    // item to be enabled.
    Node* shown = _normal;
    if (!_enabled && _disabled)
        shown = _disabled;
    else if (_enabled && _selected && _selectedImage)
        shown = _selectedImage;
    for (Node* n : {_normal, _selectedImage, _disabled})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// ---- MenuItemImage -----------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const Callback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    return finishCreateWith(new MenuItemImage(),
                 [&](MenuItemImage* m) { return m->initWithFiles(normal, selected, disabled, callback); });
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, const Callback& callback) {
    // An empty name means no picture for that state. Only the normal one is required: without it
    // initWithNormalSprite fails.
    Node* n = normal.empty() ? nullptr : Sprite::create(normal);
    Node* s = selected.empty() ? nullptr : Sprite::create(selected);
    Node* d = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(n, s, d, callback);
}

// ---- MenuItemLabel -----------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    return finishCreateWith(new MenuItemLabel(), [&](MenuItemLabel* m) { return m->initWithLabel(label, callback); });
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    if (!label) {
        uiWarn("MenuItemLabel: no label");
        return false;
    }
    _originalScale = 1.0f;
    _colorBackup = Color3B::WHITE;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (!label || label == _label) return;
    if (label->getParent()) {
        uiWarn("MenuItemLabel: label already has a parent");
        return;
    }
    addChild(label);
    // The label's lower left corner sits on the item's origin, so a content size equal to the
    // label's covers it exactly.
    label->setAnchorPoint(Vec2::ZERO);
    setContentSize(label->getContentSize());
    if (_label) removeChild(_label, true);
    _label = label;
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* l = dynamic_cast<Label*>(_label)) {
        l->setString(text);
        // Menu tests touches against the content size, so it has to follow the new text. A label
        // node that is not a Label is left unchanged.
        setContentSize(l->getContentSize());
    }
}

void MenuItemLabel::activate() {
    if (!_enabled) return;
    // Menu calls unselected just before activate, so the shrinking zoom is usually still running
    // here. It is stopped and the scale set back at once, so the callback sees the item at its
    // normal size.
    stopActionByTag(kZoomActionTag);
    setScale(_originalScale);
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!_enabled) return;
    MenuItem::selected();
    // While a zoom is running, the current scale is only an in-between value and must not be taken
    // as the original. Selected again at 1.1 on the way back to 1.0, the item still grows to 1.2,
    // not to 1.32.
    if (Action* running = getActionByTag(kZoomActionTag)) {
        stopAction(running);
    } else {
        _originalScale = getScale();
    }
    Action* zoom = ScaleTo::create(0.1f, _originalScale * 1.2f);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    MenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(0.1f, _originalScale);
    // Both zooms carry the same tag, so each one finds and stops the other before it starts.
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // The colour is saved only on a real change; disabling twice would otherwise store the
    // disabled colour as the backup.
    if (_enabled != enabled) {
        if (!enabled) {
            _colorBackup = getColor();
            setColor(_disabledColor);
        } else {
            setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

// ---- MenuItemToggle ----------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback,
                                                   const std::vector<MenuItem*>& items) {
    return finishCreateWith(new MenuItemToggle(),
                 [&](MenuItemToggle* m) { return m->initWithCallback(callback, items); });
}

bool MenuItemToggle::initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    for (MenuItem* item : items)
        addSubItem(item);
    // addSubItem skips null entries, so a list of nothing but nulls fails here too. activate
    // relies on this check, as it divides by the number of sub-items.
    if (_subItems.empty()) {
        uiWarn("MenuItemToggle: no sub-items");
        return false;
    }
    // Matches no sub-item, so the call below is not skipped as an unchanged index and really
    // attaches the first one.
    _selectedIndex = 0xffffffffu;
    setSelectedIndex(0);
    return true;
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : _subItems)
        item->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    // Only the current sub-item is a child of the toggle, so the toggle needs its own reference to
    // keep the others alive. The destructor gives it back.
    item->retain();
    _subItems.push_back(item);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return _selectedIndex < _subItems.size() ? _subItems[_selectedIndex] : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= _subItems.size() || index == _selectedIndex) return;
    _selectedIndex = index;
    // Detached without cleanup, because the sub-item stays in _subItems and can be shown again.
    if (Node* current = getChildByTag(kCurrentItemTag)) removeChild(current, false);
    MenuItem* item = _subItems[index];
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    addChild(item, 0, kCurrentItemTag);
    const Size s = item->getContentSize();
    setContentSize(s);
    // Sub-items have a middle anchor by default, so half the size fits one exactly into the
    // toggle's box: 80 by 30 gives (40, 15).
    item->setPosition(Vec2(s.width / 2, s.height / 2));
}

void MenuItemToggle::activate() {
    if (!_enabled) return;
    // Advances before the callback runs, so the callback reads the new index. With three sub-items
    // the order is 0, 1, 2 and then 0 again.
    setSelectedIndex(static_cast<unsigned int>((_selectedIndex + 1) % _subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // Reaches the sub-item that is current now. Menu calls this before activate, so the old
    // sub-item is unselected before the index moves on.
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // All sub-items are changed, not just the one on show, so the next one to appear is in the
    // same state.
    for (MenuItem* item : _subItems)
        item->setEnabled(enabled);
}

} // namespace engine
