// Popularity sizes the crowd: the count rewards read and the spectators shown on each side.
#include "engine/core/SceneObject.h"
#include "game/economy/AudienceSizeController.h"
#include "game/economy/SetCrowdCountValue.h"
#include "tests/game/economy/EconomyRig.h"

#include <algorithm>

namespace {

using testing_support::EconomyRig;

class Crowd : public EconomyRig {
 public:
  // Makes n spectators that start switched off, so whatever is active later was switched on by the
  // controller.
  std::vector<engine::Ref<engine::Transform>> figures(const std::string& side, int n) {
    std::vector<engine::Ref<engine::Transform>> out;
    for (int i = 0; i < n; ++i) {
      auto& o = object(side + std::to_string(i));
      o.setActive(false);
      out.push_back(&o.transform());
    }
    return out;
  }
  // Counts each figure by its own active flag.
  static int shown(const std::vector<engine::Ref<engine::Transform>>& list) {
    return static_cast<int>(std::count_if(
        list.begin(), list.end(), [](const auto& t) { return t->sceneObject().activeSelf(); }));
  }
};

TEST_F(Crowd, PopularityThreeGivesACrowdOfEightAndShowsEightPlayerSpectators) {
  auto& popularity = rt().assets().create<LevelBuffData>("popularity");
  popularity.level = 3;
  auto& crowdSize = rt().assets().create<Kestrune::Attributes::IntVariable>("crowd");
  auto& set = add<SetCrowdCountValue>("set");
  set.levelBuffData = &popularity;
  set.crowdCount.UseConstant = false;
  set.crowdCount.Variable = &crowdSize;
  // The component was added before its fields were set. Switching it off and on makes it run its
  // enabling again, now with the popularity and the variable to write to.
  set.setEnabled(false);
  set.setEnabled(true);
  EXPECT_EQ(crowdSize.Value, 8);

  const auto player = figures("fan", 15);
  const auto ai = figures("aiFan", 11);
  auto& audience = add<AudienceSizeController>("audience");
  audience.levelBuffData = &popularity;
  audience.playerCrowd = player;
  audience.aiCrowd = ai;
  audience.MapLoaded(Objs{});
  EXPECT_EQ(shown(player), 8);
  EXPECT_EQ(audience.currentPlayerCrowdCount, 8);
  // The other side has no fixed size: each number from 5 to 11 is accepted. With 11 figures made,
  // the list cannot run out, so the shown figures must match the recorded count exactly.
  EXPECT_GE(shown(ai), 5);
  EXPECT_LE(shown(ai), 11);
  EXPECT_EQ(shown(ai), audience.currentAiCrowdCount);

  // The same component is sized again without a restart, going from 8 shown to all 15.
  popularity.level = 20;  // more than the list holds
  audience.MapLoaded(Objs{});
  EXPECT_EQ(shown(player), 15) << "a list that runs out shows every figure it has";
}

}  // namespace
