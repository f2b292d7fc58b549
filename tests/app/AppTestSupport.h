// Shared set-up of the start-up and end-to-end tests: a fresh process state, a temporary
// writable folder holding no save yet (the launch makes it), the staged content pack, a fake
// host bridge carrying the desktop stand-ins (store channel "desktop") that records every call,
// a fake HTTP transport and a recording audio backend.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameDataFixture.h"
#include "GameResetSupport.h"
#include "audio/AudioEngine.h"
#include "audio/SimulatedAudioBackend.h"
#include "host/HostBridge.h"
#include "input/InputInjector.h"
#include "net/FakeHttpTransport.h"
#include "net/HttpClient.h"
#include "platform/DesktopHostStandIns.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace apptest {

class AppTest : public savetest::SaveDataTest {
  protected:
    void SetUp() override {
        testsupport::resetGameSingletons();
        SaveDataTest::SetUp();
        auto fake = std::make_unique<engine::FakeHostBridge>();
        registerDesktopHostStandIns(*fake, "desktop");
        host = fake.get();
        engine::HostBridge::setInstance(std::move(fake));
        auto transport = std::make_unique<engine::FakeHttpTransport>();
        http = transport.get();
        engine::HttpClient::getInstance()->setTransport(std::move(transport));
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    void TearDown() override {
        injector.reset();
        testsupport::resetGameSingletons();
        SaveDataTest::TearDown();
    }

    engine::Director* director() { return engine::Director::getInstance(); }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) director()->tick(dt);
    }
    engine::InputInjector& input() {
        if (!injector) injector = std::make_unique<engine::InputInjector>(director()->getEventDispatcher());
        return *injector;
    }
    void tap(const engine::Vec2& p) {
        input().touchBegan(0, p);
        input().touchEnded(0, p);
    }
    // The first child of the running scene of type T, or null.
    template <class T>
    T* screen() {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    // Runs frames until the running scene holds a T (bounded); the screen or null.
    template <class T>
    T* frameUntil(int most = 600) {
        for (int i = 0; i < most; ++i) {
            if (T* s = screen<T>()) return s;
            director()->tick(1.0f / 60);
        }
        return screen<T>();
    }
    // A node's position on the screen.
    static engine::Vec2 worldOf(engine::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }

    engine::FakeHostBridge* host = nullptr;
    engine::FakeHttpTransport* http = nullptr;
    engine::RecordingAudioBackend* audio = nullptr;
    std::unique_ptr<engine::InputInjector> injector;
};

} // namespace apptest
