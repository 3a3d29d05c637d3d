// How each kind of field is read from content JSON, written back to JSON and read as a Value.
// Registered records and enumerations are found through the registry.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Gives the kind of a JSON value with its article, ready to stand after "got" in an error.
std::string jsonKindName(const Json& j);

// wrongType("a boolean", 3) reads "expected a boolean, got an integer".
inline Error wrongType(const char* expected, const Json& got) {
  return Error{std::string("expected ") + expected + ", got " + jsonKindName(got)};
}

// Left undefined, so a field of an unsupported type fails to compile. Each specialisation supplies
// read, write and value; the Enable slot lets one specialisation serve a whole family, such as all
// enumerations.
template <class T, class Enable = void>
struct FieldCodec;

// Marks the class templates that have codecs of their own, so that isRecord leaves them out. A new
// container codec needs an entry here too. Types such as std::string and TimeSpan still pass
// isRecord, but their full specialisations win over the record codec.
template <class T>
struct IsWrapper : std::false_type {};
template <class T>
struct IsWrapper<std::vector<T>> : std::true_type {};
template <class T>
struct IsWrapper<std::deque<T>> : std::true_type {};
template <class T>
struct IsWrapper<std::map<std::string, T>> : std::true_type {};
template <class T>
struct IsWrapper<Ref<T>> : std::true_type {};
template <class T>
struct IsWrapper<std::shared_ptr<T>> : std::true_type {};
// A plain record registered with the registry and embedded by value.
template <class T>
constexpr bool isRecord =
    std::is_class_v<T> && !std::is_base_of_v<Object, T> && !IsWrapper<T>::value;

template <>
struct FieldCodec<bool> {
  // Strict: 0, 1 and "true" are refused.
  static Result<void> read(const Json& j, bool& out, ReferenceResolver*) {
    if (!j.is_boolean()) return wrongType("a boolean", j);
    out = j.get<bool>();
    return {};
  }
  static Json write(bool v) { return v; }
  static Value value(bool v) { return v; }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  // Refuses what does not fit instead of letting the cast wrap: for an 8-bit unsigned field, 300
  // fails the upper check and -1 the lower one. A number with a fraction part, even 2.0, is not an
  // integer here.
  static Result<void> read(const Json& j, I& out, ReferenceResolver*) {
    if (j.is_number_integer()) {
      // The JSON library keeps non-negative parsed integers as unsigned, and is_number_integer
      // accepts both forms. Reading them as uint64_t keeps values above the int64_t maximum intact
      // for the range check.
      if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
          return Error{"integer out of range"};
        }
        out = static_cast<I>(u);
        return {};
      }
      auto s = j.get<std::int64_t>();
      // A positive value is compared as unsigned because the maximum of uint64_t, cast to int64_t,
      // would turn into -1 and refuse everything above zero.
      if (s < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
          (s > 0 && static_cast<std::uint64_t>(s) >
                        static_cast<std::uint64_t>(std::numeric_limits<I>::max()))) {
        return Error{"integer out of range"};
      }
      out = static_cast<I>(s);
      return {};
    }
    return wrongType("an integer", j);
  }
  static Json write(I v) { return v; }
  static Value value(I v) {
    // Unsigned 32-bit values take the 64-bit form, since 4'000'000'000 would not fit an int32_t.
    if constexpr (sizeof(I) <= 4 && std::is_signed_v<I>) {
      return Value(static_cast<std::int32_t>(v));
    } else {
      return Value(static_cast<std::int64_t>(v));
    }
  }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  // Integers are accepted as well, so content may write 1 for 1.0.
  static Result<void> read(const Json& j, F& out, ReferenceResolver*) {
    if (!j.is_number()) return wrongType("a number", j);
    out = j.get<F>();
    return {};
  }
  // Floats are written in their shortest exact form (1.1, not 1.100000023841858).
  static Json write(F v) { return std::isfinite(v) ? Json(shortest(v)) : Json(nullptr); }
  // to_chars yields the fewest digits that read back as the same float, and parsing those as a
  // double gives a number that prints just as short: 1.1f becomes "1.1", then the double 1.1.
  // Widening the float directly would carry its rounding error into the file.
  static double shortest(F v) {
    if constexpr (std::is_same_v<F, float>) {
      char buf[32];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
      // to_chars writes no terminating zero, which strtod needs, hence the string made from the
      // range.
      return ec == std::errc() ? std::strtod(std::string(buf, end).c_str(), nullptr) : double(v);
    } else {
      return v;
    }
  }
  static Value value(F v) { return Value(v); }
};

template <>
struct FieldCodec<std::string> {
  static Result<void> read(const Json& j, std::string& out, ReferenceResolver*) {
    if (!j.is_string()) return wrongType("a text", j);
    out = j.get<std::string>();
    return {};
  }
  static Json write(const std::string& v) { return v; }
  static Value value(const std::string& v) { return v; }
};

// Date-times and durations as their tick counts.
template <>
struct FieldCodec<TimeSpan> {
  // Takes whole ticks, not seconds: 1.5 s is written 15000000.
  static Result<void> read(const Json& j, TimeSpan& out, ReferenceResolver* r) {
    return FieldCodec<std::int64_t>::read(j, out.ticks, r);
  }
  static Json write(TimeSpan v) { return v.ticks; }
  static Value value(TimeSpan v) { return Value(v.ticks); }
};
template <>
struct FieldCodec<DateTime> {
  // Only the ticks travel through JSON: write leaves the kind out, and read keeps the kind `out`
  // already has.
  static Result<void> read(const Json& j, DateTime& out, ReferenceResolver* r) {
    return FieldCodec<std::int64_t>::read(j, out.ticks, r);
  }
  static Json write(DateTime v) { return v.ticks; }
  static Value value(DateTime v) { return Value(v.ticks); }
};

// Fixed-size float tuples: vectors, quaternions and colours as JSON arrays.
Result<void> readFloats(const Json& j, float* out, std::size_t count, const char* what);

template <>
struct FieldCodec<Vec2> {
  // readFloats fills the vector through &v.x as if it were an array, so the members must be
  // adjacent floats in the order of the JSON. The other tuples here rely on the same layout.
  static Result<void> read(const Json& j, Vec2& v, ReferenceResolver*) {
    return readFloats(j, &v.x, 2, "[x, y]");
  }
  static Json write(Vec2 v) { return Json::array({v.x, v.y}); }
  static Value value(Vec2 v) { return v; }
};
template <>
struct FieldCodec<Vec3> {
  static Result<void> read(const Json& j, Vec3& v, ReferenceResolver*) {
    return readFloats(j, &v.x, 3, "[x, y, z]");
  }
  static Json write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
  static Value value(Vec3 v) { return v; }
};
template <>
struct FieldCodec<Vec4> {
  static Result<void> read(const Json& j, Vec4& v, ReferenceResolver*) {
    return readFloats(j, &v.x, 4, "[x, y, z, w]");
  }
  static Json write(Vec4 v) { return Json::array({v.x, v.y, v.z, v.w}); }
  // An empty Value: four-component tuples can be read from and written to JSON, but have no Value
  // form here.
  static Value value(Vec4) { return {}; }
};
// Rotations are written as Euler angles in degrees [x, y, z], or as a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quat> {
  static Result<void> read(const Json& j, Quat& q, ReferenceResolver*);
  // Writes four numbers even when content gave Euler angles; read tells the two forms apart by the
  // array's length.
  static Json write(Quat q) { return Json::array({q.x, q.y, q.z, q.w}); }
  static Value value(Quat) { return {}; }
};
// Colours as [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static Result<void> read(const Json& j, Color& c, ReferenceResolver*);
  static Json write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
  static Value value(Color) { return {}; }
};

// Enumerations: their registered value names, or the number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  // Integers are stored without a look at the registered names, so they work for an unregistered
  // enumeration too. Names need the registration; without it a text ends in the type error at the
  // bottom.
  static Result<void> read(const Json& j, E& out, ReferenceResolver*) {
    const EnumInfo* info = registry().enumInfo(typeid(E));
    if (j.is_number_integer()) {
      out = static_cast<E>(j.get<std::int64_t>());
      return {};
    }
    if (j.is_string() && info) {
      for (const auto& [name, number] : info->values) {
        if (name == j.get<std::string>()) {
          out = static_cast<E>(number);
          return {};
        }
      }
      return Error{"'" + j.get<std::string>() + "' is no value of " + info->name};
    }
    return wrongType("an enumeration value", j);
  }
  // Written as the number, a form that read takes back whether or not the enumeration is
  // registered.
  static Json write(E v) { return static_cast<std::int64_t>(v); }
  static Value value(E v) { return Value(static_cast<std::int32_t>(v)); }
};

template <class T>
struct FieldCodec<Ref<T>> {
  // Null clears the reference. Any other value must be a text that `refs` can turn into an object,
  // so a caller that passes no resolver can still read null references. `out` is assigned only
  // once an object has been found.
  static Result<void> read(const Json& j, Ref<T>& out, ReferenceResolver* refs) {
    if (j.is_null()) {
      out = nullptr;
      return {};
    }
    if (!j.is_string()) return wrongType("a reference text or null", j);
    if (!refs) return Error{"references cannot be resolved here"};
    std::string problem;
    // The wanted class goes along because "#<id>" alone may mean the object or a component on it.
    Object* o = refs->resolve(j.get<std::string>(), registry().of<T>(), problem);
    if (!o) return Error{problem};
    // Checks the class again whatever the resolver returned; a mismatch leaves the reference empty
    // and is reported as an error.
    out = Ref<T>(dynamic_cast<T*>(o));
    if (!out) return Error{"'" + j.get<std::string>() + "' is not a " + registry().of<T>().name()};
    return {};
  }
  // The id identifies the live object; this is not the text form that read expects.
  static Json write(const Ref<T>& r) { return r ? Json{{"instanceID", r.id()}} : Json(nullptr); }
  static Value value(const Ref<T>& r) { return Value(r); }
};

// Ordered lists as JSON arrays.
template <class List>
struct ListCodec {
  using T = typename List::value_type;
  // Replaces the list instead of appending. Entries are built in a separate list and moved over
  // only when all have been read, so an error leaves `out` unchanged. A fault in the third entry
  // is reported under "2".
  static Result<void> read(const Json& j, List& out, ReferenceResolver* refs) {
    if (!j.is_array()) return wrongType("an array", j);
    // Parentheses matter: this makes j.size() default entries for the codecs to fill, so T must be
    // default-constructible.
    List items(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (auto r = FieldCodec<T>::read(j[i], items[i], refs); !r)
        return std::move(r).takeError().under(std::to_string(i));
    }
    out = std::move(items);
    return {};
  }
  static Json write(const List& v) {
    Json a = Json::array();
    for (const auto& e : v)
      a.push_back(FieldCodec<T>::write(e));
    return a;
  }
  static Value value(const List&) { return {}; }
};
template <class T>
struct FieldCodec<std::vector<T>> : ListCodec<std::vector<T>> {};
template <class T>
struct FieldCodec<std::deque<T>> : ListCodec<std::deque<T>> {};

// Text-keyed maps as JSON objects.
template <class T>
struct FieldCodec<std::map<std::string, T>> {
  // Replaces the whole map, so old keys missing from `j` disappear; as with lists, an error leaves
  // `out` as it was.
  static Result<void> read(const Json& j, std::map<std::string, T>& out, ReferenceResolver* refs) {
    if (!j.is_object()) return wrongType("an object", j);
    std::map<std::string, T> items;
    for (const auto& [key, value] : j.items()) {
      // items[key] creates a default entry, which the codec then fills in place.
      if (auto r = FieldCodec<T>::read(value, items[key], refs); !r)
        return std::move(r).takeError().under(key);
    }
    out = std::move(items);
    return {};
  }
  static Json write(const std::map<std::string, T>& m) {
    Json o = Json::object();
    for (const auto& [k, v] : m)
      o[k] = FieldCodec<T>::write(v);
    return o;
  }
  static Value value(const std::map<std::string, T>&) { return {}; }
};

// Reads the fields named in `j` into a registered record or object; unknown names are errors.
Result<void> readFields(const TypeInfo& type, void* target, const Json& j, ReferenceResolver* refs);
// Every field of a registered record or object, bases first.
Json writeFields(const TypeInfo& type, const void* target);

// Registered records embedded by value.
template <class R>
struct FieldCodec<R, std::enable_if_t<isRecord<R>>> {
  // Looks the record up on each call, so it needs to be registered only before its first use, not
  // before this template is instantiated. The fallback lets callers have a TypeInfo even when the
  // lookup finds none.
  static const TypeInfo& info() {
    const TypeInfo* t = registry().find(typeid(R));
    return t ? *t : registry().unregistered();
  }
  // Works on `out` in place, unlike lists and maps: fields missing from `j` keep their values, and
  // those read before an error stay changed.
  static Result<void> read(const Json& j, R& out, ReferenceResolver* refs) {
    return readFields(info(), &out, j, refs);
  }
  static Json write(const R& r) { return writeFields(info(), &r); }
  static Value value(const R&) { return {}; }
};

// Records shared by reference (an item slot that several views and events hold): read as a new
// record, written as the record, read as a Value that keeps the record's identity.
template <class R>
struct FieldCodec<std::shared_ptr<R>, std::enable_if_t<isRecord<R>>> {
  static Result<void> read(const Json& j, std::shared_ptr<R>& out, ReferenceResolver* refs) {
    if (j.is_null()) {
      out = nullptr;
      return {};
    }
    // A fresh record, so other holders of the old one do not see the change. Fields missing from
    // `j` therefore get the defaults of R, not the old record's values, and a failed read leaves
    // `out` pointing where it did.
    auto record = std::make_shared<R>();
    if (auto r = FieldCodec<R>::read(j, *record, refs); !r) return r;
    out = std::move(record);
    return {};
  }
  static Json write(const std::shared_ptr<R>& r) {
    // Only the contents are written, so two fields that share one record read back as two separate
    // records.
    return r ? FieldCodec<R>::write(*r) : Json(nullptr);
  }
  static Value value(const std::shared_ptr<R>& r) { return Value(SharedRef::of(r)); }
};

}  // namespace engine
