#include "game/scenes/LevelStates.h"

namespace Map {

// The plain level manager's states are the ones content names "Map.LevelStartState" and so on.
template class LevelState<LevelManager>;
template class LevelStartState<LevelManager>;
template class LevelPlayState<LevelManager>;
template class LevelCompleteState<LevelManager>;
template class LevelFailState<LevelManager>;
template class LevelReviveState<LevelManager>;
template class LevelEndState<LevelManager>;

}  // namespace Map
