// Plays a particle effect, tells when it has finished, and parks a finished one in the object
// pool for reuse (Spawn takes it out again).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/ParticleSystem.h"
#include "game/core/EventAction.h"
#include "game/core/RegisterEvent.h"

#include <string>

namespace Tamsel::Collections {
class ObjectPool;
}

class ParticleController : public engine::Component {
 public:
  bool addToPoolOnFinish = false;
  std::string poolTag;
  float refreshRate = 0.5f;  // seconds between checks that the effect still lives
  Tamsel::Events::RegisterEvent DoNormalPlay;
  Tamsel::Events::RegisterEvent DoNormalStop;
  Tamsel::Events::EventAction OnPlay;
  Tamsel::Events::EventAction OnStop;
  Tamsel::Events::EventAction OnFinished;

  engine::ParticleSystem* particle() const { return _ps.get(); }

  void Play();
  void Stop();
  void NormalPlay(const Objs& objs);
  void NormalStop(const Objs& objs);
  void PutObjectToPool();
  void StopCheckIfAlive();

  // An instance of `effect` under `parent`: one parked under `poolTag` and the template's name
  // if there is one, else a new one. Null (and logged) when the template does not instantiate.
  static engine::SceneObject* Spawn(const engine::Template& effect, const std::string& poolTag,
                                    engine::Transform& parent);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Routine checkIfAlive();
  bool alive() const;

  engine::Ref<engine::ParticleSystem> _ps;
  engine::RoutineId aliveCheck_ = 0;
  Tamsel::Collections::ObjectPool* pool = nullptr;
};
