// Reads the board's emission at start and hears crossings, but the board does not flash.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/core/RegisterEvent.h"

class BoardFlash : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent OnBorderCross;
  engine::Ref<engine::MeshRenderer> boardRenderer;
  engine::Color boardEmissionColor{0, 0, 0, 1};  // read at start

  void BorderCross(const Objs& objs);

  void onCreate() override;
  void onDestroy() override;
  void onStart() override;

  static void reflect(engine::TypeRegistry& r);
};
