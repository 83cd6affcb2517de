// The demo model's fields hold their widest values whole: every text field
// is as wide as the text it shows, and a multi-line one as high as its
// lines, on every tab of a window of Tunewright's size.
#include "settings/panel/tests/gui/PanelFixture.h"

#include "settings/panel/MyChoice.h"
#include "settings/panel/MyIp6AddressCtrl.h"
#include "settings/panel/MyIpAddressCtrl.h"
#include "settings/panel/MyTextCtrl.h"
#include "settings/panel/TextFit.h"
#include "settings/panel/paneltunewright2/EnumEditor.h"
#include "settings/panel/paneltunewright2/FloatEditor.h"
#include "settings/panel/paneltunewright2/IpAddr6Editor.h"
#include "settings/panel/paneltunewright2/IpAddrEditor.h"
#include "settings/panel/paneltunewright2/StringEditor.h"

#include "settings/components/settingcomp/StringCompDesc.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include <cstdio>
#include <string>

#include <unistd.h>

using namespace panel_fixture;

namespace
{
   std::string decimal(std::int32_t value)
   { return std::to_string(value); }

   // The widest text the user can give the editor, typed into its field;
   // false for an editor whose value comes only from the device.
   bool type_widest(CompEditorBase *editor)
   {
      // The casts pick the text by editor class; the return value lets the caller count the fields
      // that were really typed into.
      if(auto *integer = dynamic_cast<IntegerEditor *>(editor))
      {
         auto *spin = integer->get_spin();
         std::string const low = decimal(spin->get_minimum());
         std::string const high = decimal(spin->get_maximum());
         // Compares character counts, so the minus sign counts too: a range of -100 to 100 types
         // "-100", while 0 to 255 types "255". On a tie the maximum is typed.
         spin->get_text_part()->SetValue(low.length() > high.length() ? low : high);
         return true;
      }
      if(auto *v4 = dynamic_cast<IpAddrEditor *>(editor))
      {
         v4->get_control()->SetValue("255.255.255.255");
         return true;
      }
      if(auto *v6 = dynamic_cast<IpAddr6Editor *>(editor))
      {
         v6->get_control()->SetValue("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128");
         return true;
      }
      if(auto *number = dynamic_cast<FloatEditor *>(editor))
      {
         std::int32_t const digits = editor->get_comp()->get_digits();
         // One digit stands before the point, so 6 digits give "-8.88888e-300". The sign and the
         // three-digit negative exponent add the rest of the width; with 1 digit or fewer, nothing
         // follows the point.
         number->get_text()->SetValue("-8." + std::string(digits > 1 ? digits - 1 : 0, '8') + "e-300");
         return true;
      }
      if(auto *string = dynamic_cast<StringEditor *>(editor))
      {
         MyTextCtrl *text = string->get_text();
         // Multi-line and read-only fields keep the device's text. The null test must come before
         // get_type, because an editor of a whole setting has no component to ask.
         if(text->IsMultiLine() || !text->IsEditable() || editor->get_comp().get_rep() == nullptr ||
            editor->get_comp()->get_type() != Qel::Prydon::SettingComp::type_string)
            return false;
         Qel::SharedPtr<Qel::Prydon::SettingComp::StringCompDesc> const desc(editor->get_comp()->get_desc());
         // W is among the widest letters of a proportional font, so a full-length run of it stands
         // for the worst case: a length of 20 types twenty of them.
         text->SetValue(wxString('W', desc->get_length()));
         return true;
      }
      return false;
   }

   // What the toolkit writes to the standard error while it lives.
   class StderrCapture
   {
   public:
      // Works on descriptor 2 rather than on a C++ stream, so that output of C libraries is caught
      // too. The duplicate remembers where standard error went before.
      StderrCapture():
         file(std::tmpfile()),
         saved(::dup(2))
      {
         // Flushed first, or text buffered earlier would land in the capture.
         std::fflush(stderr);
         ::dup2(::fileno(file), 2);
      }
      // Gives standard error back even when a failed ASSERT leaves the test before take is called.
      ~StderrCapture()
      {
         restore();
         std::fclose(file);
      }
      std::string take()
      {
         // Must precede the rewind: it flushes the last messages into the file and detaches
         // descriptor 2, which shares its file position with the stream read below.
         restore();
         std::string rtn;
         std::rewind(file);
         char buffer[4096];
         std::size_t count;
         while((count = std::fread(buffer, 1, sizeof(buffer), file)) != 0)
            rtn.append(buffer, count);
         return rtn;
      }

   private:
      void restore()
      {
         if(saved < 0)
            return;
         std::fflush(stderr);
         ::dup2(saved, 2);
         ::close(saved);
         // Marks the descriptor as given back, so that the destructor's call after take does
         // nothing.
         saved = -1;
      }
      std::FILE *file;
      int saved;
   };

   // Appends depth first and descends into every child, so text fields inside composite controls
   // are found as well.
   void text_controls(wxWindow *window, std::vector<wxTextCtrl *> &out)
   {
      for(auto *child: window->GetChildren())
      {
         if(auto *text = dynamic_cast<wxTextCtrl *>(child))
            out.push_back(text);
         text_controls(child, out);
      }
   }
}

TEST_F(PanelTest, TheDemoFieldsShowTheirWidestValuesWhole)
{
   open_demo();
   // A fatal failure in a helper returns only from that helper, so the test has to stop itself.
   if(HasFatalFailure())
      return;
   // Starts after the demo is open, so it covers the sizing, typing, showing and tab changes that
   // follow.
   StderrCapture toolkit_messages;
   frame->SetSize(wxSize(640, 640));
   int typed = 0;
   for(auto const &editor: panel->get_editors())
      typed += type_widest(editor.get_rep()) ? 1 : 0;
   // Guards against a hollow pass: if the casts stopped matching, hardly any field would hold its
   // widest text.
   EXPECT_GE(typed, 12);
   frame->Show();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); }));

   int multi_line = 0;
   for(std::size_t tab = 0; tab < panel->get_notebook()->GetPageCount(); ++tab)
   {
      // A notebook shows one page at a time, so each tab is selected and awaited before its fields
      // are measured.
      panel->get_notebook()->SetSelection(tab);
      wxWindow *page = panel->get_notebook()->GetPage(tab);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return page->IsShownOnScreen(); }));
      // Being shown does not mean being laid out; the extra rounds let pending size events finish.
      for(int i = 0; i < 20; ++i)
         testsupport::pump_wx();
      std::vector<wxTextCtrl *> texts;
      text_controls(page, texts);
      for(auto *text: texts)
      {
         std::string const value = text->GetValue().utf8_string();
         if(!text->IsMultiLine())
         {
            EXPECT_GE(text->GetSize().GetWidth(), width_for_text(*text, text->GetValue()))
               << "tab " << tab << ": " << value;
            continue;
         }
         ++multi_line;
         int const lines = text->GetNumberOfLines();
         // For example, 5 lines at a character height of 17 need at least 85 pixels.
         EXPECT_GE(text->GetSize().GetHeight(), lines * text->GetCharHeight())
            << "tab " << tab << ", " << lines << " lines: " << value;
         // The thumb is the visible part of the range, so a range no larger than it leaves nothing
         // to scroll.
         EXPECT_LE(text->GetScrollRange(wxVERTICAL), text->GetScrollThumb(wxVERTICAL))
            << "tab " << tab << ", no scrolling for " << lines << " lines: " << value;
      }
   }
   EXPECT_GE(multi_line, 2) << "the calibration table and the user accounts";
   std::string const messages = toolkit_messages.take();
   EXPECT_EQ(messages.find("Gtk-CRITICAL"), std::string::npos) << "no scrolled window is sized below zero:\n"
                                                                << messages;
}

// Serial Number and Battery Voltage only show what the device says: their
// fields take no typing and look it, unlike Station Name's.
TEST_F(PanelTest, TheDemosReadOnlySettingsLookReadOnly)
{
   open_demo();
   if(HasFatalFailure())
      return;
   frame->Show();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); }));
   // Gives null when the editor is not a StringEditor, which the callers turn into a failure.
   auto const text_of = [&](std::uint16_t id) {
      auto *editor = dynamic_cast<StringEditor *>(editor_of(id, 0));
      return editor == nullptr ? nullptr : editor->get_text();
   };
   // The editable field is the reference that the read-only colours are compared with.
   MyTextCtrl *const name = text_of(2);
   ASSERT_NE(name, nullptr);
   EXPECT_TRUE(name->IsEditable());
   for(std::uint16_t id: {1, 3})
   {
      MyTextCtrl *const text = text_of(id);
      ASSERT_NE(text, nullptr) << id;
      EXPECT_FALSE(text->IsEditable()) << id;
      EXPECT_NE(text->GetBackgroundColour(), name->GetBackgroundColour()) << id;
      EXPECT_EQ(text->GetBackgroundColour(), text->GetParent()->GetBackgroundColour()) << id;
      // Needs a shown value of at least two characters.
      text->SetSelection(0, 2);
      EXPECT_EQ(text->GetStringSelection().length(), 2u) << "the text can be selected";
   }
}

// The demo's enable expression does what it says: Radio Channel follows
// Radio Mode, off with the radio off and back on with it, control and all.
TEST_F(PanelTest, TheDemosRadioChannelIsEnabledOnlyWhileTheRadioIsOn)
{
   open_demo();
   if(HasFatalFailure())
      return;
   auto *mode = dynamic_cast<EnumEditor *>(editor_of(30, 0));
   auto *channel = dynamic_cast<IntegerEditor *>(editor_of(31, 0));
   ASSERT_NE(mode, nullptr);
   ASSERT_NE(channel, nullptr);
   // The ASSERT inside leaves just the lambda, which is why the loop below checks for a fatal
   // failure after each pick.
   auto const pick = [&](std::int32_t value) {
      MyChoice *const choice = mode->get_choice();
      int const index = choice->find_value(value);
      ASSERT_GE(index, 0) << value;
      choice->SetSelection(index);
      // In wxWidgets a selection set by the program sends no choice event, so the user's pick is
      // imitated by sending it by hand.
      wxCommandEvent picked(wxEVT_CHOICE, choice->GetId());
      choice->GetEventHandler()->ProcessEvent(picked);
      // Handles what the pick has posted before the caller checks the result.
      testsupport::deliver_posted();
   };
   // Neighbouring rows expect opposite states, so a state left over from the row before cannot
   // pass. Modes 1 and 2 both count as on.
   struct Case
   {
      std::int32_t mode;
      bool enabled;
   } const cases[] = {{0, false}, {2, true}, {0, false}, {1, true}};
   for(Case const &c: cases)
   {
      pick(c.mode);
      if(HasFatalFailure())
         return;
      // Checks the editor's own state and the visible control separately, as one could change
      // without the other.
      EXPECT_EQ(channel->is_enabled(), c.enabled) << "mode " << c.mode;
      EXPECT_EQ(channel->get_spin()->IsEnabled(), c.enabled) << "mode " << c.mode;
   }
}
