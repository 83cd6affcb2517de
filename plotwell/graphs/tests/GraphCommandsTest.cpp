/*
 * Checks the tables from which graph windows take their tool bar, chart menu and command states. A
 * window's table is made from the shared commands, rows of its own and a list of shared ids to
 * leave out; small helpers then read from it the tool order and the menu order. Further tests
 * check the texts and pictures of the shared rows, how the command state enables them, and that
 * the line graph's commands map to distinct ids.
 */
#include "plotwell/graphs/GraphCommands.h"

#include "plotwell/graphs/GraphFormLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{
   using namespace Plotwell;

   std::vector<int> Ids(std::vector<TGraphCommandRecord> const &table)
   {
      std::vector<int> ids;
      for(TGraphCommandRecord const &record: table)
         ids.push_back(record.id);
      return ids;
   }

   // The tools by place, as the tool bar shows them.
   std::vector<int> ToolOrder(std::vector<TGraphCommandRecord> table)
   {
      // The table is a copy, so rows without a place can be dropped and the rest sorted without
      // touching the caller's.
      std::erase_if(table, [](TGraphCommandRecord const &record) { return record.tool == platform::no_place; });
      std::stable_sort(table.begin(), table.end(),
         [](TGraphCommandRecord const &a, TGraphCommandRecord const &b) { return a.tool < b.tool; });
      return Ids(table);
   }

   // Keeps the table's own order. The menu has no place numbers to sort by here, so the order of
   // the rows is the order of the items.
   std::vector<int> ChartMenuItems(std::vector<TGraphCommandRecord> const &table)
   {
      std::vector<int> ids;
      for(TGraphCommandRecord const &record: table)
         if(record.menu == GraphCommand::ChartMenu)
            ids.push_back(record.id);
      return ids;
   }

   TEST(GraphCommands, EachWindowsToolsAndChartMenuComeInTheirOrder)
   {
      using namespace GraphCommand;
      int const options = FirstOwn, modify = FirstOwn + 1, combine = FirstOwn + 2;
      // The places interleave with the shared ones: 40 comes before ShowTable, 70 between Gradient
      // and UndoZoom, and 90 after UndoZoom. For the rose, 55 falls between ShowTable and
      // Gradient.
      TGraphCommandRecord const spectrum[] = {{.id = options, .menu = ChartMenu, .tool = 40}, {.id = modify, .tool = 70},
         {.id = combine, .tool = 90}};
      TGraphCommandRecord const rose[] = {{.id = modify, .tool = 55}};
      int const rose_left_out[] = {UndoZoom};
      struct Case
      {
         char const *window;
         std::vector<TGraphCommandRecord> table;
         std::vector<int> tools, menu;
      };
      Case const cases[] = {
         {"no own rows", GraphCommandTable({}, {}), {Copy, Print, Export, ShowTable, Gradient, UndoZoom}, {Export, Copy, Print}},
         {"spectrum", GraphCommandTable(spectrum, {}),
            {Copy, Print, Export, options, ShowTable, Gradient, modify, UndoZoom, combine}, {Export, Copy, Print, options}},
         {"wind rose", GraphCommandTable(rose, rose_left_out), {Copy, Print, Export, ShowTable, modify, Gradient},
            {Export, Copy, Print}},
      };
      for(Case const &c: cases)
      {
         EXPECT_EQ(ToolOrder(c.table), c.tools) << c.window;
         EXPECT_EQ(ChartMenuItems(c.table), c.menu) << c.window;
         std::vector<int> const ids = Ids(c.table);
         // A set drops duplicates, so a smaller size than the list means that two rows share an
         // id.
         EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << c.window << ": an id twice";
      }
   }

   TEST(GraphCommands, EveryToolHasAHintAndAPictureAndEveryMenuItemACaption)
   {
      for(TGraphCommandRecord const &record: SharedGraphCommands())
      {
         // Windows number their own commands from FirstOwn, so a shared id at or above it could
         // clash with one of them.
         EXPECT_LT(record.id, GraphCommand::FirstOwn);
         if(record.tool != platform::no_place)
         {
            EXPECT_FALSE(record.hint.id.empty()) << record.id << ": the form walker names the tool by it";
            EXPECT_FALSE(record.picture.empty()) << record.id;
         }
         if(record.menu != platform::no_place)
         {
            EXPECT_FALSE(record.caption.english.empty()) << record.id;
         }
      }
   }

   TEST(GraphCommands, TheSharedCommandsFollowTheStateWhichEnablesByDefault)
   {
      using namespace GraphCommand;
      TGraphCommandState state;
      std::vector<TGraphCommandRecord> const table = GraphCommandTable({}, {});
      // Lists the ids in the order of the shared table, because the vectors are compared element
      // by element.
      auto const all = [](bool on) {
         return std::vector<platform::CommandEnabled>{{Export, on}, {Copy, on}, {Print, on}, {ShowTable, on},
            {Gradient, on}, {UndoZoom, on}};
      };
      EXPECT_EQ(platform::enabled_commands(std::span(table), state), all(true));
      for(int id: {Export, Copy, Print, ShowTable, Gradient, UndoZoom})
         state.Enable(id, false);
      EXPECT_EQ(platform::enabled_commands(std::span(table), state), all(false));
      // A command without a picture set in the state answers -1.
      EXPECT_EQ(state.Image(Gradient), -1);
      state.SetImage(Gradient, GradientHiddenPicture);
      EXPECT_EQ(state.Image(Gradient), GradientHiddenPicture);
   }

   TEST(GraphCommands, TheLineGraphsCommandsHaveIdsOfTheirOwn)
   {
      std::set<int> ids;
      for(std::size_t i = 0; i < GraphCommandCount; ++i)
         ids.insert(GraphCommandId(static_cast<TGraphCommand>(i)));
      // Two line graph commands with the same id would leave the set smaller than the count.
      EXPECT_EQ(ids.size(), GraphCommandCount);
      EXPECT_EQ(GraphCommandId(TGraphCommand::SaveData), GraphCommand::Export) << "the shared Export is the line graph's";
      EXPECT_EQ(GraphCommandId(TGraphCommand::UndoZoom), GraphCommand::UndoZoom);
   }
}
