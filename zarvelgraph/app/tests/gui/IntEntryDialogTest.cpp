/*
 * Checks the number entry dialog in two ways: run modally, with the user's typing and clicks
 * played from inside its loop, and shown without a loop to measure its first size. The modal tests
 * compare what ShowModal() returns with what get_value() then holds.
 */
#include "zarvelgraph/app/IntEntryDialog.h"

#include "settings/panel/MySpinCtrl.h"
#include "zarvelgraph/app/tests/gui/DialogFixture.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <functional>

namespace
{
   // Sends the event straight to the button's handlers, whether or not the button is enabled, so
   // tests read IsEnabled() for themselves.
   void click(wxButton *button)
   {
      wxCommandEvent event(wxEVT_BUTTON, button->GetId());
      event.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(event);
   }

   // Shows the dialog modally and does the user's part inside its loop.
   int run(IntEntryDialog &dialog, std::function<void()> user)
   {
      // Queued before ShowModal(), the callback runs once the modal loop handles events. It has to
      // end the dialog, or ShowModal() would not return.
      dialog.CallAfter(std::move(user));
      return dialog.ShowModal();
   }
}

TEST(IntEntryDialog, OkTakesTheNumberOnlyWhileItIsInsideTheRange)
{
   IntEntryDialog dialog(nullptr, "Change Server Address...", "Enter new server Zarvel Address", 4094, 1, 4094);
   EXPECT_EQ(dialog.GetTitle(), "Change Server Address...");
   // The buttons have ids 2 and 3, not the standard ones, yet the dialog returns wxID_OK (5100) or
   // 5101, as the tests check.
   EXPECT_EQ(dialog.get_ok_button()->GetId(), 2);
   EXPECT_EQ(dialog.get_cancel_button()->GetId(), 3);
   EXPECT_EQ(dialog.get_ok_button()->GetLabel(), "&Ok");
   EXPECT_EQ(dialog.get_cancel_button()->GetLabel(), "&Cancel");
   EXPECT_EQ(dialog.get_spin()->get_text_part()->GetValue(), "4094");
   wxTextCtrl *text = dialog.get_spin()->get_text_part();
   // Both start as true, so the checks after the run fail if the callback never got to set them.
   bool ok_after_too_big = true;
   bool ok_after_zero = true;
   int const result = run(dialog, [&] {
      // 4095 is one above the range 1 to 4094 and 0 is one below it; each must disable Ok, and 12
      // must enable it again.
      text->SetValue("4095");
      ok_after_too_big = dialog.get_ok_button()->IsEnabled();
      text->SetValue("0");
      ok_after_zero = dialog.get_ok_button()->IsEnabled();
      text->SetValue("12");
      EXPECT_TRUE(dialog.get_ok_button()->IsEnabled());
      click(dialog.get_ok_button());
   });
   EXPECT_FALSE(ok_after_too_big);
   EXPECT_FALSE(ok_after_zero);
   EXPECT_EQ(result, wxID_OK);
   EXPECT_EQ(result, 5100);
   EXPECT_EQ(dialog.get_value(), 12);
}

TEST(IntEntryDialog, CancelLeavesTheInitialValue)
{
   IntEntryDialog dialog(nullptr, "Security Code", "Code", 7, 0, 65535);
   int const result = run(dialog, [&] {
      // 300 lies within 0 to 65535, so it is the cancel and not the range that keeps the value at
      // 7.
      dialog.get_spin()->get_text_part()->SetValue("300");
      click(dialog.get_cancel_button());
   });
   EXPECT_EQ(result, 5101);
   EXPECT_EQ(dialog.get_value(), 7);
}

TEST(IntEntryDialog, AtItsFirstSizeTheWidestValueAndTheTitleShow)
{
   // the address entry's widest value, and a title longer than its controls
   IntEntryDialog dialog(nullptr, "Change Server Address...", "Enter new server Zarvel Address", 4094, 1, 4094);
   dialog.Show();
   // Taken before any event is handled, so the wait also requires that the dialog still has the
   // size it first asked for.
   wxSize const first = dialog.GetSize();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return dialog.IsShownOnScreen() && dialog.GetSize() == first; }));
   testsupport::pump_wx();
   EXPECT_EQ(dialog_tests::cut_controls(dialog), std::vector<std::string>{});
   wxTextCtrl const *text = dialog.get_spin()->get_text_part();
   // more than the digits' width: with no room for the cursor the entry scrolls the first digit away
   EXPECT_GT(text->GetSize().x, text->GetSizeFromTextSize(text->GetTextExtent("4094").x).x);
   wxSize const best = dialog.GetSizer()->GetMinSize();
   EXPECT_GE(dialog.GetClientSize().x, best.x);
   EXPECT_GE(dialog.GetClientSize().y, best.y);
   // window managers draw the caption in bold, with an icon and three buttons beside it
   wxFont const bold = dialog.GetFont().Bold();
   int title_width = 0;
   // The dialog's own font is not bold, so the bold one is passed in to measure the title.
   dialog.GetTextExtent(dialog.GetTitle(), &title_width, nullptr, nullptr, nullptr, &bold);
   EXPECT_GE(dialog.GetClientSize().x, title_width + 100);
   dialog_tests::keep_picture(dialog, "address_dialog");
}
