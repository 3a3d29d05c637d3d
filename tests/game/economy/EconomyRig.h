// The economy tests' fixture: a private data folder, event assets made on demand, link entries
// written as content writes them, and a log of what the event assets raised, in order.
#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/ScopedBinding.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "tests/support/Headless.h"

#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace testing_support {

class EconomyRig : public Headless {
 public:
  struct Heard {
    std::string event;
    Objs args;
  };

  // An event asset whose raises are logged under its name.
  Tamsel::Events::EventObject& channel(const std::string& name) {
    auto& e = rt().assets().create<Tamsel::Events::EventObject>(name);
    taps_.emplace_back(e, e.OnResponse, [this, name](const Objs& args) {
      heard.push_back({name, args});
    });
    return e;
  }
  // The names of the events heard so far, in order.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Heard& h : heard)
      out.push_back(h.event);
    return out;
  }

  static void link(Tamsel::Events::RegisterEvent& record, engine::Object& speaker,
                   const std::string& eventName = "OnResponse") {
    Tamsel::Events::EventData entry;
    entry.speaker = &speaker;
    entry.eventName = eventName;
    record.list.push_back(entry);
  }

  std::vector<Heard> heard;

 private:
  std::list<engine::ScopedBinding> taps_;
};

}  // namespace testing_support
