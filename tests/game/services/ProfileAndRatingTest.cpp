/*
 * Tests the player's profile, the star rating and the opening of links. Profile components do not
 * call each other: one writes an id or photo into a shared asset, and displays pick it up from
 * there, so most checks look at the asset or at the widget behind it. The fixture makes the id
 * asset on first use and builds loaders with their options already set. The rating tests extend
 * that fixture with five stars, and opened links are read back from the service store.
 */
#include "engine/services/LinkOpener.h"
#include "engine/services/ServiceStore.h"
#include "game/services/LoadProfileInfo.h"
#include "game/services/ProfileDisplays.h"
#include "game/services/ProfilePhotoPicker.h"
#include "game/services/RandomGamerIDController.h"
#include "game/services/RateMyApp.h"
#include "game/services/StarHolder.h"
#include "tests/support/Headless.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Headless;

class Profile : public Headless {
 protected:
  ~Profile() override { engine::services::closeStore(); }
  // Created on first use and then shared by all who ask. The cached pointer belongs to the current
  // runtime, so a test that restarts has to clear it.
  Tamsel::StringObject& idAsset() {
    if (!id_) id_ = &rt().assets().create<Tamsel::StringObject>("GameID");
    return *id_;
  }
  // A loader created with its options set, as content does.
  LoadProfileInfo& loader(bool idOption = true, engine::Texture* photo = nullptr) {
    engine::SceneObject& o = object("Profile");
    o.setActive(false);
    auto& l = o.addComponent<LoadProfileInfo>();
    l.gameIDDefault = "Player";
    if (idOption) l.gameID.stringObject = &idAsset();
    if (photo) {
      // The flag makes the option use the texture given directly instead of one held by a shared
      // asset.
      l.profilePhotoTex.isValue = true;
      l.profilePhotoTex.textureValue = photo;
    }
    o.setActive(true);
    return l;
  }
  Tamsel::StringObject* id_ = nullptr;
};

TEST_F(Profile, TheDefaultIdUntilSavedThenTheSavedOneAtTheNextLaunch) {
  auto& first = loader();
  EXPECT_EQ(idAsset().value, "Player");
  EXPECT_FALSE(fs::exists(dataDir() / "avatarInfo.dat")) << "nothing is written before SaveProfile";
  // Sent in the form (sender, text) with an empty sender; the id is taken from the second element.
  first.UpdateGameID(Objs{engine::Value(), "RailRider"});
  first.SaveProfile(Objs{});

  restart();
  // Makes idAsset() create a new asset, so the id checked below can only have come from the saved
  // file and not from memory.
  id_ = nullptr;
  engine::Texture photo;
  // The loader is given a photo beforehand, and loading the saved profile still leaves it without
  // one.
  auto& again = loader(true, &photo);
  EXPECT_EQ(idAsset().value, "RailRider");
  EXPECT_EQ(again.profilePhotoTex.value(), nullptr) << "the photo is not saved";
}

// The default "Player" must not be written into an option that was given neither a value nor an
// asset.
TEST_F(Profile, AnOptionWithoutValueStaysWithout) {
  auto& l = loader(false);
  EXPECT_FALSE(l.gameID.isValue);
  EXPECT_FALSE(l.gameID.stringObject);
  EXPECT_EQ(l.gameID.stringValue, "");
}

TEST_F(Profile, TypedIdsAreCutToTheTagAndRefusedWithControlCharacters) {
  auto& l = loader();
  struct Case {
    const char* typed;
    const char* kept;
  };
  // Sixteen letters, but 32 bytes in UTF-8. The typed text has 18 such letters, so the limit
  // counts characters; a limit of 16 bytes would leave only eight.
  const char* longAccented = "ÅÄÖåäöÅÄÖåäöÅÄÖå";
  // The cases share one loader and their order matters: the last three are refused as a whole, and
  // each must leave the id of the accented case before them. A control character is not stripped
  // from the text.
  for (const Case& c :
       {Case{"SlingKing", "SlingKing"}, Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
        Case{"ÅÄÖåäöÅÄÖåäöÅÄÖåäö", longAccented}, Case{"bad\nname", longAccented},
        Case{"tab\there", longAccented}, Case{"del\x7f", longAccented}}) {
    SCOPED_TRACE(c.typed);
    l.UpdateGameID(std::string(c.typed));
    EXPECT_EQ(idAsset().value, c.kept);
  }
}

TEST_F(Profile, UpdateGameIdTakesTextOrAnInputFieldAndRejectsAnythingElse) {
  auto& l = loader();
  auto& input = add<engine::ui::InputField>("Input");
  input.text = "FeltFox";
  l.UpdateGameID(Objs{engine::Value(&input)});
  EXPECT_EQ(idAsset().value, "FeltFox");
  // Two elements, like (sender, text), but the second is a number. This call and the empty one
  // after it leave the id as it was.
  l.UpdateGameID(Objs{std::int32_t(3), std::int32_t(4)});
  l.UpdateGameID(Objs{});
  EXPECT_EQ(idAsset().value, "FeltFox");
}

TEST_F(Profile, TheRandomIdReachesTheDisplays) {
  auto& ids = rt().assets().create<GamerIDData>("Ids");
  // A pool of one makes the random choice predictable.
  ids.gameIds = {"OnlyOne"};
  engine::SceneObject& o = object("Random");
  o.setActive(false);
  auto& random = o.addComponent<RandomGamerIDController>();
  random.gameIDData = &ids;
  random.gameID.stringObject = &idAsset();
  auto& label = o.addComponent<engine::ui::Label>();
  auto& display = o.addComponent<DisplayProfileGameID>();
  display.gameIDText = &label;
  display.gameIDData.stringObject = &idAsset();
  o.setActive(true);
  // Reached by way of the asset: the controller stored its pick there, and the display copied it
  // to the label.
  EXPECT_EQ(label.text, "OnlyOne");
  ids.gameIds.clear();
  random.UpdateID();
  EXPECT_EQ(idAsset().value, "OnlyOne") << "an empty pool keeps the id";
}

TEST_F(Profile, PhotosAreChosenFromTheShippedPicturesPassingOverUnreadableOnes) {
  auto& photo = rt().assets().create<Tamsel::TextureObject>("Photo");
  auto& chosen = rt().assets().create<Tamsel::Events::EventObject>("OnPhotoChosen");
  std::vector<std::int32_t> announced;
  struct Listener {
    static void on(void* target, const Objs& objs) {
      // Element 1 of the event is the index of the chosen picture.
      static_cast<std::vector<std::int32_t>*>(target)->push_back(objs.get<std::int32_t>(1).value());
    }
  };
  chosen.OnResponse.add({&announced, &Listener::on, {}});
  engine::SceneObject& o = object("Picker");
  o.setActive(false);
  auto& picker = o.addComponent<ProfilePhotoPicker>();
  // Only indexes 1 and 3 can be used: 0 does not exist and 2 is a PNG, which the picker does not
  // take. The indexes below count all four entries, the unusable ones included.
  picker.photos = {"ui/profile/missing.jpg", "ui/profile/Photo1.jpg", "ui/arenas/Arena1.png",
                   "ui/profile/Photo2.jpg"};
  picker.profilePhoto.textureObject = &photo;
  picker.OnPhotoChosen = &chosen;
  auto& image = o.addComponent<engine::ui::RawImage>();
  auto& display = o.addComponent<DisplayProfilePhoto>();
  display.profilePhoto = &image;
  display.profilePhotoData.textureObject = &photo;
  // The display refreshes on the picker's event, so changing the texture in the asset is followed
  // by the image without a direct call.
  Tamsel::Events::EventData heard;
  heard.speaker = &chosen;
  heard.eventName = "OnResponse";
  display.DoUpdate.list.push_back(heard);
  o.setActive(true);

  EXPECT_EQ(picker.ChosenPhoto(), 1) << "the first picture that reads";
  ASSERT_TRUE(photo.value);
  EXPECT_EQ(photo.value->width(), 128);
  EXPECT_EQ(image.texture.get(), photo.value.get());
  picker.NextPhoto();
  EXPECT_EQ(picker.ChosenPhoto(), 3) << "a picture that is no JPEG is passed over";
  picker.NextPhoto();
  EXPECT_EQ(picker.ChosenPhoto(), 1) << "round again, past the missing file";
  // Two indexes lie outside the list of four, and two name pictures that cannot be read. Each is
  // refused without a change and without an announcement.
  for (std::int32_t refused : {-1, 0, 2, 4})
    picker.ChoosePhoto(refused);
  EXPECT_EQ(picker.ChosenPhoto(), 1);
  engine::Texture* first = photo.value.get();
  // Going to another picture and back makes a real change of choice; the same address afterwards
  // shows that the first texture was kept.
  picker.ChoosePhoto(3);
  picker.ChoosePhoto(1);
  EXPECT_EQ(photo.value.get(), first) << "each picture is decoded once";
  EXPECT_EQ(image.texture.get(), first);
  // The start, two steps forward and two direct choices give five announcements; the four refused
  // choices added none.
  EXPECT_EQ(announced, (std::vector<std::int32_t>{1, 3, 1, 3, 1}));

  o.setActive(false);
  o.setActive(true);
  EXPECT_EQ(picker.ChosenPhoto(), 1) << "a photo already held is kept";
}

// Builds a holder with five stars numbered 1 to 5, listed in that order, so the position in the
// text from lit() matches the star's number.
class Rating : public Profile {
 protected:
  Rating() {
    holder = &add<StarHolder>("Rate");
    holder->stars = &rt().assets().create<Tamsel::IntObject>("Stars");
    for (int i = 0; i < 5; ++i) {
      engine::SceneObject& s = object("Star" + std::to_string(i + 1));
      auto& star = s.addComponent<Star>();
      star.image = &s.addComponent<engine::ui::Image>();
      star.starNumber = i + 1;
      holder->starsUI.push_back(&star);
    }
    // Runs a frame with the whole set in place before a test looks at the colours.
    step();
  }
  // '*' for a lit star, '.' for a dark one, in display order.
  std::string lit() const {
    std::string out;
    for (const auto& s : holder->starsUI) {
      // The cast holds because the constructor puts nothing but Star components into the list.
      const Star* star = static_cast<const Star*>(s.get());
      out += star->image->color == star->activeColor ? '*' : '.';
    }
    return out;
  }
  StarHolder* holder = nullptr;
};

TEST_F(Rating, StarsLightUpToTheOneTapped) {
  EXPECT_EQ(lit(), ".....") << "every star begins dark";
  // A star is lit when its number is at most the count: 3 lights stars 1 to 3. Going from 3 to 1
  // checks that stars are also put out again, and 0 darkens the whole row.
  for (const auto& [count, shown] : std::vector<std::pair<int, std::string>>{
           {3, "***.."}, {1, "*...."}, {0, "....."}, {5, "*****"}}) {
    SCOPED_TRACE(count);
    holder->StarClicked(Objs{engine::Value(), std::int32_t(count)});
    EXPECT_EQ(lit(), shown);
    EXPECT_EQ(holder->stars->value, count);
  }
}

TEST_F(Rating, RateUsOpensTheStorePageWhateverTheStars) {
  // No star has been tapped, and the page opens all the same.
  add<RateMyApp>("RateUs").RateUsClicked();
  auto calls = engine::services::store()->calls("links", 0);
  // The read can fail, so its result is checked before it is used; likewise the parameters before
  // the first is taken, which holds the address.
  ASSERT_TRUE(calls);
  ASSERT_EQ(calls->size(), 1u);
  ASSERT_FALSE(calls->front().parameters.empty());
  EXPECT_EQ(calls->front().parameters[0].value,
            engine::services::ServiceValue(std::string("market://details?id=") +
                                           engine::services::kApplicationId));
}

// Schemes are accepted from a fixed set, so file, javascript, sms and ftp are refused whatever
// follows them. An accepted scheme still needs something after it, and a space, a quote or shell
// characters such as ; $ and ` rule the link out, while ? and = may appear.
TEST(LinkOpener, AcceptsOnlyWebAndStoreLinksWithNothingAShellWouldRead) {
  for (const char* ok : {"https://example.org/a?b=c", "http://x.y", "market://details?id=a.b",
                         "itms-apps://apps.example/app/id1"})
    EXPECT_TRUE(engine::services::isOpenableLink(ok)) << ok;
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "sms:123",
                          "https://a b", "https://a;$(rm)`x`", "https://a\"b", "ftp://x"})
    EXPECT_FALSE(engine::services::isOpenableLink(bad)) << bad;
}

}  // namespace
