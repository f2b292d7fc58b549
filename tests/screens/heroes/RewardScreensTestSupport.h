// Shared fixture of the market, smith, shop, lottery and achievements tests: the hero screens'
// fixture (fresh first-run save, running headless scene, real dispatcher, manual clock) plus a
// seeded random source, dumps of the save tables and the lottery pools with the rows that change
// between two dumps, content tables of the test's own put in front of the staged ones, the
// advertising bridge and online switches of the shop's video, and helpers to answer boxes.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HeroScreensTestSupport.h"
#include "SaveTestSupport.h"
#include "base/Random.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "foundation/AchievementData.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/GatherManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/TutorialManager.h"
#include "foundation/ui/CusAlertBox.h"
#include "foundation/ui/RQScrollLabel.h"
#include "host/HostBridge.h"
#include "input/EventListenerCustom.h"
#include "input/NotificationCenter.h"
#include "net/FakeHttpTransport.h"
#include "net/HttpClient.h"
#include "platform/OnlineConfigManager.h"
#include "platform/vnAdsManagerCC.h"
#include "platform/vnSDKDelegate.h"
#include "render/Label.h"
#include "ui/Menu.h"

namespace rewardtest {

using heroestest::findNode;

// Rows of one dump: table name -> its rows, each row's columns joined by "|".
using Dump = std::map<std::string, std::multiset<std::string>>;
// Per table, the rows that went ("-row") and came ("+row"), in that order.
using Changes = std::map<std::string, std::vector<std::string>>;

class RewardScreenTest : public heroestest::HeroScreenTest {
  protected:
    void SetUp() override {
        HeroScreenTest::SetUp();
        engine::RandomSource::getInstance()->seed(1);
    }
    void TearDown() override {
        TutorialManager::destroyInstance();
        AchievementData::destroyInstance();
        GatherManager::destroyInstance();
        vnAdsManagerCC::resetForTests();
        OnlineConfigManager::resetForTests();
        vnSDKDelegate::resetForTests();
        engine::HostBridge::resetForTests();
        engine::HttpClient::destroyInstance();
        QXAudioManager::destroyInstance();
        engine::NotificationCenter::destroyInstance();
        engine::RandomSource::destroyInstance();
        HeroScreenTest::TearDown();
    }

    // The tables the reward screens write, read from the save file apart from GameData, and the
    // two lottery pools of the key-value store.
    Dump dump() {
        const std::string copy = tmp.file("dump-copy.db");
        savetest::writeBytes(copy,
                             savetest::ecb(savetest::readBytes(savePath()), saveDatabasePassword(), false));
        static const std::pair<const char*, const char*> queries[] = {
            {"proTable", "select tag, ptype, plv, exten like '%base%' from proTable"},
            {"proStore", "select tag, pslot from proStore"},
            {"heroData", "select tag, lv, slv, unlock, isselect from heroData"},
            {"game_data", "select key, value from game_data"},
            {"achievementTable", "select tag, get from achievementTable"},
            {"CollectionTable", "select tag, count from CollectionTable"},
        };
        Dump d;
        for (const auto& [table, sql] : queries) {
            d[table];
            for (const auto& row : savetest::queryPlain(copy, sql)) {
                std::string line;
                for (std::size_t i = 0; i < row.size(); ++i)
                    line += (i ? "|" : "") + row[i];
                d[table].insert(line);
            }
        }
        engine::UserDefault* store = engine::UserDefault::getInstance();
        for (const char* key : {"shop_raffle_heros", "shop_raffle_equips"})
            d["pools"].insert(std::string(key) + "|" + store->getStringForKey(key));
        return d;
    }
    static Changes changes(const Dump& before, const Dump& after) {
        Changes out;
        for (const auto& [table, rows] : after) {
            const auto& old = before.count(table) ? before.at(table) : std::multiset<std::string>{};
            std::vector<std::string> diff;
            for (const std::string& r : old)
                if (!rows.count(r)) diff.push_back("-" + r);
            for (const std::string& r : rows)
                if (!old.count(r)) diff.push_back("+" + r);
            if (!diff.empty()) out[table] = diff;
        }
        return out;
    }
    // The names of the tables that changed.
    static std::set<std::string> tablesOf(const Changes& c) {
        std::set<std::string> names;
        for (const auto& [table, rows] : c)
            names.insert(table);
        return names;
    }

    // Writes a content file of the test's own (relative path under the test's content folder),
    // put in front of the staged pack; the tables read from it are loaded again.
    void fixtureFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(tmp.dir()) / "fixture" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        engine::FileUtils::getInstance()->addSearchPath(
            (std::filesystem::path(tmp.dir()) / "fixture").string() + "/", true);
        GameData::destroyInstance();
        Config::resetCachesForTests();
        AchievementData::destroyInstance();
        GatherManager::destroyInstance();
        ASSERT_NE(GameData::shareData()->getDb(), nullptr);
    }

    // The advertising bridge's answers and the online switch of the shop's video place.
    void scriptAds(bool videoReady, bool offerWall, bool shopPlaceOn) {
        auto fake = std::make_unique<engine::FakeHostBridge>();
        host = fake.get();
        engine::HostBridge::setInstance(std::move(fake));
        const char* ads = "com/orvantis/vnads/vnAdsManager";
        host->script(ads, "isVideoReady", "()Z", engine::HostValue::ofBool(videoReady));
        host->script(ads, "isIntegralWallEnable", "()Z", engine::HostValue::ofBool(offerWall));
        host->script(ads, "showVideo", "()V");
        host->script(ads, "showIntegralWall", "()V");
        host->script("com/orvantis/sdkPlugin/vnSDKWrapper", "storeId", "()Ljava/lang/String;",
                     engine::HostValue::ofString("google"));
        auto transport = std::make_unique<engine::FakeHttpTransport>();
        transport->script(OnlineConfigManager::documentUrl(),
                          engine::FakeHttpAnswer{200, shopPlaceOn ? "{\"video\":{\"shop\":1}}" : "{}"});
        engine::HttpClient::getInstance()->setTransport(std::move(transport));
        OnlineConfigManager::resetForTests();
        bool done = false;
        OnlineConfigManager::getInstance()->loadData("", [&done](bool, const std::string) { done = true; });
        for (int i = 0; i < 600 && !done; ++i)
            frames(1);
        ASSERT_TRUE(done);
    }
    // The calls of one Java method the fake saw.
    int javaCalls(const std::string& method) const {
        int n = 0;
        for (const auto& call : host->calls())
            n += call.method == method;
        return n;
    }

    // Every alert box on the running scene, in child order (recursively).
    std::vector<CusAlertBox*> boxes() const {
        std::vector<CusAlertBox*> out;
        std::vector<engine::Node*> todo{director->getRunningScene()};
        while (!todo.empty()) {
            engine::Node* n = todo.back();
            todo.pop_back();
            if (auto* box = dynamic_cast<CusAlertBox*>(n)) out.push_back(box);
            for (engine::Node* c : n->getChildren())
                todo.push_back(c);
        }
        return out;
    }
    static std::string message(CusAlertBox* box) { return box->getMessageBox()->getLabel()->getString(); }
    // Taps button `index` of the only box through the dispatcher.
    void answer(int index) {
        const std::vector<CusAlertBox*> open = boxes();
        ASSERT_EQ(open.size(), 1u);
        engine::Node* item = open[0]->getMenu()->getChildByTag(index);
        ASSERT_NE(item, nullptr);
        tapNode(item);
    }
    // Records the custom events in order, with the hero of a payload (-1 none).
    std::vector<std::string> events;
    void recordEvents(std::initializer_list<const char*> names) {
        for (const char* name : names)
            director->getEventDispatcher()->addEventListenerWithFixedPriority(
                engine::EventListenerCustom::create(
                    name,
                    [this, name](engine::EventCustom* e) {
                        const int* hero = static_cast<const int*>(e->getUserData());
                        events.push_back(std::string(name) + (hero ? " " + std::to_string(*hero) : ""));
                    }),
                1);
    }

    engine::FakeHostBridge* host = nullptr;
};

} // namespace rewardtest
