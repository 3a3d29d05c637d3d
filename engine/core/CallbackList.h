// The engine's configurable list of calls: entries of target object, operation name and an
// optional constant argument, invoked in order. Buttons, toggles, sliders, animation events and
// game listeners carry one.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace engine {

struct CallbackEntry {
  Ref<Object> target;
  std::string operation;
  // The constant to pass; when empty, the value given to invoke() is passed instead.
  Value argument;
  Ref<Object> objectArgument;  // an engine object as the constant, when set

  static void reflect(TypeRegistry& r);
};

class CallbackList {
 public:
  std::vector<CallbackEntry> calls;

  // Calls each entry in order; `value` is passed to entries without a constant (a toggle's new
  // state, a slider's new value). Unknown operations and mismatched arguments are skipped.
  void invoke(const Value& value = {}) const;
  bool empty() const { return calls.empty(); }

  static void reflect(TypeRegistry& r);
};

template <>
struct FieldCodec<Value> {
  static Result<void> read(const Json& j, Value& out, ReferenceResolver*);
  static Json write(const Value& v);
  static Value value(const Value& v) { return v; }
};

}  // namespace engine
