/*
 * Checks the message form: its buttons and their results, keys, help, clipboard text, wrapping,
 * captions and mirrored layout. Forms are made through CreateQelMessageDialog and driven by
 * synthetic clicks and keys. For a modal form the answer is queued before ShowModal, because that
 * call returns only when the form has ended. Buttons, picture and text are found by window name,
 * which does not change with the language. Tests that install a string lookup, a help viewer or a
 * message box take it out again, since these are shared by the whole program.
 */
#include "plotwell/runtime/wx/QelMessageForm.h"

#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using B = TQelMsgDlgBtn;

   // A wx window is ended with Destroy, which lets pending events of a top-level window finish
   // before the object is deleted.
   struct FormDeleter
   {
      void operator()(TQelMessageForm *f) const { f->Destroy(); }
   };
   using FormPtr = std::unique_ptr<TQelMessageForm, FormDeleter>;

   // Null when there is no window of that name or it is not a button.
   wxButton *ButtonNamed(wxDialog &dialog, char const *name)
   {
      return dynamic_cast<wxButton *>(dialog.FindWindow(name));
   }

   // The event starts at the button and, being a command event, travels up to the form if the
   // button does not handle it. A missing button fails the test here but returns only from this
   // helper.
   void Click(wxButton *button)
   {
      ASSERT_NE(button, nullptr);
      wxCommandEvent click(wxEVT_BUTTON, button->GetId());
      click.SetEventObject(button);
      button->ProcessWindowEvent(click);
   }

   // Passes on Control and Shift; other modifier bits are ignored.
   void PressKey(wxWindow &window, int code, int modifiers)
   {
      wxKeyEvent key(wxEVT_CHAR_HOOK);
      key.m_keyCode = code;
      key.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
      key.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
      key.SetEventObject(&window);
      window.GetEventHandler()->ProcessEvent(key);
   }

   // Empty both when the clipboard cannot be opened and when it holds no text. It has to be closed
   // again, or later users could not open it.
   std::string ClipboardText()
   {
      std::string text;
      if(wxTheClipboard->Open())
      {
         wxTextDataObject data;
         if(wxTheClipboard->GetData(data))
            text = data.GetText().utf8_string();
         wxTheClipboard->Close();
      }
      return text;
   }

   // Texts of a language of the test's own; the rest are the defaults.
   class Language: public iStringLookup
   {
   public:
      std::map<std::string, std::string> texts;
      // The lookup is a bare pointer to this object, so the destructor withdraws it before the
      // texts go away.
      Language() { SetStringLookup(this); }
      ~Language() { SetStringLookup(nullptr); }
      std::string getString(std::string_view id, std::string_view, std::string_view Default) override
      {
         auto const found = texts.find(std::string(id));
         // An id without a text of its own gets the caller's default, so an empty map behaves like
         // the untranslated program.
         return found == texts.end() ? std::string(Default) : found->second;
      }
      void fillForm(wxWindow *, std::string_view) override {}
   };

   // Records the context of each help request for as long as it lives; the viewer refers to this
   // object and is removed with it.
   struct HelpRequests
   {
      std::vector<std::int32_t> contexts;
      HelpRequests()
      {
         SetHelpViewer([this](THelpCommand, std::int32_t c, std::string const &) { contexts.push_back(c); });
      }
      ~HelpRequests() { SetHelpViewer({}); }
   };

   TEST(MessageForm, YesAndNoDefaultToYesAndEscapeAnswersNo)
   {
      FormPtr form(CreateQelMessageDialog("Save?", TQelMsgDlgType::mt_Confirmation, {B::mb_Yes, B::mb_No}));
      EXPECT_EQ(form->GetDefaultItem(), ButtonNamed(*form, "Yes"));
      EXPECT_EQ(form->GetTitle(), "Confirm");
      testsupport::ModalAnswers answers;
      answers.Expect([](wxDialog &d) { PressKey(d, WXK_ESCAPE, wxMOD_NONE); });
      // There is no Cancel button here, so Escape ends the form with 7, the result of No.
      EXPECT_EQ(form->ShowModal(), 7);
   }

   TEST(MessageForm, ButtonsEndTheFormWithTheirResults)
   {
      struct Case
      {
         B button;
         char const *name;
         int result;
      };
      Case const cases[] = {{B::mb_OK, "OK", 1}, {B::mb_Cancel, "Cancel", 2}, {B::mb_Abort, "Abort", 3},
         {B::mb_Retry, "Retry", 4}, {B::mb_Ignore, "Ignore", 5}, {B::mb_All, "All", 12},
         {B::mb_NoToAll, "NoToAll", 13}, {B::mb_YesToAll, "YesToAll", 14}};
      // Each button stands alone in a fresh form, so the result can come from no other. The
      // counter shows that the handler runs exactly once besides the form ending.
      for(auto const &c: cases)
      {
         int clicked = 0;
         FormPtr form(CreateQelMessageDialog("M", TQelMsgDlgType::mt_Information, {c.button},
            [&](wxObject *) { ++clicked; }));
         testsupport::ModalAnswers answers;
         answers.Expect([&](wxDialog &d) { Click(ButtonNamed(d, c.name)); });
         EXPECT_EQ(form->ShowModal(), c.result) << c.name;
         EXPECT_EQ(clicked, 1) << c.name;
      }
   }

   TEST(MessageForm, HelpOpensHelpAndTheFormStays)
   {
      HelpRequests help;
      FormPtr form(CreateQelMessageDialog("M", TQelMsgDlgType::mt_Warning, {B::mb_OK, B::mb_Cancel, B::mb_Help}));
      SetHelpContext(form.get(), 4711);
      EXPECT_EQ(form->GetDefaultItem(), ButtonNamed(*form, "OK"));
      testsupport::ModalAnswers answers;
      answers.Expect([&](wxDialog &d) {
         Click(ButtonNamed(d, "Help"));
         // Help must leave the modal loop running. The Escape after it is what ends the form, with
         // Cancel's 2; without it ShowModal would not return.
         EXPECT_TRUE(d.IsModal());
         EXPECT_EQ(help.contexts, std::vector<std::int32_t>{4711});
         PressKey(d, WXK_ESCAPE, wxMOD_NONE);
      });
      EXPECT_EQ(form->ShowModal(), 2);
   }

   TEST(MessageForm, DirectButtonsOnlyCallTheHandler)
   {
      std::vector<wxObject *> senders;
      // With the last argument true a click ends nothing: the form stays shown and the handler
      // gets the button itself as sender.
      FormPtr form(CreateQelMessageDialog("M", TQelMsgDlgType::mt_Error, {B::mb_Ignore, B::mb_All},
         [&](wxObject *sender) { senders.push_back(sender); }, true));
      form->Show();
      Click(ButtonNamed(*form, "All"));
      EXPECT_TRUE(form->IsShown());
      EXPECT_EQ(senders, std::vector<wxObject *>{ButtonNamed(*form, "All")});
   }

   // A path without a blank in it wraps too (after a "/"), so that the
   // reason after it shows and the form fits the screen.
   TEST(MessageForm, ALongPathWrapsWithinHalfTheScreen)
   {
      std::string path;
      // Ten names of 8 characters and twenty of 9, slashes included, make 260 characters without a
      // blank.
      for(int i = 0; i < 30; ++i)
         path += "/folder" + std::to_string(i);
      std::string const text = "The settings could not be saved: cannot write " + path + "/plotwell.ini: No space left on device";
      FormPtr form(CreateQelMessageDialog(text, TQelMsgDlgType::mt_Error, {B::mb_OK}));
      int const half = wxDisplay(form.get()).GetGeometry().GetWidth() / 2;
      EXPECT_LE(form->Message->GetSize().GetWidth(), half);
      EXPECT_LE(form->GetSize().GetWidth(), wxDisplay(form.get()).GetGeometry().GetWidth());
      // A break may take the place of a blank or be put in beside it, so both are removed from the
      // two texts before they are compared.
      auto const unbroken = [](wxString text) {
         text.Replace("\n", "");
         text.Replace(" ", "");
         return text;
      };
      EXPECT_EQ(unbroken(form->Message->GetLabel()), unbroken(wxString::FromUTF8(text.c_str())))
         << "nothing lost or added but the breaks";
   }

   TEST(MessageForm, ALongLineWrapsAtHalfTheScreen)
   {
      // Eighty times five characters: 400 in one line, with a blank to break at after each word.
      std::string text;
      for(int i = 0; i < 80; ++i)
         text += "word ";
      FormPtr form(CreateQelMessageDialog(text, TQelMsgDlgType::mt_Information, {B::mb_OK}));
      int const half = wxDisplay(form.get()).GetGeometry().GetWidth() / 2;
      wxSize const oneLine = form->Message->GetTextExtent("word");
      EXPECT_LE(form->Message->GetSize().GetWidth(), half);
      // Guards against wrapping too early. On a screen 1920 wide half is 960, so the text has to
      // be 721 to 960 wide.
      EXPECT_GT(form->Message->GetSize().GetWidth(), half * 3 / 4);
      EXPECT_GE(form->Message->GetSize().GetHeight(), 3 * oneLine.GetHeight());
      // Every button and the text lie inside the client area.
      wxRect const client(form->GetClientSize());
      // Wrapping changes the size of the text, so this also shows that the form was sized after it
      // and cuts nothing off.
      for(wxWindow *child: form->GetChildren())
         EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetName();
   }

   TEST(MessageForm, OnlyControlCAloneCopiesTheFormAsText)
   {
      FormPtr form(CreateQelMessageDialog("M", TQelMsgDlgType::mt_Warning, {B::mb_OK}));
      form->Show();
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); }));
      // A known text goes in first: if it is still there after Control+Shift+C, that key copied
      // nothing.
      form->WriteToClipBoard("before");
      PressKey(*form, 'C', wxMOD_CONTROL | wxMOD_SHIFT);
      EXPECT_EQ(ClipboardText(), "before");
      PressKey(*form, 'C', wxMOD_CONTROL);
      std::string const d = std::string(27, '-') + "\n";
      // Title, message and captions are set apart by lines of 27 dashes, and a caption is followed
      // by three blanks.
      EXPECT_EQ(ClipboardText(), d + "Warning\n" + d + "M\n" + d + "OK   \n" + d);
      EXPECT_EQ(form->GetFormText(), ClipboardText());
   }

   TEST(MessageForm, CaptionsFollowTheLanguageAndWidthsStay)
   {
      // Merge and Reset belong to this test alone, so their widths are
      // measured here first.
      Language language;
      // The lookup is installed but still empty, so this form gets the default captions and fixes
      // the button widths for them.
      FormPtr first(CreateQelMessageDialog("M", TQelMsgDlgType::mt_Custom, {B::mb_Merge, B::mb_Reset}));
      int const width = ButtonNamed(*first, "Merge")->GetSize().GetWidth();
      EXPECT_EQ(ButtonNamed(*first, "Merge")->GetLabel(), "Merge");
      // The second string is split after the escape because the c that follows is a hex digit and
      // would be read as part of it. In the first one an h follows, which ends the escape by
      // itself.
      language.texts = {{"S_MsgDlgMerge", "Zusammenf\xC3\xBChren"}, {"S_MsgDlgReset", "Zur\xC3\xBC" "cksetzen"},
         {"S_MsgDlgWarning", "Warnung"}};
      FormPtr second(CreateQelMessageDialog("M", TQelMsgDlgType::mt_Custom, {B::mb_Merge, B::mb_Reset}));
      EXPECT_EQ(ButtonNamed(*second, "Merge")->GetLabel(), wxString::FromUTF8("Zusammenf\xC3\xBChren"));
      // The caption is longer now, yet the width is the one measured for the first form.
      EXPECT_EQ(ButtonNamed(*second, "Merge")->GetSize().GetWidth(), width);
      FormPtr warning(CreateQelMessageDialog("M", TQelMsgDlgType::mt_Warning, {B::mb_OK}));
      EXPECT_EQ(warning->GetTitle(), "Warnung");
   }

   TEST(MessageForm, PlainMessagesShowAsCustomMessagesWithOK)
   {
      ShowPlainMessagesInDialogs();
      testsupport::ModalAnswers answers;
      answers.Expect([](wxDialog &d) {
         // A custom message has no title of its own type, so the application's name stands there,
         // and there is no picture.
         EXPECT_EQ(d.GetTitle(), wxTheApp->GetAppDisplayName());
         EXPECT_EQ(d.FindWindow("Image"), nullptr);
         EXPECT_EQ(dynamic_cast<wxStaticText *>(d.FindWindow("Message"))->GetLabel(), "Record 7 is missing.");
         Click(ButtonNamed(d, "OK"));
      });
      ShowPlainMessage("Record 7 is missing.");
      SetPlainMessageBox({});
      // Shows that the message really went through a form; without one the checks in the answer
      // would never have run.
      EXPECT_EQ(answers.Shown(), 1);
   }

   TEST(MessageForm, PicturesOfEveryType)
   {
      struct Case
      {
         TQelMsgDlgType type;
         char const *file;
      };
      Case const cases[] = {{TQelMsgDlgType::mt_Warning, "message-warning"},
         {TQelMsgDlgType::mt_Error, "message-error"}, {TQelMsgDlgType::mt_Information, "message-information"},
         {TQelMsgDlgType::mt_Confirmation, "message-confirmation"}, {TQelMsgDlgType::mt_Custom, "message-custom"}};
      wxInitAllImageHandlers();
      wxFileName::Mkdir(RUNTIME_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      for(auto const &c: cases)
      {
         FormPtr form(CreateQelMessageDialog("The file could not be read: the header names 12 fields, the "
                                             "data line has 11.\nContinue with the next file?",
            c.type, {B::mb_Yes, B::mb_No, B::mb_Cancel, B::mb_Help}));
         form->Show();
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); }));
         // Only the picture waits for the paint; nothing is asserted on it.
         form->Refresh();
         form->Update();
         testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(300));
         // Read through the window: the screen copy kept showing the first form.
         wxImage const picture = testsupport::client_picture(*form);
         EXPECT_TRUE(picture.SaveFile(wxString(RUNTIME_SCREENSHOT_DIR) + "/" + c.file + ".png", wxBITMAP_TYPE_PNG));
         // Off the screen before the next one is taken.
         form->Hide();
         // Waits for the form to leave the screen, then runs the event loop some more, so that the
         // next picture starts from a settled state.
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return !form->IsShownOnScreen(); }));
         for(int i = 0; i < 20; ++i)
            testsupport::pump_wx();
      }
   }

   // The columns of a picture where anything but the background (its
   // top-left pixel) shows in the rows from top to bottom.
   std::vector<int> InkColumns(wxImage const &picture, int top, int bottom)
   {
      unsigned char const r = picture.GetRed(0, 0), g = picture.GetGreen(0, 0), b = picture.GetBlue(0, 0);
      std::vector<int> columns;
      for(int x = 0; x < picture.GetWidth(); ++x)
         for(int y = top; y < bottom && y < picture.GetHeight(); ++y)
            if(picture.GetRed(x, y) != r || picture.GetGreen(x, y) != g || picture.GetBlue(x, y) != b)
            {
               columns.push_back(x);
               break;
            }
      return columns;
   }

   TEST(MessageForm, RightToLeftPlacesTheLabelAtTheMirroredLeft)
   {
      struct Shown
      {
         FormPtr form;
         wxImage picture;
      };
      auto const show = [](wxLayoutDirection direction, char const *file) {
         // The direction is set for the whole application but needed only while the form is made,
         // so it is put back at once and later forms are not affected.
         SetApplicationLayoutDirection(direction);
         Shown s{FormPtr(CreateQelMessageDialog("Read only.", TQelMsgDlgType::mt_Warning, {B::mb_OK})), {}};
         SetApplicationLayoutDirection(wxLayout_Default);
         // Asserted on what the first paint shows.
         auto const painted = std::make_shared<int>(0);
         s.form->Bind(wxEVT_PAINT, [painted](wxPaintEvent &e) {
            ++*painted;
            // Without this the form's own painting would not run and the picture would lack what
            // is being checked.
            e.Skip();
         });
         s.form->Show();
         EXPECT_TRUE(testsupport::pump_wx_until([&] { return s.form->IsShownOnScreen() && *painted > 0; }));
         s.picture = testsupport::client_picture(*s.form);
         wxInitAllImageHandlers();
         wxFileName::Mkdir(RUNTIME_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
         s.picture.SaveFile(wxString(RUNTIME_SCREENSHOT_DIR) + "/" + file + ".png", wxBITMAP_TYPE_PNG);
         return s;
      };
      Shown const ltr = show(wxLayout_LeftToRight, "message-left-to-right");
      Shown const rtl = show(wxLayout_RightToLeft, "message-right-to-left");
      ASSERT_EQ(rtl.form->GetLayoutDirection(), wxLayout_RightToLeft);

      // The left to right form places as it reads: the icon at the margin,
      // the label after it.
      int const left = ltr.form->Message->GetPosition().x;
      int const width = ltr.form->Message->GetSize().GetWidth();
      int const margin = ltr.form->FindWindow("Image")->GetPosition().x;
      int const client = ltr.form->GetClientSize().GetWidth();
      // The mirrored positions below are worked out from the left to right form, which is valid
      // only if both forms have the same client and label widths.
      ASSERT_EQ(rtl.form->GetClientSize().GetWidth(), client);
      ASSERT_EQ(rtl.form->Message->GetSize().GetWidth(), width);
      int const top = ltr.form->Message->GetPosition().y;
      // The rows cover the label and the icon's 32 pixels, whichever is taller, and leave out the
      // buttons.
      int const bottom = top + std::max(ltr.form->Message->GetSize().GetHeight(), 32);

      struct Case
      {
         char const *what;
         // A reference, because the form inside is held by a unique pointer and cannot be copied.
         Shown const &shown;
         int labelLeft;
         int iconLeft;
      };
      // With a client width of 300, a label at 60 that is 80 wide and an icon at 10, the mirrored
      // label starts at 300 - 60 - 80 = 160 and the icon at 300 - 10 - 32 = 258.
      Case const cases[] = {{"left to right", ltr, left, margin},
         {"right to left: the label at client width - left - width, the icon mirrored to its right", rtl,
            client - left - width, client - margin - 32}};
      for(Case const &c: cases)
      {
         std::vector<int> const ink = InkColumns(c.shown.picture, top, bottom);
         // Both must be seen at least once: an empty picture has no ink outside the two ranges and
         // would pass the loop alone.
         bool label = false, icon = false;
         for(int x: ink)
         {
            bool const inLabel = x >= c.labelLeft && x < c.labelLeft + width;
            bool const inIcon = x >= c.iconLeft && x < c.iconLeft + 32;
            EXPECT_TRUE(inLabel || inIcon) << c.what << ": drawn at " << x;
            label = label || inLabel;
            icon = icon || inIcon;
         }
         EXPECT_TRUE(label) << c.what;
         EXPECT_TRUE(icon) << c.what;
      }
   }
}
