// Menu items: nodes a Menu hit-tests and activates. MenuItemSprite shows a normal, selected
// and disabled node; MenuItemImage builds those from image files; MenuItemLabel zooms its
// label while selected; MenuItemToggle cycles through two or three sub-items. Every item
// cascades opacity and colour to what it shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Node.h"

namespace engine {

class Label;

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool init() override;
    bool initWithCallback(const Callback& callback);

    // Calls the callback with the item as sender when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setCallback(const Callback& callback) { _callback = callback; }
    // The item's own rectangle in its parent's space.
    Rect rect() const;

  protected:
    MenuItem();
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    // Replacing the normal image resizes the item to it (null is ignored).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemSprite() = default;
    // Shows the one image that fits the state: disabled, selected, else normal.
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int tag);
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

class MenuItemImage : public MenuItemSprite {
  public:
    // Null when the normal image is missing; a missing selected/disabled file is left out.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const Callback& callback = nullptr);
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       const Callback& callback);

  protected:
    MenuItemImage() = default;
};

class MenuItemLabel : public MenuItem {
  public:
    // Tag of the zoom action run while selected.
    static constexpr int kZoomActionTag = 0xc0c05002;

    static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);
    bool initWithLabel(Node* label, const Callback& callback);

    void setLabel(Node* label);
    Node* getLabel() const { return _label; }
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    const Color3B& getDisabledColor() const { return _disabledColor; }

    // Selected zooms to 1.2 of the original scale; activation restores it first.
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemLabel() = default;
    Node* _label = nullptr;
    float _originalScale = 1.0f;
    Color3B _colorBackup = Color3B::WHITE;
    Color3B _disabledColor = Color3B(126, 126, 126);
};

class MenuItemToggle : public MenuItem {
  public:
    // Null when fewer than one valid item is given.
    static MenuItemToggle* createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);
    // Null arguments (a trailing nullptr) are skipped.
    template <class... Items>
    static MenuItemToggle* createWithCallback(const Callback& callback, Items... items) {
        return createWithCallback(callback, std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    bool initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return _subItems; }
    MenuItem* getSelectedItem() const;
    // Shows the sub-item at `index` without calling back (out of range is ignored).
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return _selectedIndex; }

    // Advances the index (wrapping) and then calls back.
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemToggle() = default;
    std::vector<MenuItem*> _subItems; // retained
    unsigned int _selectedIndex = 0;
    bool _hasShown = false;
};

} // namespace engine
