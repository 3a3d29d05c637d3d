// A fresh data folder for a run unless one was given: the same seed then plays the same matches,
// whatever earlier runs saved. Removed, and the data folder reset, when it goes.
#pragma once

#include <filesystem>
#include <string>

class RunFolder {
 public:
  // `given` empty: a new folder under the system's temporary folder becomes the data folder.
  explicit RunFolder(const std::string& given);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // The folder made for the run; empty when one was given (or none could be made).
  const std::filesystem::path& temporary() const { return temporary_; }

 private:
  std::filesystem::path temporary_;
};
