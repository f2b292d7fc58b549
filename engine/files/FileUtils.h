// File access for the engine and the game: resolving content names through the search paths
// under the resource root, the writable directory, whole-file reads, atomic writes, and the
// property-list helpers (ValueMap / ValueVector forms).
//
// Resolution of a relative name: for each search path in order, root/searchpath/name (an
// absolute search path is used as it is); then root/name last. The first existing file wins.
// Absolute names are used as they are. Found results are cached; the cache is cleared when
// the search paths or the root change.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Value.h"

namespace engine {

class FileUtils {
  public:
    static FileUtils* getInstance();
    // Test-only: drops the instance (search paths, root, writable path, cache).
    static void destroyInstance();

    // Search paths (relative to the resource root, or absolute).
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The content folder. Default: the build's staged content folder when it exists, else
    // "./content".
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return _resourceRoot; }

    // "" when not found. Absolute names come back unchanged.
    std::string fullPathForFilename(const std::string& name) const;
    // `name` relative to the directory of `relativeToFile` (absolute names unchanged).
    std::string fullPathFromRelativeFile(const std::string& name, const std::string& relativeToFile) const;
    void purgeCachedEntries() const { _cache.clear(); }

    // Relative names are resolved through the search paths first.
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& name) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // Recursive; true when the directory exists afterwards.
    bool createDirectory(const std::string& path) const;

    // Whole-file reads; "" / empty when the file is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;

    // Create or replace atomically (temporary file in the same folder, synced, renamed into
    // place). True on success; on failure the old file is left untouched.
    bool writeStringToFile(const std::string& content, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    bool writeDataToFile(const void* data, std::size_t size, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath) const;
    bool renameFile(const std::string& dir, const std::string& oldName, const std::string& newName) const;

    // An absolute directory path ending with "/", created if missing (a relative path given
    // to the setter is taken from the current directory). Until set, the host-neutral default
    // "$HOME/.local/share/engine-app/".
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // Property lists. Missing or malformed files give an empty map / vector.
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;
    ValueMap getValueMapFromData(const char* data, std::size_t size) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;
    bool writeToFile(const ValueMap& map, const std::string& fullPath) const {
        return writeValueMapToFile(map, fullPath);
    }
    bool writeValueVectorToFile(const ValueVector& vec, const std::string& fullPath) const;

  private:
    FileUtils();
    std::vector<std::string> _searchPaths;
    std::string _resourceRoot;
    mutable std::string _writablePath;
    mutable std::unordered_map<std::string, std::string> _cache;
};

} // namespace engine
