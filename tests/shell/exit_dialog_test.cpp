// The exit dialog with its promotion arrived: the worst picture a server could send.
#include <gtest/gtest.h>

#include "game_fixture.hpp"
#include "game_settings.hpp"
#include "platform/leaves.hpp"
#include "support/fake_fetcher.hpp"

namespace {

using testing_support::FakeFetcher;
using testing_support::GameTest;

// Any bytes decode to an opaque picture of the whole stage's size.
class OpaqueStageDecoder final : public services::ImageDecoder {
 public:
  std::optional<rt::Image> decode(std::string_view, std::string&) override {
    return rt::Image{800, 480, std::vector<uint8_t>(800 * 480 * 4, 255)};
  }
};

// Built before the game, which fetches the promotion at start-up.
struct AnsweringDoubles {
  testing_support::Journal fetches;
  FakeFetcher answering{fetches};
  OpaqueStageDecoder opaque;
};

class ExitDialogPromoTest : private AnsweringDoubles, public testing_support::GameTest {
 protected:
  ExitDialogPromoTest() : GameTest(answering, opaque) {}
  FakeFetcher& fetcher() { return answering; }
};

TEST_F(ExitDialogPromoTest, AnOpaqueStageSizedPictureStaysInItsCornerBeneathTheControls) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  ASSERT_TRUE(fetcher().succeed(settings::exitPromoContentUrl, "any bytes"));
  h.key(rt::Key::Back);
  shell::Exit_page& dialog = *root->exitDialog();
  rt::DisplayObject* loader = dialog.childByName("myLoader");
  ASSERT_NE(loader, nullptr);
  ASSERT_EQ(loader->numChildren(), 1u) << "the picture is shown";

  rt::Rect shown = loader->stageBounds();
  rt::Rect d = dialog.stageBounds();
  EXPECT_GE(shown.x, d.x);
  EXPECT_GE(shown.y, d.y);
  EXPECT_LE(shown.w, shell::Exit_page::kPromoSlotWidth);
  EXPECT_LE(shown.h, shell::Exit_page::kPromoSlotHeight);
  for (const char* control :
       {"Yes_btn", "No_btn", "moreGame1", "moreGame2", "moreGame3", "moreGame4"}) {
    rt::DisplayObject& c = inDialog(control);
    EXPECT_LT(dialog.indexOf(*loader), dialog.indexOf(c)) << control << " is drawn above it";
    rt::Rect b = c.stageBounds();
    bool overlaps = b.x < shown.x + shown.w && shown.x < b.x + b.w && b.y < shown.y + shown.h &&
                    shown.y < b.y + b.h;
    EXPECT_FALSE(overlaps) << control << " is not covered";
  }
  h.clickOn(inDialog("No_btn"));
  EXPECT_FALSE(dialog.visible());
}

// The dialog's own texts (its question and the heading of the other games) keep clear of
// YES and NO.
TEST_F(GameTest, ExitDialogTextsKeepClearOfItsButtons) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  h.key(rt::Key::Back);
  shell::Exit_page& dialog = *root->exitDialog();
  int texts = 0;
  for (size_t i = 0; i < dialog.numChildren(); ++i) {
    rt::DisplayObject& t = *dialog.childAt(i);
    if (!dynamic_cast<rt::TextLeaf*>(&t)) continue;
    ++texts;
    rt::Rect a = t.stageBounds();
    for (const char* button : {"Yes_btn", "No_btn"}) {
      rt::Rect b = inDialog(button).stageBounds();
      bool overlaps = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlaps) << t.className() << " touches " << button;
    }
  }
  EXPECT_EQ(texts, 2);
}

}  // namespace
