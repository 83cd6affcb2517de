/*
 * Tests three small controls on a real, shown frame that the fixture makes afresh for each test.
 * Input is synthetic: wx events are handed straight to a control's event handler, so no real
 * pointer or keyboard focus is needed. Results are read back from the control, from pixels
 * rendered into a memory bitmap, or from command events caught at the frame. The controls are made
 * with plain new because the frame, as their wx parent, deletes them.
 */
#include "zarvelgraph/app/Hyperlink.h"
#include "zarvelgraph/app/MyComboBox.h"
#include "zarvelgraph/app/TransparentLabel.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <memory>
#include <vector>

namespace
{
   using testsupport::pump_wx;

   // The link's own event handlers stay in place; just the final step is replaced by a count, so a
   // test can read how often they asked for the URL to be opened.
   class CountingLink: public Hyperlink
   {
   public:
      using Hyperlink::Hyperlink;
      int opened = 0;

   protected:
      void open_url() override
      { ++opened; }
   };

   class OwnControlsTest: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         frame.reset(new wxFrame(nullptr, wxID_ANY, "controls", wxDefaultPosition, wxSize(300, 200)));
         frame->Show();
         pump_wx();
      }

      // ProcessEvent runs the handlers before it returns, so callers can check the outcome on the
      // next line without pumping the event loop.
      void mouse(wxWindow *window, wxEventType type)
      {
         wxMouseEvent event(type);
         event.SetEventObject(window);
         window->GetEventHandler()->ProcessEvent(event);
      }

      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
   };

   // A picture of two colours in vertical halves, 200 x 40.
   wxBitmap halves()
   {
      wxImage image(200, 40);
      for(int x = 0; x < 200; ++x)
         for(int y = 0; y < 40; ++y)
         {
            if(x < 100)
               image.SetRGB(x, y, 0, 200, 0);
            else
               image.SetRGB(x, y, 200, 0, 200);
         }
      return wxBitmap(image);
   }

   TEST_F(OwnControlsTest, LabelSizesItselfToItsTextAndRefitsOnAFontChange)
   {
      auto *const label = new TransparentLabel("A label of some length", frame.get());
      wxSize const small(label->GetSize());
      EXPECT_GT(small.GetWidth(), 0);
      EXPECT_GT(small.GetHeight(), 0);
      // The constructor has already fitted the label, so a second fit finds nothing to change and
      // returns false.
      EXPECT_FALSE(label->fit_to_text());
      wxFont big(label->GetFont());
      big.SetPointSize(big.GetPointSize() * 3);
      label->SetFont(big);
      EXPECT_GT(label->GetSize().GetWidth(), small.GetWidth() * 2);
      EXPECT_GT(label->GetSize().GetHeight(), small.GetHeight());
      EXPECT_FALSE(label->fit_to_text());
   }

   TEST_F(OwnControlsTest, LabelOverAPictureShowsThePictureAroundItsLetters)
   {
      // With its left edge at x = 90, the label covers ten green columns, 90 to 99, before the
      // purple half begins at 100.
      auto *const label = new TransparentLabel("MWWM", frame.get(), wxID_ANY, wxPoint(90, 5));
      label->text_colour = *wxBLACK;
      label->SetPosition(wxPoint(90, 5));
      label->set_backdrop(halves());
      wxSize const size(label->GetSize());
      // More than 20 pixels of width puts the right edge past x = 110, well into the purple half.
      ASSERT_GT(size.GetWidth(), 20);
      wxBitmap target(size.GetWidth(), size.GetHeight());
      {
         // The inner scope destroys the DC, which releases the bitmap before ConvertToImage reads
         // it.
         wxMemoryDC dc(target);
         // White has 255 in each channel, so a corner left unpainted would match neither the 200
         // nor the 0 expected below.
         dc.SetBackground(*wxWHITE_BRUSH);
         dc.Clear();
         label->render(dc);
      }
      wxImage const shown(target.ConvertToImage());
      // The picture lies beneath the label's own corner: its left part green,
      // the part beyond the parent's x = 100 purple.
      EXPECT_EQ(200, shown.GetGreen(0, size.GetHeight() - 1));
      EXPECT_EQ(0, shown.GetRed(0, size.GetHeight() - 1));
      EXPECT_EQ(200, shown.GetRed(size.GetWidth() - 1, 0));
      bool dark = false;
      // Both halves of the picture have a channel at 200, so a pixel below 60 in all three can
      // only come from the text.
      for(int x = 0; x < size.GetWidth(); ++x)
         for(int y = 0; y < size.GetHeight(); ++y)
            dark = dark || (shown.GetRed(x, y) < 60 && shown.GetGreen(x, y) < 60 && shown.GetBlue(x, y) < 60);
      EXPECT_TRUE(dark) << "the letters are drawn";
   }

   TEST_F(OwnControlsTest, LinkTurnsRedUnderThePointerAndOpensOnlyOnLeftRelease)
   {
      auto *const link = new CountingLink("https://example.test/", "example", frame.get());
      EXPECT_EQ("https://example.test/", link->get_url());
      EXPECT_EQ(*wxBLUE, link->GetForegroundColour());
      mouse(link, wxEVT_ENTER_WINDOW);
      EXPECT_EQ(*wxRED, link->GetForegroundColour());
      mouse(link, wxEVT_LEAVE_WINDOW);
      EXPECT_EQ(*wxBLUE, link->GetForegroundColour());
      for(wxEventType type: {wxEVT_LEFT_DOWN, wxEVT_RIGHT_UP, wxEVT_MIDDLE_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION})
         mouse(link, type);
      EXPECT_EQ(0, link->opened);
      mouse(link, wxEVT_LEFT_UP);
      EXPECT_EQ(1, link->opened);
   }

   TEST_F(OwnControlsTest, ComboBoxTellsItsParentOfFocusChanges)
   {
      std::vector<std::pair<wxEventType, int>> heard;
      std::vector<wxObject *> objects;
      auto const listen = [&](wxCommandEvent &event) {
         heard.emplace_back(event.GetEventType(), event.GetId());
         objects.push_back(event.GetEventObject());
      };
      frame->Bind(wxEVT_COMMAND_SET_FOCUS, listen);
      frame->Bind(wxEVT_COMMAND_KILL_FOCUS, listen);
      auto *const combo = new MyComboBox(frame.get(), 4321, "text");
      wxFocusEvent gained(wxEVT_SET_FOCUS, combo->GetId());
      gained.SetEventObject(combo);
      combo->GetEventHandler()->ProcessEvent(gained);
      wxFocusEvent lost(wxEVT_KILL_FOCUS, combo->GetId());
      lost.SetEventObject(combo);
      combo->GetEventHandler()->ProcessEvent(lost);
      ASSERT_EQ(2u, heard.size());
      EXPECT_EQ(wxEVT_COMMAND_SET_FOCUS, heard[0].first);
      EXPECT_EQ(wxEVT_COMMAND_KILL_FOCUS, heard[1].first);
      EXPECT_EQ(4321, heard[0].second);
      // The event names the frame as its object while its id remains the combo box's 4321, so a
      // listener tells controls apart by id.
      EXPECT_EQ(frame.get(), objects[0]);
      EXPECT_EQ(frame.get(), objects[1]);
      combo->SetSize(wxSize(-1, 50));
      // Dropping the cached best size forces GetBestSize to work it out again, now with the height
      // of 50 in force.
      combo->InvalidateBestSize();
      EXPECT_EQ(combo->GetSize().GetHeight(), combo->GetBestSize().GetHeight());
   }
}
