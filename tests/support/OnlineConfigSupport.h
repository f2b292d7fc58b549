// Loads the online configuration from a scripted document: a fresh configuration manager, a fake
// HTTP transport answering the document's address with the text, and frames stepped until the
// answer is in. Tests of screens that ask the online switches use it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "net/FakeHttpTransport.h"
#include "net/HttpClient.h"
#include "platform/OnlineConfigManager.h"

namespace testsupport {

// `frame` steps one frame of the running director.
inline void useOnlineConfig(const std::string& document, const std::function<void()>& frame) {
    OnlineConfigManager::resetForTests();
    auto transport = std::make_unique<engine::FakeHttpTransport>();
    engine::FakeHttpAnswer answer;
    answer.body = document;
    transport->script(OnlineConfigManager::documentUrl(), answer);
    engine::HttpClient::getInstance()->setTransport(std::move(transport));
    OnlineConfigManager::getInstance()->loadData("", nullptr);
    for (int i = 0; i < 20 && OnlineConfigManager::getInstance()->isLoading(); ++i)
        frame();
    EXPECT_FALSE(OnlineConfigManager::getInstance()->getConfig().isNull());
}

} // namespace testsupport
