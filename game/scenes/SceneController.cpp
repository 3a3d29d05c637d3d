/*
 * Turns scene requests into SceneData records and drives their loads, with or without the curtain.
 * A request event reaches a handler, ReadRequest checks it, CreateScene finds or makes the record
 * and links it to its parent, and the record overload of LoadScene either loads at once or puts
 * the record on transitionScenes and sets "Open". The engine's loaded and unloaded notices come
 * back through FindRecord to the same record, which then deals with its children. sceneMap and
 * transitionScenes hold the state that these steps share.
 */
#include "game/scenes/SceneController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/scenes/EngineScenes.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace Tamsel::SceneManagement {
namespace {

// Renders a request for the error log: a name, the number 1 and an empty value give ["menu", 1,
// empty].
std::string describe(const Objs& objs) {
  std::string out = "[";
  for (std::size_t i = 0; i < objs.size(); ++i) {
    const engine::Value& v = objs[i];
    if (i) out += ", ";
    if (auto s = v.as<std::string>()) {
      out += "\"" + *s + "\"";
    } else if (auto n = v.as<std::int32_t>()) {
      out += std::to_string(*n);
    } else if (auto b = v.as<bool>()) {
      out += *b ? "true" : "false";
    } else if (auto f = v.as<float>()) {
      out += std::to_string(*f) + "f";
    } else if (v.isEmpty()) {
      out += "empty";
    } else {
      out += "a value of another kind";
    }
  }
  return out + "]";
}

}  // namespace

// Without a scenes asset the map starts empty and CreateScene fills it as requests come in.
void SceneController::onCreate() {
  if (!scenes) return;
  for (const std::shared_ptr<SceneData>& record : scenes->data) {
    // The records are shared with the scenes asset, so flags and links left from earlier use are
    // cleared before the first request.
    record->ResetRuntime();
    if (!sceneMap.emplace(record->name, record).second) {
      spdlog::warn(
          "scene controller on '{}': scene '{}' is listed twice in '{}'; the first entry counts",
          sceneObject().name(), record->name, scenes->path());
    }
  }
}

void SceneController::onEnable() {
  engine::SceneManager& manager = engine::runtime().scenes();
  // The notices are signals without lifetimes of their own: the slots check the controller, which
  // an earlier listener of the same notice may have disabled or destroyed.
  const engine::Ref<SceneController> self(this);
  loadedToken_ = manager.sceneLoaded.connect([self](engine::Scene& scene, engine::LoadMode mode) {
    if (SceneController* c = self.get(); c && c->isActiveAndEnabled()) c->SceneLoaded(scene, mode);
  });
  unloadedToken_ = manager.sceneUnloaded.connect([self](engine::Scene& scene) {
    if (SceneController* c = self.get(); c && c->isActiveAndEnabled()) c->SceneUnloaded(scene);
  });
  // The strings are the handler names that reflect registers; keep the two in step.
  OnLoadScene.Register(this, "LoadScene");
  OnLoadSceneAsync.Register(this, "LoadSceneAsync");
  OnUnloadSceneAsync.Register(this, "UnloadSceneAsync");
}

// Undoes onEnable step by step, so that enabling again does not leave two connections for one
// notice.
void SceneController::onDisable() {
  engine::SceneManager& manager = engine::runtime().scenes();
  manager.sceneLoaded.disconnect(loadedToken_);
  manager.sceneUnloaded.disconnect(unloadedToken_);
  OnLoadScene.Unregister();
  OnLoadSceneAsync.Unregister();
  OnUnloadSceneAsync.Unregister();
}

// Element 2 has to be present even when there is no parent, while element 4 may be left out.
// ["menu", 1, empty, 0] reads as an additive load of a Default scene with no parent and limit -1.
std::optional<SceneController::Request> SceneController::ReadRequest(const Objs& objs,
                                                                     const char* handler) const {
  const auto name = objs.get<std::string>(0);
  const auto mode = objs.get<std::int32_t>(1);
  const bool parentGiven = objs.size() > 2 && (objs[2].isEmpty() || objs[2].is<std::string>());
  const auto type = objs.get<std::int32_t>(3);
  if (!name || name->empty() || !mode || (*mode != 0 && *mode != 1) || !parentGiven || !type ||
      *type < 0 || *type > 2) {
    spdlog::error(
        "scene controller on '{}': {} needs [scene name, load mode 0 or 1, parent name or empty, "
        "scene type 0 to "
        "2(, queue limit)], got {}",
        sceneObject().name(), handler, describe(objs));
    return std::nullopt;
  }
  // The casts rely on the range checks above. An empty parent value becomes "", which CreateScene
  // takes as no parent.
  return Request{*name, static_cast<engine::LoadMode>(*mode),
                 objs[2].as<std::string>().value_or(""), static_cast<SceneType>(*type),
                 objs.get<std::int32_t>(4).value_or(-1)};
}

void SceneController::LoadScene(const Objs& objs) {
  if (auto r = ReadRequest(objs, "LoadScene"))
    LoadScene(r->name, r->mode, r->parent, r->sceneType, r->limit);
}

void SceneController::LoadSceneAsync(const Objs& objs) {
  if (auto r = ReadRequest(objs, "LoadSceneAsync")) {
    LoadSceneAsync(r->name, r->mode, r->parent, r->sceneType, r->limit);
  }
}

// Differs from the async overload only in the isAsync flag; both go on to the record overload.
void SceneController::LoadScene(const std::string& name, engine::LoadMode mode,
                                const std::string& parent, SceneType sceneType,
                                std::int32_t sceneLimit) {
  LoadScene(CreateScene(name, mode, false, parent, sceneType), sceneLimit);
}

void SceneController::LoadSceneAsync(const std::string& name, engine::LoadMode mode,
                                     const std::string& parent, SceneType sceneType,
                                     std::int32_t sceneLimit) {
  LoadScene(CreateScene(name, mode, true, parent, sceneType), sceneLimit);
}

std::shared_ptr<SceneData> SceneController::Find(const std::string& name) const {
  auto it = sceneMap.find(name);
  return it == sceneMap.end() ? nullptr : it->second;
}

// Reuses an existing record instead of replacing it, so its children, loaded state and
// doTransitionAnim survive a new request while mode, isAsync and type are overwritten.
std::shared_ptr<SceneData> SceneController::CreateScene(const std::string& name,
                                                        engine::LoadMode mode, bool isAsync,
                                                        const std::string& parent,
                                                        SceneType sceneType) {
  // The parent is only looked up, never created.
  std::shared_ptr<SceneData> parentRecord = parent.empty() ? nullptr : Find(parent);
  std::shared_ptr<SceneData> record = Find(name);
  if (record) {
    record->mode = mode;
    record->isAsync = isAsync;
    record->sceneType = sceneType;
  } else {
    record = std::make_shared<SceneData>(name, mode, sceneType, isAsync);
    sceneMap.emplace(name, record);
  }
  // A parent below the record (or the record itself) would hold its load back for ever, and its
  // arrival would load it again without end.
  if (parentRecord && parentRecord->IsSelfOrAncestor(*record)) {
    spdlog::warn(
        "scene controller on '{}': '{}' cannot load under '{}', which depends on it; it loads "
        "without a "
        "parent",
        sceneObject().name(), name, parent);
    parentRecord = nullptr;
  }
  // Called with null too, which detaches the record from the parent of an earlier request.
  record->SetParent(parentRecord);
  return record;
}

void SceneController::LoadScene(const std::shared_ptr<SceneData>& sceneData,
                                std::int32_t sceneLimit) {
  if (!sceneData->doTransitionAnim) {
    sceneData->Load(sceneLimit);
    return;
  }
  // A scene that is already loaded counts as restarting: until it arrives again, loads of its
  // children are held back and unloading it is refused.
  sceneData->isRestarting = sceneData->isLoaded;
  // Listed before anything is loaded, because LoadSceneByAnimator takes its work from this list
  // and SceneLoaded looks for the record in it.
  transitionScenes.push_back(sceneData);
  if (!_animator) {
    // Without a curtain nothing would ever call LoadSceneByAnimator.
    spdlog::warn("scene controller on '{}': no curtain animator; '{}' loads without the curtain",
                 sceneObject().name(), sceneData->name);
    sceneData->Load(-1);
    return;
  }
  _animator->SetBool("Open", true);
}

void SceneController::LoadSceneByAnimator() {
  const auto waiting = transitionScenes;  // a synchronous load takes its record off the list
  // Load itself does not remove an entry; SceneLoaded does, so a record held back by its parent
  // stays listed until its scene arrives.
  for (const auto& record : waiting)
    record->Load(-1);
}

// The controller itself is the only element of the event.
void SceneController::DoAnimationComplete() {
  if (OnAnimationComplete) OnAnimationComplete->Invoke(Objs{engine::Value(this)});
}

void SceneController::UnloadSceneAsync(const Objs& objs) {
  const auto name = objs.get<std::string>(0);
  if (!name) {
    spdlog::error("scene controller on '{}': UnloadSceneAsync needs [scene name], got {}",
                  sceneObject().name(), describe(objs));
    return;
  }
  UnloadSceneAsync(*name);
}

// True means that a record was found, not that the scene is going: the record may still refuse,
// and its answer is not passed on.
bool SceneController::UnloadSceneAsync(const std::string& name) {
  std::shared_ptr<SceneData> record = Find(name);
  if (!record) return false;
  record->Unload();
  return true;
}

// The path lookup serves records that are keyed by path: "scenes/world/cave.scene" gives
// "world/cave". A path of seven characters or fewer leaves no key to look up.
std::shared_ptr<SceneData> SceneController::FindRecord(const engine::Scene& scene) const {
  if (auto record = Find(EngineScenes::NameOf(scene))) return record;
  const std::string path = EngineScenes::PathOf(scene);
  if (path.size() <= 7) return nullptr;
  const std::string key = path.substr(7);
  return Find(key.substr(0, key.find('.')));
}

// Scenes without a record are ignored. The record is updated first, so its children's loads are
// requested before "Open" goes back to false.
void SceneController::SceneLoaded(engine::Scene& scene, engine::LoadMode) {
  std::shared_ptr<SceneData> record = FindRecord(scene);
  if (!record) return;
  record->SceneLoaded();
  if (!record->doTransitionAnim) return;
  if (auto it = std::find(transitionScenes.begin(), transitionScenes.end(), record);
      it != transitionScenes.end()) {
    transitionScenes.erase(it);
    if (_animator) _animator->SetBool("Open", false);
  }
}

// The record is kept in sceneMap after its scene has gone, so a later request finds it with its
// settings.
void SceneController::SceneUnloaded(engine::Scene& scene) {
  if (std::shared_ptr<SceneData> record = FindRecord(scene)) record->SceneUnloaded();
}

void SceneController::reflect(engine::TypeRegistry& r) {
  using Self = SceneController;
  // The casts pick the overload that takes Objs, since each handler name also has overloads with
  // typed arguments.
  r.type<Self, engine::Component>("Tamsel.SceneManagement.SceneController")
      .field<&Self::scenes>("scenes")
      .field<&Self::OnAnimationComplete>("OnAnimationComplete")
      .field<&Self::OnLoadScene>("OnLoadScene")
      .field<&Self::OnLoadSceneAsync>("OnLoadSceneAsync")
      .field<&Self::OnUnloadSceneAsync>("OnUnloadSceneAsync")
      .field<&Self::_animator>("_animator")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::LoadScene)>("LoadScene")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::LoadSceneAsync)>("LoadSceneAsync")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::UnloadSceneAsync)>(
          "UnloadSceneAsync")
      .operation<&Self::LoadSceneByAnimator>("LoadSceneByAnimator")
      .operation<&Self::DoAnimationComplete>("DoAnimationComplete");
}

}  // namespace Tamsel::SceneManagement
