// AchiveLayer: the container layout with its tab column, the table of rows, the claims and
// exchanges written through GameData, AchievementData and GatherManager, and the help pictures.
#include "screens/heroes/AchiveLayer.h"

#include "actions/ActionInstant.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "foundation/AchievementData.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/GatherManager.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/ui/CSBLoader.h"
#include "foundation/ui/ToastView.h"
#include "render/Sprite.h"
#include "scene/Scene.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/heroes/FrameSprite.h"
#include "screens/heroes/InterfaceHelpLayer.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;

// Hero names in the table are text keys. A missing or non-text entry falls back to the empty key.
std::string heroName(int hero) {
    const Json::Value& name = Config::jsonForKey(
        "ui_config/HeroUIInfo.json", CommonUtiles::formatString("%d", hero).c_str(), "name", nullptr);
    return Config::localString(name.isString() ? name.asString() : "");
}

// An unknown kind gives an empty name rather than a null access.
std::string kindName(int kind) {
    engine::Dictionary* info = GameData::shareData()->getProInfoByTag(kind);
    return info ? Config::localString(info->valueForKey("name")->getCString()) : "";
}

// A node's position is given in its parent's space, so the parent does the conversion. A null node
// or one without a parent gives (0, 0).
engine::Vec2 worldPositionOf(engine::Node* node) {
    return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                     : engine::Vec2();
}
} // namespace

// ---- rules ----

int AchiveLayer::randomKindOfGrade(int grade) {
    // Draws in two stages: first a type by weight, then an even pick among the grade's entries of
    // that type. Returns the picked entry's "tag", or -1 when the grade has nothing to offer.
    engine::Array* kinds = GameData::shareData()->getGradePros(grade);
    auto kindsOfType = [kinds](int type) {
        return CommonUtiles::arrayWithKeyValue(kinds, "type", CommonUtiles::formatString("%d", type));
    };
    // Config::getRandomProType's weights, in its order; grade 4 gives weapons only.
    struct Weight {
        int type;
        float weight;
    };
    const std::vector<Weight> all =
        grade == 4 ? std::vector<Weight>{{kEquipWeapon, 1.0f}}
                   : std::vector<Weight>{
                         {kEquipWeapon, 0.3f}, {kEquipHorse, 0.3f}, {kEquipArmor, 0.2f}, {kEquipAdorn, 0.2f}};
    // Types without an entry in this grade are left out and their weight is not counted, so the
    // remaining types share the whole range of the draw.
    std::vector<Weight> kept;
    float total = 0;
    for (const Weight& w : all)
        if (engine::Array* list = kindsOfType(w.type); list && list->count() > 0) {
            kept.push_back(w);
            total += w.weight;
        }
    if (kept.empty()) return -1;
    int type = kept.front().type;
    if (grade != 4) {
        // Scaling by the kept total replaces a redraw. If the grade has no horse, the total is
        // 0.7; a random 0.5 gives r = 0.35, which passes the weapon's edge at 0.3 and falls below
        // the armour's at 0.5.
        const float r = Config::genRandom0_1() * total;
        float edge = 0;
        for (const Weight& w : kept) {
            edge += w.weight;
            // Set before the comparison, so that the last kept type wins if rounding leaves r at
            // or above the final edge.
            type = w.type;
            if (r < edge) break;
        }
    }
    // This list cannot be empty, since a type is kept only if it has entries; the modulo below
    // relies on that.
    engine::Array* candidates = kindsOfType(type);
    auto* entry = dynamic_cast<engine::Dictionary*>(
        candidates->getObjectAtIndex(static_cast<int>(CommonUtiles::myRand() % candidates->count())));
    return entry ? entry->valueForKey("tag")->intValue() : -1;
}

// ---- build ----

engine::Scene* AchiveLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (AchiveLayer* layer = create()) scene->addChild(layer);
    return scene;
}

AchiveLayer* AchiveLayer::create() {
    auto* layer = new AchiveLayer();
    // Cleared before init runs, because the destructor tests _tableView and init can fail before
    // the table is made.
    layer->_container = nullptr;
    layer->_selectedTab = nullptr;
    layer->_tableView = nullptr;
    return engine::finishCreate(layer, layer->init());
}

// The layer is both delegate and data source of the table. Both links are cut here, so a table
// that is released later cannot call back into a destroyed layer.
AchiveLayer::~AchiveLayer() {
    if (_tableView) {
        _tableView->setDelegate(nullptr);
        _tableView->setDataSource(nullptr);
    }
    QXAssetsManager::unloadAssets(16);
}

bool AchiveLayer::init() {
    if (!BaseInterfaceLayer::init()) return false;
    QXAssetsManager::loadAssets(16);
    setTitle(Config::localString("achivement_layer_title").c_str());
    showExitBtn();
    showHelpBtn();
    QXAssetsManager::loadAssets(28);

    _container = CSBLoader::loadCSBWithReader("csb/qx_achive_container.csb", nullptr);
    // The container is required: initLeft and initRight both use it unchecked.
    if (!_container) return false;
    _container->setPosition(9, 26);
    _contentNode->addChild(_container);
    initLeft();
    initRight();
    if (!_tableView) return false;

    // The tutorial story waits until the scene transition is over and is asked for again on each
    // such entry, but is shown only while needToPlay still reports it. The dialog is added by an
    // action, outside the transition callback itself.
    setOnEnterTransitionDidFinishCallback([this]() {
        const int id = StoryDialogManager::getIdOfTutorial(3);
        if (!StoryDialogManager::getInstance()->needToPlay(id)) return;
        runAction(engine::CallFunc::create([this, id]() {
            if (StoryDialog* story = StoryDialog::createWithId(id)) addChild(story, 10000);
        }));
    });
    return true;
}

// Without "list_left" the tabs stay dead, but the table is still built and shows the achievements.
// Children that are not buttons are passed over.
void AchiveLayer::initLeft() {
    auto* list = dynamic_cast<engine::ui::Layout*>(_container->findChildByNameRecursive("list_left"));
    if (!list) return;
    list->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::NONE);
    for (engine::Node* child : list->getChildren()) {
        auto* tab = dynamic_cast<engine::ui::Button*>(child);
        if (!tab) continue;
        // One handler serves all tabs; each listener captures its own button, and tabTouched
        // decides by the button's name.
        tab->addTouchEventListener(
            [this, tab](engine::Ref*, TouchType type) { tabTouched(tab, static_cast<int>(type)); });
        if (tab->getName() == "btn_achive") {
            // Marks the starting tab, which has to match the type that initRight sets.
            _selectedTab = tab;
            tab->loadTextureNormal("pb_btn_0_s.png", engine::ui::TextureResType::PLIST);
            tab->setTitleText(Config::localString("achivement_layer_btn_achive"));
        } else if (tab->getName() == "btn_gather") {
            tab->setTitleText(Config::localString("achivement_layer_btn_gather"));
        }
    }
}

void AchiveLayer::tabTouched(engine::ui::Button* tab, int event) {
    if (event == static_cast<int>(TouchType::BEGAN)) {
        Config::playBtnSound();
        return;
    }
    // Acts on release only, and a second tap on the open tab does not reload the list.
    if (event != static_cast<int>(TouchType::ENDED) || tab == _selectedTab) return;
    tab->loadTextureNormal("pb_btn_0_s.png", engine::ui::TextureResType::PLIST);
    // The old tab gets its normal picture back while _selectedTab still points to it; the pointer
    // moves afterwards.
    if (_selectedTab) _selectedTab->loadTextureNormal("pb_btn_0.png", engine::ui::TextureResType::PLIST);
    _selectedTab = tab;
    if (tab->getName() == "btn_achive")
        showType(AchiveUnit::kTypeAchive);
    else if (tab->getName() == "btn_gather")
        showType(AchiveUnit::kTypeGather);
}

void AchiveLayer::initRight() {
    // Set before the table exists, because the data source methods choose the row count and row
    // height by _type.
    _type = AchiveUnit::kTypeAchive;
    _tableView = engine::extension::TableView::create(this, engine::Size(739, 453));
    if (!_tableView) return;
    _tableView->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
    _tableView->setVerticalFillOrder(engine::extension::TableView::VerticalFillOrder::TOP_DOWN);
    _tableView->setDelegate(this);
    _tableView->setPosition(199, 27);
    _container->addChild(_tableView);
    _tableView->reloadData();
}

// Switching the list means changing _type and reloading: count, height and row content all follow
// from it.
void AchiveLayer::showType(int type) {
    _type = type;
    if (_tableView) _tableView->reloadData();
}

// ---- list ----

ssize_t AchiveLayer::numberOfCellsInTableView(engine::extension::TableView*) {
    engine::Dictionary* table = _type == AchiveUnit::kTypeAchive
                                    ? AchievementData::getInstance()->getAchieveInfos()
                                    : GatherManager::getInstance()->collectionInfos();
    return table ? table->count() : 0;
}

// Must agree with the rows AchiveUnit draws for each type: 106 high for achievements and 168 for
// collections.
engine::Size AchiveLayer::tableCellSizeForIndex(engine::extension::TableView*, ssize_t) {
    return _type == AchiveUnit::kTypeAchive ? engine::Size(739, 106) : engine::Size(739, 168);
}

// The table reuses rows that scrolled away, and a reused row may come from the other tab. That is
// why updateWithType sets type and index on every call, while the callbacks, which do not depend
// on them, are attached once at creation.
engine::extension::TableViewCell* AchiveLayer::tableCellAtIndex(engine::extension::TableView* table,
                                                                ssize_t idx) {
    auto* row = dynamic_cast<AchiveUnit*>(table->dequeueCell());
    if (!row) {
        row = AchiveUnit::create(_type, 0);
        if (!row) return nullptr;
        row->setPressedCallback([this](AchiveUnit* unit) { unitPressed(unit); });
        // A tapped piece shows its name; an unknown piece shows an empty text.
        row->setPieceCallback([](int piece) {
            engine::Dictionary* info = GatherManager::getGatherInfo(piece);
            ToastView::createText(info ? info->valueForKey("name")->getCString() : "", 4);
        });
    }
    row->updateWithType(_type, static_cast<int>(idx));
    return row;
}

// Null when the table has no live cell for that index, for example when the row is scrolled out of
// view; callers must check.
AchiveUnit* AchiveLayer::rowAt(int index) const {
    return _tableView ? dynamic_cast<AchiveUnit*>(_tableView->cellAtIndex(index)) : nullptr;
}

// ---- claims ----

bool AchiveLayer::grant(const AchiveUnit::Reward& reward, std::string& text) {
    GameData* data = GameData::shareData();
    switch (reward.kind) {
    case AchiveUnit::kRewardHero:
        if (!data->getHeroInfoByTag(reward.value)) return false;
        data->updateHeroData(reward.value, "unlock", "1");
        text = CommonUtiles::fillTemplate(Config::localString("get_hero_alert"), {heroName(reward.value)});
        return true;
    case AchiveUnit::kRewardPro: {
        if (!data->getProInfoByTag(reward.value)) return false;
        // The store place returned for the new item is needed to write its "plv". A level of 3
        // also adds "+3" to the shown name; level 0 leaves both alone.
        const int place = GameTool::addNewProToStore(reward.value, false);
        std::string name = kindName(reward.value);
        if (reward.level > 0) {
            data->updateProDataInProStore(place, "plv", CommonUtiles::formatString("%d", reward.level));
            name += CommonUtiles::formatString("+%d", reward.level);
        }
        text = CommonUtiles::fillTemplate(Config::localString("get_pro_alert"), {name});
        return true;
    }
    case AchiveUnit::kRewardHonor:
        data->earnMer(reward.value);
        text = CommonUtiles::fillTemplate(Config::localString("get_honor_alert"),
                                          {std::to_string(reward.value)});
        return true;
    case AchiveUnit::kRewardGrade: {
        // The grade stands for a random item of that grade, so the kind is drawn at the moment of
        // the claim.
        const int kind = randomKindOfGrade(reward.value);
        if (kind == -1) return false;
        GameTool::addNewProToStore(kind, true);
        text = CommonUtiles::fillTemplate(Config::localString("get_pro_alert"), {kindName(kind)});
        return true;
    }
    default:
        return false;
    }
}

// The order is check, grant, then mark as taken or spend the pieces. If the grant fails, the
// achievement stays reached and no pieces are lost.
void AchiveLayer::unitPressed(AchiveUnit* unit) {
    if (!unit) return;
    const int type = unit->getType(), id = unit->getId();
    // Only a reached achievement or a complete set pays out.
    if (type == AchiveUnit::kTypeAchive &&
        AchievementData::getInstance()->getAchieveState(id) != AchievementData::kAchieveReached)
        return;
    // Every need, a pair of piece and count, is checked before any is spent, so a set lacking a
    // single piece costs nothing.
    if (type == AchiveUnit::kTypeGather)
        for (const auto& need : unit->getNeeds())
            if (GatherManager::getInstance()->getGatherCount(need.first) < need.second) return;
    std::string text;
    if (!grant(unit->getReward(), text)) {
        engine::log(engine::LogLevel::Warning, "achievement",
                    CommonUtiles::formatString("row %d of type %d names a reward the tables lack", id, type));
        return;
    }
    ToastView::createText(text, 2);
    if (type == AchiveUnit::kTypeAchive)
        AchievementData::getInstance()->setAchieveState(AchievementData::kAchieveRewardTaken, id);
    else
        for (const auto& need : unit->getNeeds())
            GatherManager::getInstance()->costGather(need.first, need.second);
    // The row is rebuilt because its state or piece counts have just changed.
    unit->reloadWithType(type, id);
}

// ---- help ----

void AchiveLayer::help() {
    // The rows are rebuilt first, so the cells looked up below are current ones.
    _tableView->reloadData();
    QXAssetsManager::loadAssets(25);
    AchiveUnit* first = rowAt(0);
    AchiveUnit* second = rowAt(1);
    const bool zh = QXAssetsManager::getCurrentLanguage() == kLanguageZh;
    // The anchors are fractions of the picture and name the point that is laid on the node. Each
    // picture has one for Chinese and one for the other languages.
    struct Picture {
        std::string frame;
        engine::Node* at;
        engine::Vec2 anchorZh, anchorOther;
    };
    std::vector<Picture> pictures;
    // A missing row gives a null node, so a list with fewer than two rows loses just the pictures
    // that point at the absent row.
    auto node = [](AchiveUnit* row, int index) { return row ? row->getHelpNode(index) : nullptr; };
    if (_type == AchiveUnit::kTypeAchive)
        pictures = {{"al_archive_help0.png", node(first, 0), {0.272f, 0.207f}, {0.28f, 0.21f}},
                    {"al_archive_help1.png", node(second, 1), {0.026f, 0.426f}, {0.05f, 0.35f}},
                    {"al_archive_help2.png", node(first, 2), {0.5f, 0.786f}, {0.5f, 0.76f}}};
    else
        pictures = {{"al_collect_help0.png", node(first, 0), {0.525f, 0.315f}, {0.5f, 0.33f}},
                    {"al_collect_help1.png", node(first, 1), {0.538f, 0.382f}, {0.52f, 0.42f}},
                    {"al_collect_help2.png", node(first, 2), {0.502f, 0.767f}, {0.5f, 0.75f}}};
    auto* overlay = engine::createAndInit<InterfaceHelpLayer>();
    if (!overlay) return;
    for (const Picture& p : pictures) {
        if (!p.at) continue;
        engine::Sprite* picture = FrameSprite::create(p.frame);
        picture->setScale(Config::ratio());
        picture->setAnchorPoint(zh ? p.anchorZh : p.anchorOther);
        // The target node and the overlay sit in different parents, so the position goes through
        // world coordinates. Combined with the anchor above, the chosen point of the picture lands
        // on the node.
        picture->setPosition(overlay->convertToNodeSpace(worldPositionOf(p.at)));
        overlay->addChild(picture);
    }
    addChild(overlay, 10000);
}
