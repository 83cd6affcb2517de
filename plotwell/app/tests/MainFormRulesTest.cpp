#include "plotwell/app/MainFormRules.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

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

   struct TRuleCase
   {
      char const *Name;
      TMainFormState State;
      TMainFormCommands AfterButtons;
      TMainFormCommands AfterBoth;
   };

   TMainFormCommands All(bool on)
   {
      TMainFormCommands c;
      c.StayOnTopButton = c.ClearSelectionsButton = c.KeepGraphOnTop = c.KeepDataOnTop = on;
      c.GraphList = c.GotoGraphButton = c.GraphButton = c.ArrayDefinitions = c.CopyItem = c.CopyButton = on;
      c.ViewFileInformation = c.AutosizeColumns = c.ShowFullHeader = c.Font = c.BackgroundColor = on;
      c.SelectorPanelShown = c.Cascade = c.TileHorizontally = c.TileVertically = c.Refresh = on;
      c.PrintPreview = c.Print = c.Close = c.CloseAll = on;
      return c;
   }

   std::vector<TRuleCase> RuleCases()
   {
      std::vector<TRuleCase> cases;
      {
         // Nothing open: every rule starts from commands that were all on.
         TRuleCase c{"empty frame", {}, All(true), All(false)};
         TMainFormCommands &b = c.AfterButtons;
         b.StayOnTopButton = b.ClearSelectionsButton = b.KeepGraphOnTop = b.KeepDataOnTop = false;
         b.GraphList = b.GotoGraphButton = b.GraphButton = b.ArrayDefinitions = b.CopyItem = false;
         b.ViewFileInformation = b.AutosizeColumns = b.ShowFullHeader = b.Font = b.BackgroundColor = false;
         c.AfterBoth.SelectorPanelShown = true;
         cases.push_back(c);
      }
      {
         TRuleCase c{"busy table", BusyTable(), All(true), All(true)};
         cases.push_back(c);
      }
      {
         // All arrays together: no array definitions; the first graph chosen:
         // no go-to; one selector entry: no stay-on-top.
         TRuleCase c{"table, all arrays, first graph", BusyTable(), All(true), All(true)};
         c.State.ActiveFileArrayId = AllArraysId;
         c.State.SelectorCount = 1;
         c.State.SelectorIndex = 0;
         for(TMainFormCommands *r: {&c.AfterButtons, &c.AfterBoth})
            r->ArrayDefinitions = r->GotoGraphButton = r->StayOnTopButton = false;
         cases.push_back(c);
      }
      {
         // No selection: the Copy item is off; the Copy button is on for an
         // open file.
         TRuleCase c{"table without selections, loading, no time stamps", BusyTable(), All(true), All(true)};
         c.State.SelectionCount = 0;
         c.State.ActiveFileLoading = true;
         c.State.ActiveFileHasTimeStamp = false;
         c.State.ActiveFileType = 2;
         c.State.HasSelectedGraphModel = false;
         for(TMainFormCommands *r: {&c.AfterButtons, &c.AfterBoth})
         {
            r->ClearSelectionsButton = r->GraphButton = r->ArrayDefinitions = false;
            r->KeepGraphOnTop = r->KeepDataOnTop = r->GraphList = false;
         }
         c.AfterButtons.CopyItem = c.AfterBoth.CopyItem = false;
         c.AfterBoth.PrintPreview = c.AfterBoth.Print = false;
         cases.push_back(c);
      }
      {
         // A text view with a memo selection, no active file.
         TRuleCase c{"text view", {}, All(true), All(false)};
         c.State.ActiveWindow = TWindowKind::Text;
         c.State.OpenFileCount = 1;
         c.State.MemoHasSelection = true;
         TMainFormCommands &b = c.AfterButtons;
         b = All(false);
         b.CopyItem = b.CopyButton = true;
         b.SelectorPanelShown = true;
         b.Cascade = b.TileHorizontally = b.TileVertically = b.Refresh = true;
         b.PrintPreview = b.Print = b.Close = b.CloseAll = true;
         TMainFormCommands &a = c.AfterBoth;
         a = b;
         a.Font = a.BackgroundColor = true;
         cases.push_back(c);
      }
      {
         // A hex view has no copy of its own; the hidden table rules stay off
         // even when the controller still names an active file.
         TRuleCase c{"hex view", BusyTable(), All(true), All(true)};
         c.State.ActiveWindow = TWindowKind::Hex;
         TMainFormCommands &b = c.AfterButtons;
         b.StayOnTopButton = b.ClearSelectionsButton = b.KeepGraphOnTop = b.KeepDataOnTop = false;
         b.GraphList = b.GotoGraphButton = b.GraphButton = b.ArrayDefinitions = b.CopyItem = false;
         b.ViewFileInformation = b.AutosizeColumns = b.ShowFullHeader = b.Font = b.BackgroundColor = false;
         TMainFormCommands &a = c.AfterBoth;
         a = b;
         a.CopyButton = a.Font = a.BackgroundColor = true;
         cases.push_back(c);
      }
      return cases;
   }

   TEST(MainFormRulesTest, UpdateButtonsAloneThenBoth)
   {
      for(TRuleCase const &c: RuleCases())
      {
         SCOPED_TRACE(c.Name);
         TMainFormCommands commands = All(true);
         UpdateButtons(c.State, commands);
         EXPECT_EQ(commands, c.AfterButtons);
         UpdateControls(c.State, commands);
         EXPECT_EQ(commands, c.AfterBoth);
      }
   }

   TEST(MainFormRulesTest, DatabaseItemStaysVisible)
   {
      TMainFormCommands commands;
      commands.DatabaseVisible = false;
      UpdateControls({}, commands);
      EXPECT_TRUE(commands.DatabaseVisible);
   }

   TEST(MainFormRulesTest, DropOpensDatFilesAsTablesAnyCase)
   {
      struct
      {
         char const *Path;
         TViewMode Mode;
      } const cases[] = {
         {"/data/A.DAT", vmGrid},
         {"/data/b.Dat", vmGrid},
         {"/data/a.txt", vmText},
         {"/data/a.dat.txt", vmText},
         {"/data/dat", vmText},
         {".dat", vmGrid},
         {"", vmText},
      };
      for(auto const &c: cases)
         EXPECT_EQ(DropViewMode(c.Path), c.Mode) << c.Path;
   }

   TEST(MainFormRulesTest, MessagesAndFilterWithoutLanguage)
   {
      EXPECT_EQ(OpenFilter(), OpenFilterDefault);
      EXPECT_EQ(FileNotFoundText("/x/missing.dat"), "The file /x/missing.dat cannot be found.");
   }

   TEST(MainFormRulesTest, AMemoryFaultIsToldInWordsOtherErrorsByTheirText)
   {
      EXPECT_EQ(UnhandledErrorText(std::bad_alloc()),
         "Not enough memory for what the file holds: the last action was stopped.");
      EXPECT_EQ(UnhandledErrorText(std::runtime_error("Cannot open file")), "Cannot open file");
   }

   TEST(MainFormRulesTest, RecentItemsNewestFirstAndOpenTheirEntryAsItIs)
   {
      std::vector<TRecentEntry> const entries = {
         {"/old/first.dat", vmGrid},
         {"Table1;DSN=Plant;Database=x", vmDBGrid},
         {"/data/a&b=c.dat", vmText},
      };
      std::vector<TRecentItem> const items = RecentItems(entries);
      ASSERT_EQ(items.size(), 3u);
      EXPECT_EQ(items[0].Caption, "/data/a&&b=c.dat");
      EXPECT_EQ(items[0].Entry, entries[2]);
      EXPECT_EQ(items[1].Caption, "Table1");
      EXPECT_EQ(items[1].Entry, entries[1]);
      EXPECT_EQ(items[2].Caption, "/old/first.dat");
      EXPECT_EQ(items[2].Entry, entries[0]);
      EXPECT_TRUE(RecentItems({}).empty());
   }
}
