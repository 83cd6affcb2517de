/*
 * Prints charts by several routes and checks what lands on the page: a memory DC, a PostScript DC,
 * the preview frame, and the print dialog writing PDF or PostScript files. A fixture supplies two
 * charts whose titles and colours differ, so that a page or a line can be traced to its chart.
 * Where a dialog is involved, DialogAnswers stands in for the user and must be alive during the
 * print call. The files are then read back as page counts, texts, word positions or pictures.
 */
#include "plotwell/graphs/chart/ChartDrawer.h"
#include "plotwell/graphs/chart/wx/ChartPrintout.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/PlainMessage.h"

#include "testsupport/ScratchDir.h"
#include "testsupport/Files.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/PrintedFile.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/imagpng.h>
#include <wx/printdlg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

using namespace Plotwell::Chart;

namespace
{
   // Two charts of 640 by 480, each with one series of 500 points, built anew for each test so
   // that a test may add to them.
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
            series.Title = chart == &first ? "AirTC_Avg" : "WS_ms_Avg";
            // A repeatable zigzag between 0 and 96: i = 7 gives 91 and i = 8 gives 104 - 97 = 7.
            for(int i = 0; i < 500; ++i)
               series.AddXY(i, (i * 13) % 97);
            // Called once the points are in, so that the axes are fitted to the data.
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
      // No print framework runs here, so the test sets what a wxPrinter would have set before
      // asking for a page: the DC, the page in pixels and millimetres, the paper and both
      // resolutions.
      printout.SetDC(&dc);
      printout.SetPageSizePixels(612, 792);
      printout.SetPageSizeMM(216, 279);
      printout.SetPaperRectPixels(wxRect(0, 0, 612, 792));
      printout.SetPPIPrinter(72, 72);
      printout.SetPPIScreen(96, 96);
      ASSERT_TRUE(printout.OnPrintPage(1));
      // The bitmap must be released from the DC before it is converted to an image below.
      dc.SelectObject(wxNullBitmap);

      RectI const place = printout.ChartPlace(1);
      // The tolerance allows for a place rounded to whole pixels.
      EXPECT_NEAR(static_cast<double>(place.Width()) / place.Height(), 640.0 / 480, 0.01) << "drawn in proportion";
      // Leaves 428 by 554 pixels. A chart of 4 to 3 is limited by the width there and can be at
      // most 428 by 321.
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
            // The page was cleared to white, so any other colour is ink of the chart; a single
            // such pixel outside the margins fails the test.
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
      // Sends the output to the named file instead of a printer.
      data.SetPrintMode(wxPRINT_MODE_FILE);
      data.SetPaperId(wxPAPER_LETTER);
      {
         // The DC lives in a block of its own, so the document is ended and the DC gone before the
         // file is read.
         wxPostScriptDC dc(data);
         ASSERT_TRUE(dc.IsOk());
         ASSERT_TRUE(dc.StartDoc("chart"));
         ChartPrintout printout({&first, &second}, "chart");
         printout.SetDC(&dc);
         // The page size is taken from the DC, in its own units, so the layout fits whatever
         // resolution it uses.
         wxSize const size = dc.GetSize();
         printout.SetPageSizePixels(size.GetWidth(), size.GetHeight());
         printout.SetPaperRectPixels(wxRect(size));
         printout.SetPPIPrinter(dc.GetPPI());
         printout.SetPPIScreen(96, 96);
         for(int page = 1; page <= 2; ++page)
         {
            // OnPrintPage only draws; starting and ending each page is left to the caller, here
            // the test.
            dc.StartPage();
            EXPECT_TRUE(printout.OnPrintPage(page));
            dc.EndPage();
         }
         // Two charts make two pages. The call stands outside StartPage and EndPage, as it must be
         // refused without drawing.
         EXPECT_FALSE(printout.OnPrintPage(3));
         dc.EndDoc();
      }
      std::ifstream in(file, std::ios::binary);
      std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // rfind with position 0 looks at the start only, so this means "begins with".
      EXPECT_EQ(text.rfind("%!PS", 0), 0u);
      EXPECT_NE(text.find("%%Page: 2"), std::string::npos);
      // The title can be found only if it is written as text, not as a picture of it.
      EXPECT_NE(text.find("First page"), std::string::npos);
   }

   TEST_F(Printing, ThePreviewShowsEveryPageWithTheCallersCaption)
   {
      wxPreviewFrame *frame = PreviewCharts(nullptr, {&first, &second}, "Line Graph - preview");
      ASSERT_NE(frame, nullptr);
      // Closes the frame should an ASSERT leave the test early.
      std::unique_ptr<wxFrame, testsupport::WindowCloser> owner(frame);
      EXPECT_EQ(frame->GetTitle().utf8_string(), "Line Graph - preview");
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); }));
      // A frame smaller than its best size would cut off part of the control bar.
      EXPECT_GE(frame->GetSize().GetWidth(), frame->GetBestSize().GetWidth());
      EXPECT_GE(frame->GetSize().GetHeight(), frame->GetBestSize().GetHeight());
      wxPrintPreviewBase *preview = frame->GetControlBar()->GetPrintPreview();
      // The page count is known once the first page has been painted.
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return preview->GetMaxPage() == 2; }));
      EXPECT_EQ(preview->GetMinPage(), 1);
      EXPECT_TRUE(preview->SetCurrentPage(2));
      EXPECT_EQ(preview->GetCurrentPage(), 2);
      // Back to the first page, so that the picture taken below shows that one.
      EXPECT_TRUE(preview->SetCurrentPage(1));
      testsupport::pump_wx();
      frame->Update();
      testsupport::pump_wx();
      wxImage const shown = testsupport::screen_picture(*frame);
      std::filesystem::create_directories(CHART_SCREENSHOT_DIR);
      // The handler is added only if none is registered yet; wxImage then owns it.
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      shown.SaveFile(std::string(CHART_SCREENSHOT_DIR) + "/chart-preview.png", wxBITMAP_TYPE_PNG);
      // Ownership is given up before the frame is closed by hand, or it would be closed a second
      // time at the end of the test. Pumping afterwards lets wx carry out the delayed destruction.
      owner.release();
      frame->Close(true);
      testsupport::pump_wx();
   }

   TEST_F(Printing, ChartsPrintThroughTheDesktopsDialogToAPdfOrAPostScriptFile)
   {
      testsupport::ScratchDir scratch;
      for(char const *extension: {".pdf", ".ps"})
      {
         SCOPED_TRACE(extension);
         std::filesystem::path const file = scratch / (std::string("charts") + extension);
         // Made anew in each round, so a reply left over from one format is reported there and
         // cannot serve the next.
         testsupport::DialogAnswers answers;
         answers.PrintToFile(file);
         wxPrintDialogData data;
         EXPECT_TRUE(PrintCharts(nullptr, {&first, &second}, "Line Graph", data));
         ASSERT_TRUE(std::filesystem::exists(file));
         EXPECT_EQ(testsupport::read_file(file).rfind(extension == std::string(".pdf") ? "%PDF" : "%!PS", 0), 0u);
         EXPECT_EQ(testsupport::printed_page_count(file), 2);
         std::vector<std::string> const texts = testsupport::printed_texts(file);
         ASSERT_EQ(texts.size(), 2u);
         EXPECT_NE(texts[0].find("First page"), std::string::npos);
         EXPECT_NE(texts[1].find("Second page"), std::string::npos);
         // Adding 1 to the extension skips its dot, so ".pdf" gives the name
         // "chart-printed-pdf-page1".
         wxImage const page = testsupport::printed_picture(file, 1, CHART_SCREENSHOT_DIR,
            std::string("chart-printed-") + (extension + 1) + "-page1", 100);
         EXPECT_GT(testsupport::inked_share(page), 0.05) << "the chart's panel and its line";
         EXPECT_EQ(data.GetPrintData().GetPrinterName(), "Print to File") << "the printer chosen is kept";
      }
   }

   // A word of a printed file and where it stands on its page, in points.
   struct PrintedWord
   {
      std::string text;
      double left = 0, top = 0, right = 0, bottom = 0;
   };
   // Runs pdftotext on the printed file, in PDF form, and picks the words with their boxes out of
   // its output. If the tool fails, the test records a failure and the list holds whatever could
   // still be matched, possibly nothing; callers should therefore check that they found their
   // words.
   std::vector<PrintedWord> PrintedWords(std::filesystem::path const &file)
   {
      // Error output is joined to the normal output, so the failure message below can show it.
      testsupport::CommandOutput const boxes =
         testsupport::run_command("pdftotext -bbox '" + testsupport::printed_pdf(file) + "' - 2>&1");
      EXPECT_EQ(boxes.exit_code, 0) << boxes.output;
      std::vector<PrintedWord> words;
      // Groups 1 to 4 are the left, top, right and bottom of the box, and group 5 is the word.
      std::regex const word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
      // The matches point into boxes.output and use the regex, so both must outlive the loop. A
      // default-built iterator marks the end.
      for(auto at = std::sregex_iterator(boxes.output.begin(), boxes.output.end(), word); at != std::sregex_iterator(); ++at)
         words.push_back({(*at)[5], std::stod((*at)[1]), std::stod((*at)[2]), std::stod((*at)[3]), std::stod((*at)[4])});
      return words;
   }

   TEST_F(Printing, ThePrintedLegendHoldsItsLineSamplesAndNamesAsThePictureDoes)
   {
      // Two entries, one of them long, in the legend's own font.
      Series &other = first.AddSeries(SeriesKind::FastLine);
      other.Color = clBlue;
      other.Title = "BattV_Min_Of_The_Logger";
      for(int i = 0; i < 500; ++i)
         other.AddXY(i, 40 + (i * 7) % 13);
      // The legend as the picture of the chart has it, in chart pixels.
      wxBitmap picture(first.Width(), first.Height(), 24);
      // Kept outside the block so that it survives the drawer. The picture itself is never looked
      // at; the chart is drawn only to have its legend laid out.
      std::optional<RectI> box;
      {
         wxMemoryDC memory(picture);
         wxGCDC dc(memory);
         WxPainter painter(dc);
         ChartDrawer drawer(first);
         drawer.Draw(painter);
         box = drawer.LegendBox();
      }
      ASSERT_TRUE(box);
      testsupport::ScratchDir scratch;
      for(char const *extension: {".pdf", ".ps"})
      {
         SCOPED_TRACE(extension);
         std::filesystem::path const file = scratch / (std::string("legend") + extension);
         {
            testsupport::DialogAnswers answers;
            answers.PrintToFile(file);
            wxPrintDialogData data;
            ASSERT_TRUE(PrintCharts(nullptr, {&first}, "Line Graph", data));
         }
         // The chart's place on the page, in points.
         std::string const size = testsupport::printed_info(file, "Page size");
         double width = 0, height = 0;
         // The size comes as text such as "612 x 792 pts"; both numbers must be read, or the
         // positions below would mean nothing.
         ASSERT_EQ(std::sscanf(size.c_str(), "%lf x %lf", &width, &height), 2) << size;
         // This printout prints nothing. Given the page size in points as if they were pixels, it
         // returns the chart's place in points, the unit of the word boxes.
         ChartPrintout layout({&first}, "Line Graph");
         layout.SetPageSizePixels(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
         RectI const place = layout.ChartPlace(1);
         // Points for each chart pixel. A place 480 points wide gives 480 / 640 = 0.75, so a box
         // edge at chart pixel 100 lies 75 points right of place.Left.
         double const grow = static_cast<double>(place.Width()) / first.Width();
         double const left = place.Left + box->Left * grow, right = place.Left + box->Right * grow;
         double const top = place.Top + box->Top * grow, bottom = place.Top + box->Bottom * grow;
         // A sample 16 chart pixels long after a pad of 4, then the name.
         double const sampleLeft = left + 4 * grow, sampleRight = left + 20 * grow;
         int names = 0;
         for(PrintedWord const &word: PrintedWords(file))
         {
            // Both names are free of spaces, so each arrives as one word; titles and axis labels
            // are passed over.
            if(word.text != "AirTC_Avg" && word.text != "BattV_Min_Of_The_Logger")
               continue;
            ++names;
            SCOPED_TRACE(word.text);
            EXPECT_GT(word.left, sampleRight) << "the line sample stands before the name";
            EXPECT_LT(word.right, right);
            EXPECT_GT(word.top, top);
            EXPECT_LT(word.bottom, bottom);
         }
         // Without this count the test would pass when no name was found at all.
         EXPECT_EQ(names, 2);
         // The samples in their colours between the box's edge and the names.
         wxImage const page = testsupport::printed_picture(file, 1, CHART_SCREENSHOT_DIR,
            std::string("chart-printed-legend-") + (extension + 1), 144);
         ASSERT_TRUE(page.IsOk());
         double const dots = 2;   // 144 dots an inch are two a point
         int red = 0, blue = 0;
         // Covers the full height of the box but only the strip of the samples, so the coloured
         // dots come from the line samples of both entries.
         for(int y = static_cast<int>(top * dots); y < static_cast<int>(bottom * dots); ++y)
            for(int x = static_cast<int>(sampleLeft * dots); x < static_cast<int>(sampleRight * dots); ++x)
            {
               // The limits are loose because smoothing blends the edges of a thin line with the
               // background.
               bool const reddish = page.GetRed(x, y) > 180 && page.GetGreen(x, y) < 90 && page.GetBlue(x, y) < 90;
               bool const bluish = page.GetBlue(x, y) > 180 && page.GetRed(x, y) < 90 && page.GetGreen(x, y) < 90;
               red += reddish;
               blue += bluish;
            }
         EXPECT_GT(red, 10);
         EXPECT_GT(blue, 10);
      }
   }

   TEST_F(Printing, ARangeEnteredInTheDialogPrintsItsPagesOnly)
   {
      testsupport::ScratchDir scratch;
      std::filesystem::path const file = scratch / "second.pdf";
      testsupport::DialogAnswers answers;
      // First and last page are both 2, so of the two charts only the second may be printed.
      answers.PrintToFile(file, 2, 2);
      wxPrintDialogData data;
      EXPECT_TRUE(PrintCharts(nullptr, {&first, &second}, "Line Graph", data));
      std::vector<std::string> const texts = testsupport::printed_texts(file);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_NE(texts[0].find("Second page"), std::string::npos);
   }

   TEST_F(Printing, ThePreviewsPrintGoesThroughTheDesktopsDialog)
   {
      testsupport::ScratchDir scratch;
      wxPreviewFrame *frame = PreviewCharts(nullptr, {&first, &second}, "Line Graph - preview");
      ASSERT_NE(frame, nullptr);
      std::unique_ptr<wxFrame, testsupport::WindowCloser> owner(frame);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); }));
      std::filesystem::path const file = scratch / "preview.pdf";
      {
         testsupport::DialogAnswers answers;
         answers.PrintToFile(file);
         // The argument true asks for the print dialog, which the queued answer then fills in.
         EXPECT_TRUE(frame->GetControlBar()->GetPrintPreview()->Print(true));
      }
      EXPECT_EQ(testsupport::printed_page_count(file), 2);
      owner.release();
      frame->Close(true);
      testsupport::pump_wx();
   }

   TEST_F(Printing, AFileThatCannotBeWrittenIsSaidAndNothingElse)
   {
      testsupport::ScratchDir scratch;
      // The folder is never created, so the file cannot be opened for writing.
      std::filesystem::path const file = scratch / "no such folder" / "chart.pdf";
      std::vector<std::string> said;
      // The replacement stays in force beyond this test and refers to the local list, so it has to
      // be taken out again before the list goes away.
      Plotwell::SetPlainMessageBox([&](std::string const &text) { said.push_back(text); });
      {
         testsupport::DialogAnswers answers;
         answers.PrintToFile(file);
         wxPrintDialogData data;
         EXPECT_FALSE(PrintCharts(nullptr, {&first}, "Line Graph", data));
      }
      Plotwell::SetPlainMessageBox({});
      // One message and no more: a second report of the same failure would be counted here.
      ASSERT_EQ(said.size(), 1u);
      EXPECT_EQ(said[0].rfind("Printing failed: the file \"" + file.string() + "\" could not be written", 0), 0u) << said[0];
      EXPECT_FALSE(std::filesystem::exists(file));
   }

   TEST_F(Printing, ChartsPrintWithThePrinterSettingsTheProgramHandsThem)
   {
      wxPrintDialogData program;
      program.GetPrintData().SetOrientation(wxLANDSCAPE);
      program.GetPrintData().SetPaperId(wxPAPER_LETTER);
      // The address is kept, not a copy, as the next check shows. The object must therefore stay
      // alive until the pointer is set back to null.
      SetChartPrintData(&program);
      EXPECT_EQ(&ChartPrintData(), &program);
      testsupport::ScratchDir scratch;
      std::filesystem::path const file = scratch / "landscape.pdf";
      {
         testsupport::DialogAnswers answers;
         answers.PrintToFile(file);
         // Called without print data, so the settings handed over above are used.
         EXPECT_TRUE(PrintCharts(nullptr, {&first}, "Line Graph"));
      }
      SetChartPrintData(nullptr);
      EXPECT_NE(&ChartPrintData(), &program);
      // Letter is 612 by 792 points upright; the sides are swapped because the program asked for
      // landscape.
      EXPECT_EQ(testsupport::printed_info(file, "Page size").rfind("792 x 612", 0), 0u);
      EXPECT_EQ(program.GetPrintData().GetPrinterName(), "Print to File") << "the choice goes back to the program";
   }

   TEST_F(Printing, ACancelledPrintDialogPrintsNothing)
   {
      testsupport::DialogAnswers answers;
      answers.Cancel(DialogKind::Print);
      wxPrintDialogData data;
      EXPECT_FALSE(PrintCharts(nullptr, {&first}, "chart", data));
      // The page range is filled in from the number of charts, here one, and stays in the caller's
      // data even though the dialog was cancelled.
      EXPECT_EQ(data.GetMaxPage(), 1);
   }
}
