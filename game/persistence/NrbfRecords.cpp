/*
 * Converts values through a table of codecs keyed by C++ type, which the constructor fills with
 * the built-in types. A record's codec walks its fields and calls the codec of each field's type,
 * so nested values go through the same table. encodeRoot and decodeRoot treat a primitive, a text
 * and an object at the root differently. Values travel as void pointers without a check, so the
 * type key must match the object behind the pointer.
 */
#include "game/persistence/NrbfRecords.h"

namespace {

// The kind crosses over by its number, so both enums must give the same kinds the same values.
nrbf::DateTime toNrbf(engine::DateTime d) {
  return {d.ticks, static_cast<nrbf::DateTimeKind>(static_cast<std::uint8_t>(d.kind))};
}
engine::DateTime fromNrbf(nrbf::DateTime d) {
  return {d.ticks, static_cast<engine::DateTime::Kind>(static_cast<std::uint8_t>(d.kind))};
}

// A primitive kept as the same C++ type in the game and in the document.
template <class T>
NrbfRecords::Codec primitive() {
  return {nrbf::MemberType::ofPrimitive(nrbf::primitiveTypeOf<T>()),
          [](nrbf::Document&, const void* v) { return nrbf::Value(*static_cast<const T*>(v)); },
          [](const nrbf::Value& v, void* out) {
            const T* p = v.get<T>();
            // A null here means the value is not held as a T; decoding fails and the target keeps
            // its old value.
            if (!p) return false;
            *static_cast<T*>(out) = *p;
            return true;
          }};
}

}  // namespace

const std::string& NrbfRecords::library() {
  static const std::string name = "Gapshot, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  return name;
}

NrbfRecords& NrbfRecords::instance() {
  static NrbfRecords records;
  return records;
}

NrbfRecords::NrbfRecords() {
  add(typeid(bool), primitive<bool>());
  add(typeid(std::int32_t), primitive<std::int32_t>());
  add(typeid(std::int64_t), primitive<std::int64_t>());
  add(typeid(float), primitive<float>());
  add(typeid(double), primitive<double>());
  add(typeid(std::string), {nrbf::MemberType::string(),
                            [](nrbf::Document& doc, const void* v) {
                              return doc.string(*static_cast<const std::string*>(v));
                            },
                            [](const nrbf::Value& v, void* out) {
                              // std::string has no null, so a null reference reads as empty text,
                              // and the difference is gone once the value is loaded.
                              if (v.isNull()) {
                                static_cast<std::string*>(out)->clear();
                                return true;
                              }
                              const nrbf::StringObject* s = v.asString();
                              if (!s) return false;
                              *static_cast<std::string*>(out) = s->text();
                              return true;
                            }});
  add(typeid(engine::DateTime),
      {nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::DateTime),
       [](nrbf::Document&, const void* v) {
         return nrbf::Value(toNrbf(*static_cast<const engine::DateTime*>(v)));
       },
       [](const nrbf::Value& v, void* out) {
         const nrbf::DateTime* d = v.get<nrbf::DateTime>();
         if (!d) return false;
         *static_cast<engine::DateTime*>(out) = fromNrbf(*d);
         return true;
       }});
  add(typeid(engine::TimeSpan),
      {nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::TimeSpan),
       [](nrbf::Document&, const void* v) {
         return nrbf::Value(nrbf::TimeSpan{static_cast<const engine::TimeSpan*>(v)->ticks});
       },
       [](const nrbf::Value& v, void* out) {
         const nrbf::TimeSpan* t = v.get<nrbf::TimeSpan>();
         if (!t) return false;
         static_cast<engine::TimeSpan*>(out)->ticks = t->ticks;
         return true;
       }});
}

// Null for an unregistered type. The pointer stays valid as more types are added, since
// unordered_map does not move its elements when it grows.
const NrbfRecords::Codec* NrbfRecords::find(std::type_index type) const {
  auto it = codecs_.find(type);
  return it == codecs_.end() ? nullptr : &it->second;
}

// Both lambdas keep this and the type by reference, so the two must outlive the codec. Field
// codecs are looked up at each call, not here: a field's type may be registered after the record,
// but until then the field is silently skipped.
NrbfRecords::Codec NrbfRecords::recordCodec(const engine::TypeInfo& type) const {
  const std::string name = type.name();
  Codec c;
  c.memberType = nrbf::MemberType::userClass(name, library());
  c.encode = [this, &type, name](nrbf::Document& doc, const void* v) {
    // Created before the fields are encoded, so nested objects enter the document after their
    // parent.
    nrbf::ClassObject& cls = doc.addClass(name, library());
    void* target = const_cast<void*>(v);
    for (const engine::FieldInfo* f : type.allFields()) {
      // decode applies the same test, so a field left out in writing is not demanded in reading.
      const Codec* fc = f->isReference ? nullptr : find(f->type);
      if (!fc) continue;
      cls.set(f->name, fc->memberType, fc->encode(doc, f->address(target)));
    }
    return nrbf::Value(cls);
  };
  c.decode = [this, &type](const nrbf::Value& v, void* out) {
    const nrbf::ClassObject* cls = v.asClass();
    if (!cls) return false;
    for (const engine::FieldInfo* f : type.allFields()) {
      const Codec* fc = f->isReference ? nullptr : find(f->type);
      if (!fc) continue;
      const nrbf::Value* member = cls->find(f->name);
      // One missing or unreadable member fails the whole record, so a newly registered field makes
      // files written without it unreadable. Fields are written as they are read: if the third
      // fails, the first two already hold new values. Extra members in the file are ignored.
      if (!member || !fc->decode(*member, f->address(out))) return false;
    }
    return true;
  };
  return c;
}

bool NrbfRecords::encodeRoot(std::type_index type, const void* value, nrbf::Document& doc) const {
  const Codec* c = find(type);
  if (!c) return false;
  if (c->memberType.isPrimitive()) {
    // Primitive codecs ignore their document, so this one only fills the parameter; the result is
    // built whole on the next lines.
    nrbf::Document single;
    nrbf::Value v = c->encode(single, value);
    doc = nrbf::singleValueDocument(v);
    return true;
  }
  if (c->memberType.binaryType == nrbf::BinaryType::String) {
    doc = nrbf::singleStringDocument(*static_cast<const std::string*>(value));
    return true;
  }
  // Records, lists and enums add their objects to the caller's document, whereas the two branches
  // above replace it.
  nrbf::Value root = c->encode(doc, value);
  if (!root.object()) return false;
  doc.setRoot(*root.object());
  return true;
}

bool NrbfRecords::decodeRoot(std::type_index type, const nrbf::Document& doc, void* out) const {
  const Codec* c = find(type);
  if (!c || !doc.root()) return false;
  if (c->memberType.isPrimitive()) {
    // A boxed primitive at the root: read it with the single-value reader for its kind.
    switch (c->memberType.primitive) {
      case nrbf::PrimitiveType::Boolean: {
        auto r = nrbf::readSingleValue<bool>(doc);
        // The comma expression assigns and then yields true; when the read failed, && stops before
        // it and the target is untouched. The cases below work the same way.
        return r && (*static_cast<bool*>(out) = r.value(), true);
      }
      case nrbf::PrimitiveType::Int32: {
        auto r = nrbf::readSingleValue<std::int32_t>(doc);
        return r && (*static_cast<std::int32_t*>(out) = r.value(), true);
      }
      case nrbf::PrimitiveType::Int64: {
        auto r = nrbf::readSingleValue<std::int64_t>(doc);
        return r && (*static_cast<std::int64_t*>(out) = r.value(), true);
      }
      case nrbf::PrimitiveType::Single: {
        auto r = nrbf::readSingleValue<float>(doc);
        return r && (*static_cast<float*>(out) = r.value(), true);
      }
      case nrbf::PrimitiveType::Double: {
        auto r = nrbf::readSingleValue<double>(doc);
        return r && (*static_cast<double*>(out) = r.value(), true);
      }
      case nrbf::PrimitiveType::DateTime: {
        auto r = nrbf::readSingleValue<nrbf::DateTime>(doc);
        return r && (*static_cast<engine::DateTime*>(out) = fromNrbf(r.value()), true);
      }
      case nrbf::PrimitiveType::TimeSpan: {
        auto r = nrbf::readSingleValue<nrbf::TimeSpan>(doc);
        return r && (static_cast<engine::TimeSpan*>(out)->ticks = r.value().ticks, true);
      }
      // A primitive added in the constructor needs its own case above, or it can be written as a
      // root but not read back.
      default:
        return false;
    }
  }
  if (c->memberType.binaryType == nrbf::BinaryType::String) {
    auto r = nrbf::readSingleValue<std::string>(doc);
    return r && (*static_cast<std::string*>(out) = r.value(), true);
  }
  // The cast only satisfies the parameter type; the codecs read the root through a const Value.
  return c->decode(nrbf::Value::reference(const_cast<nrbf::Object*>(doc.root())), out);
}
