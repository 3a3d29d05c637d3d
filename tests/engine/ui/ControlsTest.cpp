/*
 * Drives toggles, sliders and text fields with simulated pointer and key input and checks their
 * state, their graphics and the calls they send out. Controls are placed around the centre of the
 * screen, and pointer positions are offsets from that centre. Notices go to a shared recorder
 * whose list only grows, so each expected list repeats the earlier calls and its order matters.
 * Values set in code may need a frame before the graphics follow them.
 */
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

using Calls = std::vector<std::string>;

// The toggle starts on, so the first click turns it off. Entries run in their listed order; one
// without a constant receives the new state, the other receives its constant each time.
TEST_F(UiTest, AToggleFlipsOnClickAndPassesItsStateUnlessAnEntryHasAConstant) {
  RectTransform& rect = element("sound", {}, {80, 80});
  with<Image>(rect);
  Toggle& toggle = with<Toggle>(rect);
  Image& check = with<Image>(element("check", {}, {40, 40}, &rect));
  // The check mark lies over the centre, where the clicks land, so it is taken out of the
  // pointer's way.
  check.pointerTarget = false;
  toggle.checkGraphic = &check;
  toggle.onValueChanged.calls = {call("OnBool"), call("OnText", Value("fixed"))};

  click({0, 0});
  EXPECT_FALSE(toggle.isOn);
  EXPECT_FALSE(check.shown());
  click({0, 0});
  EXPECT_TRUE(check.shown());
  EXPECT_EQ(recorder->calls, (Calls{"false", "'fixed'", "true", "'fixed'"}));

  toggle.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check.shown());
  toggle.SetIsOn(false);  // no change, no notice
  // Still four: neither the silent setter nor a set to the current state sends a notice.
  EXPECT_EQ(recorder->calls.size(), 4u);
}

TEST_F(UiTest, ASliderFollowsThePointerAndClampsAndRoundsItsValue) {
  RectTransform& rect = element("volume", {}, {400, 40});  // x from 160 to 560 on screen
  with<Image>(rect);
  Slider& slider = with<Slider>(rect);
  RectTransform& fill = element("fill", {}, {}, &rect);
  // Stretched over the whole slider at first; the slider then moves the fill's right anchor to its
  // normalized value.
  fill.setAnchorMin({0, 0});
  fill.setAnchorMax({1, 1});
  slider.fillRect = &fill;
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.onValueChanged.calls = {call("OnFloat")};

  // 100 left of the centre is x 260, and (260 - 160) / 400 = 0.25 of the range 0 to 10.
  press({-100, 0});  // a quarter along
  EXPECT_FLOAT_EQ(slider.value, 2.5f);
  moveTo({100, 0});  // dragged on to three quarters
  EXPECT_FLOAT_EQ(slider.value, 7.5f);
  moveTo({900, 0});  // past the end
  release();
  EXPECT_FLOAT_EQ(slider.value, 10);
  EXPECT_EQ(recorder->calls, (Calls{"2.500000", "7.500000", "10.000000"}));
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 1);

  slider.wholeNumbers = true;
  // 3.4 rounds to 3 and -5 clamps to 0, each with a notice. 6.6 rounds to 7 silently, so the list
  // below gains two entries and not three.
  slider.SetValue(3.4f);
  slider.SetValue(-5);
  slider.SetValueWithoutNotify(6.6f);
  EXPECT_FLOAT_EQ(slider.value, 7);
  step();
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.7f) << "the fill reaches the value";
  EXPECT_EQ(recorder->calls, (Calls{"2.500000", "7.500000", "10.000000", "3.000000", "0.000000"}));

  slider.direction = SliderDirection::RightToLeft;
  // x 260 lies 300 of the 400 pixels in from the right end: 0.75 of the range is 7.5, which rounds
  // to 8.
  click({-100, 0});
  EXPECT_FLOAT_EQ(slider.value, 8) << "a quarter from the right end, rounded";

  slider.minValue = slider.maxValue = 4;
  EXPECT_EQ(slider.normalizedValue(), 0) << "an empty range divides by nothing";
}

class InputFieldTest : public UiTest {
 public:
  // Changes and ended edits go to one recorder; the constant "end" tells them apart and shows
  // their order. The image 300 above the centre is a place to press that lies outside the 60-high
  // field.
  InputFieldTest() {
    RectTransform& rect = element("name", {}, {400, 60});
    with<Image>(rect);
    field = &with<InputField>(rect);
    label = &with<Label>(element("text", {}, {400, 60}, &rect));
    hint = &with<Label>(element("placeholder", {}, {400, 60}, &rect));
    hint->text = "Your name";
    field->textComponent = label;
    field->placeholder = hint;
    field->onValueChanged.calls = {call("OnText")};
    field->onEndEdit.calls = {call("OnText", Value("end"))};
    with<Image>(element("elsewhere", {0, 300}, {100, 100}));
  }
  // Typed text is taken in by the next frame, hence the step.
  void type(const std::string& text) {
    pointer->type(text);
    step();
  }
  // Press and release each get a frame, so a repeated tap counts as a new press and not as a held
  // key.
  void tap(Key key) {
    pointer->setKey(key, true);
    step();
    pointer->setKey(key, false);
    step();
  }
  InputField* field = nullptr;
  Label* label = nullptr;
  Label* hint = nullptr;
};

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldWithinItsLimit) {
  step();
  EXPECT_TRUE(hint->shown());
  type("ignored");
  EXPECT_EQ(field->text, "") << "not focused yet";

  click({0, 0});
  EXPECT_TRUE(field->isFocused());
  // The limit counts characters, not bytes: "Zoëab" has five characters but six bytes in UTF-8.
  field->characterLimit = 5;
  type("Zoë");
  type("\tabc");  // the tab is dropped, the limit keeps "Zoëab"
  EXPECT_EQ(field->text, "Zoëab");
  EXPECT_EQ(label->text, "Zoëab");
  EXPECT_FALSE(hint->shown());
  // The third backspace has to remove both bytes of "ë"; taking one would leave broken text.
  for (int i = 0; i < 3; ++i)
    tap(Key::Backspace);
  EXPECT_EQ(field->text, "Zo") << "backspace takes whole characters";
  EXPECT_EQ(recorder->calls, (Calls{"'Zoë'", "'Zoëab'", "'Zoëa'", "'Zoë'", "'Zo'"}));
}

TEST_F(InputFieldTest, AnEditEndsOnEnterOrAPressElsewhere) {
  click({0, 0});
  type("ab");
  tap(Key::Enter);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ui->focusedField(), nullptr);

  // Focusing again keeps the text, so "c" is added to "ab".
  click({0, 0});
  type("c");
  // The edit ends on the press itself, before the release, and later typing reaches no field.
  press({0, 300});
  EXPECT_FALSE(field->isFocused());
  release();
  type("d");
  EXPECT_EQ(field->text, "abc");
  EXPECT_EQ(recorder->calls, (Calls{"'ab'", "'end'", "'abc'", "'end'"}));
}

}  // namespace
}  // namespace engine::ui::testing
