#include "engine/storage/nrbf/Document.h"

namespace engine::storage::nrbf {

ClassObject& Document::addClass(std::string name, std::string library) {
  auto info = std::make_shared<ClassInfo>();
  info->name = std::move(name);
  info->library = std::move(library);
  return addClass(std::move(info), false);
}

ClassObject& Document::addClass(std::shared_ptr<ClassInfo> info, bool valueType) {
  return adopt(std::unique_ptr<ClassObject>(new ClassObject(std::move(info), valueType)));
}

StringObject& Document::addString(std::string text) {
  return adopt(std::unique_ptr<StringObject>(new StringObject(std::move(text))));
}

ArrayObject& Document::addArray(MemberType elementType, std::vector<Value> items) {
  std::vector<std::int32_t> lengths{static_cast<std::int32_t>(items.size())};
  return addArray(ArrayKind::Single, std::move(lengths), std::move(elementType), std::move(items));
}

ArrayObject& Document::addArray(ArrayKind kind, std::vector<std::int32_t> lengths,
                                MemberType elementType, std::vector<Value> items) {
  return adopt(std::unique_ptr<ArrayObject>(
      new ArrayObject(kind, std::move(lengths), std::move(elementType), std::move(items))));
}

ArrayObject& Document::sharedEmptyArray(const MemberType& elementType) {
  for (ArrayObject* array : emptyArrays_) {
    if (array->elementType() == elementType) return *array;
  }
  ArrayObject& array = addArray(elementType, {});
  emptyArrays_.push_back(&array);
  return array;
}

}  // namespace engine::storage::nrbf
