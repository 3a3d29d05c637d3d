/*
 * Previews the path of a held puck by simulating a copy of it in a separate scene and laying dots
 * along the result. Each frame onUpdate decides whether a preview is wanted and whether the pull
 * has changed enough; if so, PrepareScene readies the copy, the mirrored obstacles and the push
 * regions, and ShowExecuteTrajectory starts the run. During the run BeforeSimulationStep applies
 * the slings' push, and SimulationCompleted turns the markers into dots. While running_ is set no
 * new run starts; the copy and mirrors are kept for later ones.
 */
#include "game/simulation/PuckTrajectory.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Physics.h"
#include "game/match/GamePreferences.h"
#include "game/simulation/TrajectoryTypes.h"
#include "game/timing/ObjectPool.h"

#include <spdlog/spdlog.h>

namespace Tamsel::Simulation {

using Tamsel::Collections::ObjectPool;

namespace {

// A component of the same class on `to`, with the same configured fields (references apart).
engine::Component* copyComponent(const engine::Component& from, engine::SceneObject& to) {
  const engine::TypeInfo& info = engine::registry().typeOf(from);
  std::unique_ptr<engine::Object> made = info.create();
  auto* component = dynamic_cast<engine::Component*>(made.get());
  if (!component) return nullptr;
  engine::Json fields = engine::writeFields(info, static_cast<const engine::Object*>(&from));
  // References would tie the copy to the source's objects, so they are dropped; makeCopy and
  // copyCollider set what they need by hand.
  for (const engine::FieldInfo* f : info.allFields())
    if (f->isReference) fields.erase(f->name);
  if (auto read =
          engine::readFields(info, static_cast<engine::Object*>(component), fields, nullptr);
      !read) {
    spdlog::error("aim preview: copying {}: {}", info.name(), read.describe());
    return nullptr;
  }
  // Until here made owns the object, so the early returns destroy it; now ownership moves into the
  // pointer handed to addComponent.
  made.release();
  return &to.addComponent(std::unique_ptr<engine::Component>(component));
}

engine::Collider* copyCollider(const engine::Collider& from, engine::SceneObject& to) {
  auto* copy = static_cast<engine::Collider*>(copyComponent(from, to));
  if (copy) copy->material = from.material;
  return copy;
}

void matchPose(const engine::Transform& from, engine::Transform& to) {
  to.setPositionAndRotation(from.position(), from.rotation());
  // The mirrored objects are given no parent, so world scale becomes local scale: a local 2 under
  // a parent scaled by 3 is written as 6.
  to.setLocalScale(from.lossyScale());
}

}  // namespace

void PuckController::onCreate() {
  if (!rb) rb = getComponent<engine::Rigidbody>();
}

void PuckController::Execute() {
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  // Forces do not move a kinematic body, and a copied body can arrive with that flag set.
  body->setKinematic(false);
  executeForce.AddForce(*body);
}

bool PuckTrajectory::previewShown() const {
  // -1 stands for no saved choice and falls back to onByDefault; 0 means off, a positive value on.
  const std::int32_t choice = GamePreferences::store().getInt(kSettingKey, -1);
  return choice < 0 ? onByDefault : choice != 0;
}

void PuckTrajectory::onCreate() {
  if (!physicsSimulation) physicsSimulation = getComponent<PhysicsSimulation>();
  TrajectorySimulation::onCreate();
}

void PuckTrajectory::onDisable() {
  TrajectorySimulation::onDisable();
  running_ = false;
  hideDots();
}

bool PuckTrajectory::wantsPreview(engine::Transform*& held, engine::Vec3& force) const {
  const SlingForceController* s = sling.get();
  held = selectedUserPuckData ? selectedUserPuckData->selectedPuck.get() : nullptr;
  // Nobody would see the dots: a headless run spends nothing on them.
  if (!engine::runtime().screen().presented) return false;
  if (!s || !held || !previewShown()) return false;
  const engine::Vec3 p = held->position();
  const float pull = SlingForceController::PullDistance(p);
  // Only a puck pulled behind its band line, far enough to fire at full strength.
  if (p.z > -SlingForceController::kBandLineZ || pull < SlingForceController::kMinPull)
    return false;
  // Points against userShotDirection, with strength times pull as its length: strength 10 and pull
  // 0.5 give 5.
  force = -s->userShotDirection.Value().normalized() * (s->currentForceStrength * pull);
  return true;
}

void PuckTrajectory::onUpdate() {
  engine::Transform* held = nullptr;
  engine::Vec3 force;
  if (!wantsPreview(held, force)) {
    // Cleans up once; afterwards running_ is false and dots_ empty, so idle frames skip this.
    if (running_ || !dots_.empty()) {
      ClearTrajectory();
      running_ = false;
      hideDots();
    }
    return;
  }
  if (running_) return;
  // With refreshDistance 0.05, a move of 0.05 or a force change of 5 is enough for a new run.
  const bool moved = engine::distance(held->position(), lastPosition_) >= refreshDistance ||
                     (force - lastForce_).length() >= refreshDistance * 100.f;
  if (!moved && !dots_.empty()) return;
  PuckController* puck = held->getComponent<PuckController>();
  if (!puck) return;
  Register(*puck);
  PrepareScene();
  PuckController* copy = copy_.get();
  if (!copy) return;
  lastPosition_ = held->position();
  lastForce_ = force;
  // Acceleration mode leaves mass out, so the same force bends the path of a light and a heavy
  // puck alike.
  copy->executeForce = {force, engine::physics::ForceMode::Acceleration};
  simulatedSteps_ = 0;
  // Set before the call, so a completion that arrives inside it still ends with running_ false.
  running_ = true;
  ShowExecuteTrajectory(copy->instanceId());
}

PuckController* PuckTrajectory::makeCopy(const PuckController& puck) {
  engine::Scene* scene = simulationScene();
  if (!scene) return nullptr;
  engine::SceneObject& go = scene->createObject("PuckPreview");
  go.setActive(false);  // configured before it goes live
  go.setLayer(puck.sceneObject().layer());
  go.setHiddenFromHierarchy(true);
  const engine::Rigidbody* body = puck.rb.get();
  engine::Rigidbody* copyBody =
      body ? static_cast<engine::Rigidbody*>(copyComponent(*body, go)) : nullptr;
  for (const engine::Collider* c : puck.sceneObject().getComponents<engine::Collider>()) {
    if (!c->isTrigger) copyCollider(*c, go);
  }
  auto& controller = go.addComponent<PuckController>();
  controller.rb = copyBody;
  go.setActive(true);
  return &controller;
}

// Fixed and moving colliders that the copy can touch: rails, walls, props. Pucks and triggers stay
// out.
void PuckTrajectory::mirrorObstacles(engine::Scene& from, engine::Scene& to) {
  const engine::Physics* physics = engine::runtime().subsystem<engine::Physics>();
  // Taken from the copy, so copy_ must be set before this runs, as PrepareScene does.
  const int puckLayer = copy_ ? copy_->sceneObject().layer() : 0;
  std::vector<SlingForceController*> slings;
  from.collect(slings);
  for (SlingForceController* s : slings)
    if (auto* box = s->getComponent<engine::BoxCollider>()) launchAreas_.push_back({s, box});
  std::vector<engine::Collider*> colliders;
  from.collect(colliders);
  for (engine::Collider* c : colliders) {
    const engine::Rigidbody* body = c->attachedRigidbody();
    if (c->isTrigger || (body && !body->isKinematic)) continue;
    if (physics && !physics->layers().collides(c->sceneObject().layer(), puckLayer)) continue;
    engine::SceneObject& go = to.createObject(c->sceneObject().name());
    go.setActive(false);
    go.setLayer(c->sceneObject().layer());
    go.setHiddenFromHierarchy(true);
    matchPose(c->transform(), go.transform());
    copyCollider(*c, go);
    // The pose version noted here lets syncMirrors leave the copy in place until its source moves.
    mirrors_.push_back({c, &go, c->transform().poseVersion()});
  }
}

void PuckTrajectory::syncMirrors() {
  for (Mirror& m : mirrors_) {
    engine::SceneObject* go = m.copy.get();
    if (!go) continue;
    const engine::Collider* source = m.source.get();
    // A destroyed or disabled source switches its copy off, so the preview does not bounce off
    // something that is gone.
    go->setActive(source && source->isActiveAndEnabled());
    // Matched only when the source moved: every match places the copy in its world again.
    if (!source || source->transform().poseVersion() == m.sourcePose) continue;
    matchPose(source->transform(), go->transform());
    m.sourcePose = source->transform().poseVersion();
  }
}

void PuckTrajectory::findPushRegions(const PuckController& copy) {
  pushRegions_.clear();
  const engine::Collider* own = copy.getComponent<engine::Collider>();
  // The box is widened by the puck's radius, so testing the puck's centre also catches a touching
  // edge: a box 4 wide and a radius of 0.5 give a reach of 2 + 0.5 = 2.5 in x.
  const float reach = own ? own->shape().radius : 0.f;
  for (const LaunchArea& area : launchAreas_) {
    const SlingForceController* s = area.sling.get();
    const engine::BoxCollider* box = area.box.get();
    if (!s || !box || !box->isActiveAndEnabled()) continue;
    const engine::Vec3 half = box->shape().size / 2.f;
    pushRegions_.push_back(
        {box->transform().position() + box->center, half.x + reach, half.z + reach, s->isAI});
  }
}

void PuckTrajectory::PrepareScene() {
  PuckController* instance = registeredObject.instance.get();
  if (!instance) return;
  // Skipped while the copy lives, so later runs reuse it. The copy is made first because
  // mirrorObstacles reads its layer.
  if (!copy_) {
    copy_ = makeCopy(*instance);
    engine::Scene* main = instance->sceneObject().scene();
    engine::Scene* sim = simulationScene();
    if (copy_ && main && sim) mirrorObstacles(*main, *sim);
  }
  PuckController* copy = copy_.get();
  if (!copy) return;
  copy->transform().setLocalScale(instance->transform().lossyScale());
  Register(*copy);
  syncMirrors();
  findPushRegions(*copy);
}

void PuckTrajectory::BeforeSimulationStep() {
  PuckController* copy = copy_.get();
  engine::Rigidbody* body = copy ? copy->rb.get() : nullptr;
  if (!body) return;
  const float dt = engine::runtime().time().fixedDeltaTime;
  // The count is read before it grows, so the first step is at time 0. With dt 0.25 and delays
  // adding up to 1, steps 0 to 3 count as just shot and step 4 does not.
  const bool justShot = static_cast<float>(simulatedSteps_++) * dt <
                        SlingForceController::kShotDelay + SlingForceController::kRearmDelay;
  const engine::Vec3 p = copy->transform().position();
  for (const PushRegion& r : pushRegions_) {
    // Regions with isAI set push from the first step, the others once the delays are over. Height
    // is ignored, and overlapping regions each add their push.
    if ((!r.isAI && justShot) || std::abs(p.x - r.centre.x) > r.reachX ||
        std::abs(p.z - r.centre.z) > r.reachZ)
      continue;
    body->addForce(SlingForceController::PushTowardsMiddle(p, r.isAI),
                   engine::ForceMode::Acceleration);
  }
}

void PuckTrajectory::SyncObject(engine::InstanceId id) {
  TrajectorySimulation::SyncObject(id);
  PuckController* copy = referenceOf(id);
  PuckController* puck = registeredObject.instance.get();
  if (!copy || !puck) return;
  if (engine::Rigidbody* from = puck->rb.get(), *to = copy->rb.get(); from && to) {
    // Velocities come from the real puck, so motion left over from the last run does not carry
    // into the next.
    to->setVelocity(from->velocity());
    to->setAngularVelocity(from->angularVelocity());
  }
}

std::optional<BallMarker> PuckTrajectory::CreateMarker(engine::InstanceId id,
                                                       std::vector<BallMarker>& list) {
  std::optional<BallMarker> m = TrajectorySimulation::CreateMarker(id, list);
  PuckController* copy = referenceOf(id);
  // The marker exists twice, as the returned value and as the last entry of the list, which the
  // base must have appended; both get the velocity.
  if (m && copy && copy->rb) list.back().velocity = m->velocity = copy->rb->velocity();
  return m;
}

void PuckTrajectory::SimulationCompleted(PuckController* reference, std::vector<BallMarker> list,
                                         engine::Object* caller) {
  running_ = false;
  // Must precede the move below, which gives the list away.
  showDots(list);
  TrajectorySimulation::SimulationCompleted(reference, std::move(list), caller);
}

// A dot every dotSpacing along the way and one where it ends. The dots of the last preview are
// moved to their new places; only the missing ones come from the pool and only the spare go back.
void PuckTrajectory::showDots(const std::vector<BallMarker>& list) {
  const engine::Template* tmpl = dotTemplate.get();
  engine::Scene* main = sceneObject().scene();
  std::size_t shown = 0;
  auto place = [&](engine::Vec3 at) {
    // Slots from the last preview are reused; one whose object is gone is refilled in place rather
    // than appended.
    engine::SceneObject* dot = shown < dots_.size() ? dots_[shown].get() : nullptr;
    if (!dot) {
      dot = ObjectPool::intance().GetSceneObject(poolTag, tmpl->name());
      if (!dot) {
        auto made = engine::ContentLoader(engine::runtime().assets()).instantiate(*tmpl, *main);
        if (!made) {
          spdlog::error("aim preview: {}", made.error());
          return false;
        }
        dot = made.value();
      }
      if (shown < dots_.size()) {
        dots_[shown] = dot;
      } else {
        dots_.emplace_back(dot);
      }
    }
    dot->transform().setPosition(at);
    dot->setActive(true);
    ++shown;
    return true;
  };
  if (tmpl && main && !list.empty()) {
    float next = dotSpacing;
    for (const BallMarker& m : list) {
      // Spacing is measured from the marker last used, not on a fixed grid. With dotSpacing 1 and
      // displacements 0.4, 1.1, 1.9, 2.3 and 2.5, dots go to 1.1 and 2.3, and the end dot to 2.5.
      if (m.displacement < next) continue;
      if (!place(m.point)) break;
      next = m.displacement + dotSpacing;
    }
    place(list.back().point);
  }
  // With an empty list or no template, shown is still 0 and the dots of the last preview all go.
  hideDots(shown);
}

void PuckTrajectory::hideDots(std::size_t keep) {
  if (dots_.size() <= keep) return;
  const engine::Template* tmpl = dotTemplate.get();
  ObjectPool& pool = ObjectPool::intance();
  for (std::size_t i = keep; i < dots_.size(); ++i) {
    if (engine::SceneObject* dot = dots_[i].get())
      pool.PutSceneObject(poolTag, tmpl ? tmpl->name() : std::string(), dot);
  }
  // Pooled dots are forgotten here, so a later preview does not move one that the pool has since
  // handed out elsewhere.
  dots_.erase(dots_.begin() + static_cast<std::ptrdiff_t>(keep), dots_.end());
}

void PuckController::reflect(engine::TypeRegistry& r) {
  r.type<PuckController, engine::Component>("PuckController")
      .field<&PuckController::rb>("rb")
      .field<&PuckController::executeForce>("executeForce")
      .operation<&PuckController::Execute>("Execute");
}

void PuckTrajectory::reflect(engine::TypeRegistry& r) {
  registerTrajectory<PuckController, BallMarker>(
      r, "Tamsel.Simulation.TrajectorySimulation<PuckController,BallMarker>");
  // The copy, mirrors and dots are not registered here: PrepareScene and showDots build them at
  // run time.
  r.type<PuckTrajectory, TrajectorySimulation<PuckController, BallMarker>>("PuckTrajectory")
      .field<&PuckTrajectory::selectedUserPuckData>("selectedUserPuckData")
      .field<&PuckTrajectory::sling>("sling")
      .field<&PuckTrajectory::dotTemplate>("dotTemplate")
      .field<&PuckTrajectory::poolTag>("poolTag")
      .field<&PuckTrajectory::dotSpacing>("dotSpacing")
      .field<&PuckTrajectory::onByDefault>("onByDefault")
      .field<&PuckTrajectory::refreshDistance>("refreshDistance");
}

}  // namespace Tamsel::Simulation
