// Key-value store: types and defaults, durability across a restart, a corrupt file set aside,
// deleting the store, the in-memory mode, and a writer killed at random moments.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

#include "TestTempDir.h"
#include "base/Log.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"

using engine::FileUtils;
using engine::UserDefault;

using testsupport::TempDir;

namespace {

class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        UserDefault::setInMemoryForTests(false);
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir / "w");
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    }
    void TearDown() override {
        engine::setLogSink({});
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }
    std::string storePath() const { return (dir / "w/").append(UserDefault::kFileName); }
    // Simulates a restart of the program: the next use reads the file again.
    static UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    TempDir dir;
};

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    auto* ud = UserDefault::getInstance();
    EXPECT_FALSE(std::filesystem::exists(storePath())); // created on first write only
    ud->setBoolForKey("userData_db have coded", true);
    ud->setIntegerForKey("rate_us_6", -10);
    ud->setFloatForKey("volume", 0.1f);
    ud->setDoubleForKey("ratio", 1.0 / 3.0);
    ud->setStringForKey("shop_raffle_heros", "a,b,<c>&\"d\"");
    ud->setStringForKey("空", "");
    EXPECT_TRUE(std::filesystem::exists(storePath()));
    EXPECT_TRUE(ud->lastWriteSucceeded());

    ud = reopen();
    EXPECT_TRUE(ud->getBoolForKey("userData_db have coded", false));
    EXPECT_EQ(ud->getIntegerForKey("rate_us_6", 5), -10);
    EXPECT_EQ(ud->getFloatForKey("volume", 9.0f), 0.1f);
    EXPECT_EQ(ud->getDoubleForKey("ratio", 0.0), 1.0 / 3.0);
    EXPECT_EQ(ud->getStringForKey("shop_raffle_heros", "x"), "a,b,<c>&\"d\"");
    EXPECT_TRUE(ud->hasKey("空"));
    EXPECT_EQ(ud->getStringForKey("空", "default"), "");
    ud->setIntegerForKey("rate_us_6", 3);
    ud->deleteValueForKey("volume");
    ud = reopen();
    EXPECT_EQ(ud->getIntegerForKey("rate_us_6"), 3);
    EXPECT_FALSE(ud->hasKey("volume"));
}

// Every text reloads exactly as it was set, line breaks and control characters included
// (keys too); one the file cannot hold, a NUL, is refused and the old value stays.
TEST_F(UserDefaultTest, TextsReloadAsWritten) {
    const std::vector<std::string> texts = {"a\rb", "\r\n", "\r", "one\ntwo\n", " \t lead and trail \t ",
                                            "\x01\x1f", "]]> & <!-- -->", "\xe9\xbe\x99"};
    auto* ud = UserDefault::getInstance();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(ud->setStringForKey(("value" + std::to_string(i)).c_str(), texts[i]));
        EXPECT_TRUE(ud->setStringForKey(texts[i].c_str(), "key"));
    }
    ud = reopen();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(ud->getStringForKey(("value" + std::to_string(i)).c_str(), "?"), texts[i]) << i;
        EXPECT_EQ(ud->getStringForKey(texts[i].c_str(), "?"), "key") << i;
    }

    ASSERT_TRUE(ud->setStringForKey("name", "before"));
    EXPECT_FALSE(ud->setStringForKey("name", std::string("cut\0here", 8)));
    EXPECT_EQ(ud->getStringForKey("name"), "before");
    EXPECT_EQ(reopen()->getStringForKey("name"), "before");
}

TEST_F(UserDefaultTest, DefaultsForMissingOrUnparsableValues) {
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("vn_language_key", 0), 0);
    EXPECT_EQ(ud->getIntegerForKey("rate_us_cancel_at_victory_times", -10), -10);
    EXPECT_FALSE(ud->getBoolForKey("map_unlock_3"));
    EXPECT_EQ(ud->getStringForKey("missing"), "");
    ud->setStringForKey("text", "abc");
    EXPECT_EQ(ud->getIntegerForKey("text", 7), 7);
    EXPECT_EQ(ud->getDoubleForKey("text", 2.5), 2.5);
    EXPECT_TRUE(ud->getBoolForKey("text", true));
    EXPECT_FALSE(ud->getBoolForKey("text", false));
    ud->setStringForKey("huge", "99999999999");
    EXPECT_EQ(ud->getIntegerForKey("huge", 1), 1);
    ud->setIntegerForKey("n", 12);
    EXPECT_EQ(ud->getStringForKey("n"), "12");
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("n"), 12.0);
    EXPECT_EQ(ud->getIntegerForKey(nullptr, 4), 4);
    ud->setIntegerForKey(nullptr, 1); // ignored, no crash
}

TEST_F(UserDefaultTest, CorruptFileIsSetAsideAndStoreStartsEmpty) {
    std::filesystem::create_directories(dir / "w");
    {
        std::ofstream(storePath()) << "<store><entry key=\"a\">1</entry"; // cut short
    }
    auto* ud = UserDefault::getInstance();
    EXPECT_FALSE(ud->hasKey("a"));
    EXPECT_TRUE(std::filesystem::exists(storePath() + ".corrupt"));
    EXPECT_FALSE(std::filesystem::exists(storePath()));
    ud->setIntegerForKey("b", 2);
    EXPECT_EQ(reopen()->getIntegerForKey("b"), 2);

    // a well-formed document of another shape counts as corrupt too
    UserDefault::destroyInstance();
    { std::ofstream(storePath()) << "<other/>"; }
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("b"));
    EXPECT_TRUE(std::filesystem::exists(storePath() + ".corrupt"));
}

TEST_F(UserDefaultTest, DeleteStoreFileStartsEmpty) {
    UserDefault::getInstance()->setBoolForKey("k", true);
    UserDefault::deleteStoreFile();
    EXPECT_FALSE(std::filesystem::exists(storePath()));
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("k", false));
}

TEST_F(UserDefaultTest, InMemoryModeTouchesNoFile) {
    UserDefault::setInMemoryForTests(true);
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("x", 5);
    EXPECT_EQ(ud->getIntegerForKey("x"), 5);
    EXPECT_EQ(ud->getStoreFilePath(), "");
    EXPECT_FALSE(std::filesystem::exists(storePath()));
    EXPECT_EQ(reopen()->getIntegerForKey("x", -1), -1);
    UserDefault::setInMemoryForTests(false);
}

// A child process sets keys in a loop and reports each set after it returned; it is killed
// with SIGKILL at a random moment. Every reported set must be in the store afterwards, and the
// store must open cleanly.
TEST_F(UserDefaultTest, SetsThatReturnedSurviveAKill) {
    std::mt19937 rng(std::random_device{}());
    auto started = std::chrono::steady_clock::now();
    int base = 0;
    for (int round = 0; round < 8; ++round) {
        if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(2500)) break;
        UserDefault::destroyInstance();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            auto* ud = UserDefault::getInstance();
            // Keys built by append: "k" + std::to_string(i) trips a false -Wrestrict in g++ 12.
            for (int i = base;; ++i) {
                ud->setIntegerForKey(std::string("k").append(std::to_string(i)).c_str(), i);
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + rng() % 150));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::set<int> reported;
        int v = 0;
        while (::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v))
            reported.insert(v);
        ::close(fds[0]);

        auto* ud = reopen();
        EXPECT_FALSE(std::filesystem::exists(storePath() + ".corrupt")) << "round " << round;
        for (int k : reported) {
            ASSERT_EQ(ud->getIntegerForKey(std::string("k").append(std::to_string(k)).c_str(), -1), k)
                << "round " << round;
        }
        if (!reported.empty()) base = *reported.rbegin() + 2;
    }
    EXPECT_GT(base, 0); // at least one set completed in some round
}

} // namespace
