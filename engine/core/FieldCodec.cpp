/*
 * Converts JSON to float tuples, rotations, colours and whole records, and words the type errors.
 * A record is read by walking the JSON keys and handing each value to the field registered under
 * that name; writing walks the registered fields instead. The first failure ends the read and is
 * returned, its path gaining a step at each level.
 */
#include "engine/core/FieldCodec.h"

namespace engine {

std::string jsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

// Elements are stored as they pass, so when [1, 2, "x"] fails at index 2, the first two floats of
// `out` have already changed.
Result<void> readFloats(const Json& j, float* out, std::size_t count, const char* what) {
  if (!j.is_array() || j.size() != count) return wrongType(what, j);
  for (std::size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) return wrongType("a number", j[i]).under(std::to_string(i));
    out[i] = j[i].get<float>();
  }
  return {};
}

Result<void> FieldCodec<Quat>::read(const Json& j, Quat& q, ReferenceResolver*) {
  if (j.is_array() && j.size() == 3) {
    Vec3 euler;
    if (auto r = readFloats(j, &euler.x, 3, "[x, y, z]"); !r) return r;
    q = Quat::euler(euler);
    return {};
  }
  if (auto r = readFloats(j, &q.x, 4, "Euler angles [x, y, z] or a quaternion [x, y, z, w]"); !r)
    return r;
  // A quaternion in content need not have unit length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
  q = q.normalized();
  return {};
}

Result<void> FieldCodec<Color>::read(const Json& j, Color& c, ReferenceResolver*) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    // The length is checked first because sscanf ignores whatever follows its pattern. "#ff8000"
    // gives 255, 128 and 0, and alpha keeps its preset 255, so the colour is opaque.
    if (s.size() == 7 && s[0] == '#') {
      n = std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b);
      if (n != 3) n = 0;
    } else if (s.size() == 9 && s[0] == '#') {
      n = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
      if (n != 4) n = 0;
    }
    if (n == 0) return Error{"expected a colour \"#rrggbb\" or \"#rrggbbaa\""};
    c = Color{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    return {};
  }
  if (j.is_array() && j.size() == 3) {
    c.a = 1;
    return readFloats(j, &c.r, 3, "[r, g, b]");
  }
  return readFloats(j, &c.r, 4, "a colour [r, g, b, a] or \"#rrggbb\"");
}

Result<void> readFields(const TypeInfo& type, void* target, const Json& j,
                        ReferenceResolver* refs) {
  if (!j.is_object()) return wrongType("an object of fields", j);
  // Fields that `j` does not name keep their present values.
  for (const auto& [key, value] : j.items()) {
    const FieldInfo* f = type.field(key);
    if (!f) return Error{"unknown field of " + type.name(), "/" + key};
    if (auto r = f->load(target, value, refs); !r) return std::move(r).takeError().under(key);
  }
  return {};
}

Json writeFields(const TypeInfo& type, const void* target) {
  Json o = Json::object();
  for (const FieldInfo* f : type.allFields())
    o[f->name] = f->save(target);
  return o;
}

}  // namespace engine
