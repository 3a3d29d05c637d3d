// Everything content can reference: scene objects, components, data assets and resources.
// Objects are addressed through `Ref<T>` handles that read as empty once the target is
// destroyed, so no game code ever holds a dangling pointer.
#pragma once

#include "engine/core/SlotTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class TypeInfo;

using InstanceId = std::int32_t;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique among live objects; never 0.
  InstanceId instanceId() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // True from the moment `destroy` is called; the memory goes at the end of the frame.
  bool isDestroyed() const { return destroyed_; }

  // The registered class of this object (walks to the nearest registered base).
  const TypeInfo& type() const;

  // Looks up the live object with this id; null when there is none or it was destroyed.
  // Inline: event raises check every target with it.
  static Object* find(InstanceId id) {
    Object* o = findAllocated(id);
    return o && !o->destroyed_ ? o : nullptr;
  }
  // Also finds an object destroyed this frame, whose memory lives until the frame ends (for
  // undoing what it set up, from its disable and destroy callbacks).
  static Object* findAllocated(InstanceId id) {
    const auto bits = static_cast<std::uint32_t>(id);
    Object* const* o = slots().get(bits & kIndexMask, bits >> kIndexBits);
    return o ? *o : nullptr;
  }
  // Whether `object`, which was given `id` (non-zero) when it was made, is still alive and not
  // destroyed: one generation compare, as its slot's generation changes when its memory goes.
  // Event raises check every binding's owner with it.
  static bool isLive(const Object* object, InstanceId id) {
    const auto bits = static_cast<std::uint32_t>(id);
    return slots().generationAt(bits & kIndexMask) == bits >> kIndexBits && !object->destroyed_;
  }

 protected:
  friend class Runtime;
  bool destroyed_ = false;

 private:
  // Ids pack a slot index (low bits) with the slot's generation (never 0, so no id is 0). The
  // sign bit stays clear, which leaves 11 bits of generation: a slot is retired after its
  // 2,047th use, so a handle to a freed slot never matches the object that reuses it. A million
  // slots of 2,047 lives each last for two billion objects.
  static constexpr int kIndexBits = 20;
  static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr std::uint32_t kMaxGeneration = (1u << (31 - kIndexBits)) - 1;
  // Built before any code runs (no guard on each use) and never torn down, so objects that
  // outlive static destruction still find it.
  struct SlotStorage {
    constexpr SlotStorage() : table(kMaxGeneration) {}
    ~SlotStorage() {}
    union {
      SlotTable<Object*> table;
    };
  };
  static SlotStorage storage_;
  static SlotTable<Object*>& slots() { return storage_.table; }

  InstanceId id_;
  std::string name_;
  mutable const TypeInfo* type_ = nullptr;
};

// A non-owning handle. Reads as null once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), id_(object ? object->instanceId() : 0) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return id_ != 0 && isLive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // The target even if destroyed this frame; null once its memory is gone.
  T* peek() const {
    return id_ != 0 && Object::findAllocated(id_) == static_cast<const Object*>(ptr_) ? ptr_
                                                                                      : nullptr;
  }
  InstanceId id() const { return id_; }

  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.get() == b.get();
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  bool isLive() const { return Object::isLive(ptr_, id_); }
  T* ptr_ = nullptr;
  InstanceId id_ = 0;
};

}  // namespace engine
