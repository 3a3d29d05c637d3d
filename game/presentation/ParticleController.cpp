/*
 * Follows one effect from Play to its end. Play starts the particle system and a routine that
 * polls until nothing is alive; the routine then parks the object if addToPoolOnFinish is set and
 * raises OnFinished. The id in aliveCheck_ ties these together: Play replaces a running check,
 * while Stop, which onDisable also goes through, cancels it. Spawn closes the circle by asking the
 * pool for a parked object before it instantiates the template.
 */
#include "game/presentation/ParticleController.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/timing/ObjectPool.h"

#include <spdlog/spdlog.h>

void ParticleController::onCreate() {
  _ps = sceneObject().getComponent<engine::ParticleSystem>();
  pool = &Tamsel::Collections::ObjectPool::intance();
}

void ParticleController::onEnable() {
  DoNormalPlay.Register(this, "NormalPlay");
  DoNormalStop.Register(this, "NormalStop");
}

void ParticleController::onDisable() {
  DoNormalPlay.Unregister();
  DoNormalStop.Unregister();
  Stop();
}

void ParticleController::NormalPlay(const Objs&) {
  Play();
}

void ParticleController::NormalStop(const Objs&) {
  Stop();
}

void ParticleController::Play() {
  engine::ParticleSystem* ps = _ps.get();
  // An effect that is already playing is not restarted and raises no second OnPlay, but its check
  // still starts afresh below.
  if (ps && !ps->isPlaying()) {
    ps->Play();
    OnPlay.raise(Objs{});
  }
  // Ends the check of an earlier Play first; two running side by side would each park the object
  // and raise OnFinished.
  StopCheckIfAlive();
  aliveCheck_ = startRoutine(checkIfAlive());
}

void ParticleController::Stop() {
  engine::ParticleSystem* ps = _ps.get();
  if (ps && ps->isPlaying()) {
    ps->Stop();
    OnStop.raise(Objs{});
  }
  // With the check gone, an effect that is stopped by hand raises OnStop but not OnFinished, and
  // is not parked by the routine.
  StopCheckIfAlive();
}

void ParticleController::StopCheckIfAlive() {
  if (aliveCheck_) stopRoutine(aliveCheck_);
  aliveCheck_ = 0;
}

namespace {

bool anyAlive(const engine::Transform& t) {
  // Searches depth first and ends at the first living system, so an effect whose root has run out
  // still counts as alive while a system below it lives.
  if (const auto* ps = t.sceneObject().getComponent<engine::ParticleSystem>(); ps && ps->IsAlive())
    return true;
  for (const engine::Transform* c : t.children()) {
    if (anyAlive(*c)) return true;
  }
  return false;
}

}  // namespace

bool ParticleController::alive() const {
  return anyAlive(transform());
}

engine::Routine ParticleController::checkIfAlive() {
  // Tested before the first wait, then every refreshRate seconds, so the end is noticed late: at
  // 0.5, an effect that dies after 1.2 s is seen as finished at about 1.5 s. Without a particle
  // system on this object the loop ends at once, whatever the children do.
  while (_ps && alive())
    co_await engine::WaitSeconds{refreshRate};
  // Cleared before parking, which deactivates the object: a Stop from onDisable then finds no id,
  // and this routine can go on to raise OnFinished.
  aliveCheck_ = 0;
  if (addToPoolOnFinish) PutObjectToPool();
  OnFinished.raise(Objs{});
}

void ParticleController::PutObjectToPool() {
  // The key is the tag plus the object's present name, while Spawn asks by the template's name, so
  // an instance must keep that name to be found again.
  if (pool) pool->PutSceneObject(poolTag, sceneObject().name(), &sceneObject());
  sceneObject().setActive(false);
}

engine::SceneObject* ParticleController::Spawn(const engine::Template& effect,
                                               const std::string& poolTag,
                                               engine::Transform& parent) {
  const std::string name = effect.json().value("name", std::string{});
  auto& pool = Tamsel::Collections::ObjectPool::intance();
  if (engine::SceneObject* parked = pool.GetSceneObject(poolTag, name, "ParticleController")) {
    // Moved before it is activated, so that code run on enabling already sees the new parent.
    parked->transform().setParent(&parent, false);
    parked->setActive(true);
    return parked;
  }
  engine::Runtime& rt = engine::runtime();
  auto made = engine::ContentLoader(rt.assets())
                  .instantiate(effect, *parent.sceneObject().scene(), &parent);
  if (!made) {
    spdlog::error("ParticleController: effect '{}': {}", effect.path(), made.error());
    return nullptr;
  }
  return made.value();
}

void ParticleController::reflect(engine::TypeRegistry& r) {
  using Self = ParticleController;
  r.type<Self, engine::Component>("ParticleController")
      .field<&Self::addToPoolOnFinish>("addToPoolOnFinish")
      .field<&Self::poolTag>("poolTag")
      .field<&Self::refreshRate>("refreshRate")
      .field<&Self::DoNormalPlay>("DoNormalPlay")
      .field<&Self::DoNormalStop>("DoNormalStop")
      .event<&Self::OnPlay>("OnPlay")
      .event<&Self::OnStop>("OnStop")
      .event<&Self::OnFinished>("OnFinished")
      .handler<&Self::NormalPlay>("NormalPlay")
      .handler<&Self::NormalStop>("NormalStop")
      .operation<&Self::Play>("Play")
      .operation<&Self::Stop>("Stop")
      .operation<&Self::PutObjectToPool>("PutObjectToPool")
      .operation<&Self::StopCheckIfAlive>("StopCheckIfAlive");
}
