// The headless test fixture: a runtime with every class registered, scenes built in a few lines
// or loaded from content, frames stepped with a fixed frame time.
//
//   TEST_F(Headless, Example) {
//     auto& probe = add<Probe>("probe");   // an object with a component in a fresh scene
//     step();                              // one frame of 1/60 s
//     advance(2.0f);                       // two seconds of frames
//   }
#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TempDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine {
class ScriptedPointer;
}

namespace testing_support {

// Runs in a data folder of its own (a fresh temporary one, kept across restart()), so no test
// reads or writes the player's files; a fixture may point the data folder elsewhere.
class Headless : public ::testing::Test {
 public:
  // Uses the real content folder unless a test passes its own.
  explicit Headless(std::string contentDir = GAPSHOT_CONTENT_DIR);
  ~Headless() override;

  engine::Runtime& rt() { return *runtime_; }
  // The data folder this test runs in.
  const std::filesystem::path& dataDir() const { return dataDir_.path(); }
  // The scene new objects go to (created on first use).
  engine::Scene& scene();
  engine::SceneObject& object(const std::string& name, engine::Transform* parent = nullptr);
  template <class T>
  T& add(const std::string& objectName) {
    return object(objectName).addComponent<T>();
  }

  // Ends the run and starts a new one on the same content, as a player restarting the game.
  void restart();

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      runtime_->frame(frameTime);
  }
  void advance(float seconds) { runtime_->advance(seconds, frameTime); }
  // Presses the pointer on the middle of the named interface control for a frame, then lets go
  // for a frame, as a tap does.
  void tap(engine::ScriptedPointer& pointer, const std::string& control);
  // Presses the pointer on the middle of the named control, moves it by `by` over four frames
  // and lets go, as a swipe does.
  void swipe(engine::ScriptedPointer& pointer, const std::string& control, engine::Vec2 by);

  float frameTime = 1.f / 60.f;

 private:
  TempDirectory dataDir_{"gapshot-data-"};
  std::unique_ptr<engine::Runtime> runtime_;
  std::string contentDir_;
  engine::Scene* scene_ = nullptr;
};

// A fixture whose runtime reads a temporary content folder that the test fills.
class HeadlessWithContent : public Headless {
 protected:
  HeadlessWithContent() : Headless(content_.dir()) {}
  static inline TempContent content_;
  const TempContent& content() const { return content_; }
};

}  // namespace testing_support
