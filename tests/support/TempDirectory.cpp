/*
 * Ties a folder's life to an object: the constructor creates it under a random name, and the
 * destructor deletes the whole tree.
 */
#include "tests/support/TempDirectory.h"

#include <algorithm>
#include <fstream>
#include <random>

namespace testing_support {
namespace fs = std::filesystem;

TempDirectory::TempDirectory(const std::string& prefix) {
  std::random_device rd;
  path_ = fs::temp_directory_path() / (prefix + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(path_);
  text_ = path_.string();
}

TempDirectory::~TempDirectory() {
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  fs::remove_all(path_, ec);
}

void TempDirectory::write(const std::string& relativePath, const std::string& text) const {
  fs::path p = path_ / relativePath;
  fs::create_directories(p.parent_path());
  // Binary mode keeps line ends as given; an existing file is overwritten.
  std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::string> TempDirectory::entries() const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(path_))
    names.push_back(e.path().filename().string());
  // Directory iteration has no set order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support
