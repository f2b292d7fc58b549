// ProButton: the square icon of one equipment item: a background telling the item's grade, the
// item's picture, and a selection overlay that can pulse. It can stand for an item kind, an owned
// item slot, a store place, a hero's package position or an item row; whatever it is bound to,
// it shows the kind's grade background and picture, and it caches nothing from the save data
// (binding again reads the current rows). A tap that stays within five drag moves reports to
// the delegate.
#pragma once

#include <string>

#include "ui/ControlButton.h"

namespace engine {
class Dictionary;
class Sprite;
} // namespace engine
class ProButtonProtocal;

class ProButton : public engine::extension::ControlButton {
  public:
    using EventType = engine::extension::Control::EventType;

    ProButton() = default;
    // An unbound button (every identifier -1); null when "pb_proBg.png" is not loaded.
    static ProButton* create();
    static ProButton* createWithType(int ptype);
    static ProButton* createWithHeroPro(int hero, int position);
    static ProButton* createWithStoreTag(int place);
    bool init() override;
    // Keeps the overlay and the picture centred when the owner puts on a background of another
    // size.
    void needsLayout() override;
    bool initWithType(int ptype);
    bool initWithSlotId(int slot);

    virtual int getHeroTag() const { return _heroTag; }
    virtual void setHeroTag(int hero) { _heroTag = hero; }
    virtual int getHeroProTag() const { return _heroProTag; }
    virtual void setHeroProTag(int position) { _heroProTag = position; }
    virtual int getSlotId() const { return _slotId; }

    // Shows an item kind (-1 empties the button); nothing when it already shows that kind.
    void updateWithType(int kind);
    // Shows an owned item slot; nothing when it already holds that slot.
    void updateWithSlotId(int slot);
    // Shows the stored slot's current kind (-1 when the slot has no row).
    void reload();
    // Shows the item of a store place; forgets any hero package binding.
    void setStorePro(int place);
    // Shows the item in a position of a hero's package; forgets any store binding.
    void setHeroPro(int hero, int position);
    // Shows an item row (slot "tag", kind "ptype"); null empties the button.
    void reloadWithDic(engine::Dictionary* row);

    // While forced the background stays "pb_proBg.png" or whatever the owner puts there.
    void setForceDefaultBg(bool forced);
    bool isForceDefaultBg() const { return _forceDefaultBg; }
    void showBg(bool shown);
    bool isBgShown() const { return _bgShown; }
    // Shows (and starts pulsing) or hides the selection overlay.
    void showActiveBg(bool shown);
    void runShineAction();
    void stopShineAction();
    void showLoadParticle();
    void showComposeLoadParticle(int grade);

    // "image/pro/<name>.png" of a kind as a new sprite (its placeholder when the file is missing).
    static engine::Sprite* getSpriteWithType(int kind);
    // The kind's "name"; "" for a kind the item table does not hold.
    static std::string getProNameByType(int kind);
    static std::string getProLocalNameByType(int kind);

    engine::Sprite* getActiveBg() const { return _activeBg; }
    engine::Sprite* getProSprite() const { return _proSprite; }
    bool isArmed() const { return _armed; }
    int getDragCount() const { return _dragCount; }

    // The kind shown (-1 none) and the store place shown (-1 none); read by the owner screens.
    int ptype = -1;
    int storeTag = -1;
    // Not owned: the owner clears it before it goes away.
    ProButtonProtocal* delegate = nullptr;

    static constexpr int kShineActionTag = 0;

  protected:
    void touchDown(engine::Ref* sender, EventType event);
    void dragInside(engine::Ref* sender, EventType event);
    void disarm(engine::Ref* sender, EventType event);
    void upInside(engine::Ref* sender, EventType event);
    // Puts the named nine-slice frame on as the normal-state background.
    void setNormalBackground(const std::string& frame);
    // "pb_proBg.png" when forced or empty, else the kind's grade background.
    std::string gradeBackgroundName(int kind) const;
    void addParticle(const std::string& file);

    int _heroTag = -1;
    int _heroProTag = -1;
    int _slotId = -1;
    engine::Sprite* _activeBg = nullptr;
    int _dragCount = 0;
    engine::Sprite* _proSprite = nullptr;
    bool _armed = false;
    bool _forceDefaultBg = false;
    bool _bgShown = true;
};
