/*
 * Drives the column format dialog through FormatDialog and checks what comes back in the caller's
 * variables and in the FmtPlaces, FmtLeadingZeros and FmtScientificNotation globals. FormatDialog
 * does not return until the dialog closes, so each test first queues a handler with modal.Expect;
 * the handler checks and changes the controls while the dialog is up and clicks the button that
 * ends it. The fixture makes a new form and resets the globals for each test, but calls within one
 * test build on each other.
 */
#include "plotwell/widgets/wx/FormatForm.h"

#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/FormatRules.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::click;

   // Compares addresses instead of casting, as the dialog that came up must be the global form the
   // fixture made. A mismatch is recorded as a failure and the global form is still returned.
   TFormatForm &form_of(wxDialog &dialog)
   {
      EXPECT_EQ(&dialog, FormatForm);
      return *FormatForm;
   }

   struct FormatFormTest: ::testing::Test
   {
      testsupport::ModalAnswers modal;
      testsupport::plotwell::ControllerStandIn controller;
      testsupport::plotwell::MemoryViewFile file;

      void SetUp() override
      {
         // The form has to exist before the first FormatDialog call, since the handlers reach it
         // through this global.
         FormatForm = new TFormatForm;
         // This string is what an emptied date-time code falls back to, so the file must be active
         // before a dialog opens.
         file.SetDateTimeString("yyyy-mm-dd hh:nn:ss");
         controller.SetActiveViewFile(&file);
         // Places and zeros get different numbers, so edits wired to the wrong setting would show
         // up.
         FmtPlaces = 2;
         FmtLeadingZeros = 4;
         FmtScientificNotation = true;
      }
      void TearDown() override
      {
         // The file is declared after the controller and so is destroyed before it; detaching it
         // here keeps the controller from holding a pointer to a dead file.
         controller.SetActiveViewFile(nullptr);
         delete FormatForm;
         EXPECT_EQ(FormatForm, nullptr);
      }
   };

   TEST_F(FormatFormTest, AFloatCallShowsTheSettingsAndRoundsWhatWasTyped)
   {
      modal.Expect([](wxDialog &dialog) {
         TFormatForm &f = form_of(dialog);
         EXPECT_EQ(f.GetTitle(), "Format Column");
         EXPECT_EQ(f.DecimalPlacesEdit->GetValue(), "2");
         EXPECT_EQ(f.LeadingZerosEdit->GetValue(), "4");
         EXPECT_TRUE(f.ScientificNotationCheckbox->GetValue());
         // A float column enables the number edits and disables the date-time list and code.
         EXPECT_TRUE(f.DecimalPlacesEdit->IsEnabled());
         EXPECT_FALSE(f.DateTimeListBox->IsEnabled());
         EXPECT_FALSE(f.FormatCodeEdit->IsEnabled());
         // As typing or pasting changes them: every change is checked.
         f.DecimalPlacesEdit->SetValue("2.6");
         // 40 is over the limit, so the edit still reads 4 straight after the change, without
         // waiting for OK.
         f.LeadingZerosEdit->SetValue("40");
         EXPECT_EQ(f.LeadingZerosEdit->GetValue(), "4") << "above 16: refused on screen";
         f.ScientificNotationCheckbox->SetValue(false);
         f.ApplyToAllCheckBox->SetValue(true);
         click(f.OKButton);
      });
      // Both start with values that OK would have to change if it wrote them: the flag must turn
      // true, while the code must stay as it is for a float column.
      bool all = false;
      std::string code = "unchanged";
      EXPECT_TRUE(FormatDialog(cfFloat, all, code));
      // The typed 2.6 is rounded to the nearest whole number, not cut to 2.
      EXPECT_EQ(FmtPlaces, 3);
      EXPECT_EQ(FmtLeadingZeros, 4);
      EXPECT_FALSE(FmtScientificNotation);
      EXPECT_TRUE(all);
      EXPECT_EQ(code, "unchanged");
   }

   // An empty edit gives the lowest count, 1. After 16 is accepted, 17 is refused as it is typed,
   // so 16 stays. 7.5 is in range and rounds up to 8.
   TEST_F(FormatFormTest, LeadingZeroesStayWithinOneToSixteen)
   {
      struct Case
      {
         char const *typed;
         std::int32_t zeros;
      };
      // Each call starts from the count the one before gave.
      for(Case const c: {Case{"", 1}, Case{"16", 16}, Case{"17", 16}, Case{"7.5", 8}})
      {
         modal.Expect([c](wxDialog &dialog) {
            TFormatForm &f = form_of(dialog);
            f.LeadingZerosEdit->SetValue(c.typed);
            click(f.OKButton);
         });
         // Starting from true shows that OK writes the cleared check box back instead of leaving
         // the flag alone.
         bool all = true;
         std::string code;
         EXPECT_TRUE(FormatDialog(cfFloat, all, code));
         EXPECT_EQ(FmtLeadingZeros, c.zeros) << c.typed;
         EXPECT_FALSE(all) << "apply-to-all starts cleared";
      }
   }

   TEST_F(FormatFormTest, CancelWritesNothingAndOtherKindsShowNothing)
   {
      // One handler serves all five calls of this test, because only the float call opens the
      // dialog. The count of shown dialogs at the end proves that the other kinds returned false
      // without one.
      modal.Expect([](wxDialog &dialog) {
         TFormatForm &f = form_of(dialog);
         // If Cancel wrote the settings, this 9 would turn up in FmtPlaces, which must still be 2.
         f.DecimalPlacesEdit->SetValue("9");
         click(f.CancelButton);
      });
      bool all = true;
      std::string code = "kept";
      EXPECT_FALSE(FormatDialog(cfFloat, all, code));
      EXPECT_EQ(FmtPlaces, 2);
      EXPECT_TRUE(all);
      for(TColumnFormatType kind: {cfInt, cfString, cfBoolean, cfBool8})
         EXPECT_FALSE(FormatDialog(kind, all, code));
      EXPECT_EQ(code, "kept");
      EXPECT_EQ(modal.Shown(), 1);
   }

   TEST_F(FormatFormTest, DateTimeCodesComeFromTheListAndStayForTheNextCall)
   {
      modal.Expect([](wxDialog &dialog) {
         TFormatForm &f = form_of(dialog);
         EXPECT_EQ(f.DateTimeListBox->GetCount(), 11u);
         EXPECT_TRUE(f.FormatCodeEdit->IsEnabled());
         EXPECT_FALSE(f.DecimalPlacesEdit->IsEnabled());
         EXPECT_EQ(f.FormatCodeEdit->GetValue(), DefaultDateTimeFormatCode);
         // Selecting by program sends no event, so the list event is sent separately to make the
         // form copy the chosen code into the edit.
         f.DateTimeListBox->SetSelection(3);
         click(f.DateTimeListBox, wxEVT_LISTBOX);
         EXPECT_EQ(f.FormatCodeEdit->GetValue(), "hh:nn am/pm");
         click(f.OKButton);
      });
      // This handler answers the second FormatDialog call. The code is kept between the calls by
      // the form side, not by the test.
      modal.Expect([](wxDialog &dialog) {
         TFormatForm &f = form_of(dialog);
         EXPECT_EQ(f.FormatCodeEdit->GetValue(), "hh:nn am/pm") << "the code of the first call";
         // ChangeValue sends no text event, unlike SetValue, so the empty code is first met when
         // OK is clicked.
         f.FormatCodeEdit->ChangeValue("");
         click(f.OKButton);
      });
      bool all = true;
      std::string code;
      EXPECT_TRUE(FormatDialog(cfDateTime, all, code));
      EXPECT_EQ(code, "hh:nn am/pm");
      EXPECT_FALSE(all);
      EXPECT_TRUE(FormatDialog(cfDateTime, all, code));
      EXPECT_EQ(code, "yyyy-mm-dd hh:nn:ss") << "an emptied code gives the active file's back";
   }

   TEST_F(FormatFormTest, HelpButtonAndHelpKeyShowContext250)
   {
      std::vector<std::int32_t> asked;
      // The viewer writes to a local vector by reference, so it has to be taken out again before
      // this test returns.
      SetHelpViewer([&](THelpCommand, std::int32_t context, std::string const &) { asked.push_back(context); });
      modal.Expect([](wxDialog &dialog) {
         TFormatForm &f = form_of(dialog);
         click(f.HelpButton);
         testsupport::press_hook(&f, WXK_F1);
         click(f.CancelButton);
      });
      bool all = false;
      std::string code;
      FormatDialog(cfFloat, all, code);
      SetHelpViewer({});
      // One entry comes from the button and one from F1, both with the same context.
      EXPECT_EQ(asked, (std::vector<std::int32_t>{250, 250}));
   }

   // One picture of each kind of call.
   TEST_F(FormatFormTest, Screenshots)
   {
      for(TColumnFormatType kind: {cfDateTime, cfFloat})
      {
         modal.Expect([kind](wxDialog &dialog) {
            TFormatForm &f = form_of(dialog);
            ASSERT_TRUE(testsupport::pump_wx_until([&] { return f.IsShownOnScreen(); }));
            // The client area must reach 537 by 196 and also whatever the sizer needs, if fonts or
            // themes make that larger.
            wxSize const best = f.GetSizer()->GetMinSize();
            EXPECT_GE(f.GetClientSize().GetWidth(), std::max(537, best.GetWidth()));
            EXPECT_GE(f.GetClientSize().GetHeight(), std::max(196, best.GetHeight()));
            EXPECT_GE(f.DateTimeListBox->GetSize().GetWidth(), f.DateTimeListBox->GetBestSize().GetWidth());
            // Each edit as wide as the widest value it takes.
            for(auto [edit, widest]: {std::pair<wxTextCtrl *, char const *>{f.FormatCodeEdit, "mm-dd-yyyy hh:nn:ss.zzz"},
                   {f.DecimalPlacesEdit, "10"}, {f.LeadingZerosEdit, "16"}})
               EXPECT_GE(edit->GetSize().GetWidth(), edit->GetSizeFromTextSize(edit->GetTextExtent(widest)).GetWidth())
                  << edit->GetName();
            f.Refresh();
            f.Update();
            // The condition is never true, so this handles events for the full 200 milliseconds
            // and gives the form time to paint and take the focus.
            testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(200));
            // Shown, painted and focused: the code is still the one the form had.
            EXPECT_EQ(f.FormatCodeEdit->GetValue(), DefaultDateTimeFormatCode);
            // Taking the focus must not select a list entry, as that would replace the code in the
            // edit.
            EXPECT_EQ(f.DateTimeListBox->GetSelection(), wxNOT_FOUND);
            // The PNG handler must be registered before SaveFile can write that format.
            wxInitAllImageHandlers();
            wxFileName::Mkdir(WIDGETS_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            wxString const name = kind == cfFloat ? "/format-form-float.png" : "/format-form.png";
            EXPECT_TRUE(testsupport::client_picture(f).SaveFile(wxString(WIDGETS_SCREENSHOT_DIR) + name, wxBITMAP_TYPE_PNG));
            click(f.OKButton);
         });
         bool all = false;
         std::string code;
         EXPECT_TRUE(FormatDialog(kind, all, code));
      }
   }
}
