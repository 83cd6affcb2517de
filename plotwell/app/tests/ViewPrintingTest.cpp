/*
 * Checks how grids, texts and hex dumps are cut into pages, and what is then drawn and sent,
 * without a real printer. The pagination functions are first called directly with sizes whose
 * results can be worked out by hand. The fixtures then run whole jobs through TViewPrinter, which
 * gets its paper, its dialog answer and its page loop from RecordingPrintSystem. That system keeps
 * the recordings, progress calls and error texts that the tests compare. The last tests draw on a
 * TPrintPreview directly and replay its recorded pages onto a FixedMeasure standing in for the
 * device.
 */
#include "plotwell/app/PageGeometry.h"
#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/TPrintPreview.h"
#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/ViewPagination.h"
#include "plotwell/runtime/TSubject.h"

#include "testsupport/plotwell/MemoryViewFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using Chart::RectI;

   // Measures every character 10 pixels wide and 20 high.
   struct FixedMeasure: Chart::Painter
   {
      // Pens, brushes, fonts and clips leave no trace, so the tests can check where something is
      // drawn but not its colour or style.
      void SetPen(Chart::TColor, int, Chart::PenStyle) override {}
      void SetNoPen() override {}
      void SetBrush(Chart::TColor) override {}
      void SetNoBrush() override {}
      void SetFont(Chart::FontSpec const &) override {}
      void SetAntialias(bool) override {}
      void Line(Chart::PointF, Chart::PointF) override {}
      void Polyline(Chart::PointF const *, std::size_t) override {}
      void Polygon(Chart::PointF const *, std::size_t) override {}
      void Rectangle(RectI rect) override { rectangles.push_back(rect); }
      void RoundRectangle(RectI, int) override {}
      void Ellipse(RectI) override {}
      void Text(std::string const &text, double x, double y, double) override { texts.push_back({text, x, y}); }
      Chart::SizeI TextExtent(std::string const &text) override
      {
         // Counts characters rather than bytes, so a two-byte UTF-8 letter is also 10 wide. "r1c1"
         // measures 40, the figure the right-alignment test subtracts.
         return {static_cast<int>(CharacterCount(text)) * 10, 20};
      }
      void FillGradient(RectI, Chart::GradientFill const &) override {}
      void SetClip(RectI) override {}
      void ResetClip() override {}

      // Both lists keep the order of drawing and are not cleared between replays, so a test that
      // replays two pages onto one device finds the items of both here.
      std::vector<TPageRecording::TTextItem> texts;
      std::vector<RectI> rectangles;
   };

   // The printer of the tests: letter at 100 pixels an inch on the screen,
   // so a pixel is a hundredth; the dialog answers with the range entered
   // (none: as proposed) and the pages sent are kept as recordings.
   struct RecordingPrintSystem: iPrintSystem
   {
      bool AnyPrintersInstalled() override { return printers; }
      TPrinterPaper PrinterPaper() override { return paper; }
      Chart::Painter &Measure() override { return measure; }
      std::int32_t ScreenPPI() override { return 100; }
      // Plays the dialog and the device in one call: it notes the request, lets the job count its
      // pages for the paper, settles the range and then asks for the pages one by one. A job
      // counts as stopped when it has no pages or when PrintPage returns false.
      TPrintResult Print(TPrintPreview &component, iDirectPrintJob &job, TPrintDialogRequest const &request, std::string const &) override
      {
         asked.push_back(request);
         // An empty answer stands for a dialog that was dismissed. The request is already noted by
         // then, but the job is never prepared and no page is drawn.
         if(!answer)
            return {};
         std::optional<TPrintRange> entered;
         // From 0 leaves the range empty, so PagesToSend falls back on the proposal in the
         // request.
         if(answer->From != 0)
            entered = *answer;
         // The count has to come before PagesToSend, which keeps the range within the pages there
         // are.
         std::int64_t const count = job.Prepare(paper, entered);
         if(count <= 0)
            return {TPrintOutcome::Stopped, {}};
         TPrintRange const range = PagesToSend(request, entered, count);
         for(std::int64_t page = range.From; page <= range.To; ++page)
         {
            auto recording = std::make_unique<TPageRecording>();
            // The component draws into this recording only while PrintPage runs. The target is
            // taken away again before the recording moves into the list, so drawing between pages
            // cannot land in a finished one.
            component.SetDirectTarget(recording.get());
            bool const more = job.PrintPage(page);
            component.SetDirectTarget(nullptr);
            // The page is kept before the result of PrintPage is looked at, so the page on which a
            // job stops still counts as sent. If PrintPage throws, this line is not reached and
            // the page is missing from the list.
            pages.push_back(std::move(recording));
            if(!more)
               return {TPrintOutcome::Stopped, {}};
         }
         // A failure is reported only after the whole range has been drawn, so a failed job still
         // leaves its pages in the list.
         return failure ? TPrintResult{TPrintOutcome::Failed, *failure} : TPrintResult{TPrintOutcome::Printed, {}};
      }
      void ShowProgress(std::int32_t total, std::int32_t from) override { progress.push_back({total, from}); }
      void ProgressNewPage(std::int32_t count) override
      {
         new_pages.push_back(count);
         if(on_new_page)
            on_new_page(count);
      }
      void HideProgress() override { ++hidden; }
      void ShowError(std::string const &text) override { errors.push_back(text); }

      // The texts of a page sent, from 1.
      std::vector<std::string> TextsOf(std::size_t page) const
      {
         std::vector<std::string> texts;
         // Pages count from 1 and the vector from 0. Asking for a page that was not sent throws
         // from at() and fails the test instead of reading past the end.
         for(auto const &item: pages.at(page - 1)->Texts())
            texts.push_back(item.Text);
         return texts;
      }

      bool printers = true;
      // The length comes first and the width second, in tenths of a millimetre: 2794 is 11 inches
      // and 2159 is 8.5 inches.
      TPrinterPaper paper{2794, 2159, 1, TPrinterOrientation::poPortrait};
      FixedMeasure measure;
      std::optional<TPrintRange> answer = TPrintRange{0, 0};   // From 0: as proposed
      std::optional<std::string> failure;   // the printer's word when the job is to fail
      std::vector<TPrintDialogRequest> asked;
      std::vector<std::unique_ptr<TPageRecording>> pages;
      std::vector<std::pair<std::int32_t, std::int32_t>> progress;
      std::vector<std::int32_t> new_pages;
      std::function<void(std::int32_t)> on_new_page;
      int hidden = 0;
      std::vector<std::string> errors;
   };

   bool Contains(std::vector<std::string> const &texts, std::string const &text)
   {
      return std::find(texts.begin(), texts.end(), text) != texts.end();
   }

   TEST(PaperTable, ListsTheCodesWidthFirst)
   {
      struct Case
      {
         // Signed, so that a negative code can be tried as well; like the other codes the table
         // does not hold, it has to give no size.
         std::int16_t code;
         // Hundredths of an inch, width before length. Width first does not mean shorter side
         // first: codes 4, 35 and 39 are wider than they are long.
         std::optional<TPaperDimensions> size;
      } const cases[] = {
         {1, TPaperDimensions{850, 1100}}, {2, TPaperDimensions{850, 1100}}, {18, TPaperDimensions{850, 1100}},
         {3, TPaperDimensions{1100, 1700}}, {4, TPaperDimensions{1700, 1100}}, {5, TPaperDimensions{850, 1400}},
         {8, TPaperDimensions{1169, 1654}}, {9, TPaperDimensions{827, 1169}}, {10, TPaperDimensions{827, 1169}},
         {11, TPaperDimensions{583, 827}}, {35, TPaperDimensions{693, 492}}, {39, TPaperDimensions{1488, 1100}},
         {43, TPaperDimensions{394, 583}}, {46, TPaperDimensions{1100, 1500}}, {57, TPaperDimensions{894, 1401}},
         {0, std::nullopt}, {24, std::nullopt}, {26, std::nullopt}, {42, std::nullopt}, {47, std::nullopt},
         {56, std::nullopt}, {58, std::nullopt}, {-1, std::nullopt},
      };
      for(Case const &each: cases)
         EXPECT_EQ(PaperTableDimensions(each.code), each.size) << "code " << each.code;
   }

   TEST(PageGeometry, MarginsAndPrintableSidesFollowTheOrientation)
   {
      TPrinterPaper paper{2970, 2100, 9, TPrinterOrientation::poPortrait};   // A4, listed
      TPageGeometry const portrait = PageGeometry(paper);
      EXPECT_EQ(portrait.PaperWidth, 827);
      EXPECT_EQ(portrait.PaperLength, 1169);
      // The horizontal margin is the one above and below the page's content, the vertical margin
      // the one at its left and right. So 1169 - 2 x 100 = 969 is the printable height and 827 - 2
      // x 50 = 727 the printable width.
      EXPECT_EQ(portrait.HorizontalMargin, 100);
      EXPECT_EQ(portrait.VerticalMargin, 50);
      EXPECT_EQ(portrait.PrintHeight, 969);
      EXPECT_EQ(portrait.PrintWidth, 727);
      EXPECT_EQ(portrait.PageRight(), 827);
      EXPECT_EQ(portrait.PageBottom(), 1169);

      paper.Orientation = TPrinterOrientation::poLandscape;
      TPageGeometry const landscape = PageGeometry(paper);
      // Landscape has 50 on all sides and swaps the paper's sides: 827 - 100 = 727 high and 1169 -
      // 100 = 1069 wide.
      EXPECT_EQ(landscape.HorizontalMargin, 50);
      EXPECT_EQ(landscape.VerticalMargin, 50);
      EXPECT_EQ(landscape.PrintHeight, 727);
      EXPECT_EQ(landscape.PrintWidth, 1069);
      EXPECT_EQ(landscape.PageRight(), 1169);
      EXPECT_EQ(landscape.PageBottom(), 827);

      // A code the table lacks keeps the printer's own sides.
      TPrinterPaper const custom{1500, 1000, 256, TPrinterOrientation::poPortrait};
      // The paper gives its length first, the result its width: 1000 tenths of a millimetre are
      // 3.937 inches, so 394, and 1500 are 5.906 inches, so 591.
      EXPECT_EQ(PaperDimensionsOf(custom), (TPaperDimensions{394, 591}));
      EXPECT_EQ(TenthsMmToHundredths(2159), 850);
      EXPECT_EQ(TenthsMmToHundredths(2794), 1100);
   }

   TEST(PageGeometry, PixelsBecomeHundredthsRounded)
   {
      struct Case
      {
         // The result is pixels x 100 / ppi, rounded to the nearest: 13 at 96 is 13.54 and becomes
         // 14. A resolution of 0 has to give 0 instead of a division by zero.
         std::int32_t pixels, ppi, hundredths;
      } const cases[] = {{48, 96, 50}, {13, 96, 14}, {1, 96, 1}, {0, 96, 0}, {72, 72, 100}, {150, 300, 50}, {5, 0, 0}};
      for(Case const &each: cases)
         EXPECT_EQ(PixelsToHundredths(each.pixels, each.ppi), each.hundredths) << each.pixels << " at " << each.ppi;
      FixedMeasure measure;
      // The component converts with the resolution it was built with, here 96, so its results must
      // match the rows of the table above.
      TPrintPreview component(TPrintPreview::TMode::Recorded, measure, 96);
      EXPECT_EQ(component.ConvertX(48), 50);
      EXPECT_EQ(component.ConvertY(13), 14);
   }

   TEST(TablePagination, ColumnPagesSplitWhereTheNextColumnDoesNotFit)
   {
      struct Case
      {
         std::vector<std::int32_t> widths;
         // A page holds its first column, its last column and their summed width. A last column
         // before the first, as in {0, -1, 0}, marks a page without columns, which is also what a
         // table with no columns gives.
         std::vector<TPageColumnInfo> pages;
      } const cases[] = {
         // 1.5 times the width: two column pages.
         {std::vector<std::int32_t>(15, 75), {{0, 9, 750}, {10, 14, 375}}},
         {{300, 300, 150}, {{0, 2, 750}}},
         // A first column wider than the page: an empty page before its own.
         {{900, 100}, {{0, -1, 0}, {0, 0, 900}, {1, 1, 100}}},
         // A wide one later gets a page of its own too.
         {{100, 900, 100}, {{0, 0, 100}, {1, 1, 900}, {2, 2, 100}}},
         {{}, {{0, -1, 0}}},
      };
      // The page is 750 wide and a sum of exactly 750 still fits: ten columns of 75 fill the first
      // page, and so do 300 + 300 + 150. Only a column that would go beyond it opens the next
      // page.
      for(Case const &each: cases)
         EXPECT_EQ(ColumnPages(each.widths, 750), each.pages) << each.widths.size() << " columns";
   }

   struct TablePrinting: ::testing::Test
   {
      TablePrinting()
      {
         file.SetFields({"TIMESTAMP", "RECORD", "Temp"}, {"TS", "RN", "Deg C"}, {"", "", "Avg"});
         // The text names its row, from 1, and its column, from 0, so a test can tell from the
         // texts alone which part of the table a page shows.
         file.cell = [](std::uint32_t row, std::int32_t column) {
            return "r" + std::to_string(row) + "c" + std::to_string(column);
         };
         file.SetLines(100);
         // The grid and the printer hold plain pointers to other members of the fixture. Those are
         // declared before their users and so are destroyed after them.
         grid.File = &file;
         grid.HeaderRows = true;
         grid.RowHeight = 14;   // landscape letter: 750 div 14 - 3 = 50 rows a page
         grid.ColumnWidths = std::vector<std::int32_t>(3, 500);   // 1.5 times the width of 1000
         // Landscape letter leaves 850 - 100 = 750 for the rows and 1100 - 100 = 1000 for the
         // columns, so two columns of 500 fit and the third goes to a second column page.
         system.paper.Orientation = TPrinterOrientation::poLandscape;
         printer.SetPrintSystem(&system);
      }

      testsupport::plotwell::MemoryViewFile file;
      TGridPrintSource grid;
      RecordingPrintSystem system;
      TViewPrinter printer;
   };

   TEST_F(TablePrinting, PagesRunRowPageByRowPageWithAnEmptyLastRowPage)
   {
      TTablePagination const pages = PaginateTable(PageGeometry(system.paper), grid, 100);
      EXPECT_EQ(pages.RowsPerPage, 50);
      EXPECT_EQ(pages.ColumnPages(), 2);
      EXPECT_EQ(pages.RowPages, 3) << "100 div 50 + 1";
      EXPECT_EQ(pages.NumberOfPages, 6);
      // Row page first, then column page, both from 0. Page 3 with two column pages is (3 - 1) div
      // 2 = 1 and (3 - 1) mod 2 = 0, so {1, 0}; the way back is 1 x 2 + 0 + 1 = 3.
      std::vector<TTablePageRef> const refs = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
      for(std::int64_t page = 1; page <= 6; ++page)
      {
         EXPECT_EQ(TablePageOf(page, 2), refs[static_cast<std::size_t>(page - 1)]) << "page " << page;
         EXPECT_EQ(TablePageNumber(refs[static_cast<std::size_t>(page - 1)], 2), page);
      }

      printer.PrintGrid(grid, 1, 1);
      ASSERT_EQ(system.asked.size(), 1u);
      EXPECT_EQ(system.asked[0].FromPage, 1);
      EXPECT_EQ(system.asked[0].ToPage, 6);
      EXPECT_EQ(system.asked[0].MaxPage, 6);
      // An ASSERT, because TextsOf below would throw if pages were missing.
      ASSERT_EQ(system.pages.size(), 6u);
      std::vector<std::string> const first = system.TextsOf(1);
      EXPECT_TRUE(Contains(first, "TIMESTAMP"));
      EXPECT_TRUE(Contains(first, "RN"));
      EXPECT_FALSE(Contains(first, "Deg C")) << "column 2 is on the second column page";
      EXPECT_TRUE(Contains(first, "r1c0"));
      EXPECT_TRUE(Contains(first, "r50c1"));
      EXPECT_FALSE(Contains(first, "r51c0"));
      EXPECT_FALSE(Contains(first, "r1c2")) << "column 2 is on the second column page";
      EXPECT_TRUE(Contains(system.TextsOf(2), "r1c2"));
      // The third row page: the header rows and the page number only.
      for(std::size_t page: {5u, 6u})
      {
         std::vector<std::string> const texts = system.TextsOf(page);
         EXPECT_TRUE(Contains(texts, "Page " + std::to_string(page)));
         // The cells begin with a lower-case r, while the headings drawn here and the page number
         // contain none, so finding that letter is enough to show a data row.
         for(std::string const &text: texts)
            EXPECT_EQ(text.find('r'), std::string::npos) << "a data cell on page " << page << ": " << text;
      }
      EXPECT_EQ(system.hidden, 1);
      EXPECT_TRUE(system.errors.empty());
   }

   TEST_F(TablePrinting, ACellIsRightAlignedAndTheBandsAlternate)
   {
      FixedMeasure measure;
      TPrintPreview component(TPrintPreview::TMode::Recorded, measure, 100);
      TTablePagination const pages = PaginateTable(PageGeometry(system.paper), grid, 100);
      component.BeginDoc();
      // The last argument is the room kept for the page number. "Page 1" measures only 60, yet it
      // starts 80 before the right margin, at 970, because the given width is used and not the
      // measured one.
      DrawTablePage(component, pages, grid, 1, 80);
      component.EndDoc();
      TPageRecording const &page = component.Page(1);
      bool found = false;
      for(auto const &text: page.Texts())
         if(text.Text == "r1c1")
         {
            found = true;
            // The first two columns end at 50 + 1000 = 1050, and the four characters take 40, so
            // the text starts at 1010.
            EXPECT_EQ(text.X, 50 + 1000 - 40) << "ends at the column's right edge";
            EXPECT_EQ(text.Y, 50 + 3 * 14) << "below the three header rows";
         }
         else if(text.Text == "Page 1")
         {
            EXPECT_EQ(text.X, 1100 - 50 - 80);
            EXPECT_EQ(text.Y, 850 - 50);
         }
      EXPECT_TRUE(found);
      std::vector<RectI> const rects = page.Rectangles();
      // The 50 rows of the page give 50 bands at indexes 0 to 49 and the outline follows at 50.
      // The assertion must come first, as the checks below index that far.
      ASSERT_GE(rects.size(), 51u);
      EXPECT_EQ(rects[0], (RectI{50, 50 + 3 * 14, 50 + 1000, 50 + 4 * 14})) << "row 1's band";
      EXPECT_EQ(rects[50], (RectI{50, 50, 1050, 800})) << "the table's outline";
   }

   TEST_F(TablePrinting, AFromThreeToThreeRangePrintsRowPageOneColumnPageZero)
   {
      // Page 3 is row page 1 and column page 0, which means rows 51 to 100 with columns 0 and 1.
      system.answer = TPrintRange{3, 3};
      printer.PrintGrid(grid, 1, 1);
      ASSERT_EQ(system.pages.size(), 1u);
      std::vector<std::string> const texts = system.TextsOf(1);
      EXPECT_TRUE(Contains(texts, "Page 3"));
      EXPECT_TRUE(Contains(texts, "r51c0"));
      EXPECT_TRUE(Contains(texts, "r100c1"));
      EXPECT_FALSE(Contains(texts, "r51c2"));
      EXPECT_FALSE(Contains(texts, "r50c0"));
      // The first figure is the last page of the range and not the six pages of the table; the
      // second is the page the job starts from.
      EXPECT_EQ(system.progress, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 3}}));
   }

   TEST_F(TablePrinting, CancelStopsAfterTheRowPage)
   {
      TSubject controller;
      // The controller is local to the test and is destroyed before the fixture's printer, so the
      // subscription has to be ended at the bottom of the test while both still exist.
      printer.SubscribeTo(&controller);
      // Cancel arrives while the first row page prints: its second page
      // still comes, then nothing.
      system.on_new_page = [&](std::int32_t) { controller.NotifySubscribers(nullptr, ShellMessage::PrintingCancelled, 0); };
      printer.PrintGrid(grid, 1, 1);
      EXPECT_TRUE(printer.PrintingCancelled());
      // The table is cancelled by row page, so both column pages of rows 1 to 50 are complete and
      // the other four of the six pages are not sent.
      EXPECT_EQ(system.pages.size(), 2u);
      EXPECT_EQ(system.hidden, 1);
      printer.SubscribeTo(nullptr);
   }

   TEST_F(TablePrinting, EitherCancelTagCancels)
   {
      TSubject controller;
      printer.SubscribeTo(&controller);
      // The second round also depends on PrintGrid clearing the flag: the first round leaves it
      // set, and the check right after printing would fail if it stayed so.
      for(TObserverTag tag: {TObserverTag{0}, TObserverTag{1}})
      {
         printer.PrintGrid(grid, 1, 1);   // clears the flag
         EXPECT_FALSE(printer.PrintingCancelled());
         controller.NotifySubscribers(nullptr, ShellMessage::PrintingCancelled, tag);
         EXPECT_TRUE(printer.PrintingCancelled()) << "tag " << tag;
      }
      printer.SubscribeTo(nullptr);
   }

   TEST_F(TablePrinting, NothingPrintsWithoutRowsPrinterOrAnAnsweredDialog)
   {
      // Without a printer, and below without rows, the job ends before the dialog is asked for.
      system.printers = false;
      printer.PrintGrid(grid, 1, 1);
      EXPECT_TRUE(system.asked.empty());

      system.printers = true;
      file.SetLines(0);
      printer.PrintGrid(grid, 1, 1);
      EXPECT_TRUE(system.asked.empty());

      file.SetLines(100);
      system.answer.reset();
      printer.PrintGrid(grid, 1, 1);
      // This one request comes from the dismissed dialog alone, as the two attempts before it
      // added none. Dismissing it is not an error, so neither progress nor a message is shown.
      EXPECT_EQ(system.asked.size(), 1u);
      EXPECT_TRUE(system.pages.empty());
      EXPECT_TRUE(system.progress.empty());
      EXPECT_TRUE(system.errors.empty());
   }

   TEST(PrintRange, TheRangeEnteredElseTheOneProposedWithinThePagesThereAre)
   {
      struct Case
      {
         char const *name;
         // The proposed range comes first. The last flag makes a proposal run to the end of the
         // document: 2 to 4 with nine pages becomes 2 to 9.
         TPrintDialogRequest request;
         std::optional<TPrintRange> entered;
         std::int64_t count;
         std::int32_t from, to;
      } const cases[] = {
         {"as proposed", {2, 4, 2, 6, true, false}, std::nullopt, 6, 2, 4},
         {"to the end of a longer document", {2, 4, 2, 4, true, true}, std::nullopt, 9, 2, 9},
         {"proposed beyond the pages", {5, 8, 5, 8, true, false}, std::nullopt, 3, 3, 3},
         {"entered", {1, 6, 1, 6, true, true}, TPrintRange{3, 5}, 6, 3, 5},
         {"entered backwards", {1, 6, 1, 6, true, false}, TPrintRange{4, 2}, 6, 4, 4},
         {"entered from 0", {1, 6, 1, 6, true, false}, TPrintRange{0, 2}, 6, 1, 2},
      };
      for(Case const &each: cases)
      {
         // The range is brought within 1 to count, and its end is never left before its start: 5
         // to 8 of three pages becomes 3 to 3, and 4 to 2 becomes 4 to 4. An entered range wins
         // over the run-to-the-end flag.
         TPrintRange const range = PagesToSend(each.request, each.entered, each.count);
         EXPECT_EQ(range.From, each.from) << each.name;
         EXPECT_EQ(range.To, each.to) << each.name;
      }
   }

   TEST_F(TablePrinting, AFailedPrintSaysWhyOnceItsJobIsClosed)
   {
      system.failure = "Printing failed: the file \"/gone/table.pdf\" could not be written.";
      printer.PrintGrid(grid, 1, 1);
      EXPECT_EQ(system.errors, std::vector<std::string>{*system.failure});
      // Checked before the second job, which hides the progress once more and would raise the
      // count to 2.
      EXPECT_EQ(system.hidden, 1);
      system.failure = "";
      // The list collects across jobs, so it is emptied to leave only the second job's message for
      // the comparison.
      system.errors.clear();
      printer.PrintGrid(grid, 1, 1);
      EXPECT_EQ(system.errors, std::vector<std::string>{TViewPrinter::PrintFailedText}) << "without a word of the printer's";
   }

   TEST_F(TablePrinting, AFontTooLargeForOneRowSaysSoAndPrintsNothing)
   {
      // 750 div 190 - 3 = 0 rows a page: the division by it is never reached.
      grid.RowHeight = 190;
      printer.PrintGrid(grid, 1, 1);
      // The row count is checked before the dialog opens, so the user gets the message without
      // choosing a range first.
      EXPECT_EQ(system.errors, std::vector<std::string>{TViewPrinter::TooFewRowsText});
      EXPECT_TRUE(system.asked.empty());
      EXPECT_TRUE(system.pages.empty());
   }

   TEST_F(TablePrinting, RunningOutOfMemoryEndsTheJobWithAWord)
   {
      file.cell = [](std::uint32_t row, std::int32_t column) -> std::string {
         // Row 60 is on the second row page, rows 51 to 100, so it is first read while page 3 is
         // drawn. Pages 1 and 2 are in the list by then and page 3 never gets there.
         if(row == 60)
            throw std::bad_alloc();
         return "r" + std::to_string(row) + "c" + std::to_string(column);
      };
      printer.PrintGrid(grid, 1, 1);
      EXPECT_EQ(system.errors, std::vector<std::string>{TViewPrinter::NoMemoryText});
      EXPECT_EQ(system.pages.size(), 2u) << "the pages before it were sent";
      EXPECT_EQ(system.hidden, 1);
   }

   struct TextPrinting: ::testing::Test
   {
      // Portrait letter is 1100 - 2 x 100 = 900 high and 850 - 2 x 50 = 750 wide inside its
      // margins, which are the two figures the sums below start from.
      TextPrinting()
      {
         // Letter portrait: 900 div 81 - 1 = 10 rows a page; C = 750 x 8 / 80 = 75.
         text.TextHeight = 81;
         text.PageNumberWidth = 80;
         // Lines are numbered from 1. A number outside the list gives an empty string, so asking
         // for one line too many does no harm.
         text.GetLine = [this](std::uint64_t n) { return n >= 1 && n <= lines.size() ? lines[n - 1] : std::string(); };
         printer.SetPrintSystem(&system);
      }
      void SetLines(std::vector<std::string> all)
      {
         lines = std::move(all);
         // The total is one more than the lines there are. The extra one does not open a page: 20
         // lines of one row each, with a total of 21, still make two pages of ten.
         text.TotalLines = lines.size() + 1;
      }

      std::vector<std::string> lines;
      TTextPrintSource text;
      RecordingPrintSystem system;
      TViewPrinter printer;
   };

   TEST_F(TextPrinting, AWrappedLineCutByThePageGoesOnWithItsNextRow)
   {
      // Nine short lines fill nine of the ten rows, which leaves room for just the first piece of
      // the long line that follows.
      std::vector<std::string> all(9, "short");
      std::string const longLine = std::string(75, 'a') + std::string(75, 'b') + std::string(37, 'c');   // 2.5 x C
      all.push_back(longLine);
      all.push_back("after");
      SetLines(all);
      std::vector<std::string> debug;
      TTextPagination const pages =
         PaginateText(PageGeometry(system.paper), text, 100, [&](std::string const &line) { debug.push_back(line); });
      EXPECT_EQ(pages.RowsPerPage, 10);
      EXPECT_EQ(pages.CharsPerRow, 75);
      // The count is characters div width + 1: the line has 187 characters, and 187 div 75 + 1 =
      // 3.
      EXPECT_EQ(RowsOfLine(CharacterCount(longLine), 75), 3);
      // A start is the line, from 0, and the piece of it, also from 0. Page 2 therefore begins
      // with piece 1 of the tenth line.
      EXPECT_EQ(pages.PageStarts, (std::vector<TTextPageStart>{{0, 0}, {9, 1}}));
      EXPECT_EQ(debug, (std::vector<std::string>{"ARow = 0", "ARow = 9 Break 1"}));

      printer.PrintText(text, 1, 0);
      ASSERT_EQ(system.pages.size(), 2u);
      std::vector<std::string> const first = system.TextsOf(1);
      // The page number is drawn before the lines, so the last text of the page is the one in its
      // bottom row.
      EXPECT_EQ(first.back(), std::string(75, 'a'));
      EXPECT_EQ(system.TextsOf(2),
         (std::vector<std::string>{"Page 2", std::string(75, 'b'), std::string(37, 'c'), "after"}));
      EXPECT_EQ(system.progress, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 1}}));
      EXPECT_EQ(system.new_pages, std::vector<std::int32_t>{2}) << "the page begun, then the progress";
   }

   TEST_F(TextPrinting, PiecesKeepUtf8WholeAndAnExactMultipleEndsEmpty)
   {
      // The literal is split because a hex escape takes in all the hex digits after it, and a, b
      // and c are hex digits too. Joined, \xA9abc would be read as one oversized escape.
      std::string const line = "\xC3\xA9\xC3\xA9\xC3\xA9" "abc";   // 6 characters
      EXPECT_EQ(CharacterCount(line), 6);
      EXPECT_EQ(LinePiece(line, 0, 4), "\xC3\xA9\xC3\xA9\xC3\xA9" "a");
      EXPECT_EQ(LinePiece(line, 1, 4), "bc");
      // An exact multiple gets one row more than it fills, 6 div 3 + 1 = 3, and the piece for that
      // last row is the empty string checked next.
      EXPECT_EQ(RowsOfLine(6, 3), 3);
      EXPECT_EQ(LinePiece(line, 2, 3), "");
      // Neither byte forms a whole character: \xFF never occurs in UTF-8, and \xC3 lacks the byte
      // that should follow it.
      EXPECT_EQ(CharacterCount("\xFF\xC3"), 2) << "bad bytes count one each";
   }

   TEST_F(TextPrinting, TwiceTheRowsOfOneRowLinesMakeTwoPages)
   {
      SetLines(std::vector<std::string>(20, "line"));
      TTextPagination const pages = PaginateText(PageGeometry(system.paper), text, 100);
      EXPECT_EQ(pages.NumberOfPages, 2);
      SetLines(std::vector<std::string>(21, "line"));
      EXPECT_EQ(PaginateText(PageGeometry(system.paper), text, 100).NumberOfPages, 3);
   }

   TEST_F(TextPrinting, FewerThanTwoRowsAPageSaySoInsteadOfPrintingNothing)
   {
      SetLines(std::vector<std::string>(5, "line"));
      // A text page needs at least two rows, so a height that leaves one is refused before the
      // dialog is asked for.
      text.TextHeight = 400;   // 900 div 400 - 1 = 1
      printer.PrintText(text, 1, 0);
      EXPECT_EQ(system.errors, std::vector<std::string>{TViewPrinter::TooFewRowsText});
      EXPECT_TRUE(system.asked.empty());
   }

   TEST_F(TextPrinting, CancelStopsAfterThePage)
   {
      SetLines(std::vector<std::string>(50, "line"));
      TSubject controller;
      printer.SubscribeTo(&controller);
      system.on_new_page = [&](std::int32_t) { controller.NotifySubscribers(nullptr, ShellMessage::PrintingCancelled, 1); };
      printer.PrintText(text, 1, 0);
      // In a text job the first progress call announces page 2, so the cancel arrives there. That
      // page is finished, and the other three of the five are not sent.
      EXPECT_EQ(system.pages.size(), 2u);
      printer.SubscribeTo(nullptr);
   }

   TEST(HexPrinting, FortyBytesPrintOnePageOfThreeLines)
   {
      RecordingPrintSystem system;
      TViewPrinter printer;
      printer.SetPrintSystem(&system);
      TTextPrintSource hex;
      hex.TextHeight = 81;
      hex.TotalLines = 2;   // 40 bytes: two whole lines and 8 bytes
      hex.GetLine = [](std::uint64_t n) { return n <= 3 ? "line " + std::to_string(n) : std::string(); };
      THexPagination const pages = PaginateHex(PageGeometry(system.paper), hex, 100);
      EXPECT_EQ(pages.NumberOfPages, 1);
      EXPECT_EQ(HexPageLines(pages, 1), (std::pair<std::uint64_t, std::uint64_t>{1, 3}));
      printer.PrintHex(hex, 1, 0);
      ASSERT_EQ(system.pages.size(), 1u);
      EXPECT_EQ(system.TextsOf(1), (std::vector<std::string>{"Page 1", "line 1", "line 2", "line 3"}));
      auto const texts = system.pages[0]->Texts();
      // Index 0 is the page number, so index 3 is the third line, two rows below the top margin of
      // 100.
      EXPECT_EQ(texts[3].Y, 100 + 2 * 81);

      hex.TotalLines = 25;   // 10 rows a page: 3 pages, the last lines 21 to 26
      THexPagination const three = PaginateHex(PageGeometry(system.paper), hex, 100);
      EXPECT_EQ(three.NumberOfPages, 3);
      EXPECT_EQ(HexPageLines(three, 3), (std::pair<std::uint64_t, std::uint64_t>{21, 26}));
   }

   TEST(HexPrinting, TheMainWindowsHexPrintPutsEveryLineOnPagesWithoutNumbers)
   {
      FixedMeasure measure;
      TTextPrintSource hex;
      hex.TextHeight = 81;   // 900 div 81 - 1 = 10 rows a page
      hex.GetLine = [](std::uint64_t n) { return "line " + std::to_string(n); };
      struct Case
      {
         std::uint64_t totalLines;
         // Only the number of pages and the texts of the last one are compared, so the first two
         // pages of the 25 case can stay empty here.
         std::vector<std::vector<std::string>> pages;
      } const cases[] = {
         {2, {{"line 1", "line 2", "line 3"}}},
         {9, {{"line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7", "line 8", "line 9", "line 10"}}},
         {10, {{"line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7", "line 8", "line 9", "line 10"},
                 {"line 11"}}},
         {25, {{}, {}, {"line 21", "line 22", "line 23", "line 24", "line 25", "line 26"}}},
      };
      for(Case const &each: cases)
      {
         hex.TotalLines = each.totalLines;
         // The count is total div 10 + 1. A total of 9 means ten lines and fills one page; a total
         // of 10 means eleven lines, and the last one needs a second page.
         THexPagination const pages = PaginateHex(LetterPageGeometry(TPrinterOrientation::poPortrait), hex, 100);
         ASSERT_EQ(pages.RowsPerPage, 10);
         TPrintPreview component(TPrintPreview::TMode::Recorded, measure, 100);
         component.BeginDoc();
         DrawHexLines(component, pages, hex);
         component.EndDoc();
         ASSERT_EQ(component.TotalPages(), static_cast<std::int32_t>(each.pages.size())) << each.totalLines;
         EXPECT_EQ(component.TotalPages(), pages.NumberOfPages) << each.totalLines;
         auto const &last = each.pages.back();
         std::vector<std::string> drawn;
         auto const texts = component.Page(component.TotalPages()).Texts();
         // The drawn texts must equal the lines exactly, so a page number among them would fail
         // the comparison.
         for(auto const &text: texts)
            drawn.push_back(text.Text);
         EXPECT_EQ(drawn, last) << each.totalLines;
         for(std::size_t row = 0; row < texts.size(); ++row)
         {
            EXPECT_EQ(texts[row].X, 50);
            EXPECT_EQ(texts[row].Y, 100 + static_cast<double>(row) * 81);
         }
      }
   }

   TEST(PageComponent, RecordedPagesReplayAtAnyScale)
   {
      FixedMeasure measure;
      TPrintPreview component(TPrintPreview::TMode::Recorded, measure, 96);
      int begun = 0, newPages = 0, ended = 0;
      component.OnBeginDoc = [&] { ++begun; };
      // Fires for the call to NewPage but not for the first page, which BeginDoc opens. Two pages
      // therefore count one new page.
      component.OnNewPage = [&] { ++newPages; };
      component.OnEndDoc = [&] { ++ended; };
      component.TextOut(1, 1, "before the document");   // goes nowhere
      component.BeginDoc();
      component.Rectangle(50, 100, 150, 200);
      component.NewPage();
      component.TextOut(10, 20, "second");
      component.EndDoc();
      EXPECT_EQ(component.TotalPages(), 2);
      EXPECT_EQ((std::vector<int>{begun, newPages, ended}), (std::vector<int>{1, 1, 1}));

      FixedMeasure device;
      // Scaling happens at replay and leaves the recording as it was: at 2.0 the left edge 50
      // becomes 100 and the bottom 200 becomes 400.
      component.ReplayPage(1, device, 2.0, 1.0);
      EXPECT_EQ(device.rectangles, std::vector<RectI>{(RectI{100, 200, 300, 400})});
      component.ReplayPage(2, device, 0.5, 1.0);
      // The one device takes both replays. Page 1 holds only a rectangle, so the single text must
      // come from page 2.
      ASSERT_EQ(device.texts.size(), 1u);
      EXPECT_EQ(device.texts[0].X, 5);
      EXPECT_EQ(device.texts[0].Y, 10);

      component.SetCurrentPage(9);
      // A page number beyond the end is held at the last page instead of being refused.
      EXPECT_EQ(component.CurrentPage(), 2);
      component.SetOrientation(TPrinterOrientation::poLandscape);
      EXPECT_EQ(component.PageWidth(), 1100);
      EXPECT_EQ(component.PageHeight(), 850);
      component.Clear();
      EXPECT_EQ(component.TotalPages(), 0);
      // Clear drops the recorded pages, and asking for one that no longer exists throws rather
      // than returning an empty page.
      EXPECT_THROW(component.Page(1), std::out_of_range);
   }

   TEST(PageComponent, AGraphicIsPlacedProportionalShrinkOnlyAndCentred)
   {
      struct Case
      {
         // Left, top, right and bottom. The first case centres 400 x 200 in 800 x 1000: (800 -
         // 400) / 2 = 200 and (1000 - 200) / 2 = 400. The second halves 1600 x 800 to 800 x 400
         // and centres it from 300 to 700.
         RectI box;
         Chart::SizeI natural;
         // Shrink only stops a small graphic from growing: with it 400 x 200 keeps its size,
         // without it the graphic doubles to the box's width of 800. Without proportional the box
         // is filled whatever the natural sides are.
         bool proportional, shrink, centre;
         RectI place;
      } const cases[] = {
         {{0, 0, 800, 1000}, {400, 200}, true, true, true, {200, 400, 600, 600}},   // small: kept, centred
         {{0, 0, 800, 1000}, {1600, 800}, true, true, true, {0, 300, 800, 700}},    // large: shrunk in proportion
         {{0, 0, 800, 1000}, {400, 200}, true, false, false, {0, 0, 800, 400}},     // grown to the width
         {{0, 0, 800, 1000}, {400, 200}, false, false, false, {0, 0, 800, 1000}},   // stretched
         {{10, 10, 10, 10}, {400, 200}, true, true, true, {10, 10, 10, 10}},        // no room
      };
      for(Case const &each: cases)
         EXPECT_EQ(PlaceGraphic(each.box, each.natural, each.proportional, each.shrink, each.centre), each.place);

      FixedMeasure measure;
      TPrintPreview component(TPrintPreview::TMode::Recorded, measure, 96);
      RectI drawnAt;
      auto graphic = std::make_shared<TPageGraphic>();
      graphic->Natural = {400, 200};
      // Catches the rectangle the graphic is finally asked to fill, which is the placed one times
      // the scale: {200, 400, 600, 600} at 3.0 gives {600, 1200, 1800, 1800}.
      graphic->Draw = [&](Chart::Painter &, RectI place) { drawnAt = place; };
      component.BeginDoc();
      component.PaintGraphicEx({0, 0, 800, 1000}, graphic, true, true, true);
      component.EndDoc();
      FixedMeasure device;
      component.ReplayPage(1, device, 3.0, 1.0);
      EXPECT_EQ(drawnAt, (RectI{600, 1200, 1800, 1800})) << "in device pixels";
   }
}
