// FileUtils: search-path resolution, whole-file reads and atomic writes.
#include "files/FileUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"
#include "files/Plist.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Turns relative content names into paths by probing the disk, and reads and writes whole files.
// Reads by name go through fullPathForFilename, which keeps its hits in _cache, and then through
// readWholeFile; a change of the search paths or the root clears that cache. Writes take their
// path as given, without a search, and end in atomicWrite. The property-list helpers join these
// two ends to the plist parser and serializer. Set the root and the search paths before loading
// content, since they decide which of several files with one name wins.
const char* kTag = "FileUtils";
FileUtils* g_instance = nullptr;

// An empty side yields the other one alone, so that no added slash turns a relative name into an
// absolute one: joinPath("", "a.png") is "a.png", not "/a.png".
std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

// "./x" and "x" name the same file; the cache and the joins use the short form.
std::string stripDotSlash(std::string name) {
    // Loops because the prefix can repeat: "././x" is cut twice and becomes "x". A bare "./" ends
    // up empty, and joinPath then yields the base folder itself.
    while (name.size() >= 2 && name[0] == '.' && name[1] == '/')
        name.erase(0, 2);
    return name;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string parentDir(const std::string& path) {
    auto pos = path.find_last_of('/');
    // "save.dat" lies in ".", "/save.dat" in "/" and "a/save.dat" in "a"; without the case for
    // position 0 the folder of "/save.dat" would come out empty.
    if (pos == std::string::npos) return ".";
    if (pos == 0) return "/";
    return path.substr(0, pos);
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        // write may accept fewer bytes than asked, so the loop advances by what was taken; a call
        // that a signal interrupted before it wrote anything is repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads a whole regular file into `out` (left empty on failure). A path naming anything else (a
// folder, a device, a pipe), which a content file can do by accident or on purpose, is an
// ordinary failure, logged like an unreadable file.
template <typename Buffer>
bool readWholeFile(const std::string& path, Buffer& out) {
    out.clear();
    if (path.empty()) return false;
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before the fstat
    // below could reject it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file is for the caller to report; anything else is logged here.
        if (errno != ENOENT) log(LogLevel::Warning, kTag, "cannot open \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log(LogLevel::Warning, kTag, "\"" + path + "\" is not a file");
        ::close(fd);
        return false;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    bool ok = true;
    for (;;) {
        // st_size is only a first guess; the end is known when read returns 0. A 10-byte file
        // fills the buffer, which grows to 4106 so that the next read can report the end, and the
        // final resize cuts it back to 10. With no spare room a read of zero bytes would return 0
        // and pass for the end of the file.
        if (done == out.size()) out.resize(out.size() + 4096); // the file grew meanwhile
        ssize_t n = ::read(fd, &out[done], out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            log(LogLevel::Warning, kTag, "cannot read \"" + path + "\": " + std::strerror(errno));
            ok = false;
            break;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Drops the spare room behind the last byte, or, after a read error, the partial data too.
    out.resize(ok ? done : 0);
    return ok;
}

// Writes a temporary file beside the target, syncs it, renames it over the target and syncs
// the folder, so that a crash at any point leaves either the old or the new file whole.
bool atomicWrite(const void* data, std::size_t size, const std::string& fullPath) {
    // With a trailing slash the temporary file would land inside the named folder and the rename
    // would fail.
    if (fullPath.empty() || fullPath.back() == '/') {
        log(LogLevel::Error, kTag, "write: not a file path: \"" + fullPath + "\"");
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // Process id and counter keep simultaneous writers of one target apart: the first write of
    // "/a/s.plist" in process 812 uses "/a/s.plist.tmp-812-0". Staying in the target's folder
    // matters because rename cannot cross file systems.
    std::string tmp = fullPath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log(LogLevel::Error, kTag, "write: cannot create \"" + tmp + "\": " + std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on incomplete contents.
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
    // close can report a write error that came late, so its failure also stops the rename.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), fullPath.c_str()) != 0) ok = false;
    if (!ok) {
        // Logged before the unlink, which could overwrite errno.
        log(LogLevel::Error, kTag, "write: failed for \"" + fullPath + "\": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename has already taken effect, so a folder that cannot be opened does not turn the
    // result into a failure.
    int dfd = ::open(parentDir(fullPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    if (!g_instance) g_instance = new FileUtils();
    return g_instance;
}

void FileUtils::destroyInstance() {
    delete g_instance;
    // Lets the next getInstance build a fresh object with default settings; pointers obtained
    // earlier dangle from here on.
    g_instance = nullptr;
}

FileUtils::FileUtils() {
#ifdef QX_DEFAULT_CONTENT_DIR
    if (isDirectory(QX_DEFAULT_CONTENT_DIR)) _resourceRoot = QX_DEFAULT_CONTENT_DIR;
#endif
    // Also reached when the build's folder is absent on this machine. This fallback is not checked
    // for existence and depends on the current directory.
    if (_resourceRoot.empty()) _resourceRoot = "./content";
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths = paths;
    _cache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        _searchPaths.insert(_searchPaths.begin(), path);
    else
        _searchPaths.push_back(path);
    // Even an appended path can change a cached answer, because the root is searched last: with
    // "a.png" cached from the root, adding "hd" makes hd/a.png win.
    _cache.clear();
}

void FileUtils::setResourceRoot(const std::string& dir) {
    _resourceRoot = dir;
    _cache.clear();
}

// With root "/c" and search path "hd", "./a.png" is tried as "/c/hd/a.png", then "/c/a.png".
// Absolute names return without a look at the disk. Misses are not cached, so a file created later
// is found; hits are not checked again, so call purgeCachedEntries after moving or deleting
// content.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolutePath(name)) return name;
    std::string rel = stripDotSlash(name);
    auto hit = _cache.find(rel);
    if (hit != _cache.end()) return hit->second;
    for (const auto& sp : _searchPaths) {
        std::string base = isAbsolutePath(sp) ? sp : joinPath(_resourceRoot, stripDotSlash(sp));
        std::string candidate = joinPath(base, rel);
        if (isRegularFile(candidate)) {
            _cache.emplace(rel, candidate);
            return candidate;
        }
    }
    std::string candidate = joinPath(_resourceRoot, rel);
    if (isRegularFile(candidate)) {
        _cache.emplace(rel, candidate);
        return candidate;
    }
    return "";
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& name,
                                                const std::string& relativeToFile) const {
    if (isAbsolutePath(name)) return name;
    auto pos = relativeToFile.find_last_of('/');
    // Pure text work, with no disk access: "img/a.png" beside "ui/menu.plist" gives
    // "ui/img/a.png". A reference without a folder part leaves the name as it is.
    if (pos == std::string::npos) return name;
    return relativeToFile.substr(0, pos + 1) + name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty()) return false;
    // Absolute names need their own test, since fullPathForFilename returns them whether or not
    // they exist.
    if (isAbsolutePath(name)) return isRegularFile(name);
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isDirectoryExist(const std::string& name) const {
    if (name.empty()) return false;
    if (isAbsolutePath(name)) return isDirectory(name);
    std::string rel = stripDotSlash(name);
    // Same order as in fullPathForFilename, but without the cache; keep the two loops in step.
    for (const auto& sp : _searchPaths) {
        std::string base = isAbsolutePath(sp) ? sp : joinPath(_resourceRoot, stripDotSlash(sp));
        if (isDirectory(joinPath(base, rel))) return true;
    }
    return isDirectory(joinPath(_resourceRoot, rel));
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The outcome is judged by the folder's presence, because create_directories returns false for
    // one that already exists.
    return isDirectory(path);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string out;
    // An unresolved name arrives as "", which readWholeFile refuses without logging; the caller
    // cannot tell a missing file from an empty one.
    readWholeFile(fullPathForFilename(name), out);
    return out;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<unsigned char> out;
    readWholeFile(fullPathForFilename(name), out);
    return out;
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& fullPath) const {
    return atomicWrite(content.data(), content.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    return atomicWrite(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const void* data, std::size_t size, const std::string& fullPath) const {
    // Null with size 0 is allowed and writes an empty file, as writeAll then never touches the
    // pointer.
    if (!data && size > 0) return false;
    return atomicWrite(data, size, fullPath);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    return ::unlink(fullPath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) const {
    if (oldFullPath.empty() || newFullPath.empty()) return false;
    // An existing file under the new name is replaced.
    return std::rename(oldFullPath.c_str(), newFullPath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& dir, const std::string& oldName,
                           const std::string& newName) const {
    return renameFile(joinPath(dir, oldName), joinPath(dir, newName));
}

std::string FileUtils::getWritablePath() const {
    if (_writablePath.empty()) {
        const char* home = std::getenv("HOME");
        std::error_code ec;
        // A HOME that is unset or not absolute is passed over for the current directory.
        std::string base = (home && *home == '/') ? std::string(home) : fs::current_path(ec).string();
        _writablePath = withTrailingSlash(joinPath(base, ".local/share/engine-app"));
    }
    // Checked on each call, so a folder deleted in the meantime is made again; the path is
    // returned even if that fails.
    if (!isDirectory(_writablePath) && !createDirectory(_writablePath))
        log(LogLevel::Error, kTag, "cannot create the writable folder \"" + _writablePath + "\"");
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        // Emptying the field makes the next getWritablePath work out the default again.
        _writablePath.clear();
        return;
    }
    // Made absolute: relative names are resolved through the search paths, so a relative
    // writable path would make files written there unreadable by name.
    std::string abs = dir;
    if (!isAbsolutePath(abs)) {
        std::error_code ec;
        auto full = fs::absolute(dir, ec);
        // From "/w", "save/../data" becomes "/w/data", and the slash is added below.
        if (!ec) abs = full.lexically_normal().string();
    }
    _writablePath = withTrailingSlash(abs);
    createDirectory(_writablePath);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    // Returning here avoids the parser's warning about empty text for a file that was not found.
    if (path.empty()) return {};
    return plist::parseValueMap(getStringFromFile(path), nullptr, path);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    return plist::parseValueVector(getStringFromFile(path), nullptr, path);
}

ValueMap FileUtils::getValueMapFromData(const char* data, std::size_t size) const {
    if (!data || size == 0) return {};
    // The explicit size means that the data needs no terminating zero.
    return plist::parseValueMap(std::string(data, size));
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
    return writeStringToFile(plist::serialize(Value(map)), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vec, const std::string& fullPath) const {
    return writeStringToFile(plist::serialize(Value(vec)), fullPath);
}

} // namespace engine
