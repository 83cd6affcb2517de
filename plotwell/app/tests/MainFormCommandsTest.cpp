#include "plotwell/app/MainFormCommands.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
   using namespace Plotwell;

   // What the frame shows of its commands, by name: each field the enabled
   // state of one command's item or button, or of a selector control.
   struct TShown
   {
      bool StayOnTopButton = false;
      bool ClearSelectionsButton = false;
      bool KeepGraphOnTop = false;
      bool KeepDataOnTop = false;
      bool GraphList = false;
      bool GotoGraphButton = false;
      bool GraphButton = false;
      bool ArrayDefinitions = false;
      bool CopyItem = false;
      bool CopyButton = false;
      bool ViewFileInformation = false;
      bool AutosizeColumns = false;
      bool ShowFullHeader = false;
      bool Font = false;
      bool BackgroundColor = false;
      bool SelectorPanelShown = false;
      bool Cascade = false;
      bool TileHorizontally = false;
      bool TileVertically = false;
      bool Refresh = false;
      bool PrintPreview = false;
      bool Print = false;
      bool Close = false;
      bool CloseAll = false;
      bool CancelLoading = false;   // on only where a case says so
      bool operator==(TShown const &) const = default;
   };

   // The command each field stands for.
   std::vector<std::pair<int, bool TShown::*>> const Fields = {
      {idStayOnTop, &TShown::StayOnTopButton},
      {idClearSelections, &TShown::ClearSelectionsButton},
      {idKeepGraphOnTop, &TShown::KeepGraphOnTop},
      {idKeepDataOnTop, &TShown::KeepDataOnTop},
      {idNewLineGraph, &TShown::GraphButton},
      {idArrayDefinitions, &TShown::ArrayDefinitions},
      {idCopy, &TShown::CopyItem},
      {idCopyButton, &TShown::CopyButton},
      {idViewFileInfo, &TShown::ViewFileInformation},
      {idAutosizeColumns, &TShown::AutosizeColumns},
      {idShowFullHeader, &TShown::ShowFullHeader},
      {idFont, &TShown::Font},
      {idBackgroundColor, &TShown::BackgroundColor},
      {idCascadeButton, &TShown::Cascade},
      {idTileHorizontallyButton, &TShown::TileHorizontally},
      {idTileVerticallyButton, &TShown::TileVertically},
      {idRefresh, &TShown::Refresh},
      {idPrintPreview, &TShown::PrintPreview},
      {idPrint, &TShown::Print},
      {idClose, &TShown::Close},
      {idCloseAll, &TShown::CloseAll},
      {idCancelLoading, &TShown::CancelLoading},
   };

   TShown Shown(TMainFormCommands const &commands)
   {
      TShown rtn;
      for(auto const &[id, field]: Fields)
         rtn.*field = commands.Enabled(id);
      rtn.GraphList = commands.GraphList;
      rtn.GotoGraphButton = commands.GotoGraphButton;
      rtn.SelectorPanelShown = commands.SelectorPanelShown;
      return rtn;
   }

   // A table window on a graphable array file with two graphs, one chosen,
   // and one grid selection.
   TMainFormState BusyTable()
   {
      TMainFormState state;
      state.ActiveWindow = TWindowKind::Table;
      state.OpenFileCount = 1;
      state.HasActiveFile = true;
      state.ActiveFileHasTimeStamp = true;
      state.ActiveFileGraphable = true;
      state.ActiveFileType = 9;
      state.ActiveFileArrayId = 101;
      state.SelectorCount = 3;
      state.SelectorIndex = 1;
      state.HasSelectedGraphModel = true;
      state.SelectionCount = 1;
      return state;
   }

   TShown All(bool on)
   {
      TShown c;
      c.StayOnTopButton = c.ClearSelectionsButton = c.KeepGraphOnTop = c.KeepDataOnTop = on;
      c.GraphList = c.GotoGraphButton = c.GraphButton = c.ArrayDefinitions = c.CopyItem = c.CopyButton = on;
      c.ViewFileInformation = c.AutosizeColumns = c.ShowFullHeader = c.Font = c.BackgroundColor = on;
      c.SelectorPanelShown = c.Cascade = c.TileHorizontally = c.TileVertically = c.Refresh = on;
      c.PrintPreview = c.Print = c.Close = c.CloseAll = on;
      return c;
   }

   struct TRuleCase
   {
      char const *Name;
      TMainFormState State;
      TShown Expected;
   };

   std::vector<TRuleCase> RuleCases()
   {
      std::vector<TRuleCase> cases;
      {
         TRuleCase c{"empty frame", {}, All(false)};
         c.Expected.SelectorPanelShown = true;
         cases.push_back(c);
      }
      cases.push_back({"busy table", BusyTable(), All(true)});
      {
         // All arrays together: no array definitions; the first graph chosen:
         // no go-to; one selector entry: no stay-on-top.
         TRuleCase c{"table, all arrays, first graph", BusyTable(), All(true)};
         c.State.ActiveFileArrayId = AllArraysId;
         c.State.SelectorCount = 1;
         c.State.SelectorIndex = 0;
         c.Expected.ArrayDefinitions = c.Expected.GotoGraphButton = c.Expected.StayOnTopButton = false;
         cases.push_back(c);
      }
      {
         // No selection: the Copy item is off; the Copy button is on for an
         // open file.
         TRuleCase c{"table without selections, loading, no time stamps", BusyTable(), All(true)};
         c.State.SelectionCount = 0;
         c.State.ActiveFileLoading = true;
         c.State.ActiveFileHasTimeStamp = false;
         c.State.ActiveFileType = 2;
         c.State.HasSelectedGraphModel = false;
         TShown &e = c.Expected;
         e.ClearSelectionsButton = e.GraphButton = e.ArrayDefinitions = false;
         e.KeepGraphOnTop = e.KeepDataOnTop = e.GraphList = false;
         e.CopyItem = e.PrintPreview = e.Print = false;
         cases.push_back(c);
      }
      {
         // A database table's loading can be cancelled; once loaded, or for
         // another file, there is nothing to cancel.
         TRuleCase c{"database table loading", BusyTable(), All(true)};
         c.State.ActiveFileType = 11;
         c.State.ActiveFileArrayId = 0;
         c.State.ActiveFileLoading = true;
         c.Expected.ArrayDefinitions = c.Expected.PrintPreview = c.Expected.Print = false;
         c.Expected.CancelLoading = true;
         cases.push_back(c);
         c.Name = "database table loaded";
         c.State.ActiveFileLoading = false;
         c.Expected.PrintPreview = c.Expected.Print = true;
         c.Expected.CancelLoading = false;
         cases.push_back(c);
      }
      {
         // A text view with a memo selection, no active file.
         TRuleCase c{"text view", {}, All(false)};
         c.State.ActiveWindow = TWindowKind::Text;
         c.State.OpenFileCount = 1;
         c.State.MemoHasSelection = true;
         TShown &e = c.Expected;
         e.CopyItem = e.CopyButton = true;
         e.SelectorPanelShown = true;
         e.Cascade = e.TileHorizontally = e.TileVertically = e.Refresh = true;
         e.PrintPreview = e.Print = e.Close = e.CloseAll = true;
         e.Font = e.BackgroundColor = true;
         cases.push_back(c);
      }
      {
         // Nothing selected in the text: the item is off, the button on.
         TRuleCase c = cases.back();
         c.Name = "text view without a selection";
         c.State.MemoHasSelection = false;
         c.Expected.CopyItem = false;
         cases.push_back(c);
      }
      {
         // A hex view has no copy of its own; the hidden table rules stay off
         // even when the controller still names an active file.
         TRuleCase c{"hex view", BusyTable(), All(true)};
         c.State.ActiveWindow = TWindowKind::Hex;
         TShown &e = c.Expected;
         e.StayOnTopButton = e.ClearSelectionsButton = e.KeepGraphOnTop = e.KeepDataOnTop = false;
         e.GraphList = e.GotoGraphButton = e.GraphButton = e.ArrayDefinitions = e.CopyItem = false;
         e.ViewFileInformation = e.AutosizeColumns = e.ShowFullHeader = false;
         cases.push_back(c);
      }
      {
         // The grid's selection outlives the last file for a moment: the
         // Edit item and the reset button follow the selection, the rest
         // the open files.
         TRuleCase c{"table window, no file open", {}, All(false)};
         c.State.ActiveWindow = TWindowKind::Table;
         c.State.SelectionCount = 2;
         c.Expected.CopyItem = c.Expected.ClearSelectionsButton = c.Expected.SelectorPanelShown = true;
         cases.push_back(c);
      }
      {
         // A table over a file that is not the controller's active one: no
         // graph commands, but its selection copies.
         TRuleCase c{"table without the active file", BusyTable(), All(true)};
         c.State.HasActiveFile = false;
         TShown &e = c.Expected;
         e.StayOnTopButton = e.KeepGraphOnTop = e.KeepDataOnTop = e.GraphList = e.GotoGraphButton = false;
         e.GraphButton = e.ArrayDefinitions = false;
         cases.push_back(c);
      }
      {
         // Graphable without time stamps, or the reverse: no line graph.
         TRuleCase c{"graphable without time stamps", BusyTable(), All(true)};
         c.State.ActiveFileHasTimeStamp = false;
         c.Expected.GraphButton = false;
         cases.push_back(c);
         c.Name = "time stamps, not graphable";
         c.State.ActiveFileHasTimeStamp = true;
         c.State.ActiveFileGraphable = false;
         cases.push_back(c);
      }
      return cases;
   }

   TEST(MainFormCommandsTest, EachRuleOverTheStateInOnePass)
   {
      for(TRuleCase const &c: RuleCases())
      {
         SCOPED_TRACE(c.Name);
         EXPECT_EQ(Shown(MainFormCommands(c.State)), c.Expected);
      }
   }

   // The other graph kinds open over a table as a line graph does: their
   // own rules decide once the command runs.
   int const OtherGraphKinds[] = {idNewXYPlot, idNewHistogram, idNewFFT, idNewRainflow, idNewWindRose};

   TEST(MainFormCommandsTest, EachGraphKindIsEnabledAsNewLineGraphIs)
   {
      for(TRuleCase const &c: RuleCases())
      {
         SCOPED_TRACE(c.Name);
         TMainFormCommands const commands = MainFormCommands(c.State);
         for(int id: OtherGraphKinds)
            EXPECT_EQ(commands.Enabled(id), c.Expected.GraphButton) << id;
      }
   }

   // A new command with a rule must be added to the table above.
   TEST(MainFormCommandsTest, EveryRuleIsInTheTableOfCases)
   {
      std::set<int> ruled;
      for(TMainFormCommand const &command: MainFormCommandTable())
         if(command.enabled != nullptr)
            ruled.insert(command.id);
      std::set<int> named(std::begin(OtherGraphKinds), std::end(OtherGraphKinds));
      for(auto const &field: Fields)
         named.insert(field.first);
      EXPECT_EQ(ruled, named);
   }

   // A key runs one command only, whatever the case of its spelling.
   TEST(MainFormCommandsTest, NoTwoCommandsShareAShortcut)
   {
      std::set<std::string> keys;
      for(TMainFormCommand const &command: MainFormCommandTable())
      {
         if(command.shortcut.empty())
            continue;
         std::string key(command.shortcut);
         for(char &c: key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         EXPECT_TRUE(keys.insert(key).second) << command.shortcut;
      }
      // The table window keeps these for a line graph of its own.
      for(char const *taken: {"ctrl+g", "ctrl+l"})
         EXPECT_EQ(keys.count(taken), 0u) << taken;
   }

   TEST(MainFormCommandsTest, NewXYPlotWantsTwoColumnsOfNumbers)
   {
      using S = TGridSelection;
      struct Case
      {
         char const *name;
         std::vector<S> selections;
         bool valid;
      } const cases[] = {
         {"none", {}, false},
         {"one column", {{stColumn, cfFloat}}, false},
         {"two columns", {{stColumn, cfFloat}, {stColumn, cfInt}}, true},
         {"a column and a segment", {{stColumn, cfFloat}, {stColumnSegment, cfBoolean}}, true},
         {"the stamps do not count", {{stColumn, cfDateTime}, {stColumn, cfFloat}}, false},
         {"nor text", {{stColumn, cfString}, {stColumnSegment, cfFloat}}, false},
         {"nor rows and blocks", {{stRow, cfFloat}, {stBlock, cfFloat}, {stColumn, cfFloat}}, false},
         {"two good among bad", {{stColumn, cfString}, {stColumn, cfBool8}, {stRow, cfFloat}, {stColumn, cfFloat}},
            true},
      };
      for(Case const &c: cases)
         EXPECT_EQ(XYPlotSelectionsValid(c.selections), c.valid) << c.name;
      EXPECT_EQ(XYPlotWarning(), "You must make at least two valid column selections of at least three or more "
                                 "records before an XY Plot can be created.");
   }

   TEST(MainFormCommandsTest, IdsAreUniqueAndTheDatabaseItemHasNoRuleToDisableIt)
   {
      std::set<int> ids;
      for(TMainFormCommand const &command: MainFormCommandTable())
         EXPECT_TRUE(ids.insert(command.id).second) << command.id;
      TMainFormCommand const *const database = platform::find_command(MainFormCommandTable(), idDatabase);
      ASSERT_NE(database, nullptr);
      EXPECT_EQ(database->enabled, nullptr);
   }
}
