// The main of every test program: the whole process runs with XDG_DATA_HOME in a temporary
// folder of its own, so whatever a test saves, records or reports (with or without the Headless
// fixture) stays out of the user's data folder. The folder goes when the tests end.
#include "tests/support/Headless.h"

#include <cstdlib>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
  testing_support::TempDirectory dataHome("gapshot-test-home-");
  ::setenv("XDG_DATA_HOME", dataHome.dir().c_str(), 1);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
