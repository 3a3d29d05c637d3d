// A fresh folder under the system's temporary directory, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class TempDirectory {
 public:
  explicit TempDirectory(const std::string& prefix = "gapshot-test-");
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::string& dir() const { return text_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  // Writes `text` to <dir>/<relative path>, creating folders.
  void write(const std::string& relativePath, const std::string& text) const;
  // Names of the entries in the folder, sorted.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
  std::string text_;
};

// A content folder in a temporary directory; files are written on demand.
class TempContent : public TempDirectory {
 public:
  TempContent() : TempDirectory("gapshot-content-") {}
};

}  // namespace testing_support
