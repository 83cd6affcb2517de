#include "settings/panel/Beep.h"
#include "settings/panel/Browser.h"
#include "settings/panel/MyButton.h"
#include "settings/panel/MyHtmlWindow.h"
#include "settings/panel/MyIp6AddressCtrl.h"
#include "settings/panel/MyIpAddressCtrl.h"
#include "settings/panel/MyTextCtrl.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
   // A parent that writes down what its controls tell it.
   class Listener: public wxPanel
   {
   public:
      explicit Listener(wxWindow *parent): wxPanel(parent)
      {
         Bind(wxEVT_COMMAND_SET_FOCUS, [this](wxCommandEvent &e) { heard.push_back("set-focus"); e.Skip(); });
         Bind(wxEVT_COMMAND_KILL_FOCUS, [this](wxCommandEvent &e) { heard.push_back("kill-focus"); e.Skip(); });
         Bind(wxEVT_TEXT, [this](wxCommandEvent &e) { heard.push_back("text " + e.GetString().utf8_string()); });
         Bind(myEVT_HTML_LINK, [this](MyHtmlWindowLinkEvent &e) {
            heard.push_back("link " + e.link.GetHref().utf8_string());
            e.Skip();
         });
      }

      std::vector<std::string> take()
      {
         auto rtn = std::move(heard);
         heard.clear();
         return rtn;
      }

      std::vector<std::string> heard;
   };

   class TextAndHtml: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         frame.reset(new wxFrame(nullptr, wxID_ANY, "controls", wxDefaultPosition, wxSize(400, 300)));
         listener = new Listener(frame.get());
         set_beep_function([this] { ++beeps; });
         set_browser_function([this](wxString const &url) { opened.push_back(url.utf8_string()); });
      }

      void TearDown() override
      {
         // the toolkit would hand what we put there to a clipboard manager at exit
         if(wxTheClipboard->Open())
         {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
         }
         set_beep_function(nullptr);
         set_browser_function(nullptr);
         frame.reset();
      }

      static bool press(wxWindow *window, int key, bool control)
      {
         wxKeyEvent down(wxEVT_KEY_DOWN);
         down.m_keyCode = key;
         down.m_controlDown = control;
         down.SetEventObject(window);
         return window->GetEventHandler()->ProcessEvent(down);
      }

      static void lose_focus(wxWindow *window)
      {
         wxFocusEvent event(wxEVT_KILL_FOCUS, window->GetId());
         event.SetEventObject(window);
         window->GetEventHandler()->ProcessEvent(event);
      }

      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      Listener *listener = nullptr;
      int beeps = 0;
      std::vector<std::string> opened;
   };
}

TEST_F(TextAndHtml, APasteKeepsWhatTheFilterTakes)
{
   ASSERT_TRUE(wxTheClipboard->Open());
   wxTheClipboard->SetData(new wxTextDataObject("1a.2b"));
   wxTheClipboard->Close();
   auto *digits = new MyTextCtrl(listener, 5, "xyzwvu");
   digits->set_exclude_mode(false);
   digits->add_filter_chars('0', '9');
   digits->add_filter_chars('.', '.');
   digits->SetInsertionPoint(1);
   listener->take();
   EXPECT_TRUE(press(digits, 'V', true)) << "consumed";
   EXPECT_EQ(digits->GetValue(), "x1.2yzwvu");
   EXPECT_EQ(digits->GetInsertionPoint(), 6) << "five on: the length of the whole clipboard text";
   EXPECT_EQ(listener->take(), std::vector<std::string>{"text x1.2yzwvu"});

   digits->paste_text("9999999");
   EXPECT_EQ(digits->GetValue(), "x1.2yz9999999wvu");
   digits->SetInsertionPoint(digits->GetLastPosition() - 1);
   digits->paste_text("aa7");
   EXPECT_EQ(digits->GetInsertionPoint(), digits->GetLastPosition()) << "held to the end";
}

TEST_F(TextAndHtml, CopyAndCutNeedASelection)
{
   auto *field = new MyTextCtrl(listener, 4, "hello");
   field->SetSelection(2, 2);
   EXPECT_TRUE(press(field, 'C', true)) << "consumed with nothing selected";
   EXPECT_TRUE(press(field, 'X', true));
   EXPECT_EQ(field->GetValue(), "hello");
   field->SetSelection(1, 3);
   EXPECT_TRUE(press(field, 'X', true));
   EXPECT_EQ(field->GetValue(), "hlo");
   EXPECT_EQ(field->GetInsertionPoint(), 1);
   EXPECT_FALSE(press(field, 'Q', true)) << "other keys pass on";
}

TEST_F(TextAndHtml, TheButtonAndTheTextFieldTellOfFocus)
{
   auto *button = new MyButton(listener, 6, "b");
   auto *field = new MyTextCtrl(listener, 7);
   for(wxWindow *window: std::vector<wxWindow *>{button, field})
   {
      wxFocusEvent gained(wxEVT_SET_FOCUS, window->GetId());
      window->GetEventHandler()->ProcessEvent(gained);
      lose_focus(window);
   }
   EXPECT_EQ(listener->take(), (std::vector<std::string>{"set-focus", "kill-focus", "set-focus", "kill-focus"}));
}

TEST_F(TextAndHtml, AddressFieldsCompleteOnLeavingOrBeep)
{
   auto *v4 = new MyIpAddressCtrl(listener, 8);
   struct Case
   {
      char const *typed;
      char const *left;
      std::vector<std::string> heard;
   };
   Case const cases[] = {
      {"10", "10.0.0.0", {"text 10.0.0.0", "text 10.0.0.0", "kill-focus"}},
      {"1.2.3.", "1.2.3.0", {"text 1.2.3.0", "text 1.2.3.0", "kill-focus"}},
      {"", "0.0.0.0", {"text 0.0.0.0", "text 0.0.0.0", "kill-focus"}},
      {"1.2.3.4", "1.2.3.4", {"kill-focus"}},
      {"1..2", "1..2", {}},
   };
   for(Case const &c: cases)
   {
      v4->ChangeValue(c.typed);
      listener->take();
      lose_focus(v4);
      EXPECT_EQ(v4->GetValue(), c.left) << c.typed;
      EXPECT_EQ(listener->take(), c.heard) << c.typed;
   }
   EXPECT_EQ(beeps, 1);
   v4->ChangeValue("10.1");
   EXPECT_EQ(v4->get_address(), 0x0A000001u);

   auto *v6 = new MyIp6AddressCtrl(listener, 9);
   EXPECT_GE(v6->GetMinSize().GetWidth(), 200);
   v6->ChangeValue("1:2:3:4:5:6:7");
   lose_focus(v6);
   EXPECT_EQ(v6->GetValue(), "1:2:3:4:5:6:7") << "incomplete, kept";
   EXPECT_FALSE(v6->is_valid());
   v6->ChangeValue("fe80::1/64");
   EXPECT_TRUE(v6->is_valid());
   EXPECT_EQ(v6->get_address().get_family(), AF_INET6) << "the size never reaches the resolver";
   v6->ChangeValue("");
   lose_focus(v6);
   EXPECT_EQ(v6->GetValue(), "::0");
   EXPECT_EQ(beeps, 1);
}

TEST_F(TextAndHtml, LinksGoToTheWindowOrTheBrowser)
{
   testsupport::ScratchDir scratch;
   testsupport::write_file(scratch.path() / "doc" / "p.html", "<html><body><a name=\"a\"></a><a href=\"#a\">a</a></body></html>");
   auto *window = new MyLinkedHtmlWindow(listener, 10);
   ASSERT_TRUE(window->LoadPage(wxFileSystem::FileNameToURL(wxString::FromUTF8((scratch.path() / "doc" / "p.html").string()))));
   listener->take();

   window->OnLinkClicked(wxHtmlLinkInfo("#a"));
   EXPECT_EQ(listener->take(), std::vector<std::string>{"link #a"}) << "an anchor goes through the link event";
   window->OnLinkClicked(wxHtmlLinkInfo("see https://example.org/x"));
   window->OnLinkClicked(wxHtmlLinkInfo("mailto:ops@example.org"));
   ASSERT_EQ(opened.size(), 2u);
   EXPECT_EQ(opened[0], "see https://example.org/x");
   EXPECT_EQ(opened[1], "mailto:ops@example.org");
   EXPECT_TRUE(listener->take().empty());

   // a local file opens in the window, told first with its resolved path
   std::vector<std::string> files;
   listener->Bind(myEVT_HTML_LINK, [&files](MyHtmlWindowLinkEvent &e) {
      files.push_back(e.file.utf8_string());
      e.Skip();
   });
   testsupport::write_file(scratch.path() / "doc" / "help" / "a.html", "<html><body>A</body></html>");
   window->OnLinkClicked(wxHtmlLinkInfo("help/a.html"));
   std::string const a = (scratch.path() / "doc" / "help" / "a.html").string();
   EXPECT_EQ(files, std::vector<std::string>{a});
   EXPECT_EQ(window->GetOpenedPage(), wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(a))));
   EXPECT_EQ(window->ToText(), "A");
   EXPECT_EQ(listener->take(), std::vector<std::string>{"link help/a.html"});

   auto *text_page = new MyLinkedHtmlWindow(listener, 11);
   text_page->SetPage("<a href=\"help/a.html\">a</a>");
   text_page->set_text_page_folder((scratch.path() / "doc").string());
   text_page->OnLinkClicked(wxHtmlLinkInfo("help/a.html"));
   EXPECT_EQ(files.back(), a) << "a text page's links resolve against the folder set for it";
   text_page->OnLinkClicked(wxHtmlLinkInfo("missing.html"));
   EXPECT_EQ(files.back(), (scratch.path() / "doc" / "help" / "missing.html").string()) << "beside the page now shown";
   EXPECT_EQ(text_page->ToText(), "A") << "a missing file is not loaded";
   EXPECT_EQ(opened.size(), 2u) << "no file went to the desktop";
}

TEST_F(TextAndHtml, HtmlWindowsTellTitlesAndAddresses)
{
   auto *window = new MyHtmlWindow(listener, 12);
   std::vector<std::string> titles;
   std::vector<std::string> urls;
   listener->Bind(myEVT_HTML_SET_TITLE, [&titles](wxCommandEvent &e) { titles.push_back(e.GetString().utf8_string()); });
   listener->Bind(myEVT_HTML_OPENING_URL, [&urls](MyHtmlWindowOpeningUrlEvent &e) {
      urls.push_back(e.url.utf8_string());
      e.status = wxHTML_REDIRECT;
      e.redirect = "memory:elsewhere.png";
   });
   window->SetPage("<html><head><title>T</title></head><body>x</body></html>");
   EXPECT_EQ(titles, std::vector<std::string>{"T"});
   wxString redirect;
   EXPECT_EQ(window->OnOpeningURL(wxHTML_URL_IMAGE, "a.png", &redirect), wxHTML_REDIRECT);
   EXPECT_EQ(redirect, "memory:elsewhere.png");
   EXPECT_EQ(urls.back(), "a.png");
   EXPECT_TRUE(press(window, 'C', true)) << "Ctrl+C is consumed with nothing selected";
}
