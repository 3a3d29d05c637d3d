// Which of the 32 layers collide with which: a symmetric 32x32 bit matrix, all set by default.
#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>

namespace engine::physics {

class LayerMatrix {
 public:
  constexpr LayerMatrix() { rows_.fill(~0u); }

  static constexpr bool isLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

  // Out-of-range layers are ignored (the call changes nothing, the query says false).
  constexpr void set(int a, int b, bool collide) {
    if (!isLayer(a) || !isLayer(b)) return;
    if (collide) {
      rows_[a] |= bit(b);
      rows_[b] |= bit(a);
    } else {
      rows_[a] &= ~bit(b);
      rows_[b] &= ~bit(a);
    }
  }
  constexpr bool collides(int a, int b) const {
    return isLayer(a) && isLayer(b) && (rows_[a] & bit(b)) != 0;
  }
  // Bit b set when layer collides with layer b.
  constexpr std::uint32_t row(int layer) const { return isLayer(layer) ? rows_[layer] : 0u; }

  static constexpr std::uint32_t bit(int layer) { return std::uint32_t{1} << layer; }

  friend constexpr bool operator==(const LayerMatrix&, const LayerMatrix&) = default;

 private:
  std::array<std::uint32_t, kLayerCount> rows_{};
};

}  // namespace engine::physics
