// The pool of game ids a player can draw at random.
#pragma once

#include "engine/core/DataAsset.h"

#include <optional>
#include <string>
#include <vector>

class GamerIDData : public engine::DataAsset {
 public:
  std::vector<std::string> gameIds;

  // An entry drawn uniformly; none when the pool is empty.
  std::optional<std::string> GetRandomID() const;

  static void reflect(engine::TypeRegistry& r);
};
