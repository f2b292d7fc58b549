// A unique temporary directory for one test (made with mkdtemp below the system temporary
// folder), removed with everything in it when the object goes away. Shared by every test program.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class TempDir {
  public:
    // `prefix` starts the directory's name; path() is empty when no directory could be made.
    explicit TempDir(const std::string& prefix = "qxtest") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (char* made = ::mkdtemp(tmpl.data())) _path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    // The directory with a trailing slash (the writable-path form).
    std::string dir() const { return _path + "/"; }
    // The full path of `rel` below the directory.
    std::string file(const std::string& rel) const { return _path + "/" + rel; }
    std::string operator/(const std::string& rel) const { return file(rel); }

    // Writes a file below the directory, creating folders on the way; returns its full path.
    std::string write(const std::string& rel, const std::string& content) const {
        std::string full = file(rel);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full;
    }

  private:
    std::string _path;
};

} // namespace testsupport
