/*
 * Runs the content check over the shipped content and over small faulty files that the tests
 * write, then examines the report. Shipped content must give no problems, while the faulty files
 * must give problems that name the file, the object and the cause. Files are written before
 * checkContent is called, since it reports on what it finds at that moment. Messages are matched
 * by parts of their text, so rewording one means changing it here too.
 */
#include "game/ContentCheck.h"
#include "tests/support/Headless.h"

#include <algorithm>

namespace {

using testing_support::Headless;
using testing_support::HeadlessWithContent;

class ShippedContent : public Headless {};

TEST_F(ShippedContent, EverySceneTemplateAndAssetLoadsAndEveryLinkResolves) {
  ContentReport report = checkContent(rt());
  // Each problem becomes its own failure, so one run lists them all.
  for (const std::string& p : report.problems)
    ADD_FAILURE() << p;
  // Without this, a check that found no scenes would pass with an empty report.
  EXPECT_GT(report.scenes, 0);
}

class BrokenLinks : public HeadlessWithContent {};

TEST_F(BrokenLinks, AreReportedWithTheirPlace) {
  content().write("assets/ping.json", R"({"class": "Tamsel.Events.EventObject"})");
  // The first binding has one wrong name, the handler. The second misspells the event as well, so
  // together they make three problems.
  content().write("scenes/Links.json", R"({"objects": [{"name": "L", "components": [
    {"class": "Tamsel.Events.EventListener", "fields": {"events": {"list": [
      {"speaker": "asset:ping", "eventName": "OnResponse", "listener": "#l:Tamsel.Events.EventListener",
       "eventHandler": "Missing"},
      {"speaker": "asset:ping", "eventName": "OnRespons", "listener": "#l:Tamsel.Events.EventListener",
       "eventHandler": "Missing"}]}}}], "id": "l"}]})");
  ContentReport report = checkContent(rt());
  ASSERT_EQ(report.problems.size(), 3u);
  EXPECT_NE(report.problems[0].find("has no handler 'Missing'"), std::string::npos)
      << report.problems[0];
  EXPECT_NE(report.problems[1].find("publishes no event 'OnRespons'"), std::string::npos)
      << report.problems[1];
  EXPECT_NE(report.problems[0].find("scenes/Links.json 'L'"), std::string::npos);
}

class BrokenContent : public HeadlessWithContent {};

TEST_F(BrokenContent, AFaultIsReportedOnceHoweverManyFilesUseItAndRefusedValuesToo) {
  // A scale needs three numbers. Three scenes use this template twice each, yet its fault must
  // appear once, not six times.
  content().write("templates/Bad.json", R"({"scale": [1, 2]})");
  for (const char* scene : {"scenes/A.json", "scenes/B.json", "scenes/C.json"})
    content().write(scene, R"({"objects": [{"template": "Bad"}, {"template": "Bad"}]})");
  // No scene refers to this asset, so it is found only if the check goes through the asset files
  // themselves. 1e400 is beyond the range of a double, so the file already fails as JSON.
  content().write("assets/unused.json",
                  R"({"class": "Tamsel.IntObject", "fields": {"value": 1e400}})");
  // 1e308 fits a double but becomes infinite as a float, which is why the message says inf. The
  // other two values are finite and are refused for what they mean to the body or the collider.
  content().write("scenes/Bodies.json", R"({"objects": [
    {"name": "Heavy", "components": [{"class": "engine.Rigidbody", "fields": {"mass": 1e308}}]},
    {"name": "Negative", "components": [{"class": "engine.Rigidbody", "fields": {"mass": -1}}]},
    {"name": "Huge", "scale": [1e30, 1, 1], "components": [{"class": "engine.BoxCollider"}]}]})");
  ContentReport report = checkContent(rt());
  const char* expected[] = {
      "assets/unused.json: unreadable JSON",
      "templates/Bad.json: /scale:",
      "scenes/Bodies.json 'Heavy': Rigidbody mass inf",
      "scenes/Bodies.json 'Negative': Rigidbody mass -1",
      "scenes/Bodies.json 'Huge': engine.BoxCollider with its object's scale has dimensions",
  };
  // The content folder is shared with the other tests here: count only what this one wrote.
  for (const char* problem : expected) {
    // Exactly one match is required, so both a missing report and a repeated one fail.
    EXPECT_EQ(std::count_if(report.problems.begin(), report.problems.end(),
                            [&](const std::string& p) { return p.find(problem) != p.npos; }),
              1)
        << problem;
  }
}

}  // namespace
