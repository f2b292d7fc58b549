// Save database connection: opening and keying, statements, and the placeholder rewrites.
#include "foundation/PersistProxy.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include <sqlite3.h>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "files/UserDefault.h"
#include "foundation/BuildSettings.h"
#include "foundation/SaveCodec.h"

namespace {

constexpr const char* kLogTag = "save";

// What the file at `path` holds before SQLite touches it.
struct FileStart {
    bool empty = true; // missing or zero bytes
    bool plain = false; // starts with the plain SQLite header
};

FileStart fileStartOf(const std::string& path) {
    FileStart start;
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    start.empty = in.gcount() == 0;
    start.plain = in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
    return start;
}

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
    if (!registerSaveCodecVfs()) {
        engine::log(engine::LogLevel::Error, kLogTag, "the save codec's file layer cannot be registered");
        return false;
    }
    // A key change cut short leaves its unfinished copy beside the file, which is still whole.
    std::remove((path + "-rekey").c_str());
    // The file's first bytes say what it is; the flag may be stale (a plain copy whose
    // enciphering failed, a lost key-value store).
    const FileStart start = fileStartOf(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        engine::log(engine::LogLevel::Error, kLogTag,
                    "save database " + path + " cannot be opened: " + (db ? sqlite3_errmsg(db) : "out of memory"));
        if (db) sqlite3_close_v2(db);
        return false;
    }
    _db = db;
    const std::string& password = saveDatabasePassword();
    const int length = static_cast<int>(password.size());
    auto* store = engine::UserDefault::getInstance();
    auto unreadable = [&] {
        // Nothing is written to a file that does not read: it stays byte for byte as it was.
        const bool ok = sqlite3_exec(_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            engine::log(engine::LogLevel::Error, kLogTag,
                        "save database " + path + " cannot be read (" + sqlite3_errmsg(_db) +
                            "); the file is left as it is");
            sqlite3_close_v2(_db);
            _db = nullptr;
        }
        return !ok;
    };
    if (start.plain) {
        if (unreadable()) return false;
        if (sqlite3_rekey(_db, password.data(), length) == SQLITE_OK) {
            store->setBoolForKey(kCodedFlagKey, true);
            sqlite3_key(_db, password.data(), length);
        } else {
            // Read it as what it is; the enciphering is tried again on the next start.
            store->setBoolForKey(kCodedFlagKey, false);
            engine::log(engine::LogLevel::Warning, kLogTag,
                        "save database " + path + " could not be enciphered (" + saveCodecLastRekeyError() +
                            "); it stays plain and readable until a later start enciphers it");
        }
    } else {
        // A new or empty file is enciphered from its first page on.
        sqlite3_key(_db, password.data(), length);
        if (start.empty && !store->getBoolForKey(kCodedFlagKey, false)) store->setBoolForKey(kCodedFlagKey, true);
        if (unreadable()) return false;
    }
    if (saveCodecShowedWalHeader(_db)) {
        // The header said write-ahead log, which this layer never runs: rewrite page 1 (with the
        // same user version) so that the file says rollback journal again.
        sqlite3_stmt* st = nullptr;
        int version = 0;
        if (sqlite3_prepare_v2(_db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        const std::string sql = "PRAGMA user_version=" + std::to_string(version);
        sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr);
    }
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
