/*
 * Answers a border crossing by creating a word from a template, filling in a random text, shifting
 * it by a random offset and starting a timed routine that removes it. The flag isAlreadyRunning
 * ties these steps together: it is set once a word exists and cleared by the routine, and
 * crossings in between return early.
 */
#include "game/ui/FloatingTextInstantiator.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

#include <spdlog/spdlog.h>

namespace {
// Writes the word into the first component of the tree with a text field "text": an interface
// label or a text in the 3D scene.
bool writeText(engine::SceneObject& root, const std::string& word) {
  // An object's own components are tried before its children, and each child's whole subtree
  // before the next child.
  for (const auto& c : root.components()) {
    const engine::FieldInfo* f = c->type().field("text");
    // The type check guards the cast below: a field called "text" that is not a std::string is
    // passed over.
    if (f && f->type == typeid(std::string)) {
      *static_cast<std::string*>(f->address(engine::targetOf(c.get()))) = word;
      return true;
    }
  }
  for (engine::Transform* child : root.transform().children()) {
    if (writeText(child->sceneObject(), word)) return true;
  }
  return false;
}
}  // namespace

std::vector<std::string> FloatingTextInstantiator::defaultFeedbacks() {
  // "PERFECT" twice: it is drawn twice as often.
  return {"SMOOTH",    "NICE",    "SLEAK",      "AWESOME", "WELL DONE",  "PERFECT",    "CRITICAL",
          "BRAVO",     "SHARP",   "DELIGHTFUL", "PERFECT", "PERFECTION", "SNIPER",     "PRECISE",
          "PRECISION", "GAME ON", "NATURAL",    "FIRE",    "SPEED",      "BORN WINNER"};
}

// Registration lasts from creation to destruction and does not follow the enabled state.
void FloatingTextInstantiator::onCreate() {
  OnBorderCross.Register(this, "BorderCross");
}

void FloatingTextInstantiator::onDestroy() {
  OnBorderCross.Unregister();
}

void FloatingTextInstantiator::BorderCross(const Objs&) {
  const engine::Template* tmpl = floatTextTemplate.get();
  if (!tmpl || isAlreadyRunning) return;
  engine::Runtime& rt = engine::runtime();
  auto made =
      engine::ContentLoader(rt.assets()).instantiate(*tmpl, *sceneObject().scene(), &transform());
  // A failed creation returns before the flag is set, so the next crossing tries again.
  if (!made) {
    spdlog::error("FloatingTextInstantiator '{}': {}", sceneObject().name(), made.error());
    return;
  }
  engine::SceneObject* word = made.value();
  word->transform().setPositionAndRotation(transform().position(), engine::Quat{});
  currentFloatText = word;
  isAlreadyRunning = true;
  // With an empty list there is no index to draw, and the template's own text stays. Otherwise
  // each entry has the same chance, so with the default 20 entries a word listed twice comes up 2
  // times in 20.
  if (!feedbacks.empty()) {
    writeText(*word, feedbacks[static_cast<std::size_t>(
                         rt.random().range(0, static_cast<int>(feedbacks.size())))]);
  }
  engine::Random& random = rt.random();
  // Each axis is drawn between minus and plus its intensity: the default of 0.5, 0, 0 shifts the
  // word by up to 0.5 either way along x and not at all along y or z.
  const engine::Vec3 offset{random.range(-randomizeIntensity.x, randomizeIntensity.x),
                            random.range(-randomizeIntensity.y, randomizeIntensity.y),
                            random.range(-randomizeIntensity.z, randomizeIntensity.z)};
  // An interface word is placed by its rectangle, in canvas units; a word in the scene by its
  // transform.
  if (auto* rect = word->getComponent<engine::ui::RectTransform>()) {
    // A rectangle takes only the x and y of the offset; z is dropped.
    rect->setAnchoredPosition(rect->anchoredPosition() + engine::Vec2{offset.x, offset.y});
  } else {
    word->transform().setPosition(word->transform().position() + offset);
  }
  startRoutine(removeAfterWait());
}

// Waits destroyTime seconds, then removes the word and lets the next crossing through.
engine::Routine FloatingTextInstantiator::removeAfterWait() {
  co_await engine::WaitSeconds{destroyTime};
  // The word may already have been destroyed elsewhere. The flag is cleared in either case, or no
  // further word could appear.
  if (engine::SceneObject* word = currentFloatText.get()) engine::runtime().destroy(word);
  currentFloatText = nullptr;
  isAlreadyRunning = false;
}

void FloatingTextInstantiator::reflect(engine::TypeRegistry& r) {
  using Self = FloatingTextInstantiator;
  r.type<Self, engine::Component>("FloatingTextInstantiator")
      .field<&Self::OnBorderCross>("OnBorderCross")
      .field<&Self::floatTextTemplate>("floatTextTemplate")
      .field<&Self::destroyTime>("destroyTime")
      .field<&Self::randomizeIntensity>("randomizeIntensity")
      .field<&Self::feedbacks>("feedbacks")
      .handler<&Self::BorderCross>("BorderCross");
}
