/*
 * Checks with exact numbers how the about box is laid out from measured sizes, and how a port is
 * read from text. The layout tests start from a fresh copy of the same sizes and change single
 * lines, so a shift in the result comes from that change alone.
 */
#include "plotwell/app/AboutBoxLayout.h"
#include "plotwell/app/LauncherPort.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   // Lines of 14 pixels, the product line 22, the link 15; a 400-pixel picture.
   TAboutBoxSizes Sizes()
   {
      TAboutBoxSizes sizes;
      // Width, height and, where given, visibility; the third line is hidden, the fourth is empty
      // but visible.
      sizes.Lines = {{{120, 22}, {90, 14}, {0, 14, false}, {0, 14}, {110, 14}, {100, 15}}};
      sizes.IconSize = 96;
      sizes.Button = {80, 30};
      sizes.PictureWidth = 400;
      return sizes;
   }

   TEST(AboutBoxLayout, LinesFollowEachOtherFrom129AndTheButtonComesLast)
   {
      TAboutBoxPlaces const places = LayOutAboutBox(Sizes());
      // 129; product 22 + 3; build 14 + 3; additional hidden; server 14 + 3;
      // copyright 14 + 3; link 15 + 12; 12 more.
      std::vector<std::int32_t> tops;
      for(TFormBounds const &line: places.Lines)
         tops.push_back(line.Top);
      // The hidden line shares top 171 with the next one, while the empty visible line still takes
      // its 14 + 3.
      EXPECT_EQ(tops, (std::vector<std::int32_t>{129, 154, 171, 171, 188, 205}));
      // Icon, gap of 8 and lines are centred as one block: the icon starts at 88, the lines at
      // 192.
      EXPECT_EQ(places.Icon, (TFormBounds{(400 - 96 - 120 - 8) / 2, 129, 96, 96}));
      EXPECT_EQ(places.Button.Top, 205 + 15 + 12 + 12);
      EXPECT_EQ(places.ClientHeight, places.Button.Top + 30 + 12 + 15);
      EXPECT_EQ(places.ClientWidth, 400);
      EXPECT_EQ(places.Button.Left, (400 - 80) / 2);
      for(TFormBounds const &line: places.Lines)
      {
         EXPECT_EQ(line.Left, places.Icon.Left + 96 + 8);
         EXPECT_EQ(line.Width, 120) << "the product line's width";
      }
   }

   TEST(AboutBoxLayout, WithoutTheLinkTheButtonMovesUpByItsHeightAndGap)
   {
      TAboutBoxSizes sizes = Sizes();
      TAboutBoxPlaces const with = LayOutAboutBox(sizes);
      sizes.Lines[alWebsite].Visible = false;
      TAboutBoxPlaces const without = LayOutAboutBox(sizes);
      // The button goes from 244 to 217, and the box shrinks by the same 27.
      EXPECT_EQ(with.Button.Top - without.Button.Top, 15 + 12);
      EXPECT_EQ(with.ClientHeight - without.ClientHeight, 15 + 12);
   }

   // Text wider than the product line or than the picture's room is never
   // cut: the lines widen, then the box.
   TEST(AboutBoxLayout, WiderTextWidensTheLinesThenTheBox)
   {
      TAboutBoxSizes sizes = Sizes();
      sizes.Lines[alCopyright].Width = 200;
      sizes.Lines[alAdditional].Width = 500; // hidden: takes no part
      TAboutBoxPlaces places = LayOutAboutBox(sizes);
      EXPECT_EQ(places.Lines[alProduct].Width, 200);
      EXPECT_EQ(places.ClientWidth, 400);
      EXPECT_EQ(places.Icon.Left, (400 - 96 - 200 - 8) / 2);

      sizes.Lines[alCopyright].Width = 350;
      places = LayOutAboutBox(sizes);
      // 96 + 8 + 350 = 454 already exceeds the picture's 400, so content and margins set the
      // width.
      EXPECT_EQ(places.ClientWidth, 96 + 8 + 350 + 2 * about_layout::SideMargin);
      EXPECT_EQ(places.Icon.Left, about_layout::SideMargin);
      EXPECT_EQ(places.Lines[alCopyright].Left + 350 + about_layout::SideMargin, places.ClientWidth);
   }

   TEST(LauncherPort, ANumberOrTheUsualPortAndNoneWithoutText)
   {
      struct TCase
      {
         char const *Text;
         std::optional<std::int32_t> Port;
      };
      // One leading sign is accepted; spaces, trailing letters, hex forms and numbers too large
      // for 32 bits give 8005. The message replaces a null text because streaming a null char
      // pointer is undefined.
      for(TCase const &c: std::vector<TCase>{{nullptr, std::nullopt}, {"", std::nullopt}, {"9001", 9001},
             {"+9001", 9001}, {"-1", -1}, {"abc", 8005}, {"12abc", 8005}, {"9001 ", 8005}, {" 9001", 8005},
             {"+", 8005}, {"+-1", 8005}, {"99999999999", 8005}, {"$1F41", 8005}, {"0x1F41", 8005}})
         EXPECT_EQ(LauncherPort(c.Text), c.Port) << (c.Text != nullptr ? c.Text : "(unset)");
   }
}
