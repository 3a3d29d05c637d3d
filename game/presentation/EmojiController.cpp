/*
 * Runs an endless routine that waits, picks a random effect from one of two lists by the side's
 * score, then spawns and plays it.
 */
#include "game/presentation/EmojiController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/presentation/ParticleController.h"

#include <spdlog/spdlog.h>

void EmojiController::onStart() {
  // Drawn once, before the routine starts, so the waits between effects are equally long.
  waitValue = engine::runtime().random().range(4.f, 6.f);
  startRoutine(cheer());
}

engine::Routine EmojiController::cheer() {
  for (;;) {
    co_await engine::WaitSeconds{waitValue};
    playOne();
  }
}

void EmojiController::playOne() {
  // Without a score this turn is skipped, but cheer goes on to the next wait.
  if (!score) return;
  const int side = isSupportingAI ? score->aiScore : score->playerScore;
  const auto& choices = side <= 6 ? winningEmojis : losingEmojis;
  if (choices.empty()) {
    spdlog::error("EmojiController on '{}': no emojis to play", sceneObject().name());
    return;
  }
  // The size is passed as the upper bound, so the index stays within the list only if the integer
  // range excludes that bound.
  const engine::Template* effect =
      choices[engine::runtime().random().range(0, static_cast<int>(choices.size()))].get();
  if (!effect) return;
  engine::SceneObject* made = ParticleController::Spawn(*effect, kPoolTag, transform());
  if (!made) return;
  // A controller is preferred; a bare particle system is played directly.
  if (auto* controller = made->getComponent<ParticleController>()) {
    controller->Play();
  } else if (auto* ps = made->getComponent<engine::ParticleSystem>()) {
    ps->Play();
  }
}

void EmojiController::reflect(engine::TypeRegistry& r) {
  using Self = EmojiController;
  r.type<Self, engine::Component>("EmojiController")
      .field<&Self::losingEmojis>("losingEmojis")
      .field<&Self::winningEmojis>("winningEmojis")
      .field<&Self::score>("score")
      .field<&Self::isSupportingAI>("isSupportingAI")
      .field<&Self::waitValue>("waitValue");
}
