// How the game's saved values become MS-NRBF objects and back. Primitives, texts, date-times and
// time spans are built in; records, lists and enums of the game register once, and a record is
// written with its registered fields in declaration order (engine-object references are never
// saved). Reading takes members by name and never depends on the class or library names a file
// carries.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Nrbf.h"

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace nrbf = engine::storage::nrbf;

class NrbfRecords {
 public:
  struct Codec {
    nrbf::MemberType memberType;
    std::function<nrbf::Value(nrbf::Document&, const void*)> encode;
    std::function<bool(const nrbf::Value&, void*)> decode;
  };

  // The library name our records carry.
  static const std::string& library();
  static NrbfRecords& instance();

  // A record registered with the type registry (its fields must already be registered).
  template <class R>
  void record();
  // std::vector<T> as a generic list of T (T registered first).
  template <class T>
  void list();
  // An enumeration written as an inline value of `typeName` with the member value__.
  template <class E>
  void enumeration(std::string typeName);

  const Codec* find(std::type_index type) const;
  template <class T>
  const Codec* find() const {
    return find(typeid(T));
  }

  // A whole document holding `value` at its root, the way .NET writes it.
  template <class T>
  bool encode(const T& value, nrbf::Document& doc) const;
  // The root of `doc` read as T; false when it holds anything else.
  template <class T>
  bool decode(const nrbf::Document& doc, T& out) const;

 private:
  NrbfRecords();
  bool encodeRoot(std::type_index type, const void* value, nrbf::Document& doc) const;
  bool decodeRoot(std::type_index type, const nrbf::Document& doc, void* out) const;
  Codec recordCodec(const engine::TypeInfo& type) const;
  void add(std::type_index type, Codec codec) { codecs_[type] = std::move(codec); }

  std::unordered_map<std::type_index, Codec> codecs_;
};

template <class R>
void NrbfRecords::record() {
  add(typeid(R), recordCodec(engine::registry().of<R>()));
}

template <class T>
void NrbfRecords::list() {
  const Codec* element = find<T>();
  if (!element) return;
  const nrbf::MemberType elementType = element->memberType;
  Codec c;
  c.memberType = nrbf::MemberType::systemClass(nrbf::listTypeName(elementType));
  c.encode = [this, elementType](nrbf::Document& doc, const void* v) {
    const Codec* e = find<T>();
    std::vector<nrbf::Value> items;
    for (const T& item : *static_cast<const std::vector<T>*>(v))
      items.push_back(e->encode(doc, &item));
    return nrbf::Value(nrbf::addList(doc, elementType, std::move(items)));
  };
  c.decode = [this](const nrbf::Value& v, void* out) {
    const nrbf::ClassObject* cls = v.asClass();
    if (!cls) return false;
    auto items = nrbf::listItems(*cls);
    if (!items) return false;
    const Codec* e = find<T>();
    std::vector<T> result(items.value().size());
    for (std::size_t i = 0; i < result.size(); ++i) {
      if (!e->decode(items.value()[i], &result[i])) return false;
    }
    *static_cast<std::vector<T>*>(out) = std::move(result);
    return true;
  };
  add(typeid(std::vector<T>), std::move(c));
}

template <class E>
void NrbfRecords::enumeration(std::string typeName) {
  Codec c;
  c.memberType = nrbf::MemberType::userClass(typeName, library());
  c.encode = [typeName](nrbf::Document& doc, const void* v) {
    return nrbf::Value(nrbf::addEnum(doc, typeName, library(),
                                     static_cast<std::int32_t>(*static_cast<const E*>(v))));
  };
  c.decode = [](const nrbf::Value& v, void* out) {
    const nrbf::ClassObject* cls = v.asClass();
    if (!cls) return false;
    auto value = cls->get<std::int32_t>("value__");
    if (!value) return false;
    *static_cast<E*>(out) = static_cast<E>(value.value());
    return true;
  };
  add(typeid(E), std::move(c));
}

template <class T>
bool NrbfRecords::encode(const T& value, nrbf::Document& doc) const {
  return encodeRoot(typeid(T), &value, doc);
}

template <class T>
bool NrbfRecords::decode(const nrbf::Document& doc, T& out) const {
  return decodeRoot(typeid(T), doc, &out);
}
