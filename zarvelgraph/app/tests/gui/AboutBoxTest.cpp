/*
 * Builds the about dialog with varying icons and extra text, then checks the version wording, the
 * icon's size and place, the labels and the background. Sizes and positions are read straight
 * after construction, with no test showing the dialog, so the constructor has to finish the layout
 * itself.
 */
#include "zarvelgraph/app/AboutBox.h"
#include "zarvelgraph/app/Pictures.h"
#include "zarvelgraph/app/TransparentLabel.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <memory>

namespace
{
   using ZarvelGraph::AboutBox;

   // The parent is null, so no other window owns the dialog; the pointer's WindowCloser deleter
   // ends it when the test leaves scope.
   std::unique_ptr<AboutBox, testsupport::WindowCloser> make_box(wxBitmap const &icon, Qel::StrUni const &extra)
   {
      return std::unique_ptr<AboutBox, testsupport::WindowCloser>(
         new AboutBox("Zarvel Graph 2.06", VersionNumber("2.06.01"), "Made by us, 2024-2026", icon, extra, nullptr));
   }

   wxBitmap blank(int width, int height)
   {
      wxImage image(width, height);
      image.SetRGB(wxRect(0, 0, width, height), 10, 20, 30);
      return wxBitmap(image);
   }

   TEST(AboutBoxTest, VersionTexts)
   {
      // The second number is padded to two digits, so 3.1 reads 3.01, while 123 stays whole. A
      // blank separates the numbers from any suffix such as beta and remains when there is none,
      // hence the trailing blanks expected here.
      struct
      {
         char const *version;
         char const *shown;
      } const cases[] = {
         {"3.1", "Version 3.01 "},
         {"2.06.01", "Version 2.06.01 "},
         {"2.6.1", "Version 2.06.01 "},
         {"4.123", "Version 4.123 "},
         {"1.2 beta", "Version 1.02 beta"},
         {"7", "Version 7 "},
         {"", "Version unknown"},
      };
      for(auto const &c: cases)
         EXPECT_EQ(wxString(c.shown), AboutBox::version_text(VersionNumber(c.version))) << c.version;
   }

   TEST(AboutBoxTest, SmallIconDrawnAtTheLeftWithASpacerOfTwiceItsWidth)
   {
      auto box = make_box(blank(32, 32), Qel::StrUni());
      EXPECT_EQ(wxSize(32, 32), box->get_icon().GetSize());
      EXPECT_EQ(wxPoint(24, 170), box->get_icon_position());
      // The text column starts after the row's border (10) and the spacer (64).
      auto *const title = dynamic_cast<TransparentLabel *>(box->FindWindow("TransparentLabel"));
      // FindWindow gives the first window of that name, so the title has to come before any other
      // TransparentLabel in the dialog.
      ASSERT_NE(nullptr, title);
      EXPECT_EQ("Zarvel Graph 2.06", title->get_label());
      EXPECT_EQ(74, title->GetPosition().x);
      EXPECT_EQ(160, title->GetPosition().y);
   }

   TEST(AboutBoxTest, LargeIconIsShownAtMostSixtyFourSquare)
   {
      auto box = make_box(blank(128, 96), Qel::StrUni());
      EXPECT_EQ(wxSize(64, 64), box->get_icon().GetSize());
      // The icon's left edge lies at three quarters of its shown width: 48 for 64 here, 24 for 32
      // with the small icon.
      EXPECT_EQ(wxPoint(48, 170), box->get_icon_position());
      auto box2 = make_box(blank(100, 20), Qel::StrUni());
      // Each side is capped at 64 on its own and the proportions are not kept: 100 by 20 becomes
      // 64 by 20, where scaling evenly would give a height of about 13.
      EXPECT_EQ(wxSize(64, 20), box2->get_icon().GetSize());
   }

   TEST(AboutBoxTest, ServerLabelOnlyWhenLoggedOn)
   {
      auto without = make_box(ZarvelGraph::Pictures::bitmap("APP_ICON"), Qel::StrUni());
      // Empty extra text creates no label at all, so callers of get_server_label must allow for
      // null.
      EXPECT_EQ(nullptr, without->get_server_label());
      auto with = make_box(ZarvelGraph::Pictures::bitmap("APP_ICON"), Qel::StrUni(L"TdwlSim"));
      ASSERT_NE(nullptr, with->get_server_label());
      EXPECT_EQ("TdwlSim", with->get_server_label()->get_label());
   }

   TEST(AboutBoxTest, BackgroundAndDialogSize)
   {
      auto box = make_box(ZarvelGraph::Pictures::bitmap("APP_ICON"), Qel::StrUni());
      ASSERT_TRUE(box->get_background().IsOk());
      EXPECT_GE(box->get_background().GetWidth(), 525);
      EXPECT_GE(box->get_background().GetHeight(), 360);
      wxSize const client(box->GetClientSize());
      EXPECT_GE(client.GetWidth(), 525);
      EXPECT_GE(client.GetHeight(), 360);
      // 525 by 360 is only a lower bound, but the background has to match the client area exactly,
      // so a change to the dialog's size must carry over to the bitmap.
      EXPECT_EQ(client, box->get_background().GetSize());
      EXPECT_EQ("About", box->GetTitle());
      EXPECT_NE(nullptr, box->FindWindow("Hyperlink"));
      EXPECT_NE(nullptr, box->FindWindow(wxID_OK));
   }
}
