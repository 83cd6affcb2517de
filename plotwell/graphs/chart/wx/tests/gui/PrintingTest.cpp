#include "plotwell/graphs/chart/wx/ChartPrintout.h"

#include "testsupport/ScratchDir.h"
#include "testsupport/Files.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/imagpng.h>
#include <wx/printdlg.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace Plotwell::Chart;

namespace
{
   class Printing: public ::testing::Test
   {
   protected:
      Printing()
      {
         for(Chart *chart: {&first, &second})
         {
            chart->SetSize(640, 480);
            chart->SetMargins(8, 6, 3, 8);
            Series &series = chart->AddSeries(SeriesKind::FastLine);
            series.Color = chart == &first ? clRed : clBlue;
            for(int i = 0; i < 500; ++i)
               series.AddXY(i, (i * 13) % 97);
            chart->AdjustAxes();
         }
         first.Title.Text = "First page";
         second.Title.Text = "Second page";
      }

      Chart first, second;
   };

   TEST_F(Printing, ALetterPageOnAMemoryDcKeepsTheChartInsideThePrintMargins)
   {
      // Letter at 72 dots an inch.
      wxBitmap page(612, 792, 24);
      wxMemoryDC dc(page);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      ChartPrintout printout({&first}, "chart");
      printout.SetDC(&dc);
      printout.SetPageSizePixels(612, 792);
      printout.SetPageSizeMM(216, 279);
      printout.SetPaperRectPixels(wxRect(0, 0, 612, 792));
      printout.SetPPIPrinter(72, 72);
      printout.SetPPIScreen(96, 96);
      ASSERT_TRUE(printout.OnPrintPage(1));
      dc.SelectObject(wxNullBitmap);

      RectI const place = printout.ChartPlace(1);
      EXPECT_NEAR(static_cast<double>(place.Width()) / place.Height(), 640.0 / 480, 0.01) << "drawn in proportion";
      RectI const margins{92, 119, 612 - 92, 792 - 119};
      EXPECT_GE(place.Left, margins.Left);
      EXPECT_LE(place.Right, margins.Right);
      EXPECT_GE(place.Top, margins.Top);
      EXPECT_LE(place.Bottom, margins.Bottom);

      wxImage const image = page.ConvertToImage();
      long inside = 0, outside = 0;
      for(int y = 0; y < 792; ++y)
         for(int x = 0; x < 612; ++x)
         {
            bool const white = image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
            if(white)
               continue;
            (margins.Contains(x, y) ? inside : outside) += 1;
         }
      EXPECT_EQ(outside, 0);
      EXPECT_GT(inside, place.Width() * place.Height() / 2) << "the chart's panel fills its place";
      EXPECT_EQ(first.Width(), 640) << "the chart keeps its own size";
   }

   TEST_F(Printing, APostScriptDcWritesAFile)
   {
      testsupport::ScratchDir scratch;
      std::string const file = (scratch / "chart.ps").string();
      wxPrintData data;
      data.SetFilename(file);
      data.SetPrintMode(wxPRINT_MODE_FILE);
      data.SetPaperId(wxPAPER_LETTER);
      {
         wxPostScriptDC dc(data);
         ASSERT_TRUE(dc.IsOk());
         ASSERT_TRUE(dc.StartDoc("chart"));
         ChartPrintout printout({&first, &second}, "chart");
         printout.SetDC(&dc);
         wxSize const size = dc.GetSize();
         printout.SetPageSizePixels(size.GetWidth(), size.GetHeight());
         printout.SetPaperRectPixels(wxRect(size));
         printout.SetPPIPrinter(dc.GetPPI());
         printout.SetPPIScreen(96, 96);
         for(int page = 1; page <= 2; ++page)
         {
            dc.StartPage();
            EXPECT_TRUE(printout.OnPrintPage(page));
            dc.EndPage();
         }
         EXPECT_FALSE(printout.OnPrintPage(3));
         dc.EndDoc();
      }
      std::ifstream in(file, std::ios::binary);
      std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text.rfind("%!PS", 0), 0u);
      EXPECT_NE(text.find("%%Page: 2"), std::string::npos);
      EXPECT_NE(text.find("First page"), std::string::npos);
   }

   TEST_F(Printing, ThePreviewShowsEveryPageWithTheCallersCaption)
   {
      wxPreviewFrame *frame = PreviewCharts(nullptr, {&first, &second}, "Line Graph - preview");
      ASSERT_NE(frame, nullptr);
      std::unique_ptr<wxFrame, testsupport::WindowCloser> owner(frame);
      EXPECT_EQ(frame->GetTitle().utf8_string(), "Line Graph - preview");
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); }));
      EXPECT_GE(frame->GetSize().GetWidth(), frame->GetBestSize().GetWidth());
      EXPECT_GE(frame->GetSize().GetHeight(), frame->GetBestSize().GetHeight());
      wxPrintPreviewBase *preview = frame->GetControlBar()->GetPrintPreview();
      // The page count is known once the first page has been painted.
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return preview->GetMaxPage() == 2; }));
      EXPECT_EQ(preview->GetMinPage(), 1);
      EXPECT_TRUE(preview->SetCurrentPage(2));
      EXPECT_EQ(preview->GetCurrentPage(), 2);
      EXPECT_TRUE(preview->SetCurrentPage(1));
      testsupport::pump_wx();
      frame->Update();
      testsupport::pump_wx();
      wxImage const shown = testsupport::screen_picture(*frame);
      std::filesystem::create_directories(CHART_SCREENSHOT_DIR);
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      shown.SaveFile(std::string(CHART_SCREENSHOT_DIR) + "/chart-preview.png", wxBITMAP_TYPE_PNG);
      owner.release();
      frame->Close(true);
      testsupport::pump_wx();
   }

   TEST_F(Printing, ACancelledPrintDialogPrintsNothing)
   {
      testsupport::DialogAnswers answers;
      answers.Cancel(DialogKind::Print);
      wxPrintDialogData data;
      EXPECT_FALSE(PrintCharts(nullptr, {&first}, "chart", data));
      EXPECT_EQ(data.GetMaxPage(), 1);
   }
}
