// A bounded check of .NET type and assembly names as they appear in records. Names are never
// resolved to types; the check only refuses shapes save files have no use for (pointers,
// by-refs, escapes, an assembly name inside a class name) and bounds the work a name can cost.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage::nrbf::internal {

struct TypeNameLimits {
  std::size_t maxNodes = 20;        // type names in one name, generic arguments included
  std::size_t maxGenericDepth = 4;  // List`1[[Dictionary`2[[...]]]] nesting
};

// nullopt when acceptable, else why not.
std::optional<std::string> checkTypeName(std::string_view name, const TypeNameLimits& limits);
std::optional<std::string> checkLibraryName(std::string_view name);

}  // namespace engine::storage::nrbf::internal
