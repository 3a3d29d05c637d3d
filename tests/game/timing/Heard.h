// Records every raise of the events it is joined to (the timing tests register it as "Test.Heard"
// with the handler "Record").
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventAction.h"

#include <cstddef>
#include <vector>

namespace timing_test {

class Heard : public engine::Component {
 public:
  std::vector<Objs> raises;
  void Record(const Objs& objs) { raises.push_back(objs); }
  std::size_t count() const { return raises.size(); }
};

}  // namespace timing_test
