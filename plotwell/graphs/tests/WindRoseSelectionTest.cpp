/*
 * Tests the way from selections to a wind rose and on to the printed page. FillWindRose reads the
 * rows of a speed and a direction selection, or of one wind vector block, into TWindRoseCounts,
 * and TWindRoseRange moves the rows of both selections as the range controls would. The fixture
 * builds a model on a 50 row wind file, and Column adds selections to it. A second part drives
 * PrintPicture against a recording page to check page size, margins and the order of calls.
 */
#include "plotwell/graphs/WindRoseSelection.h"

#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"

#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/WindFile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::MemoryViewFile;

   struct WindRoseSelectionTest: testsupport::plotwell::MessageServicesFixture
   {
      MemoryViewFile file{"/data/mast/wind.dat"};
      TBaseGraphModel *model = nullptr;

      WindRoseSelectionTest()
      {
         RefillSelectionColors();
         testsupport::plotwell::MakeWindFile(file);
         model = new TBaseGraphModel(&file);
         model->SetGraphType(ptWindVector);
      }
      // The model was built on the file member, so it is released here, before the members are
      // destroyed.
      ~WindRoseSelectionTest() override { model->Release(); }

      iViewSelection *Column(std::uint32_t column, TProcessType type, std::uint32_t start = 1, std::uint32_t stop = 50)
      {
         // The process type is set before the selection joins the model; WindSpeedSelectionOf and
         // WindDirectionSelectionOf later tell the selections apart by their role. The default
         // stop of 50 is the file's last row.
         iViewSelection *const selection = model->NewSelection(&file, column, start, stop);
         selection->SetProcessType(type);
         model->AddSelection(selection);
         return selection;
      }
   };

   TEST(WindRoseUnits, MetricAndKnotsInAnyCaseAndMilesAnHourOtherwise)
   {
      struct Case
      {
         char const *units;
         TUnits expected;
      };
      // Only m/s and knots are recognised. An empty or unknown unit such as km/h is treated as
      // miles an hour, not reported.
      Case const cases[] = {{"m/s", unMetric}, {"M/S", unMetric}, {"M/s", unMetric}, {"mph", unStandard},
         {"knots", unKnots}, {"KNOTS", unKnots}, {"", unStandard}, {"km/h", unStandard}};
      for(Case const &c: cases)
         EXPECT_EQ(WindRoseUnitsOf(c.units), c.expected) << c.units;
   }

   TEST_F(WindRoseSelectionTest, ASpeedAndADirectionSelectionFeedTheirRowsWithoutChangingTheUnits)
   {
      TWindRoseCounts rose;
      // Without selections there is nothing to read, and the result says so.
      EXPECT_FALSE(FillWindRose(model, rose));
      // The huge stop row is cut to the file, so the count below is 50.
      iViewSelection *const speed = Column(2, ptWindSpeed, 1, 2147483647);   // a whole column
      Column(4, ptWindDirection);
      rose.SetUnits(unKnots);
      ASSERT_TRUE(FillWindRose(model, rose));
      // 50 rows; speeds row mod 12 knots; a speed below 1 is calm (rows 12, 24, 36, 48).
      EXPECT_EQ(rose.Count(), 50);
      EXPECT_EQ(rose.Calm(), 4);
      EXPECT_EQ(rose.GetUnits(), unKnots);
      // Row 1: 1 knot at 30 degrees: class 1, sector 2.
      EXPECT_GE(rose.Cell(1, 2), 1);
      // A stop before the start reads nothing.
      speed->SetStartRow(30);
      speed->SetStopRow(20);
      // Only the speed range was turned round, while the direction still covers rows 1 to 50. The
      // count of 0 also shows that filling starts afresh instead of adding to the 50 from before.
      FillWindRose(model, rose);
      EXPECT_EQ(rose.Count(), 0);
   }

   TEST_F(WindRoseSelectionTest, AWindVectorOutputTakesTheUnitsOfItsSpeedColumnAndSkipsNaNRows)
   {
      file.rows.resize(3, std::vector<std::string>(8, "1"));
      // Index 1 is row 2, since rows count from 1, and column 4 is the direction. One of 50 rows
      // drops out, which leaves 49.
      file.rows[1][4] = "NAN";   // row 2: no direction
      iViewSelection *const block = model->NewBlockSelection(&file, 2, 4, 1, 50);
      block->SetProcessInfo(file.GetProcessFieldList().Get(0));
      model->AddSelection(block);
      TWindRoseCounts rose;
      // Knots are set first so that a change is visible: the block brings its own units, unlike
      // the two separate selections, which leave the rose's units alone.
      rose.SetUnits(unKnots);
      ASSERT_TRUE(FillWindRose(model, rose));
      EXPECT_EQ(rose.GetUnits(), unMetric);
      EXPECT_EQ(rose.Count(), 49);
   }

   TEST_F(WindRoseSelectionTest, TheRangeHandlersMoveBothSelectionsWithinTheFile)
   {
      iViewSelection *const speed = Column(2, ptWindSpeed, 5, 40);
      iViewSelection *const direction = Column(4, ptWindDirection, 5, 40);
      TWindRoseRange range(speed, direction);

      range.BeginRecord(9);   // records from 0: row 10
      EXPECT_EQ(speed->GetStartRow(), 10u);
      EXPECT_EQ(direction->GetStartRow(), 10u);
      // Record 4 is row 5, before the start at row 10, and no handler swaps or raises it.
      range.EndRecord(4);   // an ending record before the initial one stays as entered
      EXPECT_EQ(speed->GetStopRow(), 5u);
      EXPECT_EQ(direction->GetStopRow(), 5u);

      // Puts the stop back at row 40, so that the date below is what moves it to row 10.
      range.EndRecord(39);
      // An ending date before the initial date makes the stop the start.
      range.EndingDateTime(file.GetTimeStamp(3));
      EXPECT_EQ(speed->GetStopRow(), 10u);
      EXPECT_EQ(direction->GetStopRow(), 10u);

      // An initial time past the stop from the time picker moves to the stop.
      range.EndRecord(29);
      // Row 45 lies past the stop at row 30, so both starts are held at 30.
      range.InitialDateTime(file.GetTimeStamp(45), false);
      EXPECT_EQ(speed->GetStartRow(), 30u);
      EXPECT_EQ(direction->GetStartRow(), 30u);
      // With true, only the speed start moves, here to row 12. The selections now differ, and the
      // checks below show that the spans count from the speed start.
      range.InitialDateTime(file.GetTimeStamp(12), true);
      EXPECT_EQ(speed->GetStartRow(), 12u);
      EXPECT_EQ(direction->GetStartRow(), 30u);   // left as it was

      // 12 + 7 = 19; the direction gets the same stop although its own start is row 30.
      range.RecordSpan(7);
      EXPECT_EQ(speed->GetStopRow(), 19u);
      EXPECT_EQ(direction->GetStopRow(), 19u);
      range.RecordSpan(1000);
      EXPECT_EQ(speed->GetStopRow(), 50u);

      // A time span past the end stops at the last line.
      EXPECT_TRUE(range.TimeSpan(5LL * 24 * 3600 * 1000));
      EXPECT_EQ(speed->GetStopRow(), 50u);
      EXPECT_EQ(direction->GetStopRow(), 50u);
      // The file has a row a minute, so three minutes from row 12 end at row 15.
      EXPECT_TRUE(range.TimeSpan(3 * 60 * 1000));
      EXPECT_EQ(speed->GetStopRow(), 15u);
      EXPECT_FALSE(range.TimeSpan(0));   // moves nothing: the picker shows the span again

      // The view counts records from 0 and follows the speed selection: rows 12 to 15 show as
      // records 11 to 14, a span of 3.
      auto const view = range.View();
      ASSERT_TRUE(view.has_value());
      EXPECT_EQ(view->BeginRecord, 11u);
      EXPECT_EQ(view->EndRecord, 14u);
      EXPECT_EQ(view->RecordSpan, 3);
      EXPECT_EQ(view->SpanMilliseconds, 3 * 60 * 1000);
   }

   TEST_F(WindRoseSelectionTest, WithoutADirectionTheRecordHandlersMoveTheSpeedAloneAndTheSpansNothing)
   {
      iViewSelection *const speed = Column(2, ptWindSpeed, 5, 40);
      TWindRoseRange range(speed, nullptr);
      range.BeginRecord(19);
      EXPECT_EQ(speed->GetStartRow(), 20u);
      // A stop of 20 + 3 = 23 would show here if the span were applied; it stays at 40 because the
      // spans need both selections.
      range.RecordSpan(3);
      EXPECT_EQ(speed->GetStopRow(), 40u);
      TWindRoseRange none(nullptr, nullptr);
      // With no selection at all the handler does nothing and the view is empty rather than filled
      // with zeros.
      none.BeginRecord(3);
      EXPECT_FALSE(none.View().has_value());
      EXPECT_EQ(WindSpeedSelectionOf(model), speed);
      EXPECT_EQ(WindDirectionSelectionOf(model), nullptr);
   }
}

#include "plotwell/graphs/PreviewForm.h"

#include <memory>
#include <vector>

namespace
{
   using namespace Plotwell;

   // A page component that keeps what is drawn on it; 3 pixels a unit.
   struct PreviewRecorder: iPreviewPage
   {
      TPreviewOrientation orientation = poPortrait;
      std::vector<std::string> calls;
      Chart::RectI painted;
      // These start as the opposite of what the test expects, so the checks fail unless
      // PaintGraphicEx really passes the flags.
      bool proportional = false, shrink_only = true, centre = true;
      std::shared_ptr<TRecordedPicture const> graphic;

      TPreviewOrientation GetOrientation() override { return orientation; }
      void SetUnits(TPreviewUnits units) override { calls.push_back(units == mmHiInch ? "units 1/100 in" : "units px"); }
      void SetCanvasFont(Chart::FontSpec const &) override { calls.push_back("font"); }
      void SetPageSize(int w, int h) override { calls.push_back("page " + std::to_string(w) + "x" + std::to_string(h)); }
      void BeginDoc() override { calls.push_back("begin"); }
      void EndDoc() override { calls.push_back("end"); }
      void Clear() override { calls.push_back("clear"); }
      // The factor 3 separates page units from pixels, so a size that skipped the conversion would
      // show.
      int ConvertX(int value) override { return value * 3; }
      int ConvertY(int value) override { return value * 3; }
      void PaintGraphicEx(Chart::RectI rect, std::shared_ptr<TRecordedPicture const> picture, bool p, bool s, bool c) override
      {
         calls.push_back("paint");
         painted = rect;
         graphic = std::move(picture);
         proportional = p;
         shrink_only = s;
         centre = c;
      }
   };

   TEST(PrintPicture, PortraitAndLandscapePagesPaintWithinTheirMargins)
   {
      struct Case
      {
         TPreviewOrientation orientation;
         Chart::RectI place;
         unsigned width, height;
         char const *page;
      };
      // Portrait: 800 - 50 = 750 wide and 1000 - 100 = 900 high, times 3 gives 2250 by 2700
      // pixels. The margins are 50 left and right and 100 above and below on a page of 850 by
      // 1100; landscape swaps the two.
      Case const cases[] = {{poPortrait, {50, 100, 800, 1000}, 2250, 2700, "page 850x1100"},
         {poLandscape, {100, 50, 1000, 800}, 2700, 2250, "page 1100x850"}};
      for(Case const &c: cases)
      {
         PreviewRecorder preview;
         preview.orientation = c.orientation;
         unsigned asked_w = 0, asked_h = 0;
         // Stands in for the drawing code and notes the size it is asked for, which must be the
         // converted pixels and not the page units.
         PrintPicture(preview, Chart::FontSpec(), [&](unsigned w, unsigned h) {
            asked_w = w;
            asked_h = h;
            return std::make_unique<TRecordedPicture>(static_cast<int>(w), static_cast<int>(h), 200, 200);
         });
         EXPECT_EQ(preview.painted, c.place);
         EXPECT_EQ(asked_w, c.width);
         EXPECT_EQ(asked_h, c.height);
         EXPECT_TRUE(preview.proportional);
         EXPECT_FALSE(preview.shrink_only);
         EXPECT_FALSE(preview.centre);
         ASSERT_NE(preview.graphic, nullptr);
         // Font, units and page size must be set before the document begins, and painting must
         // fall between begin and end. Comparing the whole list also catches an extra call, such
         // as a clear.
         EXPECT_EQ(preview.calls, (std::vector<std::string>{"font", "units 1/100 in", c.page, "begin", "paint", "end"}));
      }
   }
}
