// Checks the game's content: every scene, template and asset loads, and every named-event link
// in it resolves. Used by `gapshot check` and by the tests.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Runtime;
class Object;
}  // namespace engine

struct ContentReport {
  std::vector<std::string> problems;
  int scenes = 0, templates = 0, assets = 0, links = 0;
  bool ok() const { return problems.empty(); }
  // Records a load failure once: a fault in a template or asset fails every file that uses it
  // with the same message.
  void add(std::string problem);
};

// Loads everything under the runtime's content folder, one scene at a time.
ContentReport checkContent(engine::Runtime& runtime);

// Adds a problem for each link entry held by `object` (in its RegisterEvent and EventMap fields)
// whose speaker lacks the named event, or whose configured listener lacks the handler.
void checkLinks(const engine::Object& object, const std::string& where, ContentReport& report);
