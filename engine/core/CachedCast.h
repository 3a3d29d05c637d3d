// dynamic_cast answered from a small table per pair of classes. An object's dynamic class fixes
// whether it has a `T` part and where that part sits, so each class is searched once; a class
// that shares a table entry with another is searched again. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

template <class T, class From>
T* cachedCast(From* from) {
  static_assert(std::is_polymorphic_v<From>);
  if constexpr (std::is_base_of_v<T, From>) {
    return from;
  } else {
    if (!from) return nullptr;
    struct Entry {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = 0;
      bool isT = false;
    };
    static std::array<Entry, 64> kept;
    const std::type_info* type = &typeid(*from);
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    Entry& entry = kept[((bits >> 4) ^ (bits >> 10)) % kept.size()];
    if (entry.type != type) {
      T* t = dynamic_cast<T*>(from);
      entry.type = type;
      entry.isT = t != nullptr;
      entry.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(from) : 0;
    }
    return entry.isT ? reinterpret_cast<T*>(reinterpret_cast<char*>(from) + entry.offset) : nullptr;
  }
}

}  // namespace engine
