/*
 * Loads HTML into a MyHtmlWindow in a hidden frame and reads it back in two ways: as the plain
 * text the window shows and as the source it was given. SetPage takes a fragment, while set_page
 * takes a Document, hands back the source through its second argument and reports the title by an
 * event.
 */
#include "settings/panel/MyHtmlWindow.h"

#include "core/html/Document.h"
#include "core/html/Text.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>
#include <string>

TEST(MyHtmlWindow, ShowsAFragmentAndItsNonAsciiText)
{
   std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "html"));
   auto *window = new MyHtmlWindow(frame.get(), wxID_ANY);
   // The two escaped bytes are é in UTF-8. FromUTF8 decodes them the same way in any locale.
   ASSERT_TRUE(window->SetPage(wxString::FromUTF8("caf\xC3\xA9 <b>bold</b>")));
   wxString const text = window->ToText();
   EXPECT_NE(text.Find(wxString::FromUTF8("caf\xC3\xA9 bold")), wxNOT_FOUND) << text;
}

TEST(MyHtmlWindow, ADocumentIsShownWithTheSystemCharsetDeclaredOnceAndItsTitleTold)
{
   std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "html"));
   auto *window = new MyHtmlWindow(frame.get(), wxID_ANY);
   wxString title;
   // Bound before set_page, because the title is compared straight after that call.
   window->Bind(myEVT_HTML_SET_TITLE, [&](wxCommandEvent &event) { title = event.GetString(); });
   Qel::Html::Document document("Settings Summary");
   // The angle brackets are text, not a tag. They appear in the window only if they are escaped on
   // the way into the source.
   document.add_tag(Qel::Html::Tag::value_type(new Qel::Html::Text("caf\xC3\xA9 <1>", "p")));
   wxString shown;
   ASSERT_TRUE(window->set_page(document, shown));

   EXPECT_EQ(title, "Settings Summary");
   wxString const text = window->ToText();
   EXPECT_NE(text.Find(wxString::FromUTF8("caf\xC3\xA9 <1>")), wxNOT_FOUND) << text;
   // the document's own declaration, not a second one put in by SetPage
   std::string const source = shown.utf8_string();
   EXPECT_NE(source.find("<meta content=\"text/html; charset=windows-1252\" http-equiv=\"Content-Type\">"),
      std::string::npos) << source;
   // The first and the last match are at the same place only when there is one match or none, and
   // the check above rules out none.
   EXPECT_EQ(source.find("charset="), source.rfind("charset=")) << source;
   EXPECT_NE(source.find("<title>Settings Summary</title>"), std::string::npos) << source;

   // shown again, the same text: the declaration is made once
   wxString again;
   ASSERT_TRUE(window->set_page(document, again));
   EXPECT_EQ(again, shown);
}
