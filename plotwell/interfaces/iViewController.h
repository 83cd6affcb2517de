#ifndef PLOTWELL_INTERFACES_IVIEWCONTROLLER_H
#define PLOTWELL_INTERFACES_IVIEWCONTROLLER_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/interfaces/iSelectionHolder.h"
#include "plotwell/runtime/iSubject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   class iBaseGraphModel;
   class iGraphModel;
   class iViewFile;
   class TMemIniFile;
   class TQelDataSource;
   enum TViewFileType : std::uint8_t;

   // The open mode of a document, stored with every recent entry.
   enum TViewMode : std::uint8_t
   {
      vmGrid = 0,
      vmText = 1,
      vmHex = 2,
      vmDBGrid = 3,
      vmCSV = 4
   };

   // A line of the recent list and its open mode (a TViewMode as stored;
   // the file may hold any integer). Lines read from the file are
   // "key=entry" until the main window makes them bare.
   struct TRecentEntry
   {
      std::string Line;
      std::int32_t Mode = vmGrid;
      bool operator==(TRecentEntry const &) const = default;
   };

   // The table font. Colours are 0x00BBGGRR.
   struct TTableFont
   {
      std::string Name = "Tahoma";
      std::int32_t Size = 8;
      bool Bold = false;
      bool Italic = false;
      std::int32_t Color = 0;
      bool operator==(TTableFont const &) const = default;
   };

   // The controller's graph models in creation order; the controller owns them.
   using TGraphModelList = std::vector<iBaseGraphModel *>;

   // What the data files, grids, graphs and windows ask of the application
   // controller (the shell implements it and sets it with SetViewControl).
   // As a subject it relays what files, models and windows send it. Plain
   // properties store or return a value and send nothing. GUI thread only.
   class iViewController: public virtual iSubject
   {
   public:
      virtual void Cleanup() = 0;
      // The reader of the file, indexed; it joins the open files and is the
      // active file. None when the file does not exist.
      virtual iViewFile *OpenFile(std::string const &Filename, std::string const &FSLFilename,
         std::int32_t ArrayID, TViewFileType FileType, char Delimiter, std::uint32_t HeaderLines,
         std::string const &TimeString, std::int32_t HeaderLine) = 0;
      // Out of the open files; the active file is then the oldest remaining,
      // or none when none remains or the application is closing.
      virtual void CloseFile(iViewFile *file) = 0;
      virtual iViewFile *GetActiveViewFile() = 0;
      // The windowless model "None" of the file; notifies 185 and 204.
      virtual iBaseGraphModel *CreateNone(iViewFile *file) = 0;
      // A new graph window and its model, named after the kind and the next
      // graph number; the holder's selections the model allows move into it.
      virtual iGraphModel *CreateNewLineGraph(iViewFile *file, iSelectionHolder *holder) = 0;
      // The source's selections in a new line graph; the source has some.
      virtual iGraphModel *CreateZoomedLineGraph(iGraphModel *source) = 0;
      virtual iBaseGraphModel *CreateNewXYGraph(iViewFile *file, iSelectionHolder *holder) = 0;
      virtual iBaseGraphModel *CreateNewRainflowHistogram(iViewFile *file, iSelectionHolder *holder) = 0;
      virtual iBaseGraphModel *CreateNewHistogram(iViewFile *file, iSelectionHolder *holder) = 0;
      // The source's selected selection alone in a new window; the source has one.
      virtual iBaseGraphModel *CreateZoomedHistogram(iBaseGraphModel *source) = 0;
      virtual iBaseGraphModel *CreateNewFFT(iViewFile *file, iSelectionHolder *holder) = 0;
      virtual iBaseGraphModel *CreateZoomedFFT(iBaseGraphModel *source) = 0;
      virtual iBaseGraphModel *CreateNewWindrose(iViewFile *file, iSelectionHolder *holder) = 0;
      // Moves the controller's observation to the new file; notifies 198 with it.
      virtual void SetActiveViewFile(iViewFile *file) = 0;
      // The selected graph model, or none.
      virtual iBaseGraphModel *GetGraphModel() = 0;
      // Notifies 204 with it.
      virtual void SetSelectedGraphModel(iBaseGraphModel *model) = 0;
      // The library itself.
      virtual TGraphModelList &GetGraphModelList() = 0;
      // The models holding a selection of the file, in library order.
      virtual TGraphModelList GetAssociatedGraphs(iViewFile *file) = 0;
      // The list itself, oldest first.
      virtual std::vector<TRecentEntry> &GetRecentFiles() = 0;
      // Only the name and the mode are used.
      virtual void AddRecentFilename(std::string const &Filename, TViewMode ViewMode, char Delimiter,
         std::uint32_t HeaderLines, std::string const &TimeString, std::int32_t HeaderLine) = 0;
      virtual void RemoveRecentFilename(std::string const &Filename, TViewMode ViewMode) = 0;
      // The file's selections leave the selected holder, or without one the
      // selected model.
      virtual void ClearSelections(iViewFile *file) = 0;
      // With a selected holder: the file's selections leave it and every
      // model; without one nothing happens.
      virtual void PurgeSelectionsFor(iViewFile *file) = 0;
      // Notify 202 with 0 and with 1.
      virtual void CancelPrinting() = 0;
      virtual void CancelPagination() = 0;
      // While graphs scroll the data, a file sends no 184 for top-row changes.
      virtual bool GetGraphScroll() = 0;
      virtual void SetGraphScroll(bool value) = 0;
      virtual bool GetGridFollowsAxis() = 0;
      virtual void SetGridFollowsAxis(bool value) = 0;
      // The selection holder the user last selected; none when there is none.
      virtual iSelectionHolder *GetSelectionHolder() = 0;
      virtual void SetSelectionHolder(iSelectionHolder *holder) = 0;
      // The "None" model (made on first use), now the selected holder; notifies 201.
      virtual iBaseGraphModel *CreateSelectionHolder(iViewFile *file) = 0;
      // Graph stay-on-top: only the selected graph stays on top.
      virtual bool GetStayOnTop() = 0;
      virtual void ToggleGraphStayOnTop() = 0;
      // Notifies 92: the main window comes forward.
      virtual void ShowMainForm() = 0;
      // The settings file; windows keep their own sections in it.
      virtual TMemIniFile &GetIniFile() = 0;
      virtual void SetIniFile(TMemIniFile const &ini) = 0;
      virtual bool GetDefaultCommonAxis() = 0;
      virtual void SetDefaultCommonAxis(bool value) = 0;
      virtual bool GetSaveDesktop() = 0;
      virtual void SetSaveDesktop(bool value) = 0;
      // Opens the name in the window its mode and type call for; a database
      // name may receive the remembered login.
      virtual void CreateMDIChild(std::string &Name, TViewMode ViewMode, TViewFileType FileType, char Delimiter,
         std::uint32_t HeaderLines, std::string const &TimeString, std::int32_t HeaderLine) = 0;
      virtual bool GetShowHeader() = 0;
      virtual void SetShowHeader(bool value) = 0;
      virtual bool GetLockTimeStamp() = 0;
      virtual void SetLockTimeStamp(bool value) = 0;
      virtual bool GetMDIChildrenMaximized() = 0;
      virtual void SetMDIChildrenMaximized(bool value) = 0;
      // The records a new line graph shows.
      virtual std::uint32_t GetDefaultNumberOfRecords() = 0;
      virtual void SetDefaultNumberOfRecords(std::uint32_t value) = 0;
      // The main window stays on top; never together with the graph's.
      virtual void ToggleTableStayOnTop() = 0;
      virtual bool GetTableStayOnTop() = 0;
      // Stores it and turns graph stay-on-top off; the main window is not touched.
      virtual void SetTableStayOnTop(bool value) = 0;
      // A data source for the database table name, from the cache or new;
      // none when the user declines to log in. The controller keeps it.
      virtual TQelDataSource *GetDataSource(std::string const &ConnectionText) = 0;
      // True in the first run with a new settings file.
      virtual bool GetFirstTime() = 0;
      // Notify 224, 93 and 94.
      virtual void CloseGraphs() = 0;
      virtual void HideForms() = 0;
      virtual void ShowForms() = 0;
      virtual TColor GetBackgroundColor() = 0;
      virtual std::shared_ptr<TTableFont> GetFont() = 0;
      virtual void SetBackgroundColor(TColor value) = 0;
      // Keeps the object given: later changes to it are the table font's.
      virtual void SetFont(std::shared_ptr<TTableFont> font) = 0;
      // The open document windows.
      virtual std::int32_t OpenFileCount() = 0;
      // The open data files; none for an index outside them.
      virtual iViewFile *GetViewFile(std::int32_t index) = 0;
      virtual std::int32_t GetViewFileCount() = 0;
      // The remembered connection string, its password in clear (memory only).
      virtual std::string GetConnectionString() = 0;
      virtual void SetConnectionString(std::string const &value) = 0;
      virtual bool GetRememberConnection() = 0;
      virtual void SetRememberConnection(bool value) = 0;
      virtual bool GetGraphGradientEnabled() = 0;
      virtual void SetGraphGradientEnabled(bool value) = 0;
      virtual bool GetTimeScrolling() = 0;
      virtual void SetTimeScrolling(bool value) = 0;
      virtual bool GetClosing() = 0;
      // Notifies 226.
      virtual void SetClosing(bool value) = 0;
      // Booleans of binary files shown as "True" and "False", else as numbers.
      virtual bool GetUseBoolStrings() = 0;
      virtual void SetUseBoolStrings(bool value) = 0;
      // The windowless model "None" that holds the grids' selections.
      virtual iBaseGraphModel *GetNone() = 0;
      // An open document window shows the file (names compared ignoring case).
      virtual bool IsFileOpen(std::string const &Filename) = 0;
      // One array of an array file in a table window.
      virtual void OpenMFile(std::string const &Filename, std::int32_t ArrayID) = 0;
      virtual bool GetRowShading() = 0;
      // Notifies 232 with the new value.
      virtual void SetRowShading(bool value) = 0;

   protected:
      ~iViewController() = default;
   };

   // The shell's data-table window, named so that models know its message
   // 70 carries the file it shows (a text view's carries the view).
   class iDataTableWindow: public virtual IInterface
   {
   protected:
      ~iDataTableWindow() = default;
   };

   // The process-wide controller; none until the shell sets one. GUI thread only.
   iViewController *ViewControl() noexcept;
   void SetViewControl(iViewController *controller) noexcept;

   // The text before the first delimiter, leaving the rest after it in
   // text; without the delimiter the whole text, and text stays as it was.
   std::string BreakString(std::string_view delimiter, std::string &text);
}

#endif
