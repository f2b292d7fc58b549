// EquipLayer: the equipment screen. Left: the owned heroes (attack line-up, defence line-up,
// then the others). Middle: the selected hero's five package positions and the selected
// position's item. Right: the storehouse grid of the selected position's item type and the
// selected store item. The load button puts the store item on (swapping with what was worn),
// the unload button takes the worn item off into the store; an item exclusive to another hero is
// never put on. The buttons stay touchable: their look tells the state and a press runs the
// current action, a toast saying why when nothing can move.
#pragma once

#include <functional>
#include <string>

#include "foundation/ui/BaseInterfaceLayer.h"
#include "screens/heroes/ProButtonProtocal.h"
#include "screens/heroes/StorehouseProtocal.h"
#include "ui/Control.h"

namespace engine {
class Array;
class Label;
class Scene;
class Sprite;
namespace extension {
class ControlButton;
class ScrollView;
} // namespace extension
} // namespace engine
class EquipHeadUnit;
class ProButton;
class Storehouse;

class EquipLayer : public BaseInterfaceLayer, public ProButtonProtocal, public StorehouseProtocal {
  public:
    static constexpr int kPackagePositions = 5;

    // What the load and unload buttons do and show for the current selections.
    enum class Action { Load, Unload, Toast };
    struct Controls {
        Action load;
        std::string loadFrame, loadToast;
        Action unload;
        std::string unloadFrame, unloadToast;
    };
    // packageSelected: a package position is selected; storeKind: the kind at the grid's
    // selected index (-1 none); storeOwner: that kind's owner hero (-1 any); packageHasItem: the
    // selected position holds an item; storeHasRoom: the grid has a free index.
    static Controls controlsFor(bool packageSelected, int storeKind, int storeOwner, int hero,
                                bool packageHasItem, bool storeHasRoom);

    EquipLayer() = default;
    ~EquipLayer() override;
    static engine::Scene* scene();
    static EquipLayer* create();
    bool init() override;

    void initLeft();
    void initMiddle();
    void initRight();
    void updateLeftNameLabel();
    void updateMiddle();
    void updateMiddleProInfo();
    void updateRight();
    void updateRightProInfo();
    void updateControlBtn();
    ProButton* btnForKey(const std::string& key);
    static int convertHeroProTagToType(int position);
    int getTypeWithHeroProBtn() const;
    std::string getTitleWithHeroProBtn() const;
    static engine::Node* genInfoNode(int slot, bool flag);
    static int getProOwner(int kind);
    void changePro();
    void load();
    void unload();
    void loadBtnPressed(engine::Ref* sender, engine::extension::Control::EventType event);
    void unloadBtnPressed(engine::Ref* sender, engine::extension::Control::EventType event);
    virtual void tabelControlBtnPressed(engine::Ref* sender);
    void proBtnPressed(ProButton* button) override;
    void storehousePressed(Storehouse* storehouse, ProButton* button) override;
    void help() override;

    engine::Array* getPackageButtons() const { return _packageBtns; }
    ProButton* getPackageButton(int position) const;
    ProButton* getSelectedPackageButton() const { return _selectedProBtn; }
    Storehouse* getStorehouse() const { return _storehouse; }
    EquipHeadUnit* getSelectedHeroUnit() const { return _selectedHero; }
    engine::Array* getHeroUnits() const { return _heroUnits; }
    engine::extension::ControlButton* getLoadButton() const { return _loadBtn; }
    engine::extension::ControlButton* getUnloadButton() const { return _unloadBtn; }
    engine::Label* getNameLabel() const { return _nameLabel; }
    engine::Label* getStoreTitle() const { return _storeTitle; }
    int getLastPressedIndex() const { return _lastPressedIndex; }
    int selectedHero() const;

  protected:
    // Fills an info panel of a frame (made on first use) with the item of a slot.
    void showProInfo(engine::extension::ScrollView*& panel, engine::Node* frame, int slot);
    void setButtonFrame(engine::extension::ControlButton* button, const std::string& frame);
    void selectPackageButton(ProButton* button);

    engine::Array* _packageBtns = nullptr;
    engine::Array* _spare = nullptr;
    Storehouse* _storehouse = nullptr;
    engine::extension::ControlButton* _loadBtn = nullptr;
    engine::extension::ControlButton* _unloadBtn = nullptr;
    std::function<void()> _loadAction;
    std::function<void()> _unloadAction;
    engine::Label* _nameLabel = nullptr;
    engine::Label* _storeTitle = nullptr;
    ProButton* _selectedProBtn = nullptr;
    int _lastPressedIndex = -1;
    EquipHeadUnit* _selectedHero = nullptr;
    engine::Sprite* _middleFrame = nullptr;
    engine::Sprite* _rightFrame = nullptr;
    engine::extension::ScrollView* _middleInfo = nullptr;
    engine::extension::ScrollView* _rightInfo = nullptr;
    engine::extension::ScrollView* _heroList = nullptr;
    engine::Array* _heroUnits = nullptr; // the list's widgets, in list order
    engine::Sprite* _leftBg = nullptr;
    ProButton* _weaponBtn = nullptr;
    engine::Sprite* _rightBg = nullptr;
};
