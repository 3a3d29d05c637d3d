// Pops a praise word ("NICE", "SNIPER", ...) up at a random spot around this object whenever a
// puck crosses into the other half ("BorderCross"). One word at a time: crossings while a word
// is on show are ignored, not queued. The word goes into the template's first text field; an
// interface word (one with a rectangle) is offset in canvas units, any other in world units.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "game/core/RegisterEvent.h"

#include <string>
#include <vector>

class FloatingTextInstantiator : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent OnBorderCross;
  engine::Ref<engine::Template> floatTextTemplate;  // carries a text; empty: no words at all
  engine::Ref<engine::SceneObject> currentFloatText;
  float destroyTime = 1;                        // seconds of game time a word stays
  engine::Vec3 randomizeIntensity{0.5f, 0, 0};  // largest random offset per axis
  std::vector<std::string> feedbacks = defaultFeedbacks();
  bool isAlreadyRunning = false;

  void BorderCross(const Objs& = {});

  void onCreate() override;
  void onDestroy() override;

  static std::vector<std::string> defaultFeedbacks();
  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Routine removeAfterWait();
};
