// SQL literal helpers.
#include "foundation/SqlLiteral.h"

#include <cctype>
#include <cstdio>

namespace {

// Length of the numeric literal at the start of `s` from `pos` (optional sign, digits,
// optional fraction and exponent), 0 when there is none.
size_t numericLiteralLength(const std::string& s, size_t pos) {
    size_t i = pos;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++digits;
    }
    // A sign or a point alone is no number: "-" and "." stop here, while "5." and ".5" pass.
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
        size_t expDigits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j, ++expDigits;
        // The exponent counts only when it has a digit. For "1e+" i stays at 1, so the length is 1
        // and the leftover "e+" makes the callers refuse the text as a single literal.
        if (expDigits > 0) i = j;
    }
    return i - pos;
}

// Length of the quoted literal at `pos` ('...' with doubled quotes inside), 0 when unterminated.
size_t quotedLiteralLength(const std::string& s, size_t pos) {
    if (pos >= s.size() || s[pos] != '\'') return 0;
    size_t i = pos + 1;
    while (i < s.size()) {
        if (s[i] == '\'') {
            // A doubled quote is one quote inside the text, so both characters are stepped over.
            // Otherwise 'it''s' would end after its first four characters instead of all seven.
            if (i + 1 < s.size() && s[i + 1] == '\'') {
                i += 2;
                continue;
            }
            return i + 1 - pos;
        }
        ++i;
    }
    return 0;
}

size_t literalLength(const std::string& s, size_t pos) {
    if (pos < s.size() && s[pos] == '\'') return quotedLiteralLength(s, pos);
    return numericLiteralLength(s, pos);
}

size_t identifierLength(const std::string& s, size_t pos) {
    size_t i = pos;
    if (i >= s.size() || !(std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_')) return 0;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
        ++i;
    return i - pos;
}

// Skips blanks only; a tab or a line break stays and makes isSqlAssignmentList return false.
size_t skipSpaces(const std::string& s, size_t pos) {
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    return pos;
}

} // namespace

std::string sqlText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

std::string sqlInt(long long value) {
    // The longest value, -9223372036854775808, takes 20 characters and the terminator, so 32 bytes
    // hold every result.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", value);
    return buf;
}

std::string sqlValue(const std::string& valueSql) {
    const size_t n = literalLength(valueSql, 0);
    // The literal must span the whole text. For "1 or 1=1" the literal has length 1 of 8, so the
    // whole is quoted as text. Empty input has length 0 and becomes ''.
    if (n > 0 && n == valueSql.size()) return valueSql;
    return sqlText(valueSql);
}

bool isSqlIdentifier(const std::string& name) {
    return !name.empty() && identifierLength(name, 0) == name.size();
}

bool isSqlAssignmentList(const std::string& assignments) {
    size_t pos = skipSpaces(assignments, 0);
    if (pos >= assignments.size()) return false;
    // Each round reads one column=literal pair, and true is returned only straight after a
    // literal. "a=1," therefore fails: after the comma no identifier is found at the end of the
    // text.
    for (;;) {
        const size_t id = identifierLength(assignments, pos);
        if (id == 0) return false;
        pos = skipSpaces(assignments, pos + id);
        if (pos >= assignments.size() || assignments[pos] != '=') return false;
        pos = skipSpaces(assignments, pos + 1);
        // Commas inside quotes belong to the literal, so a='x,y' stays one pair.
        const size_t lit = literalLength(assignments, pos);
        if (lit == 0) return false;
        pos = skipSpaces(assignments, pos + lit);
        if (pos == assignments.size()) return true;
        if (assignments[pos] != ',') return false;
        pos = skipSpaces(assignments, pos + 1);
    }
}
