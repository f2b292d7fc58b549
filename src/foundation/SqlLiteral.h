// Writing values into SQL text. Every value that goes into a statement becomes a proper SQL
// literal, so no stored or received text can turn into SQL syntax.
#pragma once

#include <string>

// 'text' with every single quote doubled.
std::string sqlText(const std::string& text);
// A decimal integer literal.
std::string sqlInt(long long value);
// A value the caller hands over "as SQL text" (a number, or a text already in single quotes):
// kept when it is exactly one numeric or quoted literal, otherwise quoted as text.
std::string sqlValue(const std::string& valueSql);
// True for a plain column name (letters, digits and '_', not starting with a digit).
bool isSqlIdentifier(const std::string& name);
// True for a list "col=literal,col=literal,..." of plain columns and single literals.
bool isSqlAssignmentList(const std::string& assignments);
