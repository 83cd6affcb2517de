/*
 * Types into a number edit with simulated keys and checks how its limits, error reports and text
 * translation behave. EditFrame puts the edit in a visible window, gives it the focus and collects
 * its key errors; the focus matters because simulated keys go to whichever window has it. Keys
 * arrive through the event loop, so tests wait for the expected text or error before they send the
 * next key or compare.
 */
#include "plotwell/widgets/wx/QelNumberEdit.h"

#include "testsupport/wx/WxTestApp.h"

#include "plotwell/runtime/StringLookup.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
   using Plotwell::TQelNumberEdit;

   // The members are built in this order because each window needs its parent first. Closing the
   // frame also destroys the panel and the edit, hence the plain pointers. The error callback
   // holds this object's address, so an EditFrame must stay where it was built.
   struct EditFrame
   {
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{new wxFrame(nullptr, wxID_ANY, "Number edit")};
      wxPanel *panel = new wxPanel(frame.get());
      TQelNumberEdit *edit = new TQelNumberEdit(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "Margin");
      std::vector<std::pair<std::uint32_t, std::string>> errors;

      EditFrame()
      {
         // Handlers are registered for the whole program, so the check avoids adding a second one
         // when another test has been here before.
         if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
         edit->OnKeyError = [this](wxObject *, std::uint32_t code, std::string const &message) {
            errors.emplace_back(code, message);
         };
         auto *column = new wxBoxSizer(wxVERTICAL);
         column->Add(edit, 0, wxALL | wxEXPAND, 8);
         panel->SetSizerAndFit(column);
         frame->SetClientSize(panel->GetBestSize());
         frame->Show();
         testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); });
         edit->SetFocus();
         // Focus is given asynchronously on some platforms, and a key sent too early would miss
         // the edit.
         testsupport::pump_wx_until([&] { return wxWindow::FindFocus() == edit; });
      }

      void Type(char key)
      {
         wxUIActionSimulator keyboard;
         keyboard.Char(key);
         testsupport::pump_wx();
      }
   };

   TEST(QelNumberEdit, TypedKeysAreCheckedAsTheUserTypesThem)
   {
      EditFrame f;
      f.edit->setMaxValue(50);
      // Selecting everything makes the first key replace the initial text, so the result is "4"
      // and not a digit added to it.
      f.edit->SelectAll();
      f.Type('4');
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return f.edit->getText() == "4"; }));
      f.Type('5');
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return f.edit->getText() == "45"; }));
      // A third digit would make 455, which is above 50. The key is refused and reported with code
      // 3, and both the text and the value stay at 45.
      f.Type('5');
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return !f.errors.empty(); }));
      EXPECT_EQ(f.errors[0], std::make_pair(3u, std::string("Value must be less than 50.")));
      EXPECT_EQ(f.edit->getText(), "45");
      EXPECT_EQ(f.edit->Value(), 45);
      // After 45 a point and a 2 still fit, because 45.2 is below the limit.
      f.Type('.');
      f.Type('2');
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return f.edit->getText() == "45.2"; }));
      EXPECT_DOUBLE_EQ(f.edit->Value(), 45.2);
      // The selected point is replaced in one change.
      f.edit->SetSelection(2, 3);
      // Characters 2 to 3 are the point in "45.2". If the edit checked the new point against the
      // old text it would see two of them and refuse; taken as one replacement, the text is
      // unchanged and no second error is added.
      f.Type('.');
      testsupport::pump_wx();
      EXPECT_EQ(f.edit->getText(), "45.2");
      EXPECT_EQ(f.errors.size(), 1u);
      f.frame->Refresh();
      f.frame->Update();
      testsupport::pump_wx();
      testsupport::screen_picture(*f.frame).SaveFile(std::string(WIDGETS_SCREENSHOT_DIR) + "/qel-number-edit.png",
                                                     wxBITMAP_TYPE_PNG);
   }

   TEST(QelNumberEdit, EnterIsReportedAndDeletingShowsZero)
   {
      EditFrame f;
      int entered = 0;
      f.edit->OnEnterPressed = [&](wxObject *) { ++entered; };
      f.edit->setMinValue(1);
      // Raising the minimum also moves the current value up to it, which puts the "1" there that
      // is deleted below.
      EXPECT_EQ(f.edit->getText(), "1");
      wxUIActionSimulator keyboard;
      keyboard.Char(WXK_RETURN);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return entered == 1; }));
      // The caret goes behind the digit, since Backspace deletes what is before it.
      f.edit->SetInsertionPointEnd();
      keyboard.Char(WXK_BACK);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return f.edit->getText().empty(); }));
      // An empty text counts as 0 even though the minimum is 1, and no error is raised: the user
      // must be able to clear the edit before typing a new number.
      EXPECT_EQ(f.edit->Value(), 0);
      EXPECT_TRUE(f.errors.empty());
   }

   TEST(QelNumberEdit, TranslationFillsTheTextByName)
   {
      // Notes each request as context, name and default text, and gives the same answer to all of
      // them, so the test sees both what was asked and what was done with the reply.
      struct Lookup: Plotwell::iStringLookup
      {
         std::vector<std::string> asked;
         std::string getString(std::string_view id, std::string_view context, std::string_view Default) override
         {
            asked.push_back(std::string(context) + "/" + std::string(id) + "=" + std::string(Default));
            return "12.5";
         }
         void fillForm(wxWindow *, std::string_view) override {}
      } lookup;
      EditFrame f;
      f.edit->setValue(3);
      Plotwell::SetStringLookup(&lookup);
      wxWindow *window = f.edit;
      // Starts from a plain window pointer, as code that walks over a form's children would, so
      // the cast has to find the interface at run time.
      auto *fillable = dynamic_cast<Plotwell::iStringLoaderFillable *>(window);
      ASSERT_NE(fillable, nullptr);
      fillable->StringLoaderFill("TFormatForm", 0);
      // The lookup is a local object behind a global pointer, so the pointer is cleared before the
      // object goes out of scope.
      Plotwell::SetStringLookup(nullptr);
      // The name "Margin" is the one given to the edit's constructor, and the default offered is
      // its current text, 3.
      EXPECT_EQ(lookup.asked, std::vector<std::string>{"TFormatForm/Margin.ID_Text=3"});
      EXPECT_EQ(f.edit->getText(), "12.5");
      EXPECT_EQ(f.edit->Value(), 12.5);
   }
}
