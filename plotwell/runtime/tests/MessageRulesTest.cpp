/*
 * Checks the rules behind a message dialog: the default and cancel buttons of a set, the order,
 * captions and results of buttons, the sizes that follow from an average character, and the dialog
 * as plain text. Literal input goes in and the answer is compared, without a dialog.
 */
#include "plotwell/runtime/QelMessageRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
   using namespace Plotwell;
   using B = TQelMsgDlgBtn;

   TEST(MessageRules, DefaultAndCancelButtonsFollowTheirOrders)
   {
      struct Case
      {
         TQelMsgDlgButtons set;
         std::optional<B> def;
         std::optional<B> cancel;
      };
      // In the third set OK wins over Yes as default and, with neither Cancel nor No there,
      // cancels as well. Abort, Retry and Ignore leave nothing to cancel with.
      Case const cases[] = {
         {{B::mb_Yes, B::mb_No}, B::mb_Yes, B::mb_No},
         {{B::mb_OK, B::mb_Cancel, B::mb_Help}, B::mb_OK, B::mb_Cancel},
         {{B::mb_Yes, B::mb_OK}, B::mb_OK, B::mb_OK},
         {{B::mb_Abort, B::mb_Retry, B::mb_Ignore}, B::mb_Retry, std::nullopt},
         {{}, std::nullopt, std::nullopt},
      };
      for(auto const &c: cases)
      {
         EXPECT_EQ(DefaultButton(c.set), c.def);
         EXPECT_EQ(CancelButton(c.set), c.cancel);
      }
   }

   TEST(MessageRules, ButtonsComeInTheDialogsOrderWithTheirResults)
   {
      // Listed out of order, so the order checked below must come from Ordered.
      TQelMsgDlgButtons const set{B::mb_Help, B::mb_Cancel, B::mb_Merge, B::mb_Yes};
      EXPECT_EQ(set.Ordered(), (std::vector<B>{B::mb_Yes, B::mb_Merge, B::mb_Cancel, B::mb_Help}));
      EXPECT_EQ(ButtonInfo(B::mb_Merge).ModalResult, 15);
      EXPECT_EQ(ButtonInfo(B::mb_Reset).ModalResult, 16);
      EXPECT_EQ(ButtonInfo(B::mb_Help).ModalResult, 0);
      EXPECT_STREQ(ButtonInfo(B::mb_NoToAll).DefaultCaption, "N&o to All");
   }

   TEST(MessageRules, MetricsRoundLikeDialogUnits)
   {
      // An average of 7 × 17: 8·7/4 = 14, 10·7/4 = 17.5 → 18, 14·17/8 = 29.75 → 30.
      TQelMsgMetrics const m = MessageMetrics(7, 17);
      EXPECT_EQ(m.HorzMargin, 14);
      EXPECT_EQ(m.VertMargin, 17);
      EXPECT_EQ(m.HorzSpacing, 18);
      EXPECT_EQ(m.VertSpacing, 21);
      EXPECT_EQ(m.ButtonWidth, 88);
      EXPECT_EQ(m.ButtonHeight, 30);
      EXPECT_EQ(m.ButtonSpacing, 7);
      // -70 / 4 = -17.5 rounds away from zero, not up to -17.
      EXPECT_EQ(MulDiv(-7, 10, 4), -18);
   }

   TEST(MessageRules, FormTextFramesEachPartWithDividers)
   {
      std::string const d = std::string(27, '-') + "\n";
      EXPECT_EQ(MessageFormText("Warning", "M", {"OK"}), d + "Warning\n" + d + "M\n" + d + "OK   \n" + d);
      // An empty message keeps its line. The & marks vanish even inside a word, and three blanks
      // follow each caption, the last one too.
      EXPECT_EQ(MessageFormText("T", "", {"&Yes", "N&o to All"}), d + "T\n" + d + "\n" + d + "Yes   No to All   \n" + d);
   }
}
