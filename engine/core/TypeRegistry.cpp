/*
 * Keeps one TypeInfo per registered C++ type and answers look-ups by type, by name or by member.
 * The type map owns the entries while the name map and the base links point into them, so add
 * fills both maps and reset clears both. Member look-ups climb from the class to its bases.
 * Registration mistakes end the process instead of returning an error.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace engine {

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    if (t == &other) return true;
  }
  return false;
}

namespace {
// Searches the most derived class first, so a subclass entry hides a base entry of the same name.
// Within one class the earliest registered wins.
template <class Info>
const Info* findIn(const TypeInfo* start, std::string_view name,
                   const std::vector<Info>& (*list)(const TypeInfo&)) {
  for (const TypeInfo* t = start; t; t = t->base()) {
    for (const Info& info : list(*t)) {
      if (info.name == name) return &info;
    }
  }
  return nullptr;
}
}  // namespace

// The members are private; these accessors give findIn one shape for every kind.
struct TypeInfoLists {
  static const std::vector<FieldInfo>& fields(const TypeInfo& t) { return t.fields_; }
  static const std::vector<PropertyInfo>& properties(const TypeInfo& t) { return t.properties_; }
  static const std::vector<EventInfo>& events(const TypeInfo& t) { return t.events_; }
  static const std::vector<HandlerInfo>& handlers(const TypeInfo& t) { return t.handlers_; }
  static const std::vector<OperationInfo>& operations(const TypeInfo& t) { return t.operations_; }
};

const FieldInfo* TypeInfo::field(std::string_view name) const {
  return findIn(this, name, &TypeInfoLists::fields);
}
const PropertyInfo* TypeInfo::property(std::string_view name) const {
  return findIn(this, name, &TypeInfoLists::properties);
}
const EventInfo* TypeInfo::event(std::string_view name) const {
  return findIn(this, name, &TypeInfoLists::events);
}
const HandlerInfo* TypeInfo::handler(std::string_view name) const {
  return findIn(this, name, &TypeInfoLists::handlers);
}
const HandlerInfo* TypeInfo::handlerIgnoringCase(std::string_view name) const {
  const auto same = [name](const std::string& other) {
    // The size test must come first: std::equal is given no end for the second range and would
    // read past a shorter name.
    return other.size() == name.size() &&
           std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  };
  for (const TypeInfo* t = this; t; t = t->base()) {
    for (const HandlerInfo& info : t->handlers_) {
      if (same(info.name)) return &info;
    }
  }
  return nullptr;
}
const OperationInfo* TypeInfo::operation(std::string_view name) const {
  return findIn(this, name, &TypeInfoLists::operations);
}

// Nothing is hidden here, unlike in operation(): base overloads follow the derived ones, and
// operationFor relies on that order.
std::vector<const OperationInfo*> TypeInfo::operations(std::string_view name) const {
  std::vector<const OperationInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base_) {
    for (const OperationInfo& op : t->operations_) {
      if (op.name == name) out.push_back(&op);
    }
  }
  return out;
}

namespace {
// Matches the held type exactly, so an int does not fit Float; operationFor handles that
// conversion. An empty value also fits an operation that takes an object.
bool fits(OperationInfo::Takes takes, const Value& v) {
  using T = OperationInfo::Takes;
  switch (takes) {
    case T::Nothing:
      return true;
    case T::Text:
      return v.is<std::string>();
    case T::Bool:
      return v.is<bool>();
    case T::Int:
      return v.is<std::int32_t>();
    case T::Float:
      return v.is<float>();
    case T::Object:
      return v.is<ObjectRef>() || v.isEmpty();
  }
  return false;
}
}  // namespace

// An exact fit anywhere in the chain beats an overload without arguments, even one found earlier.
// With an int 3 and overloads taking nothing and float, the one taking nothing is chosen and arg
// stays an int; with the float overload alone, arg becomes 3.0f.
const OperationInfo* TypeInfo::operationFor(std::string_view name, Value& arg) const {
  const OperationInfo* chosen = nullptr;
  const auto overloads = operations(name);
  for (const OperationInfo* op : overloads) {
    if (op->takes != OperationInfo::Takes::Nothing && fits(op->takes, arg)) return op;
    if (op->takes == OperationInfo::Takes::Nothing && !chosen) chosen = op;
  }
  if (!chosen && arg.is<std::int32_t>()) {
    for (const OperationInfo* op : overloads) {
      if (op->takes == OperationInfo::Takes::Float) {
        arg = Value(float(*arg.as<std::int32_t>()));
        return op;
      }
    }
  }
  return chosen;
}

// The chain is gathered from derived to base, then read backwards. A name declared in both a class
// and its base appears twice, the base's field first.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base_)
    chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const FieldInfo& f : (*it)->fields_)
      out.push_back(&f);
  }
  return out;
}

// Built on first call, so registration code may run during static initialisation.
TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

TypeRegistry::TypeRegistry() {
  // The root gets no factory, so create() on it gives null.
  root_ = &add(typeid(Object), "Object", nullptr);
  root_->isObject_ = true;
}

// Destroys every TypeInfo, the old root included, so root_ must be made anew before the next
// look-up. The raised generation tells caches that their pointers are dead.
void TypeRegistry::reset() {
  byName_.clear();
  byType_.clear();
  enums_.clear();
  root_ = &add(typeid(Object), "Object", nullptr);
  root_->isObject_ = true;
  ++generation_;
}

// A base must exist already because its pointer is stored when the derived class is added, not
// looked up later.
void TypeRegistry::baseMissing(const std::string& name) {
  std::fprintf(stderr, "class '%s' is registered before its base class; register the base first\n",
               name.c_str());
  std::abort();
}

// Expects a type not yet in byType_; type<T>() checks that first. Names must be unique across all
// classes.
TypeInfo& TypeRegistry::add(std::type_index type, std::string name, const TypeInfo* base) {
  if (byName_.count(name)) {
    std::fprintf(stderr, "two classes registered under the name '%s'\n", name.c_str());
    std::abort();
  }
  auto info = std::make_unique<TypeInfo>();
  info->name_ = std::move(name);
  info->base_ = base;
  info->cpp_ = type;
  // Taken before the move below. The TypeInfo sits on the heap, so its address survives rehashing
  // of the maps and later classes can keep it as their base.
  TypeInfo& ref = *info;
  byName_[ref.name_] = &ref;
  byType_[type] = std::move(info);
  return ref;
}

const EnumInfo* TypeRegistry::enumInfo(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::find(std::string_view dottedName) const {
  auto it = byName_.find(dottedName);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second.get();
}

// Uses the object's runtime class. An unregistered subclass gives the root, not its nearest
// registered base.
const TypeInfo& TypeRegistry::typeOf(const Object& object) const {
  const TypeInfo* t = find(typeid(object));
  return t ? *t : *root_;
}

// The order is that of an unordered map, so callers must sort if they need it stable.
std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [type, info] : byType_)
    out.push_back(info.get());
  return out;
}

}  // namespace engine
