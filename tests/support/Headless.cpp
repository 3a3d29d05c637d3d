/*
 * Gives a test a live runtime and drives it frame by frame. The constructor sets the data folder
 * and refills the type registry before restart() builds the runtime from them. Objects go into one
 * scene, created when first asked for. The pointer gestures look up their control through the UI
 * subsystem, then run a frame after each change of the pointer.
 */
#include "tests/support/Headless.h"

#include "engine/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/routing/PointerRouter.h"
#include "engine/services/ServiceStore.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"

namespace testing_support {
namespace fs = std::filesystem;

Headless::Headless(std::string contentDir) : contentDir_(std::move(contentDir)) {
  engine::storage::setDataFolder(engine::storage::DataFolder(dataDir_.path()));
  // Every test starts from the game's classes alone; what an earlier test registered is gone.
  engine::registry().reset();
  registerGameTypes(engine::registry());
  restart();
}

void Headless::restart() {
  // This pointer came from the old runtime's scene manager; clearing it makes scene() create a
  // fresh scene in the next runtime.
  scene_ = nullptr;
  // The constructor's call finds no runtime yet, so only a later restart announces a quit.
  if (runtime_) runtime_->notifyQuit();
  runtime_.reset();
  engine::RuntimeSettings settings;
  settings.contentDir = contentDir_;
  runtime_ = std::make_unique<engine::Runtime>(settings);
  engine::installSubsystems(*runtime_);
}

Headless::~Headless() {
  // The runtime goes first, while the store and data folder it ran with are still set. dataDir_ is
  // deleted after this body, when the members are destroyed.
  runtime_.reset();
  engine::services::closeStore();
  engine::storage::resetDataFolder();
}

engine::Scene& Headless::scene() {
  if (!scene_) scene_ = &runtime_->scenes().create("Test");
  return *scene_;
}

engine::SceneObject& Headless::object(const std::string& name, engine::Transform* parent) {
  return scene().createObject(name, parent);
}

void Headless::tap(engine::ScriptedPointer& pointer, const std::string& control) {
  engine::ui::UiSystem* ui = rt().subsystem<engine::ui::UiSystem>();
  const auto r = ui ? ui->screenRectOf(control) : std::nullopt;
  // A failed ASSERT_TRUE returns from tap() alone; the calling test records the failure and runs
  // on.
  ASSERT_TRUE(r) << "no control '" << control << "' on screen";
  pointer.press({r->x + r->width / 2, r->y + r->height / 2});
  step();
  pointer.release();
  step();
}

void Headless::swipe(engine::ScriptedPointer& pointer, const std::string& control,
                     engine::Vec2 by) {
  engine::ui::UiSystem* ui = rt().subsystem<engine::ui::UiSystem>();
  const auto r = ui ? ui->screenRectOf(control) : std::nullopt;
  ASSERT_TRUE(r) << "no control '" << control << "' on screen";
  const engine::Vec2 from{r->x + r->width / 2, r->y + r->height / 2};
  pointer.press(from);
  step();
  constexpr int kMoves = 4;
  for (int i = 1; i <= kMoves; ++i) {
    // With by.x = 80 the pointer stands 20, 40, 60 and then 80 from the start.
    const float share = static_cast<float>(i) / kMoves;
    pointer.moveTo({from.x + by.x * share, from.y + by.y * share});
    step();
  }
  pointer.release();
  step();
}

}  // namespace testing_support
