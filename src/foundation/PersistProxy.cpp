// Save database connection: opening and keying, statements, and the placeholder rewrites.
#include "foundation/PersistProxy.h"

#include <sqlite3.h>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "files/UserDefault.h"
#include "foundation/BuildSettings.h"
#include "foundation/SaveCodec.h"

namespace {

std::string textOf(engine::Ref* object) {
    auto* s = dynamic_cast<engine::String*>(object);
    return s ? s->getStdString() : std::string();
}

std::string replaceAll(const std::string& text, const std::string& name, const std::string& value) {
    if (name.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (;;) {
        const size_t hit = text.find(name, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += value;
        pos = hit + name.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

} // namespace

PersistProxy::~PersistProxy() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

PersistProxy* PersistProxy::createWithFile(const std::string& path) {
    auto* proxy = new PersistProxy();
    if (proxy->initWithFile(path)) {
        proxy->autorelease();
        return proxy;
    }
    delete proxy;
    return nullptr;
}

bool PersistProxy::initWithFile(const std::string& path) {
    if (!registerSaveCodecVfs()) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        if (db) sqlite3_close_v2(db);
        return false;
    }
    _db = db;
    const std::string& password = saveDatabasePassword();
    const int length = static_cast<int>(password.size());
    auto* store = engine::UserDefault::getInstance();
    if (!store->getBoolForKey(kCodedFlagKey, false)) {
        if (sqlite3_rekey(_db, password.data(), length) == SQLITE_OK)
            store->setBoolForKey(kCodedFlagKey, true);
    }
    sqlite3_key(_db, password.data(), length);
    return true;
}

engine::Array* PersistProxy::query(const std::string& sql, engine::Dictionary* dic) {
    auto* rows = engine::Array::createWithCapacity(4);
    if (!_db) return rows;
    const std::string text = dic ? replaceSql(sql, dic)->getStdString() : sql;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK ||
        !stmt) {
        sqlite3_finalize(stmt);
        return rows;
    }
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto* row = engine::Dictionary::create();
        for (int i = 0; i < columns; ++i) {
            const char* name = sqlite3_column_name(stmt, i);
            const unsigned char* value = sqlite3_column_text(stmt, i);
            const int bytes = sqlite3_column_bytes(stmt, i);
            row->setObject(engine::String::create(value ? std::string(reinterpret_cast<const char*>(value),
                                                                      static_cast<size_t>(bytes))
                                                        : std::string()),
                           name ? name : "");
        }
        rows->addObject(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

int PersistProxy::excute(const std::string& sql, engine::Dictionary* dic) {
    if (!_db) return 1;
    const std::string text = dic ? replaceSql(sql, dic)->getStdString() : sql;
    return sqlite3_exec(_db, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1;
}

engine::String* PersistProxy::replaceSql(const std::string& sql, engine::Dictionary* dic) {
    std::string out = sql;
    if (dic) {
        for (const auto& element : *dic)
            out = replaceAll(out, element.getStrKey(), textOf(element.getObject()));
    }
    return engine::String::create(out);
}

engine::String* PersistProxy::replace(const std::string& text, const std::string& name,
                                      const std::string& value) {
    return engine::String::create(replaceAll(text, name, value));
}

engine::String* PersistProxy::replaceProtocol(const std::string& text, engine::Dictionary* dic) {
    if (!dic) return engine::String::create(text);
    std::string out = text;
    for (const auto& element : *dic)
        out = replaceAll(out, "$" + element.getStrKey() + "$", textOf(element.getObject()));
    return engine::String::create(out);
}
