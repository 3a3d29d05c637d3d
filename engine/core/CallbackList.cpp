/*
 * Runs configured calls and converts their constant arguments to and from JSON. For an entry with
 * a target, invoke() settles the argument first, because the target's type picks the operation by
 * name and argument together. The reflect() functions register the members under the names used
 * for them in data.
 */
#include "engine/core/CallbackList.h"

#include "engine/core/TypeBuilder.h"

#include <spdlog/spdlog.h>

namespace engine {

Result<void> FieldCodec<Value>::read(const Json& j, Value& out, ReferenceResolver*) {
  // The JSON kind decides what the Value holds: 1 becomes an integer and 1.0 a float, which can
  // change the operation chosen later.
  switch (j.type()) {
    case Json::value_t::null:
      out = Value();
      return {};
    case Json::value_t::boolean:
      out = Value(j.get<bool>());
      return {};
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      out = Value(j.get<std::int32_t>());
      return {};
    case Json::value_t::number_float:
      out = Value(j.get<float>());
      return {};
    case Json::value_t::string:
      out = Value(j.get<std::string>());
      return {};
    default:
      return wrongType("a text, boolean, integer, number or null", j);
  }
}

Json FieldCodec<Value>::write(const Value& v) {
  return std::visit(
      [](const auto& x) -> Json {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::string> || std::is_same_v<X, bool> ||
                      std::is_arithmetic_v<X>) {
          return x;
        } else {
          // Anything but text, booleans and numbers is written as null, which read() turns back
          // into an empty Value.
          return nullptr;
        }
      },
      v.storage());
}

void CallbackList::invoke(const Value& value) const {
  for (const CallbackEntry& e : calls) {
    Object* target = e.target.get();
    if (!target) continue;
    // An object constant goes before a plain one, and both before `value`: with the constant 3,
    // invoke(0.5) passes 3.
    Value arg =
        e.objectArgument ? Value(e.objectArgument) : (e.argument.isEmpty() ? value : e.argument);
    const OperationInfo* chosen = target->type().operationFor(e.operation, arg);
    if (!chosen) {
      spdlog::debug("callback: {} has no operation '{}' for this argument", target->type().name(),
                    e.operation);
      continue;
    }
    chosen->call(targetOf(target), arg);
  }
}

void CallbackEntry::reflect(TypeRegistry& r) {
  r.type<CallbackEntry>("engine.CallbackEntry")
      .field<&CallbackEntry::target>("target")
      .field<&CallbackEntry::operation>("operation")
      .field<&CallbackEntry::argument>("argument")
      .field<&CallbackEntry::objectArgument>("objectArgument");
}

void CallbackList::reflect(TypeRegistry& r) {
  r.type<CallbackList>("engine.CallbackList").field<&CallbackList::calls>("calls");
}

}  // namespace engine
