// A crowd's emojis: every few seconds it plays a winning or a losing effect by how its side is
// doing (six or fewer pucks at home is winning).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "game/match/SOR_GameScore.h"

#include <vector>

class EmojiController : public engine::Component {
 public:
  static constexpr const char* kPoolTag = "Emoji";  // finished emojis park under it

  std::vector<engine::Ref<engine::Template>> losingEmojis;
  std::vector<engine::Ref<engine::Template>> winningEmojis;
  engine::Ref<SOR_GameScore> score;
  bool isSupportingAI = false;
  float waitValue = 0;  // seconds between emojis, drawn in 4..6 at start

  void onStart() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Routine cheer();
  void playOne();
};
