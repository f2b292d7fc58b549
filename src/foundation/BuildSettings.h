// Built-in values of the save data and its services, fixed when the game is built (CMake cache
// variables). They are never logged or shown.
#pragma once

#include <string>

// The save database's password (5 lower-case letters, the same on every start).
const std::string& saveDatabasePassword();
// Host of the development data server on the local network (port 80).
const std::string& developmentDataServer();
// Base URL, application key (5 digits) and access signature (32 hex digits) of the
// network-time service.
const std::string& netTimeServiceUrl();
const std::string& netTimeAppKey();
const std::string& netTimeSign();
