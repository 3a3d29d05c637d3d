#include "game/ContentCheck.h"
#include "tests/support/Headless.h"

namespace {

using testing_support::Headless;
using testing_support::HeadlessWithContent;

class ShippedContent : public Headless {};

TEST_F(ShippedContent, EverySceneTemplateAndAssetLoadsAndEveryLinkResolves) {
  ContentReport report = checkContent(rt());
  for (const std::string& p : report.problems)
    ADD_FAILURE() << p;
  EXPECT_GT(report.scenes, 0);
}

class BrokenLinks : public HeadlessWithContent {};

TEST_F(BrokenLinks, AreReportedWithTheirPlace) {
  content().write("assets/ping.json", R"({"class": "Tamsel.Events.EventObject"})");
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

}  // namespace
