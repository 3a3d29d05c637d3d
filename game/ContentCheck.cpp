/*
 * Goes through the content in three passes (assets, templates, scenes) and gathers what is wrong
 * as text in one ContentReport. An asset is loaded and, if it is a clip or a controller, asked for
 * its own problems. A template or scene is built into a scratch scene, which checkTree walks
 * object by object, running the link, physics and state table checks on the components. A failure
 * ends the work on that one item and the pass goes on, so a single run reports faults from many
 * files.
 */
#include "game/ContentCheck.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/core/RegisterEvent.h"
#include "game/core/StateManager.h"
#include "game/services/EventAnalyticsController.h"

#include <algorithm>
#include <fmt/format.h>

void ContentReport::add(std::string problem) {
  // Merges by exact text, so a message that names the using file is not merged across files. The
  // link and physics checks push into `problems` directly and keep their repeats.
  if (std::find(problems.begin(), problems.end(), problem) == problems.end())
    problems.push_back(std::move(problem));
}

namespace {

using Tamsel::Events::DataType;
using Tamsel::Events::EventData;

// `listenerConfigured` is false for RegisterEvent lists: there the listener comes from the code
// that calls Register at run time, so content has none to check.
void checkEntry(const EventData& e, bool listenerConfigured, const std::string& where,
                ContentReport& report) {
  // Counted before the checks, so `links` includes broken entries.
  ++report.links;
  engine::Object* speaker = e.speaker.get();
  if (!speaker) {
    report.problems.push_back(where + ": a link entry has no speaker");
    return;
  }
  // No return here: an entry with a wrong event name and a wrong handler name reports both.
  if (!speaker->type().event(e.eventName)) {
    report.problems.push_back(where + ": " + speaker->type().name() + " '" + speaker->name() +
                              "' publishes no event '" + e.eventName + "'");
  }
  if (!listenerConfigured) return;
  engine::Object* listener = e.listener.get();
  if (!listener) {
    report.problems.push_back(where + ": a link entry has no listener");
  } else if (!listener->type().handler(e.eventHandler)) {
    report.problems.push_back(where + ": " + listener->type().name() + " has no handler '" +
                              e.eventHandler + "'");
  }
}

}  // namespace

void checkLinks(const engine::Object& object, const std::string& where, ContentReport& report) {
  // The cast is needed only to reach the field addresses; the lists behind them are read, not
  // written.
  void* target = engine::targetOf(const_cast<engine::Object*>(&object));
  for (const engine::FieldInfo* f : object.type().allFields()) {
    // Gives a prefix such as "scenes/Main.json 'Ai' AIController.OnMapLoaded", enough to find the
    // field in the content.
    const std::string at = where + " " + object.type().name() + "." + f->name;
    // Fields are matched by their exact registered type, so another kind of link holder needs a
    // branch of its own.
    if (f->type == typeid(Tamsel::Events::RegisterEvent)) {
      for (const EventData& e :
           static_cast<Tamsel::Events::RegisterEvent*>(f->address(target))->list) {
        checkEntry(e, false, at, report);
      }
    } else if (f->type == typeid(Tamsel::Events::EventMap)) {
      for (const EventData& e : static_cast<Tamsel::Events::EventMap*>(f->address(target))->list) {
        checkEntry(e, true, at, report);
      }
    }
  }
}

namespace {
// Values the physics world would replace when the scene goes live.
void checkPhysics(const engine::Component& c, const std::string& where, ContentReport& report) {
  // The same test covers zero, negative, infinite and NaN masses, as the message says.
  if (auto* body = dynamic_cast<const engine::Rigidbody*>(&c);
      body && !engine::physics::isUsableMass(body->mass)) {
    report.problems.push_back(where + ": Rigidbody mass " + fmt::format("{}", body->mass) +
                              " is not finite and above 0");
  }
  if (auto* collider = dynamic_cast<const engine::Collider*>(&c);
      collider && !engine::physics::isUsableShape(collider->shape())) {
    report.problems.push_back(where + ": " + c.type().name() +
                              " with its object's scale has dimensions outside " +
                              fmt::format("{} to {} m", engine::physics::kMinShapeDimension,
                                          engine::physics::kMaxShapeDimension));
  }
}

// Walks depth first with its own stack, so a deep hierarchy does not deepen the call stack. Of
// several siblings the last is visited first, which affects only the order of the problems.
void checkTree(engine::Scene& scene, const std::string& file, ContentReport& report) {
  for (engine::SceneObject* root : scene.rootObjects()) {
    std::vector<engine::SceneObject*> stack{root};
    while (!stack.empty()) {
      engine::SceneObject* o = stack.back();
      stack.pop_back();
      for (const auto& c : o->components()) {
        checkLinks(*c, file + " '" + o->name() + "'", report);
        if (auto* analytics = dynamic_cast<EventAnalyticsController*>(c.get())) {
          for (const std::string& p : analytics->Problems())
            report.add(file + " '" + o->name() + "' EventAnalyticsController: " + p);
        }
        checkPhysics(*c, file + " '" + o->name() + "'", report);
        if (auto* sm = dynamic_cast<const Tamsel::State::StateManager*>(c.get())) {
          for (const std::string& p : Tamsel::State::CheckStateTable(*sm)) {
            report.problems.push_back(file + " '" + o->name() + "': " + p);
          }
        }
      }
      for (engine::Transform* child : o->transform().children())
        stack.push_back(&child->sceneObject());
    }
  }
}
}  // namespace

// Scenes and templates are built into scenes that never go live, so no callback runs and nothing
// is left behind.
ContentReport checkContent(engine::Runtime& runtime) {
  ContentReport report;
  engine::ContentLoader loader(runtime.assets());
  for (const std::string& path : runtime.assets().listAssets()) {
    ++report.assets;
    // A failed load leaves no object to question, so its error is recorded and the next asset is
    // taken.
    auto a = runtime.assets().load(path);
    if (!a) {
      report.add(a.error());
      continue;
    }
    std::vector<std::string> assetProblems;
    // The cast gives null for other kinds of asset, whose list of problems then stays empty.
    if (auto* clip = dynamic_cast<engine::AnimationClip*>(a.value()))
      assetProblems = clip->problems();
    if (auto* ctrl = dynamic_cast<engine::AnimatorController*>(a.value()))
      assetProblems = ctrl->problems();
    for (const std::string& p : assetProblems)
      report.problems.push_back("assets/" + path + ".json: " + p);
  }
  for (const std::string& path : runtime.assets().listTemplates()) {
    ++report.templates;
    auto t = runtime.assets().loadTemplate(path);
    if (!t) {
      report.add(t.error());
      continue;
    }
    // A new scratch scene for each template, gone at the end of the iteration, so checkTree does
    // not meet objects of an earlier template.
    engine::Scene scratch("template check", 0);
    if (auto made = loader.instantiate(*t.value(), scratch); !made) {
      report.add(made.error());
    } else {
      checkTree(scratch, "templates/" + path + ".json", report);
    }
  }
  for (const std::string& name : runtime.scenes().list()) {
    ++report.scenes;
    const std::string file = "scenes/" + name + ".json";
    engine::Scene scratch(name, 0);
    // The tree is walked only when the whole file was built; otherwise the load error alone stands
    // for the scene.
    if (auto built =
            loader.loadSceneFile(scratch, runtime.assets().contentDir() + "/" + file, file);
        !built) {
      report.add(built.error());
    } else {
      checkTree(scratch, file, report);
    }
  }
  // ok() tells only that no problem was added; the counts tell how much was looked at.
  return report;
}
