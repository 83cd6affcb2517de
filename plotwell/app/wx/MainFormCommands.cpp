// The handler of each command of the main window's table: adding a command
// is its record in plotwell/app/MainFormCommands.cpp and its line here.
#include "plotwell/app/wx/MainForm.h"

#include "plotwell/app/wx/AboutBox.h"
#include "plotwell/runtime/wx/QelHelp.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace Plotwell
{
   // Ids up to wxID_HIGHEST belong to the toolkit's stock items, and a command among them could be
   // taken for one. Only idOpen is compared, so it stands for the rest only while it is the lowest
   // of the commands.
   static_assert(int{idOpen} > int{wxID_HIGHEST}, "the commands' ids lie above the toolkit's");

   // Joins the records of MainFormCommandTable with the handlers below by id and returns the
   // completed copy. A record without a handler throws here, so a gap shows when the table is
   // built and not at a later click. Nearly all handlers capture this frame, so they must not run
   // after it is gone.
   std::vector<TMainFormCommand> TMainForm::CommandsWithHandlers()
   {
      // A menu item and its tool button have separate ids and therefore separate lines, even where
      // both call the same method. The map keeps the first of two lines with the same id and drops
      // the second without a word. A line whose id has no record in the table is not looked up and
      // has no effect.
      std::map<int, std::function<void()>> const handlers = {
         {idOpen, [this] { FileOpen1Execute(); }},
         {idOpenAsText, [this] { OpenAsText1Click(); }},
         {idOpenAsHex, [this] { OpenAsHex1Click(); }},
         {idDatabase, [this] { TidewellDatabase1Click(); }},
         {idImportCSV, [this] { OpenCSV1Click(); }},
         {idClose,
            [this] {
               // Close(false) lets the window refuse, so it may still be open when the commands
               // are updated. Without a document window only the update runs.
               if(wxAuiMDIChildFrame *const child = GetActiveChild())
                  child->Close(false);
               UpdateCommands();
            }},
         {idCloseAll, [this] { CloseAll(); }},
         {idCancelLoading, [this] { CancelLoadingClick(); }},
         {idPrintSetup, [this] { PrintSetupClick(); }},
         {idPrintPreview, [this] { PrintPreview1Click(); }},
         {idPrint, [this] { PrintButtonClick(); }},
         {idExit, [this] { wxAuiMDIParentFrame::Close(false); }},
         {idCopy, [this] { CopyButtonClick(); }},
         {idCopyButton, [this] { CopyButtonClick(); }},
         {idFind, [this] { Find1Click(); }},
         {idAutosizeColumns, [this] { AutosizeColumns1Click(); }},
         {idShowFullHeader, [this] { ShowFullHeaderMenuItemClick(); }},
         {idRowShading, [this] { RowShadingMenuItemClick(); }},
         {idLockTimeStamp, [this] { LockTimeStampColumnMenuItemClick(); }},
         {idViewFileInfo, [this] { ViewFileInfoMenuItemClick(); }},
         {idArrayDefinitions, [this] { ArrayDefinitionsMenuItemClick(); }},
         {idKeepGraphOnTop, [this] { StayOnTopButtonClick(); }},
         {idKeepDataOnTop, [this] { KeepDataOnTop1Click(); }},
         {idBackgroundColor, [this] { BackgroundColor1Click(); }},
         {idFont, [this] { Font1Click(); }},
         {idCascade, [this] { Cascade(); }},
         {idCascadeButton, [this] { Cascade(); }},
         {idTileHorizontally, [this] { Tile(wxHORIZONTAL); }},
         {idTileHorizontallyButton, [this] { Tile(wxHORIZONTAL); }},
         {idTileVertically, [this] { Tile(wxVERTICAL); }},
         {idTileVerticallyButton, [this] { Tile(wxVERTICAL); }},
         {idHelp, [] { HelpShowIndex(); }},
         {idAbout, [this] { FAboutBox->Execute(); }},
         {idRefresh, [this] { RefreshButtonClick(); }},
         {idNewLineGraph, [this] { GraphButtonClick(); }},
         {idNewXYPlot, [this] { GraphButtonClick(TGraphKind::XYGraph); }},
         {idNewHistogram, [this] { GraphButtonClick(TGraphKind::Histogram); }},
         {idNewFFT, [this] { GraphButtonClick(TGraphKind::FFT); }},
         {idNewRainflow, [this] { GraphButtonClick(TGraphKind::Rainflow); }},
         {idNewWindRose, [this] { GraphButtonClick(TGraphKind::Windrose); }},
         {idStayOnTop, [this] { StayOnTopButtonClick(); }},
         {idClearSelections, [this] { ClearSelectionsButtonClick(); }},
         {idRecordNumberTest, [this] { RecordNumberTest(); }},
         {idNewPrintPreview, [this] { NewPrintPreview(); }},
      };
      std::vector<TMainFormCommand> commands = MainFormCommandTable();
      for(TMainFormCommand &command: commands)
      {
         // A submenu merely holds other items; it has no line above and would end in the throw
         // below.
         if(command.style == platform::CommandStyle::submenu)
            continue;
         auto const handler = handlers.find(command.id);
         if(handler == handlers.end())
            throw std::logic_error("The main window's command " + std::to_string(command.id) + " has no handler");
         // The function is copied, because the map ends with this call.
         command.run = handler->second;
      }
      return commands;
   }
}
