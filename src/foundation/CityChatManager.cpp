// CityChatManager: loading the two chat documents and looking up lines.
#include "foundation/CityChatManager.h"

#include "base/Log.h"
#include "files/FileUtils.h"
#include "foundation/Config.h"

namespace {

CityChatManager* gInstance = nullptr;

// The whole file parsed; an empty document when it is missing or does not parse.
Json::Value loadDocument(const char* name) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(name);
    Json::Value doc;
    if (text.empty() || !Config::parse(text, doc) || !doc.isObject()) {
        engine::log(engine::LogLevel::Warning, "chat", std::string("no chat lines from ") + name);
        return Json::Value(Json::objectValue);
    }
    return doc;
}

}  // namespace

CityChatManager* CityChatManager::getInstnace() {
    if (!gInstance) gInstance = new CityChatManager();
    return gInstance;
}

void CityChatManager::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

CityChatManager::CityChatManager()
    : _heroes(loadDocument("data/talks_hero.json")), _enemies(loadDocument("data/talks_enemy.json")) {}

const Json::Value& CityChatManager::linesOf(const Json::Value& doc, const std::string& id) {
    static const Json::Value kNone;
    if (!doc.isObject() || !doc.isMember(id)) return kNone;
    const Json::Value& lines = doc[id];
    return lines.isArray() && !lines.empty() ? lines : kNone;
}
