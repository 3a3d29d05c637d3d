// Dynamic values and the argument list that every event carries.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

// A shared reference to any object of the game that is not an engine object (records such as an
// item slot keep their identity when passed around).
struct SharedRef {
  std::shared_ptr<void> ptr;
  std::type_index type = typeid(void);

  template <class T>
  static SharedRef of(std::shared_ptr<T> p) {
    return {std::static_pointer_cast<void>(std::move(p)), typeid(T)};
  }
  template <class T>
  std::shared_ptr<T> as() const {
    return type == typeid(T) ? std::static_pointer_cast<T>(ptr) : nullptr;
  }
  friend bool operator==(const SharedRef& a, const SharedRef& b) { return a.ptr == b.ptr; }
};

using ObjectRef = Ref<Object>;

class Value {
 public:
  using Storage = std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t, float,
                               double, Vec2, Vec3, ObjectRef, SharedRef>;

  Value() = default;
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(bool b) : v_(b) {}
  Value(std::int32_t i) : v_(i) {}
  Value(std::int64_t i) : v_(i) {}
  Value(float f) : v_(f) {}
  Value(double d) : v_(d) {}
  Value(Vec2 v) : v_(v) {}
  Value(Vec3 v) : v_(v) {}
  Value(Object* o) : v_(ObjectRef(o)) {}
  template <class T>
  Value(const Ref<T>& r) : v_(ObjectRef(r.get())) {}
  Value(SharedRef r) : v_(std::move(r)) {}

  bool isEmpty() const { return std::holds_alternative<std::monostate>(v_); }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(v_);
  }
  // Checked read: empty when the value holds another type (an int is not a float).
  template <class T>
  std::optional<T> as() const {
    if (auto* p = std::get_if<T>(&v_)) return *p;
    return std::nullopt;
  }
  // An engine object of class T (null when the value is no object, a destroyed one, or another
  // class).
  template <class T>
  T* object() const {
    if (auto* p = std::get_if<ObjectRef>(&v_)) return dynamic_cast<T*>(p->get());
    return nullptr;
  }
  template <class T>
  std::shared_ptr<T> shared() const {
    if (auto* p = std::get_if<SharedRef>(&v_)) return p->as<T>();
    return nullptr;
  }
  const Storage& storage() const { return v_; }
  friend bool operator==(const Value&, const Value&) = default;

 private:
  Storage v_;
};

// The argument list of an event. "No list at all" (a raise without arguments) is distinct from an
// empty list.
class Args {
 public:
  Args() = default;
  Args(std::initializer_list<Value> values) : values_(values) {}
  explicit Args(std::vector<Value> values) : values_(std::move(values)) {}
  static Args absent() {
    Args a;
    a.absent_ = true;
    return a;
  }

  bool isAbsent() const { return absent_; }
  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  const Value& operator[](std::size_t i) const { return values_[i]; }
  const std::vector<Value>& values() const { return values_; }
  void push(Value v) { values_.push_back(std::move(v)); }

  // Checked positional reads; empty when out of range or of another type.
  template <class T>
  std::optional<T> get(std::size_t i) const {
    return i < values_.size() ? values_[i].as<T>() : std::nullopt;
  }
  template <class T>
  T* object(std::size_t i) const {
    return i < values_.size() ? values_[i].object<T>() : nullptr;
  }
  template <class T>
  std::shared_ptr<T> shared(std::size_t i) const {
    return i < values_.size() ? values_[i].shared<T>() : nullptr;
  }

 private:
  std::vector<Value> values_;
  bool absent_ = false;
};

}  // namespace engine
