// Statement helpers for the records built on the save data (achievements, stories): they run
// on the one GameData connection, and do nothing (or give null) when it could not be opened.
#pragma once

#include <string>

namespace engine {
class Dictionary;
}

namespace recordrows {

// The first row of the query, or null.
engine::Dictionary* firstRow(const std::string& select);
// The first row of `select`; when there is none, runs `insert` and selects again.
engine::Dictionary* rowWithDefault(const std::string& select, const std::string& insert);
// Runs one statement; failures are not reported.
void exec(const std::string& sql);

}  // namespace recordrows
