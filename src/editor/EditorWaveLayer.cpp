// EditorWaveLayer: its layout, the add button and the random waves.
#include "editor/EditorWaveLayer.h"

#include "editor/EditorWaveLayerReader.h"
#include "editor/WaveCell.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/ui/CSBLoader.h"
#include "scene/Scene.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"

// Loads the wave screen from a layout file and appends random waves to its list. The scene is
// built through csCreate, which scales the loaded layer and stores its two indices. The list found
// in construct is the one that the button's handler later fills.
engine::Scene* EditorWaveLayer::scene() {
    return engine::Scene::createHolding(csCreate(0, 1));
}

EditorWaveLayer* EditorWaveLayer::create() {
    return engine::createAndInit<EditorWaveLayer>();
}

EditorWaveLayer* EditorWaveLayer::csCreate(int mapTag, int battleIndex) {
    auto* layer = dynamic_cast<EditorWaveLayer*>(CSBLoader::loadCSBWithReader(
        "csb/editor_wave_layer.csb", "EditorWaveLayerReader", &EditorWaveLayerReader::getInstance, nullptr));
    // The cast gives null both for a failed load and for a root of another type.
    if (!layer) return nullptr;
    layer->setScale(Config::ratio());
    layer->_mapTag = mapTag;
    layer->_battleIndex = battleIndex;
    return layer;
}

void EditorWaveLayer::construct() {
    _waves = dynamic_cast<engine::ui::ListView*>(findChildByNameRecursive("container_wave"));
    if (auto* add = dynamic_cast<engine::ui::Button*>(findChildByNameRecursive("btn_add")))
        add->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            // ENDED arrives on release over the button, so sliding off before release adds
            // nothing.
            if (type == engine::ui::Widget::TouchEventType::ENDED) addRandomWave();
        });
}

void EditorWaveLayer::addRandomWave() {
    if (!_waves) return;
    WaveCell* cell = WaveCell::csCreate();
    if (!cell) return;
    // The tag is the item count before the cell is pushed, so the first wave gets 0 and a fourth
    // gets 3.
    cell->setWaveTag(static_cast<int>(_waves->getItems().size()));
    // The remainder keeps types below kRandomTypes, and one wave may draw the same type
    // repeatedly.
    for (int i = 0; i < kRandomEnemies; ++i)
        cell->addType(static_cast<int>(CommonUtiles::myRand() % kRandomTypes));
    _waves->pushBackCustomItem(cell);
    _waves->refreshView();
}
