/*
 * Opens generated TWDB tables of several shapes in the main window and compares the grid, a line
 * graph and the toolkit's complaints with what the generator should have written. SetUp turns a
 * shape name into a table description, creates that table on the test server and starts the
 * windows with the login remembered. Run then picks one of three checks, which all load the table
 * through Open. The stored description feeds both the created rows and the expected values, so
 * SetUp must finish before a check reads it.
 */
#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/app/wx/tests/gui/DatabaseWindows.h"

#include "plotwell/app/TViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include "testsupport/plotwell/TwdbTestDatabase.h"
#include "testsupport/wx/ToolkitComplaints.h"

#include "tools/datagen/Options.h"
#include "tools/datagen/Shapes.h"
#include "tools/datagen/TwdbWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::TwdbTestDatabase;

   // The database tables users have, each opened as the table command opens
   // one, in the table and a line graph, with no toolkit complaint. The
   // expected rows are the generator's account of what it wrote.
   struct DatabaseShape
   {
      char const *name;    // the case's name
      char const *shapes;  // datagen's --shape
   };

   // The first string becomes part of a gtest parameter name, which may hold letters, digits and
   // underscores but no hyphen, so it differs in spelling from the generator's option.
   DatabaseShape const Shapes[] = {
      {"db_regular", "db-regular"},
      {"db_duplicate_stamps", "db-duplicate-stamps"},
      {"db_interval_change", "db-interval-change"},
      {"db_event_driven", "db-event-driven"},
      {"db_odd_name", "db-odd-name"},
      {"db_odd_stamps", "db-odd-stamps"},
   };

   enum class View { Table, LineGraph, Toolkit };

   char const *ViewName(View view)
   {
      switch(view)
      {
      case View::Table: return "table";
      case View::LineGraph: return "line_graph";
      case View::Toolkit: return "toolkit";
      }
      return "?";
   }

   View const Views[] = {View::Table, View::LineGraph, View::Toolkit};

   using Case = std::tuple<DatabaseShape, View>;

   struct DatabaseShapeMatrixTest: ::testing::TestWithParam<Case>, mainform_tests::DatabaseWindows
   {
      // The process id keeps test processes that share one server from using the same database.
      TwdbTestDatabase database{"twdb_test_" + std::to_string(::getpid()) + "_shapes"};
      Datagen::TwdbTable table;

      void SetUp() override
      {
         // A fatal assertion inside a helper returns from that helper alone, so SetUp must ask
         // HasFatalFailure itself before going on.
         testsupport::plotwell::RequireTwdbServer();
         if(HasFatalFailure())
            return;
         std::vector<std::string> args{"twdb", "--shape", std::get<0>(GetParam()).shapes, "unused.sql"};
         std::string error;
         ASSERT_TRUE(Datagen::expand_shapes(args, error)) << error;
         Datagen::Request request;
         ASSERT_TRUE(Datagen::parse_arguments(args, request, error)) << error;
         ASSERT_EQ(request.twdb.tables.size(), 1u);
         table = request.twdb.tables.front();
         database.Create({table});
         if(HasFatalFailure())
            return;
         Start();
         graphs.SetOwner(frame.get());
         // Must precede Open, which names the table by Creation(false) and so relies on the
         // remembered login instead of a dialog.
         controller->SetConnectionString(database.Creation());
         controller->SetRememberConnection(true);
      }
      // gtest calls this even after a fatal failure in SetUp, so Stop has to cope with a Start
      // that did not run.
      void TearDown() override { Stop(); }

      // Opened as the table command opens it, once it has loaded and its record count shows.
      TMDIChild *Open()
      {
         std::string name = table.name + ";" + database.Creation(false);
         frame->CreateMDIChild(name, vmDBGrid, ftTWDB);
         if(controller->OpenFileCount() == 0)
            return nullptr;
         auto *const form = dynamic_cast<TMDIChild *>(controller->GetViewForm(controller->OpenFileCount() - 1));
         if(form == nullptr)
            return nullptr;
         // Waiting for both conditions matters: the load may be over before the title carries the
         // record count. A timeout is a failure, yet the form is still returned, because ASSERT
         // macros cannot be used in a function that returns a value.
         EXPECT_TRUE(testsupport::pump_wx_until(
            [form] { return !form->GetViewFile()->GetLoading() && form->GetTitle().Contains("Records"); },
            std::chrono::seconds(60)));
         // Paints now, so that complaints from drawing surface before the caller looks at its
         // results.
         frame->Refresh();
         frame->Update();
         testsupport::pump_wx();
         return form;
      }

      // The row's stamp as stored; "" for NULL.
      std::string Stamp(std::uint64_t row) const
      {
         // Rows count from 0 here: row 1 is NULL, row 2 the year 1000 and row 3 the year 9999; row
         // 0 and the rows from 4 on keep the generated stamp.
         if(table.odd_stamps && row >= 1 && row <= 3)
            return row == 1 ? "" : row == 2 ? "1000-01-01 00:00:00" : "9999-12-31 23:59:59";
         return Datagen::twdb_time_stamp(table, row);
      }

      // The generator's rows in the order the table shows them: by stamp,
      // NULL first, as the server sorts them; rows of one stamp by record.
      std::vector<std::uint64_t> ShownOrder() const
      {
         std::vector<std::uint64_t> rows(table.rows);
         for(std::uint64_t row = 0; row < table.rows; ++row)
            rows[row] = row;
         // Text comparison gives time order because the stamps start with a four-digit year and
         // run down to seconds. With odd stamps, row 1 comes first for its NULL and row 2 follows
         // with the year 1000. The sort must be stable to keep rows with equal stamps in record
         // order.
         std::stable_sort(rows.begin(), rows.end(), [this](std::uint64_t a, std::uint64_t b) {
            bool const a_null = table.odd_stamps && a == 1, b_null = table.odd_stamps && b == 1;
            if(a_null != b_null)
               return a_null;
            return Stamp(a) < Stamp(b);
         });
         return rows;
      }

      // A stamp outside the years a date can hold may show empty.
      static bool SameStamp(std::string const &shown, std::string const &stored)
      {
         if(shown == stored)
            return true;
         // NULL counts as year 0. An empty cell passes for 1000 or 9999 but fails for 2020, and a
         // cell with text must match exactly.
         int const year = stored.empty() ? 0 : std::atoi(stored.c_str());
         return shown.empty() && (year < 1700 || year > 2261);
      }

      // Climbs by a quarter per row and starts over after 1000 rows: row 7 gives 1.75, row 999
      // gives 249.75, row 1000 gives 0.
      static double Temp(std::uint64_t row) { return static_cast<double>(row % 1000) / 4.0; }

      void CheckTable()
      {
         TMDIChild *const form = Open();
         ASSERT_NE(form, nullptr) << (said.empty() ? "" : said.front());
         iViewFile *const file = form->GetViewFile();
         ViewGridModel const &grid = form->QelViewGrid->Model();
         EXPECT_EQ(file->GetTotalLines(), table.rows);
         EXPECT_EQ(grid.RowCount(), static_cast<std::int32_t>(table.rows) + grid.FixedRows());
         std::vector<std::uint64_t> const order = ShownOrder();
         // Records count from 1 and the order vector from 0. With odd stamps, record 1 is
         // generator row 1, so the number it shows is first_record + 1, not first_record.
         for(std::uint32_t const record: {1u, static_cast<std::uint32_t>(table.rows)})
         {
            std::uint64_t const row = order[record - 1];
            std::int64_t const at = grid.GridRowOfRecord(record);
            std::uint64_t const number = table.first_record + row;
            std::string const stamp = grid.CellText(at, 0).substr(0, 19);
            EXPECT_TRUE(SameStamp(stamp, Stamp(row))) << "row " << row << " stamp: shown [" << stamp << "], stored [" << Stamp(row) << "]";
            EXPECT_EQ(grid.CellText(at, 1), std::to_string(number)) << "row " << row << " record";
            // Rows 3, 10, 17 and so on are left out of this comparison. Row 3 does turn up here:
            // with odd stamps it sorts last.
            if(row % 7 != 3)
            {
               EXPECT_NEAR(std::strtod(grid.CellText(at, 2).c_str(), nullptr), Temp(row), 0.005) << "row " << row << " Temp";
            }
            // The base is 2 to the 40th, 1099511627776, so a reader that squeezed the value into
            // 32 bits would be noticed.
            EXPECT_EQ(grid.CellText(at, 4), std::to_string((std::uint64_t(1) << 40) + row)) << "row " << row << " Total";
            std::string const label = grid.CellText(at, 5);
            EXPECT_TRUE(label == "r" + std::to_string(number) || label == "\"r" + std::to_string(number) + "\"")
               << "row " << row << " Label: " << label;
            EXPECT_EQ(grid.CellText(at, 6), "") << "row " << row << ": no column invented";
         }
         EXPECT_FALSE(grid.RowHoldsRecord(grid.GridRowOfRecord(static_cast<std::uint32_t>(table.rows)) + 1))
            << "no row after the last";
         if(table.odd_stamps)
         {
            EXPECT_NE(file->GetFileInfo().find("Some time stamps could not be read."), std::string::npos) << file->GetFileInfo();
         }
         // Stamps that repeat are told once, as the table opens.
         if(table.shape == Datagen::TwdbShape::duplicate_stamps)
         {
            EXPECT_EQ(said, std::vector<std::string>{"Duplicate timestamps have been detected in " + table.name + "."});
         }
         else
            EXPECT_EQ(said, std::vector<std::string>{});
      }

      void CheckGraph()
      {
         TMDIChild *const form = Open();
         ASSERT_NE(form, nullptr);
         iViewFile *const file = form->GetViewFile();
         iGraphModel *const model = controller->CreateNewLineGraph(file, nullptr);
         ASSERT_NE(model, nullptr);
         auto *const selection = model->NewSelection(file, 2, 1, 2147483647);
         selection->SetSelectionType(stColumn);
         model->AddSelection(selection);
         wxWindow *const window = model->GetGraphForm()->GetWHandle();
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return window->IsShownOnScreen(); }));
         window->Refresh();
         window->Update();
         testsupport::pump_wx();
         ASSERT_NE(selection->GetSeries(), nullptr) << "the column drawn";
         Chart::Series const &series = *selection->GetSeries();
         // Also keeps Count() - 1 below from wrapping round when the series is empty.
         ASSERT_GT(series.Count(), 0u);
         // Rows without a stamp or a value are no point; the first and last rows hold both.
         EXPECT_NEAR(series.YValue(0), Temp(0), 1e-6) << "the first point";
         EXPECT_NEAR(series.YValue(series.Count() - 1), Temp(table.rows - 1), 1e-6) << "the last point";
         window->Close(true);
         testsupport::pump_wx();
      }

      void Run(View view)
      {
         switch(view)
         {
         case View::Table: CheckTable(); break;
         case View::LineGraph: CheckGraph(); break;
         case View::Toolkit:
         {
            // Has to exist before Open, so that complaints from loading and the first paint are
            // caught.
            testsupport::ToolkitComplaints complaints;
            ASSERT_NE(Open(), nullptr);
            EXPECT_EQ(complaints.lines(), std::vector<std::string>{});
            break;
         }
         }
      }
   };

   TEST_P(DatabaseShapeMatrixTest, ShowsTheTableAsItIs)
   {
      if(HasFatalFailure())
         return;
      SCOPED_TRACE(std::string(std::get<0>(GetParam()).name) + " / " + ViewName(std::get<1>(GetParam())));
      Run(std::get<1>(GetParam()));
   }

   // Six shapes times three views make 18 cases, named like db_regular_table.
   INSTANTIATE_TEST_SUITE_P(EveryTableInEveryView, DatabaseShapeMatrixTest,
      ::testing::Combine(::testing::ValuesIn(Shapes), ::testing::ValuesIn(Views)),
      [](::testing::TestParamInfo<Case> const &info) {
         return std::string(std::get<0>(info.param).name) + "_" + ViewName(std::get<1>(info.param));
      });
}
