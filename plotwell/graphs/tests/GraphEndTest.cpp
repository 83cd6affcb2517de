#include "GraphFormFixture.h"

#include "plotwell/datafiles/TCDFFile.h"
#include "plotwell/datafiles/TTOA5File.h"

#include "testsupport/plotwell/FieldShapeFiles.h"
#include "testsupport/plotwell/ReaderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

using namespace graphform;

namespace
{
   using testsupport::plotwell::RealTimeArrayLabels;
   using testsupport::plotwell::RealTimeArrayText;
   using testsupport::plotwell::Toa5ShapeText;

   // A data file as users have them, read by its own reader.
   struct Shape
   {
      char const *name;
      bool array;
      std::uint32_t records;
      std::int64_t step_ms;
      bool cut_last;
   };

   Shape const shapes[] = {
      {"TOA5_10Hz", false, 72000, 100, false},   // two hours: two rows a step of the bar
      {"TOA5_hourly", false, 2000, 3600000, false},
      {"TOA5_96_records", false, 96, 900000, false},
      {"TOA5_one_record", false, 1, 60000, false},
      {"TOA5_cut_short_last_record", false, 500, 60000, true},
      {"array_101_year_day_hhmm", true, 200, 3600000, false},
      {"array_cut_short_last_record", true, 150, 3600000, true},
   };

   // The bar's scale and the axis' kind: time on a time axis as the
   // program starts, records on a record axis as "Use record axis" makes
   // them, and the two mixed as F8 and F9 leave them.
   struct EndCase
   {
      Shape shape;
      bool time_scrolling;
      bool record_axis;
   };

   std::string CaseName(EndCase const &c)
   {
      return std::string(c.shape.name) + (c.time_scrolling ? "_time_scale" : "_record_scale")
         + (c.record_axis ? "_record_axis" : "_time_axis");
   }

   std::ostream &operator<<(std::ostream &out, EndCase const &c)
   {
      return out << CaseName(c);
   }

   // A line graph window over one column of the file, as the controller
   // makes it: a whole-column selection, the bar on the file's scale.
   struct GraphEnd: testing::TestWithParam<EndCase>
   {
      readertest::Reader<TTOA5File> toa5;
      readertest::Reader<TCDFFile> array;
      iViewFile *file = nullptr;
      std::int32_t column = 0;
      linegraph::ControllerStandIn controller;
      std::unique_ptr<FakeGraphWindow> window;
      iGraphModel *model = nullptr;
      iViewSelection *selection = nullptr;

      void SetUp() override
      {
         RefillSelectionColors();
         ResetFormatSettings();
         Shape const &shape = GetParam().shape;
         if(shape.array)
         {
            readertest::open_array(array, RealTimeArrayText(shape.records, shape.cut_last), 101, RealTimeArrayLabels(),
               "tower.dat");
            ASSERT_EQ(array.file->GetDateTimeMethod(), dtmRealTime);
            file = array.file;
            column = 4;   // AirT_Avg after the time stamp and the three real-time fields
         }
         else
         {
            toa5.file->IndexFile(toa5.write("tower.dat", Toa5ShapeText(shape.records, shape.step_ms, shape.cut_last)));
            ASSERT_TRUE(toa5.loaded());
            file = toa5.file;
            column = 2;   // Temp
         }
         ASSERT_EQ(file->GetTotalLines(), shape.records);
         file->SetTopRow(1);   // as the table shows an open file
         controller.files = {file};
         controller.time_scrolling = GetParam().time_scrolling;
         window = std::make_unique<FakeGraphWindow>();
         model = LineGraphModelCreate("Graph1", window.get(), file);
         controller.graph_model = model;
         window->logic.SetGraphModel(model);
         selection = model->NewSelection(file, static_cast<std::uint32_t>(column), 1, 2147483647);
         selection->SetSelectionType(stColumn);
         selection->SetName("Temp");
         model->AddSelection(selection);
         if(GetParam().record_axis && selection->GetAxisModel() != nullptr)
         {
            // As the options dialog's "Use record axis" switches it.
            model->SetAxisType(atRecordNumberAxis);
            selection->GetAxisModel()->SetAxisType(atRecordNumberAxis);
            model->NotifySubscribers(nullptr, ViewMessage::PlottingChanged, 0);
         }
      }

      void TearDown() override
      {
         if(window)
            window->logic.BeginClose();
         controller.graph_model = nullptr;
         if(model != nullptr)
         {
            model->UnSubscribe(window.get());
            model->Release();
         }
         if(file != nullptr)
            file->UnSubscribe(window.get());
         ResetFormatSettings();
      }

      TGraphFormLogic &logic() { return window->logic; }
      std::uint32_t lines() const { return file->GetTotalLines(); }
      double First() { return selection->GetAxisModel()->RowToPosition(selection, 1); }
      double Last() { return selection->GetAxisModel()->RowToPosition(selection, lines()); }
      double Spacing() { return (Last() - First()) / (lines() - 1); }

      // The window ends with the last record: its point is drawn at the
      // axis' end, with less than a record's room after it (a window as
      // wide as the average spacing times its records may pass the last
      // stamp by a fraction of one).
      void ExpectLastRecordsShown(char const *how)
      {
         SCOPED_TRACE(how);
         iAxisModel *const axis = selection->GetAxisModel();
         Chart::Axis const &x = *axis->GetAxis();
         Chart::Series const &series = *selection->GetSeries();
         ASSERT_GT(series.Count(), 0u);
         EXPECT_DOUBLE_EQ(series.XValue(series.Count() - 1), Last()) << "the last record is plotted";
         EXPECT_GE(x.Maximum(), Last() - 1e-9) << "and inside the window";
         EXPECT_LT(x.Maximum() - Last(), Spacing()) << "no empty stretch after it";
         // A full window, not a part of one.
         double const width = axis->GetAxisType() == atRecordNumberAxis ? axis->GetGraphNumberOfRecords() - 1.0
                                                                        : axis->GetGraphInterval();
         EXPECT_GE(x.Maximum() - x.Minimum(), std::min(width, Last() - First()) * 0.999);
         EXPECT_EQ(logic().ScrollBar().Position, logic().ScrollBar().Max) << "the bar at its end";
      }

      void ExpectFirstRecordsShown()
      {
         Chart::Axis const &x = *selection->GetAxisModel()->GetAxis();
         Chart::Series const &series = *selection->GetSeries();
         ASSERT_GT(series.Count(), 0u);
         EXPECT_DOUBLE_EQ(series.XValue(0), First());
         EXPECT_NEAR(x.Minimum(), First(), Spacing() / 2);
         EXPECT_EQ(logic().ScrollBar().Position, logic().ScrollBar().Min);
      }
   };

   TEST_P(GraphEnd, TheBarsEndAndTheEndKeyShowTheLastRecordsAndHomeTheFirst)
   {
      if(lines() < 3)
      {
         // Too short to plot: no series, and the keys are the window's.
         EXPECT_EQ(selection->GetSeries(), nullptr);
         EXPECT_FALSE(logic().KeyDown(TGraphKey::End));
         EXPECT_FALSE(logic().KeyDown(TGraphKey::Home));
         return;
      }
      ASSERT_NE(selection->GetSeries(), nullptr);
      TScrollBar const &bar = logic().ScrollBar();
      EXPECT_EQ(model->GetTimeScrolling(), GetParam().time_scrolling);
      EXPECT_EQ(selection->GetAxisModel()->GetAxisType() == atRecordNumberAxis, GetParam().record_axis);

      // A new graph starts with the first records.
      ExpectFirstRecordsShown();

      // Dragged to its end, the bar shows the last records.
      logic().ScrollBarScrolled(bar.Max);
      ExpectLastRecordsShown("bar at its end");

      EXPECT_TRUE(logic().KeyDown(TGraphKey::Home));
      ExpectFirstRecordsShown();
      EXPECT_EQ(file->GetTopRow(), 1u);

      EXPECT_TRUE(logic().KeyDown(TGraphKey::End));
      ExpectLastRecordsShown("End");

      // One step back from the end: the window leaves the last record.
      if(bar.Max > bar.Min + 1 && lines() > selection->GetAxisModel()->GetGraphNumberOfRecords())
      {
         logic().ScrollBarScrolled(bar.Max - 1);
         EXPECT_LE(selection->GetAxisModel()->GetAxis()->Maximum(), Last());
      }

      // In the graph width's fields Home and End move the caret.
      window->records_focused = true;
      double const position = selection->GetAxisModel()->GetFloatPosition();
      EXPECT_FALSE(logic().KeyDown(TGraphKey::Home));
      EXPECT_FALSE(logic().KeyDown(TGraphKey::End));
      EXPECT_EQ(selection->GetAxisModel()->GetFloatPosition(), position);
   }

   TEST_P(GraphEnd, PagingOnStopsWithTheLastRecordsShown)
   {
      if(lines() < 3)
         return;
      iAxisModel *const axis = selection->GetAxisModel();
      // A window of a fifth of the file (at most 500 records), a few pages
      // before the end.
      std::uint32_t const records = std::clamp<std::uint32_t>(lines() / 5, 2, 500);
      logic().RecordTextEdited(std::to_string(records));
      logic().ApplyButtonClick();
      ASSERT_EQ(axis->GetGraphNumberOfRecords(), records);
      EXPECT_TRUE(logic().KeyDown(TGraphKey::End));
      for(int page = 0; page < 3; ++page)
         EXPECT_TRUE(logic().KeyDown(TGraphKey::PageUp));
      double before = -1e300;
      for(int page = 0; page < 12 && axis->GetFloatPosition() > before; ++page)
      {
         before = axis->GetFloatPosition();
         EXPECT_TRUE(logic().KeyDown(TGraphKey::PageDown));
         EXPECT_LT(axis->GetAxis()->Maximum() - Last(), Spacing()) << "page " << page;
      }
      EXPECT_DOUBLE_EQ(axis->GetFloatPosition(), before) << "the last page stays";
      Chart::Series const &series = *selection->GetSeries();
      EXPECT_DOUBLE_EQ(series.XValue(series.Count() - 1), Last());
      EXPECT_GE(axis->GetAxis()->Maximum(), Last() - 1e-9);
   }

   TEST_P(GraphEnd, AWiderWindowAtTheEndComesBackToShowTheLastRecords)
   {
      if(lines() < 3)
         return;
      iAxisModel *const axis = selection->GetAxisModel();
      std::uint32_t const narrow = std::clamp<std::uint32_t>(lines() / 10, 2, 200);
      std::uint32_t const wide = std::clamp<std::uint32_t>(lines() / 2, 2, 2000);
      logic().RecordTextEdited(std::to_string(narrow));
      logic().ApplyButtonClick();
      logic().ScrollBarScrolled(logic().ScrollBar().Max);
      ExpectLastRecordsShown("narrow");
      std::int32_t const narrow_end = logic().ScrollBar().Max;

      logic().RecordTextEdited(std::to_string(wide));
      logic().ApplyButtonClick();
      EXPECT_LE(logic().ScrollBar().Max, narrow_end) << "the bar ends where the wider window does";
      ExpectLastRecordsShown("wider");
      EXPECT_EQ(axis->GetGraphNumberOfRecords(), wide);
   }

   TEST_P(GraphEnd, TheTableScrolledToItsEndLeavesTheLastRecordsShown)
   {
      if(lines() < 3)
         return;
      // The user's Ctrl+End in the table: its top row a page before the end.
      file->SetTopRow(lines() > 40 ? lines() - 40 : lines());
      ExpectLastRecordsShown("the table at its end");
      file->SetTopRow(1);
      ExpectFirstRecordsShown();
   }

   std::vector<EndCase> EndCases()
   {
      std::vector<EndCase> cases;
      for(Shape const &shape: shapes)
         for(bool time: {true, false})
            for(bool records: {false, true})
               cases.push_back({shape, time, records});
      return cases;
   }

   INSTANTIATE_TEST_SUITE_P(Shapes, GraphEnd, testing::ValuesIn(EndCases()),
      [](testing::TestParamInfo<EndCase> const &info) { return CaseName(info.param); });
}
