// The fixture of the battle flow screens' tests (loading screen, pause and failure boxes, the
// victory screen and its reward boxes): the battle harness with standing enemies, the audio
// manager behind the sound shortcuts, a fake host whose store channel supports the functions
// named in `channel`, stand-ins for the screens around the battle that record how they were
// asked for, the online configuration from a scripted document, and the boxes shown on the
// HUD as the battle's HUD shows them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BattleHarness.h"
#include "OnlineConfigSupport.h"
#include "battle/screens/BattleNeighbours.h"
#include "battle/screens/FailLayer.h"
#include "battle/screens/PauseBox.h"
#include "battle/screens/VictoryLayer.h"
#include "files/UserDefault.h"
#include "foundation/AchievementData.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXAudioManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/ui/CusTransitionFade.h"
#include "foundation/ui/ToastView.h"
#include "host/HostBridge.h"
#include "net/HttpClient.h"
#include "platform/HttpManager.h"
#include "platform/OnlineConfigManager.h"
#include "platform/UmengManager.h"
#include "platform/WxManager.h"
#include "platform/vnAdsManagerCC.h"
#include "platform/vnSDKDelegate.h"
#include "ui/UIButton.h"

namespace flowtest {

inline const char* const kWrapper = "com/orvantis/sdkPlugin/vnSDKWrapper";
inline const char* const kAds = "com/orvantis/vnads/vnAdsManager";
inline const char* const kWx = "com/orvantis/WxManager";

// How a stand-in city screen was asked for.
struct CityVisit {
    int city;
    bool interstitial;
    BattleNeighbours::CityOpening opening;
};

inline void resetFlowBridges() {
    vnSDKDelegate::resetForTests();
    OnlineConfigManager::resetForTests();
    vnAdsManagerCC::resetForTests();
    UmengManager::resetForTests();
    WxManager::resetForTests();
    HttpManager::resetForTests();
}

// A scene holding one node of that name: what the stand-ins give.
inline engine::Scene* namedScene(const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* mark = engine::Node::create();
    mark->setName(name);
    scene->addChild(mark);
    return scene;
}

class BattleFlowTest : public ::testing::Test {
  protected:
    BattleFlowTest() : BattleFlowTest(battletest::BattleHarness::inert()) {}
    // The harness with other options (the game's own HUD and menus, say).
    explicit BattleFlowTest(const battletest::BattleHarness::Options& options) : h(options) {
        QXAudioManager::installHook();
        resetFlowBridges();
        auto fake = std::make_unique<engine::FakeHostBridge>();
        host = fake.get();
        engine::HostBridge::setInstance(std::move(fake));
        host->registerStaticMethod(kWrapper, "isSupportFunc", "(Ljava/lang/String;)Z",
                                   [this](const std::vector<engine::HostValue>& args) {
                                       const bool on = !args.empty() && channel.count(args[0].stringValue);
                                       return engine::HostValue::ofBool(on);
                                   });
        host->script(kWrapper, "callVoidFunc", "(Ljava/lang/String;)V");
        host->script(kWx, "shareImage", "(Ljava/lang/String;Z)V");
        BattleNeighbours::setCityScene(
            [this](int city, bool interstitial, BattleNeighbours::CityOpening opening) {
                cities.push_back({city, interstitial, opening});
                return cityWorks ? namedScene("city") : nullptr;
            });
        BattleNeighbours::setBattleSelectScene([this] {
            ++battleSelects;
            return namedScene("battle select");
        });
        BattleNeighbours::setItemCard([this](int slot) -> engine::Node* {
            cards.push_back(slot);
            engine::Node* card = engine::Node::create();
            card->setName("card");
            return card;
        });
    }
    ~BattleFlowTest() override {
        ToastView::clear();
        BattleNeighbours::reset();
        resetFlowBridges();
        engine::HostBridge::resetForTests();
        engine::HttpClient::destroyInstance();
        AchievementData::destroyInstance();
        StoryDialogManager::destroyInstance();
        FoundationHooks::setAudio(nullptr);
    }

    // The running battle on the small fixture battle (map 1, battle 0, difficulty 1).
    void startBattle() {
        h.useSmallBattle();
        ASSERT_NE(h.start(), nullptr);
        ASSERT_TRUE(h.runToBattle());
    }

    void useConfig(const std::string& document) {
        testsupport::useOnlineConfig(document, [this] { h.frames(1); });
    }

    // ---- the boxes as the HUD shows them ----------------------------------------------------------
    engine::Node* hudNode() { return h.hud ? h.hud->asNode() : h.director->getRunningScene(); }
    VictoryLayer* showVictory() {
        VictoryLayer* v = VictoryLayer::create();
        if (!v) return nullptr;
        hudNode()->addChild(v, GameLayer::kTopZOrder);
        v->setPosition(Config::screenCenter());
        v->setScale(Config::ratio());
        v->showWithAnimate();
        return v;
    }
    FailLayer* showFail() {
        FailLayer* f = FailLayer::create();
        if (!f) return nullptr;
        hudNode()->addChild(f, GameLayer::kTopZOrder);
        f->setPosition(Config::screenCenter());
        f->setScale(Config::ratio());
        CommonUtiles::runFadeEffect(f, 0, 255, 0.5f);
        return f;
    }
    // The score view's next button ("game_over_next"), or null.
    static engine::ui::Button* nextButton(VictoryLayer* v) {
        for (engine::Node* child : v->getCurrentView()->getChildren())
            if (auto* b = dynamic_cast<engine::ui::Button*>(child);
                b && b->getTitleText() == Config::localString("game_over_next"))
                return b;
        return nullptr;
    }
    // The box as the HUD's back item opens it; its events are recorded in `pauseEvents`.
    PauseBox* showPause() {
        PauseBox* box = PauseBox::create();
        if (!box) return nullptr;
        box->setTargetAndMethod(this, &BattleFlowTest::pauseBoxEvent);
        hudNode()->addChild(box, GameLayer::kTopZOrder);
        box->setScale(Config::ratio());
        box->showWithAnimation();
        return box;
    }
    void pauseBoxEvent(PauseBox*, int event) { pauseEvents.push_back(event); }

    // ---- inspection ---------------------------------------------------------------------------------
    // The names of the sound effects started since the last call ("button", "battleWin", ...).
    std::vector<std::string> newSounds() {
        std::vector<std::string> out;
        const auto& calls = h.audio->calls();
        for (; _seenAudio < calls.size(); ++_seenAudio) {
            if (calls[_seenAudio].op != "playEffect") continue;
            std::string name = calls[_seenAudio].name;
            const auto slash = name.find_last_of('/');
            if (slash != std::string::npos) name = name.substr(slash + 1);
            const auto dot = name.find_last_of('.');
            if (dot != std::string::npos) name = name.substr(0, dot);
            out.push_back(name);
        }
        return out;
    }
    // The name of the marker node of the running scene ("" when it has none).
    std::string runningScreen() const {
        engine::Scene* running = h.director->getRunningScene();
        if (!running) return "";
        for (engine::Node* child : running->getChildren())
            if (!child->getName().empty()) return child->getName();
        return "";
    }
    // The fade cover over the running scene, or null.
    CusTransitionFade* fadeOnScreen() const {
        engine::Scene* running = h.director->getRunningScene();
        if (!running) return nullptr;
        for (engine::Node* child : running->getChildren())
            if (auto* fade = dynamic_cast<CusTransitionFade*>(child)) return fade;
        return nullptr;
    }
    // Frames of 1/60 s until `done` holds; the seconds it took, or -1 after `limit` seconds.
    template <class F> float secondsUntil(F done, float limit = 10.0f) {
        const float dt = 1.0f / 60.0f;
        for (float t = 0; t <= limit; t += dt) {
            if (done()) return t;
            h.frames(1, dt);
        }
        return -1.0f;
    }
    // ---- the save file -------------------------------------------------------------------------------
    // Every row of every table of the save file, by table and rowid.
    struct TableRows {
        std::vector<std::string> columns;
        std::map<long, std::vector<std::string>> rows;
    };
    using SaveDump = std::map<std::string, TableRows>;
    SaveDump dumpSave() {
        SaveDump dump;
        for (const auto& table :
             h.save.saveRows("select name from sqlite_master where type='table' order by name")) {
            TableRows& t = dump[table[0]];
            for (const auto& column : h.save.saveRows("pragma table_info(" + table[0] + ")"))
                t.columns.push_back(column[1]);
            for (auto row : h.save.saveRows("select rowid, * from " + table[0])) {
                for (std::string& cell : row)
                    while (!cell.empty() && cell.back() == '\n')
                        cell.pop_back();
                t.rows[std::stol(row[0])] = std::vector<std::string>(row.begin() + 1, row.end());
            }
        }
        return dump;
    }
    // One line per change between two dumps: "table[key].column: old -> new" for a changed cell,
    // "table[key] + column=value ..." for a new row, "table[key] -" for a removed one. The key is
    // the row's first column (city and tag for cMapData).
    static std::vector<std::string> saveDiff(const SaveDump& before, const SaveDump& after) {
        std::vector<std::string> lines;
        for (const auto& table : after) {
            // Named copies: lambdas do not capture structured bindings in every compiler.
            const std::string& name = table.first;
            const TableRows& now = table.second;
            auto was = before.find(name);
            const TableRows empty;
            const TableRows& old = was == before.end() ? empty : was->second;
            auto key = [&](const std::vector<std::string>& row) {
                std::string k = row.empty() ? "" : row[0];
                if (name == "cMapData" && row.size() > 1) k += "," + row[1];
                return name + "[" + k + "]";
            };
            for (const auto& [rowid, row] : now.rows) {
                auto it = old.rows.find(rowid);
                if (it == old.rows.end()) {
                    std::string line = key(row) + " +";
                    for (std::size_t c = 0; c < row.size() && c < now.columns.size(); ++c)
                        line += " " + now.columns[c] + "=" + row[c];
                    lines.push_back(line);
                    continue;
                }
                for (std::size_t c = 0; c < row.size() && c < now.columns.size(); ++c)
                    if (c >= it->second.size() || it->second[c] != row[c])
                        lines.push_back(key(row) + "." + now.columns[c] + ": " +
                                        (c < it->second.size() ? it->second[c] : "") + " -> " + row[c]);
            }
            for (const auto& [rowid, row] : old.rows)
                if (!now.rows.count(rowid)) lines.push_back(key(row) + " -");
        }
        return lines;
    }

    std::size_t hostCalls(const std::string& method) const {
        std::size_t n = 0;
        for (const auto& call : host->calls())
            n += call.method == method;
        return n;
    }
    // Taps a widget at its middle.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size s = node->getContentSize();
        h.tapScreen(node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    }

    battletest::BattleHarness h;
    engine::FakeHostBridge* host = nullptr;
    std::set<std::string> channel;
    std::vector<CityVisit> cities;
    bool cityWorks = true;
    int battleSelects = 0;
    std::vector<int> cards;
    std::vector<int> pauseEvents;

  private:
    std::size_t _seenAudio = 0;
};

} // namespace flowtest
