// The run's reservoir of reusable objects, filed under a category ("type") and a name (usually
// the template's). Last in, first out within each key pair. It never trims itself: how much is
// parked is up to its users. A slot of the runtime: every run starts with an empty pool.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"

#include <cassert>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tamsel::Collections {

class ObjectPool : public engine::Subsystem {
 public:
  // The run's pool, created on first access (spelled so).
  static ObjectPool& intance();

  // Makes `object` a deactivated root object and parks it.
  void PutSceneObject(const std::string& type, const std::string& name,
                      engine::SceneObject* object);
  // The newest parked object that still exists and is inactive (the caller reactivates it);
  // entries found destroyed or active on the way are dropped. `source` names the caller in
  // diagnostics only.
  engine::SceneObject* GetSceneObject(const std::string& type, const std::string& name,
                                      const std::string& source = {});

  // Any kind of object: engine objects by pointer, plain objects by shared pointer. The pool
  // holds one kind per key pair; taking another kind out is the caller's error.
  template <class T>
  void PutObject(const std::string& type, const std::string& name, T obj) {
    stack(type, name).push_back(wrap(std::move(obj)));
  }
  template <class T>
  auto GetObjectByPop(const std::string& type, const std::string& name,
                      const std::string& source = {}) {
    auto top = peek<T>(type, name, source);
    if (std::vector<engine::Value>* s = find(type, name); s && !s->empty()) s->pop_back();
    return top;
  }
  template <class T>
  auto GetObjectByPeek(const std::string& type, const std::string& name,
                       const std::string& /*source*/ = {}) {
    return peek<T>(type, name, {});
  }
  // Replaces the newest parked object of the pair (or parks the first one).
  template <class T>
  void OverrideLastObject(const std::string& type, const std::string& name, T obj) {
    std::vector<engine::Value>& s = stack(type, name);
    if (!s.empty()) s.pop_back();
    s.push_back(wrap(std::move(obj)));
  }

  void RemoveAllObject(const std::string& type, const std::string& name);
  void ClearPool() { reservoir.clear(); }

 private:
  std::vector<engine::Value>& stack(const std::string& type, const std::string& name) {
    return reservoir[type][name];
  }
  std::vector<engine::Value>* find(const std::string& type, const std::string& name);

  template <class T>
  static engine::Value wrap(T* obj) {
    return engine::Value(static_cast<engine::Object*>(obj));
  }
  template <class T>
  static engine::Value wrap(std::shared_ptr<T> obj) {
    return engine::Value(engine::SharedRef::of(std::move(obj)));
  }

  // An engine object class gives T*, any other class std::shared_ptr<T>; empty for a missing
  // or destroyed top.
  template <class T>
  auto peek(const std::string& type, const std::string& name, const std::string&) {
    std::vector<engine::Value>* s = find(type, name);
    const engine::Value* top = s && !s->empty() ? &s->back() : nullptr;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      engine::Object* o = top ? top->object<engine::Object>() : nullptr;
      T* out = dynamic_cast<T*>(o);
      assert((out || !o) && "ObjectPool: the parked object is of another kind; park one per key");
      return out;
    } else {
      const engine::SharedRef held =
          top ? top->as<engine::SharedRef>().value_or(engine::SharedRef{}) : engine::SharedRef{};
      std::shared_ptr<T> out = held.as<T>();
      assert((out || !held.ptr) &&
             "ObjectPool: the parked object is of another kind; park one per key");
      return out;
    }
  }

  std::map<std::string, std::map<std::string, std::vector<engine::Value>>> reservoir;
};

}  // namespace Tamsel::Collections
