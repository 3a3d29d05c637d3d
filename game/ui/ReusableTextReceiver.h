// A pooled text bubble that opens, optionally closes itself after `closeTime` seconds of game
// time, and goes back to the object pool ("MemorizeTimerText") when its clip says so.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/ui/Label.h"

#include <string>

namespace Tamsel::UI {

class ReusableTextReceiver : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> textMesh;
  engine::Ref<engine::Animator> animator;
  bool putObjectToPool = true;
  bool autoClose = false;
  float closeTime = 0;

  bool isClosed() const { return closed_; }

  void UpdateText(const std::string& text);
  void StartAnimation();
  void StopAnimation();
  void StartEnumerator();
  void StopEnumerator();
  void PutObjectToPool();

  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Routine closeAfterWait();
  engine::RoutineId closing_ = 0;
  bool closed_ = true;
};

}  // namespace Tamsel::UI
