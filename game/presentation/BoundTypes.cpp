/*
 * Registers the text names and numbers of the enums. The pairs are written out by hand, so a value
 * added or renumbered in the header must be changed here too.
 */
#include "game/presentation/BoundTypes.h"

namespace Tamsel {

void registerBoundTypes(engine::TypeRegistry& r) {
  r.enumeration<BoundType>("Tamsel.BoundType", {{"BoxBounds2D", 0}, {"Renderer", 1}});
  r.enumeration<BoundDirection>("Tamsel.BoundDirection", {{"none", 0},
                                                          {"up", 1},
                                                          {"down", 2},
                                                          {"left", 3},
                                                          {"right", 4},
                                                          {"forward", 5},
                                                          {"back", 6}});
  // Its five names carry the same numbers as the first five of BoundDirection.
  r.enumeration<BoundDirection2D>("Tamsel.BoundDirection2D",
                                  {{"none", 0}, {"up", 1}, {"down", 2}, {"left", 3}, {"right", 4}});
  // Unlike the direction enums this one has no "none": zero is a real side, LeftOrTop.
  r.enumeration<BoundSide>("Tamsel.BoundSide",
                           {{"LeftOrTop", 0}, {"Middle", 1}, {"RightOrBottom", 2}});
}

}  // namespace Tamsel
