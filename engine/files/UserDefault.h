// Persistent key-value store (bool, int, float, double, string) in an XML file in the writable
// directory. Every set is written through before it returns (temporary file, fsync, rename),
// so flush is a no-op. A corrupt store file is moved aside to "<file>.corrupt" and the store
// starts empty. Works before anything else is initialised.
#pragma once

#include <map>
#include <string>

namespace engine {

class UserDefault {
  public:
    static UserDefault* getInstance();
    // Test-only: drops the instance; the next getInstance loads the file again.
    static void destroyInstance();
    // Test-only: while on, new instances keep everything in memory and touch no file.
    static void setInMemoryForTests(bool inMemory);
    // Name of the store file inside the writable directory.
    static const char* kFileName;

    // Getters return the default when the key is missing or its text does not parse.
    bool getBoolForKey(const char* key) const { return getBoolForKey(key, false); }
    bool getBoolForKey(const char* key, bool defaultValue) const;
    int getIntegerForKey(const char* key) const { return getIntegerForKey(key, 0); }
    int getIntegerForKey(const char* key, int defaultValue) const;
    float getFloatForKey(const char* key) const { return getFloatForKey(key, 0.0f); }
    float getFloatForKey(const char* key, float defaultValue) const;
    double getDoubleForKey(const char* key) const { return getDoubleForKey(key, 0.0); }
    double getDoubleForKey(const char* key, double defaultValue) const;
    std::string getStringForKey(const char* key) const { return getStringForKey(key, ""); }
    std::string getStringForKey(const char* key, const std::string& defaultValue) const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    // False, with an error logged, when the value holds a NUL character (the store file cannot
    // keep it) or the write-through failed.
    bool setStringForKey(const char* key, const std::string& value);
    void deleteValueForKey(const char* key);
    bool hasKey(const char* key) const;

    // Accepted for compatibility; every set is already durable.
    void flush() {}
    // Deletes the store file and drops the instance; the next use starts empty.
    static void deleteStoreFile();

    // Full path of the store file ("" in memory).
    const std::string& getStoreFilePath() const { return _path; }
    // False when the last write-through failed (the value is still held in memory).
    bool lastWriteSucceeded() const { return _lastWriteOk; }

  private:
    UserDefault();
    void load();
    bool put(const char* key, std::string text);
    bool persist();

    std::map<std::string, std::string> _values;
    std::string _path;
    bool _inMemory = false;
    bool _lastWriteOk = true;
};

} // namespace engine
