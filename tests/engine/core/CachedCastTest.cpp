#include "engine/core/CachedCast.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Headless.h"

namespace {

using testing_support::Headless;

struct Extra {
  virtual ~Extra() = default;
  int mark = 42;
};
// The component part does not start the object, so the Extra part sits before it.
class TwoParts : public Extra, public engine::Component {};
class OtherTwoParts : public engine::Component, public Extra {};
class NoExtra : public engine::Component {};

class CachedCast : public Headless {};

// Each class's answer is kept: asked again, in any order, every object gets its own part.
TEST_F(CachedCast, FindsThePartOfEachObjectWhereverItsClassPutsIt) {
  auto& first = add<TwoParts>("first");
  auto& second = add<TwoParts>("second");
  auto& other = add<OtherTwoParts>("other");
  auto& plain = add<NoExtra>("plain");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (auto* c : std::initializer_list<engine::Component*>{&first, &second, &other}) {
      Extra* extra = c->getComponent<Extra>();
      ASSERT_EQ(extra, dynamic_cast<Extra*>(c));
      EXPECT_EQ(extra->mark, 42);
    }
    EXPECT_EQ(first.getComponent<TwoParts>(), &first);
    EXPECT_EQ(other.getComponent<TwoParts>(), nullptr);
    EXPECT_EQ(plain.getComponent<Extra>(), nullptr);
    EXPECT_EQ(engine::cachedCast<engine::Component>(&plain), &plain);
    EXPECT_EQ(engine::cachedCast<Extra>(static_cast<engine::Component*>(nullptr)), nullptr);
  }
}

}  // namespace
