// The connection to the save database. All reads and writes of the player's data go through
// one PersistProxy (owned by GameData): statements are SQL text; rows come back as engine
// dictionaries of column name to text. The file is enciphered by the page codec: the first open
// of a plain file enciphers it, every open of an enciphered file sets the key.
#pragma once

#include <string>

#include "base/Ref.h"

struct sqlite3;

namespace engine {
class Array;
class Dictionary;
class String;
} // namespace engine

class PersistProxy : public engine::Ref {
  public:
    // Key-value store flag: true once the save file has been enciphered.
    static constexpr const char* kCodedFlagKey = "userData_db have coded";

    PersistProxy() = default;
    ~PersistProxy() override;

    // Opens (creating when missing) and keys the file; autoreleased, or null when the file
    // cannot be opened or read.
    static PersistProxy* createWithFile(const std::string& path);
    // Opens the file as what its first bytes say it is: a plain file is enciphered (the flag
    // turns true) and keyed, or, when that fails, stays plain and readable (the flag turns false,
    // the cause is logged, a later open tries again); any other file is keyed. A leftover of an
    // interrupted key change beside the file is removed first. False, with one logged error,
    // when the file cannot be opened or does not read as a database under the key; such a file
    // is left byte for byte as it was.
    virtual bool initWithFile(const std::string& path);

    // Runs one statement and returns its rows in order, each a dictionary of column name to
    // text (NULL columns as ""). Never null: a statement that does not compile gives an empty
    // array, a step error ends the rows early. With `dic`, the statement is first rewritten by
    // replaceSql.
    engine::Array* query(const std::string& sql, engine::Dictionary* dic = nullptr);
    // Runs the statement text; 1 when SQLite reports any error, else 0. Errors are not logged.
    int excute(const std::string& sql, engine::Dictionary* dic = nullptr);

    // Every occurrence of each key of `dic` (in the dictionary's order) replaced by its value.
    static engine::String* replaceSql(const std::string& sql, engine::Dictionary* dic);
    // Every occurrence of `name` in `text` replaced by `value`; the search resumes after each
    // inserted value, so a value containing the name does not loop. An empty name changes nothing.
    static engine::String* replace(const std::string& text, const std::string& name,
                                   const std::string& value);
    // Each "$key$" replaced by the key's value; a null dictionary returns the text unchanged.
    static engine::String* replaceProtocol(const std::string& text, engine::Dictionary* dic);

    sqlite3* getConnection() const { return _db; }

  private:
    sqlite3* _db = nullptr;
};
