/*
 * Checks the wind rose control by its pixels, its saved files and its recorded picture. The
 * fixture shows the control at exactly 400 x 300; tests feed it wind vectors, force a repaint
 * through Shown and read colours back from the result. Where a bar should lie is worked out with
 * the control's own layout functions, which measure in a drawing of twice the client size, so
 * their positions are divided by 2 before they are looked up on screen.
 */
#include "plotwell/graphs/wx/WindRose.h"

#include "plotwell/graphs/chart/wx/ChartPicture.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
   using namespace Plotwell;

   // A frame holding nothing but a rose of a fixed client size.
   struct WindRoseTest: ::testing::Test
   {
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      // A child of frame, which destroys it.
      TWindRose *rose = nullptr;

      WindRoseTest()
      {
         Chart::LoadSystemColours();
         frame.reset(new wxFrame(nullptr, wxID_ANY, "Wind rose"));
         rose = new TWindRose(frame.get());
         rose->SetColor(clAppWorkSpace);
         auto *sizer = new wxBoxSizer(wxVERTICAL);
         sizer->Add(rose, 1, wxEXPAND);
         frame->SetSizer(sizer);
         frame->SetClientSize(400, 300);
         frame->Show();
         // The right size alone is not enough: the tests read what was painted, so one paint must
         // have happened too.
         testsupport::pump_wx_until([&] { return rose->GetClientSize() == wxSize(400, 300) && rose->PaintCount() > 0; });
      }

      // What the rose shows after a repaint that followed every change.
      wxImage Shown()
      {
         // Taken before Refresh: Update may paint at once, and a count read after it would leave
         // the wait looking for one more paint.
         std::size_t const painted = rose->PaintCount();
         rose->Refresh();
         rose->Update();
         testsupport::pump_wx_until([&] { return rose->PaintCount() > painted; });
         return testsupport::client_picture(*rose);
      }
   };

   TEST_F(WindRoseTest, OneClassOneObservationInSectorOneShowsNavyAtItsBar)
   {
      ASSERT_EQ(rose->GetClientSize(), wxSize(400, 300));
      rose->AddWindVector(1, 15);
      wxImage const shown = Shown();

      // The bar's middle, measured as the control measures its drawing.
      wxBitmap scratch(1, 1, 24);
      // A memory DC needs a bitmap selected to measure with; one pixel will do, as nothing is
      // drawn on it.
      wxMemoryDC dc(scratch);
      Chart::WxPainter measure(dc, true);
      TWindRoseLook look;
      // The look must have the size of the control, or the bar would be computed for another
      // layout.
      look.Width = 400;
      look.Height = 300;
      TWindRoseLayout const layout = WindRoseLayout(measure, rose->Counts(), look);
      double const length = WindRoseSegmentLength(layout, rose->Counts(), 1);
      auto const corners = WindRoseSegment(layout, 1, 1, layout.InnerRadius, length);
      double x = 0, y = 0;
      // Adding a quarter of each of the four corners gives their mean, a point inside the bar and
      // away from its edges.
      for(Chart::PointF const p: corners)
      {
         x += p.X / 4;
         y += p.Y / 4;
      }
      // From drawing to screen pixels: a drawing point (500, 200) would be shown at (250, 100).
      int const px = static_cast<int>(x / 2), py = static_cast<int>(y / 2);
      ASSERT_TRUE(shown.IsOk());
      EXPECT_EQ(shown.GetRed(px, py), 0);
      EXPECT_EQ(shown.GetGreen(px, py), 0);
      EXPECT_EQ(shown.GetBlue(px, py), 128);
      // Up and right of the rose's centre: sector 1 is centred on 15 degrees.
      EXPECT_GT(px, layout.CentreX / 2);
      // Pixel rows grow downwards, so a smaller y is further up.
      EXPECT_LT(py, layout.CentreY / 2);
      // The shown picture is the drawing halved.
      EXPECT_EQ(rose->AABitmap().GetWidth(), 800);
      EXPECT_EQ(rose->AABitmap2().GetWidth(), 400);
      EXPECT_EQ(rose->AABitmap2().GetHeight(), 300);
      testsupport::save_picture(*rose, GRAPHS_SCREENSHOT_DIR, "wind-rose.png");
   }

   TEST_F(WindRoseTest, ASpreadOfWindInKnotsInBlackAndWhiteAndWithoutGradient)
   {
      rose->setUnits(unKnots);
      // Speeds run from 0 to 24, and the step of 37 reaches every whole degree. The added hundreds
      // take some directions past 360: i = 5 gives 185 + 200 = 385.
      for(int i = 0; i < 400; ++i)
         rose->AddWindVector(i % 25 * 1.0, (i * 37) % 360 * 1.0 + (i % 3) * 100);
      wxImage shown = Shown();
      // The gradient: white near (10, 10) of the shown picture.
      EXPECT_GT(shown.GetRed(10, 10), 240);
      testsupport::save_picture(*rose, GRAPHS_SCREENSHOT_DIR, "wind-rose-knots.png");
      rose->SetShowGradient(false);
      rose->setBW(true);
      // These directions all stay below 360.
      for(int i = 0; i < 400; ++i)
         rose->AddWindVector(i % 25 * 1.0, (i * 37) % 360 * 1.0);
      shown = Shown();
      // With the gradient off, a spot near the lower left corner has to be pure white.
      EXPECT_EQ(shown.GetRed(20, 280), 255);
      EXPECT_EQ(shown.GetBlue(20, 280), 255);
      testsupport::save_picture(*rose, GRAPHS_SCREENSHOT_DIR, "wind-rose-bw.png");
   }

   TEST_F(WindRoseTest, SavesJpegAndSvgByTheExtensionAndRefusesAnyOther)
   {
      testsupport::ScratchDir dir;
      rose->AddWindVector(3, 200);
      // The capitals show that the case of the extension does not matter.
      rose->SaveToFile((dir / "rose.JPG").string());
      std::string const jpeg = testsupport::read_file((dir / "rose.JPG").string());
      ASSERT_GE(jpeg.size(), 3u);
      EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
      rose->SaveToFile((dir / "rose.svg").string());
      EXPECT_NE(testsupport::read_file((dir / "rose.svg").string()).find("<svg"), std::string::npos);
      // Caught by hand, because the text of the error is checked as well as its type; ADD_FAILURE
      // is reached only if nothing was thrown.
      try
      {
         rose->SaveToFile((dir / "rose.bmp").string());
         ADD_FAILURE() << "no error";
      }
      catch(Chart::EPictureError const &error)
      {
         EXPECT_STREQ(error.what(), "Unknown picture type; use .jpg or .svg.");
      }
      EXPECT_FALSE(std::filesystem::exists(dir / "rose.bmp"));
      // A folder that does not exist gives the same type of error as an unknown extension.
      EXPECT_THROW(rose->SaveToFile((dir / "no-folder" / "rose.jpg").string()), Chart::EPictureError);
   }

   TEST_F(WindRoseTest, TheMetafileIsDrawnAtTwiceTheSizeWhateverItsOwnSize)
   {
      rose->AddWindVector(3, 200);
      std::unique_ptr<TRecordedPicture> const own = rose->GetMetafile();
      EXPECT_EQ(own->Width(), 400);
      EXPECT_EQ(own->Height(), 300);
      // The size asked for changes only the picture's nominal size; the drawing stays at twice the
      // client, 800 x 600.
      std::unique_ptr<TRecordedPicture> const sized = rose->GetMetafile(750, 900);
      EXPECT_EQ(sized->Width(), 750);
      EXPECT_EQ(sized->Height(), 900);
      EXPECT_EQ(sized->DrawingWidth(), 800);
      EXPECT_EQ(sized->DrawingHeight(), 600);
      EXPECT_GT(sized->CallCount(), 30u);
      // Played onto a bitmap, the bar comes out in its colour.
      wxBitmap bitmap(400, 300, 24);
      {
         // The inner block ends the DC, which releases the bitmap before it is converted to an
         // image.
         wxMemoryDC dc(bitmap);
         PlayRecordedPicture(dc, *sized, {0, 0, 400, 300});
      }
      wxImage const played = bitmap.ConvertToImage();
      wxImage const shown = Shown();
      int same = 0;
      // One pixel in ten each way gives 30 x 40 = 1200 samples. The two pictures are scaled by
      // different routes, so some samples, as on edges, may differ.
      for(int y = 0; y < 300; y += 10)
         for(int x = 0; x < 400; x += 10)
            same += played.GetBlue(x, y) == shown.GetBlue(x, y) ? 1 : 0;
      EXPECT_GT(same, 1000);   // of 1200
   }
}
