// The objects of a document: class records (user and system classes, boxed values, enums,
// structs), strings and arrays. A Document owns them; Values point at them.
#pragma once

#include "engine/core/Result.h"
#include "engine/storage/nrbf/MemberType.h"
#include "engine/storage/nrbf/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::storage::nrbf {

class Document;
namespace internal {
class ClassLayouts;
}

class Object {
 public:
  enum class Kind : std::uint8_t { Class, String, Array };

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  Kind kind() const { return kind_; }
  const ClassObject* asClass() const;
  const StringObject* asString() const;
  const ArrayObject* asArray() const;
  ClassObject* asClass();
  ArrayObject* asArray();
  // The object's place in its document's creation order.
  std::size_t documentIndex() const { return documentIndex_; }

 protected:
  explicit Object(Kind kind) : kind_(kind) {}

 private:
  friend class Document;
  Kind kind_;
  std::size_t documentIndex_ = 0;
};

// For error messages: "String", "class LevelSaveData", "array of Int32".
std::string describe(const Object& object);

struct MemberInfo {
  std::string name;
  MemberType type;
  friend bool operator==(const MemberInfo&, const MemberInfo&) = default;
};

// What a class record says about its class. Objects decoded from one class record and its
// ClassWithId repeats share one ClassInfo.
struct ClassInfo {
  std::string name;     // full type name with namespace, e.g. "Demo.PlayerSave", "System.Int32"
  std::string library;  // full assembly name; empty for .NET's own types (system classes)
  std::vector<MemberInfo> members;

  std::optional<std::size_t> indexOf(std::string_view member) const;
  friend bool operator==(const ClassInfo&, const ClassInfo&) = default;
};

class ClassObject final : public Object {
 public:
  const ClassInfo& info() const { return *info_; }
  // The description this object shares with its repeats; codecs build repeats from it.
  const std::shared_ptr<ClassInfo>& sharedInfo() const { return info_; }
  const std::string& className() const { return info_->name; }
  const std::string& library() const { return info_->library; }
  bool isSystemClass() const { return info_->library.empty(); }

  // Value types (enums, structs) are written inline where a typed member or element holds them;
  // other classes are written once at top level and referenced.
  bool isValueType() const { return valueType_; }
  void setValueType(bool valueType) { valueType_ = valueType; }

  std::size_t memberCount() const { return values_.size(); }
  const MemberInfo& member(std::size_t index) const { return info_->members[index]; }
  const Value& value(std::size_t index) const { return values_[index]; }
  std::span<const Value> values() const { return values_; }
  // The value of a member by name, or nullptr when the class has no such member.
  const Value* find(std::string_view name) const;

  // Sets a member, appending it if it is new. The first form declares the member by its value
  // (a primitive by its kind, a string as String, a class by its name and library, an array by
  // its element type); null needs the second form.
  ClassObject& set(std::string_view name, Value value);
  ClassObject& set(std::string_view name, MemberType type, Value value);
  // Replaces the value at `index` without changing the declaration.
  void setValue(std::size_t index, Value value) { values_[index] = std::move(value); }

  // Typed reads: fail with a message naming the class and the member when the member is missing
  // or holds something else. Nulls read as nullopt / nullptr where a null is legal.
  template <PrimitiveValue T>
  Result<T> get(std::string_view name) const;
  Result<std::optional<std::string_view>> getString(std::string_view name) const;
  Result<const ClassObject*> getClass(std::string_view name) const;
  Result<const ArrayObject*> getArray(std::string_view name) const;
  // An enum member: the value__ of the inline enum record, which must be of type T.
  template <PrimitiveValue T = std::int32_t>
  Result<T> getEnum(std::string_view name) const;
  // A List`1 member: its first _size items. A null list reads as no items.
  Result<std::span<const Value>> getList(std::string_view name) const;

 private:
  friend class Document;
  ClassObject(std::shared_ptr<ClassInfo> info, bool valueType, std::pmr::memory_resource* memory,
              internal::ClassLayouts* layouts);

  Result<const Value*> lookup(std::string_view name) const;
  Error wrongKind(std::string_view name, const Value& value, std::string_view expected) const;
  void ensureOwnInfo();

  std::shared_ptr<ClassInfo> info_;  // shared with repeats of the class; copied before a change
  std::pmr::vector<Value> values_;   // one per member, in member order
  internal::ClassLayouts* layouts_;  // the document's, for hand-built classes; else null
  bool valueType_ = false;
};

class StringObject final : public Object {
 public:
  const std::string& text() const { return text_; }  // UTF-8

 private:
  friend class Document;
  explicit StringObject(std::string text) : Object(Kind::String), text_(std::move(text)) {}
  std::string text_;
};

class ArrayObject final : public Object {
 public:
  ArrayKind arrayKind() const { return kind_; }
  const std::vector<std::int32_t>& lengths() const { return lengths_; }
  int rank() const { return static_cast<int>(lengths_.size()); }
  const MemberType& elementType() const { return elementType_; }

  // Elements in row-major order (the last index runs fastest).
  std::span<const Value> items() const { return items_; }
  std::pmr::vector<Value>& mutableItems() { return items_; }
  std::size_t size() const { return items_.size(); }
  const Value& operator[](std::size_t index) const { return items_[index]; }

  // The declaration of a member holding this array: PrimitiveArray for int[], Class for
  // "ItemSlot[]", SystemClass for "System.Int32[][]", ...
  MemberType typeAsMember() const;
  // The library the array's element type lives in (empty for .NET's own).
  const std::string& library() const;

 private:
  friend class Document;
  ArrayObject(ArrayKind kind, std::vector<std::int32_t> lengths, MemberType elementType,
              std::vector<Value> items);

  ArrayKind kind_;
  std::vector<std::int32_t> lengths_;
  MemberType elementType_;
  std::pmr::vector<Value> items_;  // big ones come back to the next document's arrays
};

}  // namespace engine::storage::nrbf
