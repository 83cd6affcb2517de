#ifndef PLOTWELL_APP_MAINFORMCOMMANDS_H
#define PLOTWELL_APP_MAINFORMCOMMANDS_H

#include "plotwell/app/MainFormRules.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/GraphTypes.h"

#include "platform/CommandRecord.h"

#include <span>
#include <string>
#include <vector>

namespace Plotwell
{
   // More than the settings ever keep.
   constexpr int MainFormMaxRecentItems = 64;
   // The Window menu lists at most this many windows.
   constexpr int MainFormMaxWindowItems = 100;

   // The main window's commands, menu items and tool buttons alike. A menu
   // item and a tool button that follow rules of their own are two commands
   // that run one handler (Copy, Cascade, Tile). Above the toolkit's own
   // ids, which end at 5999.
   enum TMainFormCommandId : int
   {
      idOpen = 6000,
      idOpenAsText,
      idOpenAsHex,
      idDatabase,
      idImportCSV,
      idClose,
      idCloseAll,
      idCancelLoading,
      idPrintSetup,
      idPrintPreview,
      idPrint,
      idRecentFiles,
      idExit,
      idCopy,
      idCopyButton,
      idFind,
      idAutosizeColumns,
      idShowFullHeader,
      idRowShading,
      idLockTimeStamp,
      idViewFileInfo,
      idArrayDefinitions,
      idKeepGraphOnTop,
      idKeepDataOnTop,
      idBackgroundColor,
      idFont,
      idCascade,
      idCascadeButton,
      idTileHorizontally,
      idTileHorizontallyButton,
      idTileVertically,
      idTileVerticallyButton,
      idHelp,
      idAbout,
      idRefresh,
      idNewLineGraph,
      idNewXYPlot,
      idNewHistogram,
      idNewFFT,
      idNewRainflow,
      idNewWindRose,
      idStayOnTop,
      idClearSelections,
      // F8 and F12, keys without an item.
      idRecordNumberTest,
      idNewPrintPreview,
      idFirstRecent,
      idFirstWindow = idFirstRecent + MainFormMaxRecentItems
   };

   // The menus of the menu bar, in their order.
   enum TMainFormMenu : int
   {
      mnFile,
      mnEdit,
      mnView,
      mnGraph,
      mnWindow,
      mnHelp
   };

   using TMainFormCommand = platform::CommandRecord<TMainFormState>;

   // One record per command, its handler left for the window to give.
   // Items come in their menus in this order; the tool bar by its places.
   std::vector<TMainFormCommand> const &MainFormCommandTable();
   std::span<platform::MenuRecord const> MainFormMenus();

   // The whole of the rules over one state, in one pass: each command's
   // enabled state, and the graph selector's controls.
   struct TMainFormCommands
   {
      std::vector<platform::CommandEnabled> Items;
      bool GraphList = false;
      bool GotoGraphButton = false;
      bool SelectorPanelShown = true;
      // A command without a rule, or none of that id, is not enabled here.
      bool Enabled(int Id) const noexcept;
      // What a handler sets between two passes; the next pass decides again.
      void Set(int Id, bool On);
   };
   TMainFormCommands MainFormCommands(TMainFormState const &State);

   // A selection of the active table's grid as New XY Plot weighs it.
   struct TGridSelection
   {
      TSelectionType Type = stColumn;
      TColumnFormatType Column = cfFloat;
   };
   // An XY plot pairs columns of numbers: at least two column or
   // column-segment selections of columns that are neither stamps nor text.
   bool XYPlotSelectionsValid(std::span<TGridSelection const> Selections) noexcept;
   // What New XY Plot says when they are not there, in the current language.
   std::string XYPlotWarning();
}

#endif
