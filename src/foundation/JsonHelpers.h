// Reading outside JSON without exceptions. jsoncpp's asInt/asString throw on strings or
// containers and convert numbers to text; the game's rules differ: an integer read accepts a
// string and takes its leading decimal digits (as atoi), and only strings, booleans and null
// read as strings (a number read as a string is an error, given back as the fallback). These
// helpers never throw; game code reads outside JSON only through them.
#pragma once

#include <string>

#include <json/json.h>

// int: numbers truncated (clamped to int), booleans 0/1, strings by atoi, anything else `fallback`.
int jsonInt(const Json::Value& value, int fallback = 0);
// float: numbers, booleans 0/1, strings by atof, anything else `fallback`.
double jsonDouble(const Json::Value& value, double fallback = 0.0);
// string: the string itself, "true"/"false", "" for null; numbers and containers give `fallback`.
std::string jsonString(const Json::Value& value, const std::string& fallback = "");
// True when jsonString would read the value (string, boolean or null).
bool jsonIsStringLike(const Json::Value& value);
// The member of an object (a null value when `value` is not an object or lacks the key).
const Json::Value& jsonMember(const Json::Value& value, const std::string& key);
// The element of an array (a null value when out of range or not an array).
const Json::Value& jsonElement(const Json::Value& value, int index);
// Parses text holding one JSON value (comments allowed; anything else after the value, or a
// NUL character anywhere, is an error); on failure `out` is null and `error` holds the reader's messages. Never throws.
bool jsonParse(const std::string& text, Json::Value& out, std::string* error = nullptr);
// Compact one-line text of the value followed by a newline.
std::string jsonCompact(const Json::Value& value);
