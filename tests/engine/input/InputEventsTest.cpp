// The input keeps the changes written in a frame, in order, and writing them again reproduces
// the frame's input: what a recording keeps and a replay plays.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;

TEST(InputEvents, AFrameKeepsItsChangesInOrderAndNotTheWritesThatChangeNothing) {
  Input in;
  in.beginFrame();
  in.setPointer({10, 20}, true);
  in.setPointer({10, 20}, true);  // no change
  in.setKey(Key::Space, true);
  in.setKey(Key::Enter, false);  // no change
  in.addText("");
  in.addText("ab");
  in.setPointer({10, 20}, false);  // a press and release in one frame
  const std::vector<InputEvent>& e = in.events();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].kind, InputEvent::Kind::Pointer);
  EXPECT_TRUE(e[0].down);
  EXPECT_EQ(e[1].kind, InputEvent::Kind::Key);
  EXPECT_EQ(e[1].key, Key::Space);
  EXPECT_EQ(e[2].text, "ab");
  EXPECT_EQ(e[3].kind, InputEvent::Kind::Pointer);
  EXPECT_FALSE(e[3].down);

  // Written again into another input, the same frame reads the same.
  Input again;
  again.beginFrame();
  for (const InputEvent& change : e)
    again.apply(change);
  EXPECT_TRUE(again.pointer().wentDown);
  EXPECT_TRUE(again.pointer().wentUp);
  EXPECT_FALSE(again.pointer().isDown);
  EXPECT_TRUE(again.releaseLatched());
  EXPECT_TRUE(again.keyDown(Key::Space));
  EXPECT_EQ(again.text(), "ab");

  // The next frame starts with no changes; the pointer and keys stay where they were.
  in.beginFrame();
  EXPECT_TRUE(in.events().empty());
  in.setPointer({10, 20}, false);
  in.setKey(Key::Space, true);
  EXPECT_TRUE(in.events().empty());
}

}  // namespace
