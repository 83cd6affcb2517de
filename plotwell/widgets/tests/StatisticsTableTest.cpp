#include "plotwell/widgets/StatisticsTable.h"

#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/interfaces/iViewSelection.h"

#include "testsupport/plotwell/GraphModelFake.h"
#include "testsupport/plotwell/LineGraphStandIn.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::LineGraphStandIn;

   // Seven pixels a character: widths follow the text's length.
   int Measure(std::string const &text)
   {
      return static_cast<int>(text.size()) * 7;
   }

   struct Statistics: testing::Test
   {
      LineGraphStandIn graph{10};

      iViewSelection *Shown(std::int32_t column, std::string name = {})
      {
         iViewSelection *const selection = graph.Add(column, 1, graph.file.Lines(), name);
         selection->GetAxisModel()->MoveToSelectionExtents();
         return selection;
      }
   };

   TEST_F(Statistics, RowsOfRecordNumbersAndFixedFigures)
   {
      iViewSelection *const selection = Shown(2, "Temp");
      std::int32_t rows = 0;
      ASSERT_TRUE(CalculateStatistics(*graph.model, rows));
      EXPECT_EQ(rows, 1);
      // A line graph plots only files with time stamps; the texts follow
      // the file as it is now.
      graph.file.SetHasTimeStamp(false);
      // The stand-in file's record numbers count from 0.
      TStatisticsTexts const want{"Temp", "0", "9", "    5.50 ", "    2.87 ", "    1.00 ", "   10.00 "};
      EXPECT_EQ(StatisticsRow(*selection), want);
   }

   TEST_F(Statistics, TimeStampsWhenTheFileHasThem)
   {
      iViewSelection *const selection = Shown(2);
      std::int32_t rows = 0;
      ASSERT_TRUE(CalculateStatistics(*graph.model, rows));
      TStatisticsTexts const texts = StatisticsRow(*selection);
      EXPECT_EQ(texts[1], graph.file.GetTimeStampString(1));
      EXPECT_EQ(texts[2], graph.file.GetTimeStampString(10));
   }

   TEST_F(Statistics, SkippedNanMarksEveryFigure)
   {
      graph.file.cell = [](std::uint32_t row, std::int32_t) { return row == 3 ? std::string("NAN") : std::to_string(row); };
      iViewSelection *const selection = Shown(2);
      std::int32_t rows = 0;
      ASSERT_TRUE(CalculateStatistics(*graph.model, rows));
      TStatisticsTexts const texts = StatisticsRow(*selection);
      for(std::size_t column = 3; column < StatisticsColumnCount; ++column)
         EXPECT_EQ(texts[column].back(), '*') << texts[column];
   }

   TEST_F(Statistics, AllNanStopsTheOpening)
   {
      graph.file.cell = [](std::uint32_t, std::int32_t) { return std::string("NAN"); };
      Shown(2);
      std::int32_t rows = 0;
      EXPECT_FALSE(CalculateStatistics(*graph.model, rows));
   }

   TEST_F(Statistics, OnlyNumberColumnsCount)
   {
      Shown(2);
      Shown(3);
      EXPECT_EQ(CountStatisticsRows(*graph.model), 2);
      // A text column has no row (a line graph does not take one either).
      iViewSelection *const text = graph.model->NewSelection(&graph.file, 4, 1, 10);
      EXPECT_FALSE(HasStatisticsRow(*text));
      text->Release();
   }

   TEST(StatisticsRows, ADisallowedSelectionKeepsItsPlaceButNoTexts)
   {
      // The line-graph model drops a selection it no longer allows from its
      // column selections; a model that lists one anyway gets an empty row.
      testsupport::plotwell::MemoryViewFile file;
      testsupport::plotwell::GraphModelFake model;
      testsupport::plotwell::SelectionStandIn *const kept = model.Hold(&file, 2);
      kept->name = "Kept";
      testsupport::plotwell::SelectionStandIn *const refused = model.Hold(&file, 3);
      model.allow = [refused](iViewSelection *selection) { return selection != refused; };
      auto const texts = StatisticsRows(model);
      ASSERT_EQ(texts.size(), 2u);
      ASSERT_TRUE(texts[0].has_value());
      EXPECT_EQ((*texts[0])[0], "Kept");
      EXPECT_FALSE(texts[1].has_value());
   }

   TEST(StatisticsWidths, EveryColumnAsWideAsItsWidestTextInAnyRowTimesOnePointTwo)
   {
      using Rows = std::vector<std::optional<TStatisticsTexts>>;
      TStatisticsTexts const plain{"T", "0", "9", "    5.50 ", "    2.87 ", "    1.00 ", "   10.00 "};
      TStatisticsTexts longer = plain, wide_max = plain, stamped = plain;
      longer[0] = "Temperature at the mast";
      wide_max[6] = "12345678.00*";
      stamped[1] = stamped[2] = "2024-01-01 00:00:00.25";
      struct Case
      {
         char const *name;
         Rows rows;
         TStatisticsWidths widths;
      };
      // Seven pixels a character, times 1.2 rounded: "Selection" 76, "From"
      // 34, "To" 17, a figure and its two blanks 92.
      Case const cases[] = {
         {"one row of short texts: the headers' widths", {plain}, {76, 34, 17, 92, 92, 92, 92}},
         {"a later row's longer name", {plain, longer}, {193, 34, 17, 92, 92, 92, 92}},
         {"a maximum wider than the average", {plain, wide_max}, {76, 34, 17, 92, 92, 92, 118}},
         {"time stamps for From and To", {stamped, plain}, {76, 185, 185, 92, 92, 92, 92}},
         {"a row the model no longer allows adds nothing", {plain, std::nullopt}, {76, 34, 17, 92, 92, 92, 92}},
         {"no rows: the headers", {}, {76, 34, 17, 59, 50, 59, 59}},
      };
      for(Case const &c: cases)
         EXPECT_EQ(StatisticsColumnWidths(c.rows, Measure, 2), c.widths) << c.name;
      // A short text gets at least the cell's margin: "To" 14 + 6.
      EXPECT_EQ(StatisticsColumnWidths({plain}, Measure, 6)[2], 20);
      EXPECT_EQ(StatisticsColumnWidths({plain}, Measure, 6)[0], 76);
   }
}
