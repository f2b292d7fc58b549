// SmithLayer: the forge. Three modes chosen by tabs: enhance (a stored item gains one enhance
// level for honour), compose (five items of one grade, three of grade 4, become one random item
// of the next grade) and sell (an item leaves the store for honour). A storehouse grid of every
// stored item feeds the mode's slots. Each action is confirmed first and settles everything that
// can refuse it before it writes the save. The enhance show stops all input while it runs; the
// compose show puts up the busy guard. Sources: SmithLayer.cpp (frame, tabs, enhance, sell,
// help) and SmithLayerCompose.cpp (the compose slots and the compose show).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/ui/BaseInterfaceLayer.h"
#include "screens/heroes/ProButtonProtocal.h"
#include "screens/heroes/StorehouseProtocal.h"

namespace engine {
class Array;
class Dictionary;
class Label;
class MenuItemSprite;
class Scene;
class Sprite;
namespace extension {
class ScrollView;
}
namespace ui {
class Button;
}
} // namespace engine
class ProButton;
class Storehouse;

// The mode, also the tab's tag.
enum SmithShow { kSmithShowEnhance = 1, kSmithShowCompose = 2, kSmithShowSell = 4 };

class SmithLayer : public BaseInterfaceLayer, public StorehouseProtocal, public ProButtonProtocal {
  public:
    static constexpr int kComposeSlots = 5;
    static constexpr int kEnhanceInfoTag = 10000;
    static constexpr int kSellInfoTag = 10001;

    // Items a compose consumes: 3 of grade 4, 5 of any other grade (none loaded included).
    static int needCountOfGrade(int grade) { return grade == 4 ? 3 : 5; }
    // Whether the load button may move the grid's selection into a slot: the selected index is
    // not shown empty, holds a row, a slot is free, fewer than the needed count are loaded, and
    // the row's grade is the loaded one (or nothing is loaded yet, loadedGrade -1).
    static bool canLoad(bool selectionShownEmpty, bool selectionHasRow, bool hasEmptySlot, int loadedCount,
                        int loadedGrade, int rowGrade);
    // The kinds a compose of `grade` may give: the kinds of the next grade; for grade 4 the
    // grade-4 kinds other than the consumed ones, else every grade-4 kind. Empty when the table
    // has none.
    static std::vector<int> composeCandidates(int grade, const std::vector<int>& consumedKinds);

    SmithLayer() = default;
    ~SmithLayer() override;
    static engine::Scene* scene();
    static SmithLayer* create();
    bool init() override;

    void showTypeBtnPressed(engine::Ref* tab);
    void updateShow(int mode);
    void storehousePressed(Storehouse* storehouse, ProButton* button) override;
    void loadBtnPressed(engine::Ref* button);
    void help() override;

    // Enhance.
    void enhanceLoad(bool load);
    void updateEnhanceInfo();
    void updateEnhanceRightPro();
    void updateEnhanceBtn();
    void enhance(engine::Ref* sender);
    void showEnhanceEffect();

    // Sell.
    void sellLoad(bool load);
    void updateSell();
    void sell(engine::Ref* sender);

    // Compose (SmithLayerCompose.cpp).
    void proBtnPressed(ProButton* slot) override;
    void composeLoad(bool load);
    void unloadComposePro(ProButton* slot);
    int getComposeLoadedType() const;
    int getComposeLoadedCount() const;
    ProButton* getComposeEmptyProButton() const;
    void updateLoadBtn();
    void updateComposeBtns();
    void compose(engine::Ref* sender);
    void showComposeEffect(int index, int kind);

    int getMode() const { return _mode; }
    Storehouse* getStorehouse() const { return _storehouse; }
    ProButton* getComposeSlot(int i) const;
    ProButton* getSelectedComposeSlot() const { return _selectedComposeSlot; }
    engine::ui::Button* getComposeBtn() const { return _composeBtn; }
    ProButton* getEnhanceSlot() const { return _enhanceSlot; }
    ProButton* getEnhancePreview() const { return _enhancePreview; }
    engine::Node* getEnhanceNode() const { return _enhanceNode; }
    engine::ui::Button* getEnhanceBtn() const { return _enhanceBtn; }
    engine::Label* getCostLabel() const { return _costLabel; }
    engine::Node* getSellNode() const { return _sellNode; }
    ProButton* getSellSlot() const { return _sellSlot; }
    engine::ui::Button* getSellBtn() const { return _sellBtn; }
    engine::Label* getGainLabel() const { return _gainLabel; }
    engine::ui::Button* getLoadBtn() const { return _loadBtn; }
    engine::ui::Button* getUnloadBtn() const { return _unloadBtn; }
    engine::Node* getComposeNode() const { return _composeNode; }
    engine::MenuItemSprite* getTab(int mode) const;
    engine::Sprite* getBackgroundSprite() const { return _bg; }
    bool isEnhanceShowRunning() const { return _enhanceShowRunning; }
    bool isComposeShowRunning() const { return _composeShowRunning; }

  protected:
    void initEnhanceNode();
    void initSellNode();
    void initComposeNode();
    void initLoadButtons();
    void initTabs();
    // A push button on "pb_btn_0.png" with a title; its touch end runs the action.
    engine::ui::Button* actionButton(const std::string& title, void (SmithLayer::*action)(engine::Ref*));
    // The info scroll view of a mode node (made on first use), emptied.
    engine::extension::ScrollView* infoView(engine::Node* owner, int tag, const engine::Vec2& at,
                                            const engine::Size& view, const engine::Size& content);
    // A slot shows the grid's selected item and remembers its index (load; nothing when no row is
    // selected), or is emptied and forgets it.
    void loadSlot(ProButton* slot, bool load);
    // The grid row a slot's item came from, while its store place still holds that item; else
    // null (logged).
    engine::Dictionary* storedRowOf(ProButton* slot) const;
    // A confirmation box on the layer whose first button runs `confirmed`.
    void confirm(const std::string& text, const std::function<void()>& confirmed);
    void enhanceConfirmed(int cost, int level);
    void sellConfirmed(int gain);
    void finishEnhanceEffect();
    // Every compose slot back to the grid.
    void unloadAllComposePros();

    Storehouse* _storehouse = nullptr;
    int _mode = 0;
    engine::Node* _composeNode = nullptr;
    engine::Array* _composeSlots = nullptr; // retained
    ProButton* _selectedComposeSlot = nullptr;
    engine::ui::Button* _composeBtn = nullptr;
    ProButton* _enhanceSlot = nullptr;
    ProButton* _enhancePreview = nullptr;
    engine::Node* _enhanceNode = nullptr;
    engine::ui::Button* _enhanceBtn = nullptr;
    engine::Label* _costLabel = nullptr;
    engine::Node* _sellNode = nullptr;
    ProButton* _sellSlot = nullptr;
    engine::ui::Button* _sellBtn = nullptr;
    engine::Label* _gainLabel = nullptr;
    engine::ui::Button* _loadBtn = nullptr;
    engine::ui::Button* _unloadBtn = nullptr;
    engine::MenuItemSprite* _composeTab = nullptr;
    engine::MenuItemSprite* _enhanceTab = nullptr;
    engine::MenuItemSprite* _sellTab = nullptr;
    engine::Sprite* _bg = nullptr;
    // What the help overlay points at.
    ProButton* _helpComposeSlot = nullptr;
    engine::Node* _helpLoadBtn = nullptr;
    engine::Node* _helpUnloadBtn = nullptr;
    engine::Node* _helpEnhanceSlot = nullptr;
    engine::Node* _helpEnhancePreview = nullptr;
    engine::Node* _helpCostLabel = nullptr;
    // The enhance show has stopped input and its finish step has not run yet.
    bool _enhanceShowRunning = false;
    // The compose show holds the busy guard.
    bool _composeShowRunning = false;
};
