// `gapshot play --screen NAME`: once the menu's interface manager has started, opens its page or
// popup of that name (case-insensitive), so a page can be looked at or captured directly.
#pragma once

#include <string>

namespace engine {
class Runtime;
}

class ScreenOpener {
 public:
  explicit ScreenOpener(std::string name) : name_(std::move(name)) {}

  // Call before each frame; does nothing once the page is open or the name proved unknown.
  void update(engine::Runtime& runtime);
  bool failed() const { return failed_; }

 private:
  std::string name_;
  bool done_ = false;
  bool failed_ = false;
};
