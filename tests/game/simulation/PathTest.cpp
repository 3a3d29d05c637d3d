/*
 * Covers route records, the builder that ties them to scene nodes, and an obstacle moving along
 * the result. A Path holds NodeData records whose links name their target by index; Init hands out
 * those indices and has to run again after a removal. The builder works in both directions: nodes
 * loaded or created in the scene add records to the PathData, and a builder switched on with
 * records in its data sets up a node for each. MoveAction then takes its target points from the
 * builder's nodes.
 */
#include "game/match/MoveAction.h"
#include "game/simulation/PathBuilder.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace {

using namespace Tamsel::Pathfinding;
using engine::Vec3;

NodeData at(Vec3 p) {
  NodeData n;
  n.position = p;
  return n;
}

TEST(Path, RemovingARecordRenumbersOnInitAndLinksKeepTheirTargets) {
  Path path;
  for (float x : {0.f, 1.f, 2.f, 3.f})
    path.AddNode(at({x, 0, 0}));
  // Numbers the records; a link stores its target's number, so this comes before AddLink.
  path.Init();
  path._nodes[3].AddLink(path._nodes[2]);
  // Records 0, 2 and 3 remain and become 0, 1 and 2. The last one's link still says 2, although
  // its target is now number 1.
  path.RemoveNode(1);
  path.Init();
  ASSERT_EQ(path._nodes.size(), 3u);
  EXPECT_EQ(path._nodes[2].index, 2);
  EXPECT_EQ(path._nodes[2].links().at(0).target, 2) << "the old index of the linked node";
}

TEST(Path, TheNearestNodeOfARouteThatPassesTheTarget) {
  Path path;
  for (float x : {-3.f, -2.f, -1.f, 0.f, 1.f, 2.f})
    path.AddNode(at({x, 0, 1}));
  path.Init();
  // Node 4 stands at x 1, 0.2 from the target along x, and node 3 at x 0 is 0.8 away. The route
  // runs on past the target, so neither its end nor its last node before the target is the answer.
  const NodeData* near = path.GetNearestNode({0.8f, 0, 0});
  ASSERT_TRUE(near);
  EXPECT_EQ(near->index, 4);
  EXPECT_EQ(Path{}.GetNearestNode({}), nullptr);
}

class Builder : public testing_support::Headless {
 protected:
  Builder() {
    pathData = &rt().assets().create<PathData>("test/Route");
    auto& holder = object("route");
    builder = &holder.addComponent<PathBuilder>();
    builder->pathData = pathData;
  }
  Node& node(const std::string& name, Vec3 p, const std::string& tag = {}) {
    auto& o = object(name);
    o.transform().setPosition(p);
    Node& n = o.addComponent<Node>();
    n.pathTag = tag;
    return n;
  }
  PathData* pathData = nullptr;
  PathBuilder* builder = nullptr;
};

TEST_F(Builder, LoadingANodeOfAnotherTagChangesNothing) {
  Node& n = node("n", {1, 0, 0}, "east");
  // The tag asked for differs from the node's own, so neither a record nor a child is added.
  builder->LoadNode(n, NodeData{}, "west");
  EXPECT_TRUE(pathData->map._nodes.empty());
  EXPECT_TRUE(builder->childNodes.empty());

  // The record passed in is empty; its position is filled in from the node's transform.
  builder->LoadNode(n, NodeData{}, "east");
  ASSERT_EQ(pathData->map._nodes.size(), 1u);
  EXPECT_EQ(pathData->map._nodes[0].position, (Vec3{1, 0, 0})) << "mirrored from the node";
}

TEST_F(Builder, LinksMadeByTheBuilderReachThePath) {
  Node* a = builder->CreateNode({0, 0, 0});
  ASSERT_TRUE(a);
  // Given a point instead of a node, the builder creates the node there first and then links to
  // it, which is why a second record appears.
  Node* b = builder->LinkNode(*a, Vec3{2, 0, 0});
  ASSERT_TRUE(b);
  ASSERT_EQ(pathData->map._nodes.size(), 2u);
  EXPECT_EQ(b->sceneObject().name(), "New Node");
  ASSERT_EQ(pathData->map._nodes[0].links().size(), 1u);
  EXPECT_EQ(pathData->map._nodes[0].links()[0].target, 1);
  // The direction keeps its length: it is the way from the first node to the second, not a unit
  // vector.
  EXPECT_EQ(pathData->map._nodes[0].links()[0].direction, (Vec3{2, 0, 0}));

  builder->DelinkNode(*a, pathData->map._nodes[0].links()[0]);
  EXPECT_TRUE(pathData->map._nodes[0].links().empty());
}

}  // namespace

namespace {

TEST_F(Builder, AnObstacleFollowsTheNodesOfItsRoute) {
  for (float x : {-1.f, 1.f}) {
    NodeData record;
    record.localPosition = {x, 0, 0.5f};
    pathData->map.AddNode(record);
  }
  auto& routeObject = object("route2");
  // Switched on only once `pathData` is set, since that is when the nodes are made from the
  // records.
  routeObject.setActive(false);
  auto& route = routeObject.addComponent<PathBuilder>();
  route.pathData = pathData;
  routeObject.setActive(true);
  ASSERT_EQ(route.childNodes.size(), 2u) << "a node stands in the scene for every record";
  EXPECT_EQ(route.childNodes[1]->transform().localPosition(), (Vec3{1, 0, 0.5f}));

  auto& obstacle = object("obstacle");
  obstacle.setActive(false);
  auto& move = obstacle.addComponent<MoveAction>();
  // One leg is given for a route of two nodes. The speed comes from here and the target points
  // from the route, which also brings the number of legs up to two.
  MoveAction::MoveParameters leg;
  leg.moveSpeed.ConstantValue = 4;
  move.moveParameters = {leg};
  move.route = &route;
  obstacle.setActive(true);
  step();
  ASSERT_EQ(move.moveParameters.size(), 2u);
  EXPECT_EQ(move.moveParameters[1].targetPoint, (Vec3{1, 0, 0.5f}));
  // Long enough for both legs, so what is measured is the resting place and not a point on the
  // way.
  advance(1.f);
  EXPECT_NEAR(obstacle.transform().localPosition().x, 1.f, 0.05f) << "rests on the last node";
}

}  // namespace
