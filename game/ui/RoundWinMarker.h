// Round-win markers of the match overlay. Both hear the versus flow's round result
// ("UpdateAnim": objs[2] player won, objs[3] the winner's win count including this round) and
// open through their animator's "Open" flag; the end of the opening clip calls ActiveComplete.
#pragma once

#include "engine/animation/Animator.h"
#include "game/core/RegisterEvent.h"

// The base both share: the animator's "Open" flag and the completion notice.
class RoundWinMarker : public engine::Component {
 public:
  bool isUser = false;  // marks the player's side
  Tamsel::Events::RegisterEvent OnUpdate;
  Tamsel::Events::EventAction OnActiveComplete;  // [this]
  engine::Ref<engine::Animator> animator;

  virtual void UpdateAnim(const Objs& objs) = 0;
  void Active();
  void Deactive();
  void ActiveComplete() { OnActiveComplete.raise(Objs{this}); }

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  // Whether the round result names this side as the winner.
  bool wonBy(const Objs& objs) const { return objs.get<bool>(2) == isUser; }
};

// One crown: it lights when its side wins its `roundTarget`-th round.
class UICrownController : public RoundWinMarker {
 public:
  std::int32_t roundTarget = 1;

  void UpdateAnim(const Objs& objs) override;

  static void reflect(engine::TypeRegistry& r);
};

// A side's name tag: it springs up whenever its side wins a round.
class UIPlayerTagController : public RoundWinMarker {
 public:
  void UpdateAnim(const Objs& objs) override;

  static void reflect(engine::TypeRegistry& r);
};
