// SmithLayer, compose mode: the ring of five slots, the load and unload rules, the compose
// (its result drawn before anything leaves the store) and the compose show.
#include <algorithm>
#include <cmath>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/StuckView.h"
#include "foundation/ui/ToastView.h"
#include "render/Sprite.h"
#include "screens/heroes/ComposeEffectNode.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/SmithLayer.h"
#include "screens/heroes/Storehouse.h"
#include "ui/UIButton.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;
// In the coordinates of _composeNode: the slots stand around this point, and the compose show
// moves the consumed items to it and reveals the result there.
const engine::Vec2 kRingCentre(260, 250);

// A null row or a missing key gives the fallback, so callers may pass the selected row on without
// testing it first.
int intOf(engine::Dictionary* row, const char* key, int fallback = -1) {
    return row && row->objectForKey(key) ? row->valueForKey(key)->intValue() : fallback;
}

// A kind that GameData has no info for gives -1, the same value getComposeLoadedType returns for
// an empty ring.
int gradeOfKind(int kind) {
    GameData* data = GameData::shareData();
    return data->getProInfoByTag(kind) ? data->getProGradeByTag(kind) : -1;
}

void playEffect(const char* name) {
    if (AudioShortcutsHook* audio = FoundationHooks::audio()) audio->playEffect(name, false, 1, 0, 1);
}
} // namespace

// ---- rules ----

bool SmithLayer::canLoad(bool selectionShownEmpty, bool selectionHasRow, bool hasEmptySlot, int loadedCount,
                         int loadedGrade, int rowGrade) {
    // A loadedGrade of -1 means nothing is loaded, so the first item may be of any grade; it then
    // fixes the grade of the rest. With a grade 2 item in the ring, a grade 2 row may follow and a
    // grade 3 row may not. The number allowed also depends on the loaded grade.
    return !selectionShownEmpty && selectionHasRow && hasEmptySlot &&
           loadedCount < needCountOfGrade(loadedGrade) && (loadedGrade == -1 || rowGrade == loadedGrade);
}

std::vector<int> SmithLayer::composeCandidates(int grade, const std::vector<int>& consumedKinds) {
    std::vector<int> all;
    // Grades below 4 compose into the next grade up, so 2 draws from the list of 3. Grade 4 is the
    // top and draws from its own list.
    if (engine::Array* list = GameData::shareData()->getGradePros(grade == 4 ? 4 : grade + 1))
        for (engine::Ref* obj : *list)
            if (auto* entry = dynamic_cast<engine::Dictionary*>(obj)) all.push_back(intOf(entry, "tag"));
    if (grade != 4) return all;
    std::vector<int> others;
    // Composing grade 4 items should not hand back a kind just consumed: from kinds 7, 8, 9 with 7
    // and 8 consumed, only 9 remains. If every kind was consumed, the full list is used, so the
    // filter alone never leaves the draw without a candidate.
    for (int kind : all)
        if (std::find(consumedKinds.begin(), consumedKinds.end(), kind) == consumedKinds.end())
            others.push_back(kind);
    return others.empty() ? all : others;
}

// ---- the slots ----

void SmithLayer::initComposeNode() {
    _composeNode = engine::Node::create();
    _bg->addChild(_composeNode);
    for (int i = 0; i < kComposeSlots; ++i) {
        ProButton* slot = ProButton::create();
        if (!slot) continue;
        // Five slots 72 degrees apart, clockwise from the upper left: 162, 90, 18, -54, -126. Slot
        // 1, at 90 degrees, is the top of the ring at (260, 380).
        const float a = static_cast<float>((162 - 72 * i) * 3.14159265358979323846 / 180.0);
        slot->setPosition(kRingCentre.x + 130 * std::cos(a), kRingCentre.y + 130 * std::sin(a));
        // A slot's tag is the storehouse grid index its item came from, not its store place; -1
        // means the slot holds nothing.
        slot->setTag(-1);
        slot->delegate = this;
        _composeNode->addChild(slot);
        _composeSlots->addObject(slot);
    }
    _helpComposeSlot = getComposeSlot(1);

    _composeBtn = actionButton(Config::localString("smith_compose"), &SmithLayer::compose);
    _composeBtn->setTitleFontSize(QXAssetsManager::getCurrentLanguage() == kLanguageJa ? 25 : 26);
    _composeBtn->setPosition(engine::Vec2(262, 67));
    _composeNode->addChild(_composeBtn);
}

ProButton* SmithLayer::getComposeSlot(int i) const {
    return _composeSlots ? dynamic_cast<ProButton*>(_composeSlots->getObjectAtIndex(i)) : nullptr;
}

// Pressing the selected slot again keeps it selected. The buttons are refreshed either way, since
// unloading depends on what the selected slot holds.
void SmithLayer::proBtnPressed(ProButton* slot) {
    if (_mode != kSmithShowCompose || !slot) return;
    if (slot != _selectedComposeSlot) {
        if (_selectedComposeSlot) _selectedComposeSlot->showActiveBg(false);
        _selectedComposeSlot = slot;
        slot->showActiveBg(true);
    }
    updateLoadBtn();
}

// The first loaded slot speaks for the whole ring, because canLoad admits only rows of the grade
// already loaded.
int SmithLayer::getComposeLoadedType() const {
    for (int i = 0; i < kComposeSlots; ++i)
        if (ProButton* slot = getComposeSlot(i); slot && slot->ptype != -1) return gradeOfKind(slot->ptype);
    return -1;
}

int SmithLayer::getComposeLoadedCount() const {
    int n = 0;
    for (int i = 0; i < kComposeSlots; ++i)
        if (ProButton* slot = getComposeSlot(i); slot && slot->ptype != -1) ++n;
    return n;
}

// Takes the lowest free index, so the ring fills from slot 0 and a slot emptied in between is the
// next to be filled.
ProButton* SmithLayer::getComposeEmptyProButton() const {
    for (int i = 0; i < kComposeSlots; ++i)
        if (ProButton* slot = getComposeSlot(i); slot && slot->ptype == -1) return slot;
    return nullptr;
}

void SmithLayer::updateLoadBtn() {
    _unloadBtn->setEnabled(_selectedComposeSlot && _selectedComposeSlot->ptype != -1);
    const int index = _storehouse->getSelectedIndex();
    engine::Dictionary* row = _storehouse->getSelectProData();
    // Without a selected row, intOf yields -1 for the kind, and canLoad refuses on the missing row
    // before the grade matters.
    _loadBtn->setEnabled(canLoad(_storehouse->isInEmptyShow(index), row != nullptr,
                                 getComposeEmptyProButton() != nullptr, getComposeLoadedCount(),
                                 getComposeLoadedType(), gradeOfKind(intOf(row, "ptype"))));
}

void SmithLayer::updateComposeBtns() {
    updateLoadBtn();
    // Needs the exact count for the loaded grade, the same test compose makes again before it
    // acts.
    _composeBtn->setEnabled(getComposeLoadedCount() == needCountOfGrade(getComposeLoadedType()));
}

void SmithLayer::composeLoad(bool load) {
    if (load) {
        const int index = _storehouse->getSelectedIndex();
        engine::Dictionary* row = _storehouse->getSelectProData();
        ProButton* slot = getComposeEmptyProButton();
        if (row && slot && !_storehouse->isInEmptyShow(index)) {
            // The slot gets two different numbers: the row's store place, which tells it what to
            // show, and the grid index as its tag, which leads back to the storehouse on unloading
            // or composing.
            slot->setStorePro(intOf(row, "storetag"));
            slot->setTag(index);
            slot->showComposeLoadParticle(gradeOfKind(intOf(row, "ptype")));
            // The row stays in the grid and in the save; only its button is shown empty. Unloading
            // therefore has nothing to restore but this mark.
            _storehouse->setShowEmpty(index);
        }
    } else if (_selectedComposeSlot) {
        unloadComposePro(_selectedComposeSlot);
    }
    updateComposeBtns();
}

void SmithLayer::unloadComposePro(ProButton* slot) {
    if (!slot) return;
    // Must run while the tag still holds the grid index. After setTag(-1) the storehouse would
    // ignore the call and the item would stay shown as empty.
    _storehouse->removeFromEmptyShow(slot->getTag());
    slot->setTag(-1);
    slot->setStorePro(-1);
}

void SmithLayer::unloadAllComposePros() {
    for (int i = 0; i < kComposeSlots; ++i)
        if (ProButton* slot = getComposeSlot(i); slot && slot->ptype != -1) unloadComposePro(slot);
}

// ---- compose ----

// Draws: one myRand for the result among the candidates, then the new item's rolls (grades 0-3)
// in GameTool::addNewProToStore.
void SmithLayer::compose(engine::Ref*) {
    const int grade = getComposeLoadedType();
    if (getComposeLoadedCount() != needCountOfGrade(grade)) return;
    std::vector<ProButton*> loaded;
    std::vector<int> consumedKinds;
    for (int i = 0; i < kComposeSlots; ++i) {
        ProButton* slot = getComposeSlot(i);
        if (!slot || slot->ptype == -1) continue;
        loaded.push_back(slot);
        consumedKinds.push_back(slot->ptype);
    }
    // The result is drawn before anything leaves the store: without one the slots stay loaded.
    const std::vector<int> candidates = composeCandidates(grade, consumedKinds);
    if (candidates.empty()) {
        engine::log(engine::LogLevel::Warning, "smith", "no item kind to compose into");
        return;
    }
    // All loaded items are checked before the first is removed, so a missing one stops the compose
    // with the store unchanged.
    for (ProButton* slot : loaded)
        if (!_storehouse->getBtnDataByTag(slot->getTag())) {
            engine::log(engine::LogLevel::Warning, "smith", "a loaded item is no longer in the store");
            return;
        }
    // The empty list was turned away above, so the modulo never divides by zero.
    const int kind = candidates[CommonUtiles::myRand() % candidates.size()];

    // A null row with write set clears the item's store place in the save and empties its grid
    // index. This comes before the new item is added, so that the places and indices just freed
    // are open to it.
    for (ProButton* slot : loaded)
        _storehouse->setDataWithTag(slot->getTag(), nullptr, true);
    const int place = GameTool::addNewProToStore(kind, true);
    // place is where the item lies in the store, index is where the grid will show it. The row is
    // put in without writing, as it is read back from the store. If the grid has no free index,
    // index stays -1 and the show still runs.
    const int index = _storehouse->getEmptyTag();
    if (index != -1)
        _storehouse->setDataWithTag(index, GameData::shareData()->getProDataInStoreByTag(place), false);

    // Has to come before the slots are cleared below, because the effects are built from the kinds
    // the slots still hold.
    showComposeEffect(index, kind);
    for (int i = 0; i < kComposeSlots; ++i) {
        if (ProButton* slot = getComposeSlot(i)) {
            slot->setTag(-1);
            slot->setStorePro(-1);
        }
    }
    updateComposeBtns();
}

void SmithLayer::showComposeEffect(int index, int kind) {
    // This load and the running flag are undone in the result step, on both of its ways out; a new
    // early exit there must undo them too.
    StuckView::getInstance()->load(false);
    _composeShowRunning = true;

    std::vector<ComposeEffectNode*> consumed;
    for (int i = 0; i < kComposeSlots; ++i) {
        ProButton* slot = getComposeSlot(i);
        if (!slot || slot->ptype == -1) continue;
        ComposeEffectNode* node = ComposeEffectNode::createWithType(slot->ptype);
        if (!node) continue;
        node->setPosition(slot->getPosition());
        // The gather step finds the nodes again by these names.
        node->setName(CommonUtiles::formatString("effect%d", i));
        _composeNode->addChild(node, 1);
        // Each effect waits 0.2 s per slot index, so slot 0 lights up at once and slot 4 after 0.8
        // s.
        node->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.2f * i), engine::CallFunc::create([node]() {
                                         node->showEffectNode(true);
                                         node->showProSprite(false);
                                     })));
        consumed.push_back(node);
    }

    auto gather = [this]() {
        playEffect("combine-item");
        for (int i = 0;; ++i) {
            auto* node = dynamic_cast<ComposeEffectNode*>(
                _composeNode->getChildByName(CommonUtiles::formatString("effect%d", i)));
            if (!node) break;
            // The colour to change to follows the rule of composeCandidates: grade 2 turns to the
            // colour of 3, and grade 4 stays at 4.
            const int next = std::min(4, gradeOfKind(node->getProId()) + 1);
            // Takes 2.2 s in all: the node swells, moves to the centre, changes colour at 0.8 s
            // and removes itself. The result node appears 1.9 s after the start, so the two
            // overlap by 0.3 s and the centre is not left bare.
            node->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0.2f, 1.4f), engine::DelayTime::create(0.2f),
                engine::MoveTo::create(0.2f, kRingCentre), engine::ScaleTo::create(0.2f, 1),
                engine::CallFunc::create(
                    [node, next]() { node->changeToColor(ComposeEffectNode::getColorOfGrade(next)); }),
                engine::ScaleTo::create(0.2f, 1.4f), engine::DelayTime::create(1),
                engine::ScaleTo::create(0.2f, 1), engine::RemoveSelf::create()));
        }
    };
    auto result = [this, index, kind]() {
        playEffect("proUpGrade");
        ComposeEffectNode* node = ComposeEffectNode::createWithType(kind);
        // Without a node there is no sequence to end the show, so the closing steps are done here
        // directly.
        if (!node) {
            _storehouse->removeFromEmptyShow(index);
            _composeShowRunning = false;
            StuckView::getInstance()->unload();
            return;
        }
        node->setPosition(kRingCentre);
        node->showEffectNode(true);
        node->showProSprite(false);
        _composeNode->addChild(node, 1);
        // The result shows as a bare effect for 1.5 s, then as the item itself; the toast follows
        // 0.2 s later.
        node->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.5f), engine::CallFunc::create([node]() {
                node->showProSprite(true);
                node->showEffectNode(false);
            }),
            engine::ScaleTo::create(0.2f, 1), engine::CallFunc::create([kind]() {
                ToastView* toast = ToastView::create();
                if (toast)
                    toast->showText(
                        CommonUtiles::fillTemplate(Config::localString("smith_layer_alert_get_pro"),
                                                   {ProButton::getProLocalNameByType(kind)}),
                        2);
            }),
            engine::DelayTime::create(1), engine::ScaleTo::create(0.4f, 4), engine::FadeOut::create(0.2f),
            engine::CallFunc::create([this, index]() {
                // Lifts the shown-empty mark from the new item's index. Where a consumed item had
                // left that mark, the new item stays hidden in the grid until this moment. An
                // index of -1 is ignored.
                _storehouse->removeFromEmptyShow(index);
                _composeShowRunning = false;
                StuckView::getInstance()->unload();
            }),
            engine::RemoveSelf::create()));
    };
    const float c = static_cast<float>(consumed.size());
    // With five consumed items the gather starts after 1.2 s, 0.4 s after the last effect has lit
    // up, and the result follows at 3.1 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f * (c + 1)),
                                       engine::CallFunc::create(gather), engine::DelayTime::create(1.9f),
                                       engine::CallFunc::create(result)));
}
