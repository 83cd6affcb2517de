/*
 * Holds the main window's command table and the rules that enable its commands. A rule is a plain
 * function from a TMainFormState to yes or no, and a record names its rule in the enabled field.
 * MainFormCommands hands the whole table and one state to platform::enabled_commands, then works
 * out the graph selector's two flags from the same state. The rules read nothing but that state,
 * so the answers are only as fresh as what the caller filled in. The check of the grid's
 * selections for an XY plot stands apart: no rule in the table calls it.
 */
#include "plotwell/app/MainFormCommands.h"

#include "plotwell/runtime/StringLookup.h"

#include <algorithm>
#include <array>

namespace Plotwell
{
   namespace
   {
      using platform::CommandStyle;

      // Both ends count: 8, 9 and 10 are array files, while 11 is DatabaseFileType, so no file
      // passes both tests.
      bool IsArrayFileType(std::int32_t type) noexcept { return type >= 8 && type <= 10; }
      constexpr std::int32_t DatabaseFileType = 11;   // a database table's

      // Looks at the window's kind alone; a rule that goes on to read the ActiveFile fields asks
      // TableWithFile instead.
      bool Table(TMainFormState const &s) noexcept { return s.ActiveWindow == TWindowKind::Table; }
      bool Open(TMainFormState const &s) noexcept { return s.OpenFileCount > 0; }
      // The graph commands apply to a table window over the controller's
      // active file.
      bool TableWithFile(TMainFormState const &s) noexcept { return Table(s) && s.HasActiveFile; }

      // The same test as Open, under the name the table's records use.
      bool AnyOpen(TMainFormState const &s) { return Open(s); }
      // A database table's loading waits on its server: the user may end it.
      bool CancelLoading(TMainFormState const &s)
      {
         // All four must hold: a file of type 8 that is still loading leaves the command off, and
         // so does a database table once it has loaded.
         return TableWithFile(s) && s.ActiveFileLoading && s.ActiveFileType == DatabaseFileType;
      }
      // Asks for an open file and a table window but not for an active file, which makes it looser
      // than TableWithFile on that point.
      bool OpenTable(TMainFormState const &s) { return Open(s) && Table(s); }
      // A file still loading cannot be printed yet; without an active file
      // the open windows decide.
      bool Printable(TMainFormState const &s) { return Open(s) && !(s.HasActiveFile && s.ActiveFileLoading); }
      // The Edit item copies the grid's selections or the text view's
      // selected text; the tool button is there for any open file.
      bool CopyItem(TMainFormState const &s)
      {
         // A table window is decided here for good, so MemoHasSelection counts only in a text
         // window; a hex window, or none, always gives false.
         if(Table(s))
            return s.SelectionCount > 0;
         return s.ActiveWindow == TWindowKind::Text && s.MemoHasSelection;
      }
      // Unlike CopyItem it stays false in a text window, whatever text is selected there.
      bool GridSelection(TMainFormState const &s) { return Table(s) && s.SelectionCount > 0; }
      // Shared by the six graph commands, from the line graph to the wind rose, so a change here
      // moves them all. ActiveFileLoading is not asked: a file that is still being read can pass.
      bool NewLineGraph(TMainFormState const &s)
      {
         return TableWithFile(s) && s.ActiveFileHasTimeStamp && s.ActiveFileGraphable;
      }
      // Another graph than "None" to keep on top.
      bool StayOnTop(TMainFormState const &s) { return TableWithFile(s) && s.SelectorCount > 1; }
      // Goes by the model flag, not by SelectorIndex. It enables the two Keep On Top items and
      // also sets GraphList in MainFormCommands.
      bool SelectedGraph(TMainFormState const &s) { return TableWithFile(s) && s.HasSelectedGraphModel; }
      bool ArrayDefinitions(TMainFormState const &s)
      {
         // A file of type 9 with array id 102 passes; the same file with id 9999, all arrays
         // together, does not, and neither does a type 11 file whatever its id.
         return TableWithFile(s) && IsArrayFileType(s.ActiveFileType) && s.ActiveFileArrayId != AllArraysId;
      }

      // Keep this in step with TMainFormMenu, whose values the records give as their menu: mnGraph
      // is 3, and "&Graph" stands at index 3 here.
      std::array<platform::MenuRecord, 6> const Menus = {{
         {{"", "&File"}},
         {{"", "&Edit"}},
         {{"", "&View"}},
         {{"plotwellGraphMenuCaption", "&Graph"}},
         {{"", "&Window"}},
         {{"", "&Help"}},
      }};
   }

   std::vector<TMainFormCommand> const &MainFormCommandTable()
   {
      // Built on the first call and shared from then on, so the returned reference stays good for
      // later callers. Designated initialisers must follow the order in which the record declares
      // its fields, and a field left out keeps its default. The tool places run from 0 to 15, each
      // used once but not in table order: Refresh, far down, has place 5, just before Print
      // Preview's 6. A new button in the middle means renumbering those after it.
      static std::vector<TMainFormCommand> const table = {
         {.id = idOpen, .caption = {"", "&Open"}, .hint = {"", "Open"}, .shortcut = "Ctrl+O", .picture = "open",
            .menu = mnFile, .tool = 0},
         {.id = idOpenAsText, .caption = {"", "Open As Text"}, .menu = mnFile},
         {.id = idOpenAsHex, .caption = {"", "Open As Hex"}, .menu = mnFile},
         {.id = idDatabase, .caption = {"", "View Tidewell Database Table"}, .menu = mnFile},
         {.id = idImportCSV, .caption = {"", "Import CSV"}, .menu = mnFile},
         {.id = idClose, .caption = {"", "&Close"}, .menu = mnFile, .enabled = AnyOpen},
         {.id = idCloseAll, .caption = {"", "Close &All"}, .menu = mnFile, .enabled = AnyOpen},
         {.id = idCancelLoading, .caption = {"", "Cancel &Loading"}, .hint = {"", "Stop reading the database table"},
            .menu = mnFile, .enabled = CancelLoading},
         {.id = idPrintSetup, .caption = {"", "Print &Setup"}, .menu = mnFile, .separator_before_item = true},
         {.id = idPrintPreview, .caption = {"", "&Print Preview..."}, .hint = {"", "Print Preview"},
            .picture = "print preview", .menu = mnFile, .tool = 6, .separator_before_tool = true,
            .enabled = Printable},
         {.id = idPrint, .caption = {"", "Print"}, .hint = {"", "Print"}, .picture = "print", .menu = mnFile,
            .tool = 7, .enabled = Printable},
         {.id = idRecentFiles, .caption = {"", "Recent Files"}, .menu = mnFile, .separator_before_item = true,
            .style = CommandStyle::submenu},
         {.id = idExit, .caption = {"", "E&xit"}, .menu = mnFile, .separator_before_item = true},

         {.id = idCopy, .caption = {"", "&Copy"}, .shortcut = "Ctrl+C", .menu = mnEdit, .enabled = CopyItem},
         {.id = idCopyButton, .hint = {"", "Copy"}, .picture = "copy", .tool = 1, .separator_before_tool = true,
            .enabled = AnyOpen},
         // Enabled when the Edit menu opens, for the window active then.
         {.id = idFind, .caption = {"", "&Find"}, .shortcut = "Ctrl+F", .menu = mnEdit},

         {.id = idAutosizeColumns, .caption = {"", "Autosize Columns"}, .menu = mnView, .enabled = OpenTable},
         {.id = idShowFullHeader, .caption = {"", "Show Full Header"}, .menu = mnView,
            .style = CommandStyle::check, .enabled = OpenTable},
         {.id = idRowShading, .caption = {"", "Row Shading"}, .menu = mnView, .style = CommandStyle::check},
         {.id = idLockTimeStamp, .caption = {"", "Lock TimeStamp Column"}, .menu = mnView,
            .style = CommandStyle::check},
         {.id = idViewFileInfo, .caption = {"", "View File Information"}, .menu = mnView, .enabled = OpenTable},
         {.id = idArrayDefinitions, .caption = {"", "Array Definitions"}, .menu = mnView,
            .enabled = ArrayDefinitions},
         {.id = idKeepGraphOnTop, .caption = {"", "Keep Graph On Top"}, .menu = mnView,
            .separator_before_item = true, .style = CommandStyle::check, .enabled = SelectedGraph},
         {.id = idKeepDataOnTop, .caption = {"", "Keep Data On Top"}, .menu = mnView,
            .style = CommandStyle::check, .enabled = SelectedGraph},
         {.id = idBackgroundColor, .caption = {"", "Background Color..."}, .menu = mnView,
            .separator_before_item = true, .enabled = AnyOpen},
         {.id = idFont, .caption = {"", "Font..."}, .menu = mnView, .enabled = AnyOpen},

         // The Window menu's items stay enabled; only the buttons follow
         // the open files.
         {.id = idCascade, .caption = {"", "&Cascade"}, .menu = mnWindow},
         {.id = idTileHorizontally, .caption = {"", "Tile &Horizontally"}, .menu = mnWindow},
         {.id = idTileVertically, .caption = {"", "Tile &Vertically"}, .menu = mnWindow},
         {.id = idCascadeButton, .hint = {"", "Cascade"}, .picture = "cascade", .tool = 2,
            .separator_before_tool = true, .enabled = AnyOpen},
         {.id = idTileVerticallyButton, .hint = {"", "Tile Vertically"}, .picture = "tile vertically", .tool = 3,
            .enabled = AnyOpen},
         {.id = idTileHorizontallyButton, .hint = {"", "Tile Horizontally"}, .picture = "tile horizontally",
            .tool = 4, .enabled = AnyOpen},

         // F1 is the Help item's key whatever has the focus.
         {.id = idHelp, .caption = {"PlotwellHelpCaption", "&Plotwell Help"}, .shortcut = "F1",
            .key_anywhere = true, .menu = mnHelp},
         {.id = idAbout, .caption = {"plotwellAboutHelpCaption", "&About Plotwell"}, .menu = mnHelp,
            .separator_before_item = true},

         {.id = idRefresh, .hint = {"", "Refresh current file"}, .picture = "refresh", .tool = 5,
            .separator_before_tool = true, .enabled = AnyOpen},
         // Each graph kind opens over the active table as a line graph
         // does; the kinds' own rules decide once the command runs. The
         // table itself takes Ctrl+G and Ctrl+L for a line graph.
         {.id = idNewLineGraph, .caption = {"plotwellNewLineGraphCaption", "New &Line Graph"},
            .hint = {"", "New Line Graph"}, .picture = "line graph", .menu = mnGraph, .tool = 8,
            .separator_before_tool = true, .enabled = NewLineGraph},
         {.id = idNewXYPlot, .caption = {"plotwellNewXYPlotCaption", "New &XY Plot"},
            .hint = {"plotwellNewXYPlotHint", "New XY Plot"}, .shortcut = "Ctrl+Shift+X", .picture = "xy plot",
            .menu = mnGraph, .tool = 9, .enabled = NewLineGraph},
         {.id = idNewHistogram, .caption = {"plotwellNewHistogramCaption", "New &Histogram"},
            .hint = {"plotwellNewHistogramHint", "New Histogram"}, .shortcut = "Ctrl+Shift+H",
            .picture = "histogram", .menu = mnGraph, .tool = 10, .enabled = NewLineGraph},
         {.id = idNewFFT, .caption = {"plotwellNewFFTCaption", "New &FFT"},
            .hint = {"plotwellNewFFTHint", "New FFT"}, .shortcut = "Ctrl+Shift+F", .picture = "fft",
            .menu = mnGraph, .tool = 11, .enabled = NewLineGraph},
         {.id = idNewRainflow, .caption = {"plotwellNewRainflowCaption", "New &Rainflow"},
            .hint = {"plotwellNewRainflowHint", "New Rainflow"}, .shortcut = "Ctrl+Shift+R",
            .picture = "rainflow", .menu = mnGraph, .tool = 12, .enabled = NewLineGraph},
         {.id = idNewWindRose, .caption = {"plotwellNewWindRoseCaption", "New &Wind Rose"},
            .hint = {"plotwellNewWindRoseHint", "New Wind Rose"}, .shortcut = "Ctrl+Shift+W",
            .picture = "wind rose", .menu = mnGraph, .tool = 13, .enabled = NewLineGraph},
         {.id = idStayOnTop, .hint = {"", "Keep selected graph on top"}, .picture = "stay on top", .tool = 14,
            .separator_before_tool = true, .enabled = StayOnTop},
         {.id = idClearSelections, .hint = {"", "Reset Grid for new selections"}, .picture = "clear selections",
            .tool = 15, .enabled = GridSelection},
         {.id = idRecordNumberTest, .shortcut = "F8", .key_anywhere = true},
         {.id = idNewPrintPreview, .shortcut = "F12", .key_anywhere = true},
      };
      return table;
   }

   std::span<platform::MenuRecord const> MainFormMenus()
   {
      // The span views a constant array that lasts as long as the program, so it does not dangle
      // when the caller keeps it.
      return Menus;
   }

   bool TMainFormCommands::Enabled(int Id) const noexcept
   {
      // One match that is on is enough, so an id must not stand in Items twice with different
      // states; Set takes care of that for its own changes.
      return std::any_of(Items.begin(), Items.end(), [Id](platform::CommandEnabled const &item) {
         return item.id == Id && item.enabled;
      });
   }

   void TMainFormCommands::Set(int Id, bool On)
   {
      // Changes the entry in place where there is one. Were {idClose, false} simply appended after
      // {idClose, true}, Enabled would still find the older entry and answer true.
      auto const item = std::find_if(
         Items.begin(), Items.end(), [Id](platform::CommandEnabled const &each) { return each.id == Id; });
      // An id without an entry gets one even when On is false, so a later Set finds it and changes
      // it rather than adding a second.
      if(item != Items.end())
         item->enabled = On;
      else
         Items.push_back({Id, On});
   }

   TMainFormCommands MainFormCommands(TMainFormState const &State)
   {
      TMainFormCommands rtn;
      rtn.Items = platform::enabled_commands(std::span<TMainFormCommand const>(MainFormCommandTable()), State);
      // Starts a fresh list, so whatever Set changed in an earlier result does not carry over.
      rtn.GraphList = SelectedGraph(State);
      // Entry 0 of the selector is "None" and -1 means nothing is selected, so there is a graph to
      // go to only from index 1 on. With three entries, index 2 turns the button on and index 0
      // leaves it off.
      rtn.GotoGraphButton = TableWithFile(State) && State.SelectorCount >= 2 && State.SelectorIndex > 0;
      return rtn;
   }

   bool XYPlotSelectionsValid(std::span<TGridSelection const> Selections) noexcept
   {
      // Each selection is weighed alone, by its type and its column's format together. Two cfFloat
      // columns and a cfDateTime one count 2 and pass, since an unfit selection is skipped and
      // does not spoil the rest; one cfFloat and one cfString count 1 and fail. No selections at
      // all count 0. Column identity is not compared, so two segments of one column count as two.
      auto const valid = std::count_if(Selections.begin(), Selections.end(), [](TGridSelection const &each) {
         return (each.Type == stColumn || each.Type == stColumnSegment) && each.Column != cfDateTime
            && each.Column != cfString;
      });
      return valid >= 2;
   }

   std::string XYPlotWarning()
   {
      // The two literals join into one text, and the blank that ends the first keeps "Plot" and
      // "can" apart. The key, not this wording, names the text for the lookup.
      return getStr("plotwellXYPlotSelections", "MainUnit",
         "You must make at least two valid column selections of at least three or more records before an XY Plot "
         "can be created.");
   }
}
