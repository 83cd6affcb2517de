#include "settings/panel/MyHtmlWindow.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>

TEST(MyHtmlWindow, ShowsAFragmentAndItsNonAsciiText)
{
   std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "html"));
   auto *window = new MyHtmlWindow(frame.get(), wxID_ANY);
   ASSERT_TRUE(window->SetPage(wxString::FromUTF8("caf\xC3\xA9 <b>bold</b>")));
   wxString const text = window->ToText();
   EXPECT_NE(text.Find(wxString::FromUTF8("caf\xC3\xA9 bold")), wxNOT_FOUND) << text;
}
