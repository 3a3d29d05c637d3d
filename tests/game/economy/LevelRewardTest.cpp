// The match reward: what UpdateCashController pays and what UIRewardCash counts up to agree,
// with and without the reward-bonus buff.
#include "game/economy/UpdateCashController.h"
#include "game/ui/UIRewardCash.h"
#include "tests/game/economy/EconomyRig.h"

namespace {

using Kestrune::Attributes::IntVariable;
using testing_support::EconomyRig;

// Payer and label read the same buff and crowd assets, so both work from the same inputs.
class LevelReward : public EconomyRig {
 public:
  LevelReward() {
    buff.totalBonusFactor = 0.25f;
    crowd.Value = 7;
  }
  LevelBuffData& buff = rt().assets().create<LevelBuffData>("bonus");
  IntVariable& crowd = rt().assets().create<IntVariable>("crowd");
};

TEST_F(LevelReward, PaysTheBaseTimesBonusTimesCrowdAndTheLabelCountsToTheSameAmount) {
  const struct {
    const char* what;
    bool withBuff;
    // With the buff, 100 * (1 + 0.25) * 7 = 875. Without it the crowd of 7 is left out too, and
    // the base of 100 is paid as it stands.
    float paid;
  } cases[] = {{"base 100, bonus 0.25, crowd 7", true, 875}, {"no buff data", false, 100}};
  for (const auto& k : cases) {
    auto& pay = add<UpdateCashController>(std::string("pay ") + k.what);
    pay.targetCash = 100;
    pay.crowdCount = &crowd;
    if (k.withBuff) pay.levelBuffData = &buff;
    pay.DoUpdateCash = &channel(k.what);
    // Drops the previous case's raises, so the count of one below belongs to this call alone.
    heard.clear();
    pay.UpdateCash();
    ASSERT_EQ(heard.size(), 1u) << k.what;
    EXPECT_EQ(heard[0].args.object<UpdateCashController>(0), &pay);
    EXPECT_EQ(heard[0].args.get<float>(1), k.paid) << k.what;

    auto& o = object(std::string("label ") + k.what);
    // Kept inactive until the fields are set, because the label shows the base reward as soon as
    // the object becomes active.
    o.setActive(false);
    auto& label = o.addComponent<engine::ui::Label>();
    auto& reward = o.addComponent<UIRewardCash>();
    reward.textBox = &label;
    reward.prefix = "+";
    reward.targetReward = 100;
    reward.crowdCount = &crowd;
    if (k.withBuff) reward.levelBuffData = &buff;
    o.setActive(true);
    EXPECT_EQ(label.text, "+100") << "starts on the base reward";
    reward.UpdateText(Objs{std::string("ignored")});
    // Counting up from 100 to 875 takes time; without the buff there is nothing to count, so a
    // tenth of a second will do.
    advance(k.withBuff ? 1.2f : 0.1f);
    EXPECT_EQ(label.text, "+" + std::to_string(static_cast<int>(k.paid))) << k.what;
  }
}

}  // namespace
