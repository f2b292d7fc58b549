// Statement helpers on the GameData connection.
#include "foundation/RecordRows.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "foundation/GameData.h"
#include "foundation/PersistProxy.h"

namespace recordrows {

engine::Dictionary* firstRow(const std::string& select) {
    PersistProxy* db = GameData::getInstance()->getDb();
    if (!db) return nullptr;
    engine::Array* rows = db->query(select);
    // A null result list and an empty one give the same null, so callers cannot tell them apart.
    if (!rows || rows->count() == 0) return nullptr;
    return dynamic_cast<engine::Dictionary*>(rows->getObjectAtIndex(0));
}

engine::Dictionary* rowWithDefault(const std::string& select, const std::string& insert) {
    if (engine::Dictionary* row = firstRow(select)) return row;
    // The insert's outcome shows only through the second select: null again means it left no row
    // that `select` matches.
    exec(insert);
    return firstRow(select);
}

// Looks the connection up on each call, so no pointer is held here between statements.
void exec(const std::string& sql) {
    if (PersistProxy* db = GameData::getInstance()->getDb()) db->excute(sql);
}

}  // namespace recordrows
