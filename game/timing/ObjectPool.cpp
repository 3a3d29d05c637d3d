/*
 * Parks scene objects detached and inactive, and hands them back newest first. Lookups through
 * find leave the map unchanged, while parking creates the key pair when it is new.
 */
#include "game/timing/ObjectPool.h"

namespace Tamsel::Collections {

ObjectPool& ObjectPool::intance() {
  return engine::runtime().ensureSubsystem<ObjectPool>();
}

std::vector<engine::Value>* ObjectPool::find(const std::string& type, const std::string& name) {
  auto t = reservoir.find(type);
  if (t == reservoir.end()) return nullptr;
  auto n = t->second.find(name);
  return n == t->second.end() ? nullptr : &n->second;
}

void ObjectPool::PutSceneObject(const std::string& type, const std::string& name,
                                engine::SceneObject* object) {
  std::vector<engine::Value>& s = stack(type, name);
  if (!object) return;
  object->transform().setParent(nullptr);
  object->setActive(false);
  s.push_back(engine::Value(static_cast<engine::Object*>(object)));
}

engine::SceneObject* ObjectPool::GetSceneObject(const std::string& type, const std::string& name,
                                                const std::string&) {
  std::vector<engine::Value>* s = find(type, name);
  while (s && !s->empty()) {
    auto* o = s->back().object<engine::SceneObject>();
    s->pop_back();
    // An object switched on again while parked is in use elsewhere, so it is dropped and the next
    // older one is tried.
    if (o && !o->activeInHierarchy()) return o;
  }
  return nullptr;
}

void ObjectPool::RemoveAllObject(const std::string& type, const std::string& name) {
  // Forgets the entries without destroying the scene objects; the emptied key pair stays.
  if (std::vector<engine::Value>* s = find(type, name)) s->clear();
}

}  // namespace Tamsel::Collections
