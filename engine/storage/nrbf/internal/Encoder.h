// The encoder's plan of a document: which objects become top-level records, in what order and
// under which ids. The JSON form lists objects the same way, so its ids are the file's ids.
#pragma once

#include "engine/core/Result.h"
#include "engine/storage/nrbf/Document.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine::storage::nrbf::internal {

struct WritePlan {
  std::vector<std::pair<const Object*, std::int32_t>> topLevel;  // in stream order, root first
  std::vector<std::int32_t> ids;  // by document index: every object written, 0 for the rest
};

Result<std::vector<std::uint8_t>> encodeWithPlan(const Document& doc, WritePlan* plan);

}  // namespace engine::storage::nrbf::internal
