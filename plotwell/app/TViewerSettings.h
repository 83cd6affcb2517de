#ifndef PLOTWELL_APP_TVIEWERSETTINGS_H
#define PLOTWELL_APP_TVIEWERSETTINGS_H

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TMemIniFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // Observer message of the controller: the recent list changed (data 1
   // after an addition or a rewrite, 2 after a removal).
   constexpr std::uint32_t vcRecentFilesChanged = 91;

   struct TViewerOptions
   {
      bool ShowHeader = false;
      bool LockTimeStamp = false;
      bool MDIChildrenMaximized = false;
      std::int32_t DefaultNumberOfRecords = 1000;
      bool GraphGradientEnabled = true;
      TTableFont Font;
      bool RowShading = false;
      std::int32_t BackgroundColor = 16777215;
      bool SaveDesktop = false;
      // How long a database statement may go unanswered before its table
      // ends with a message, in seconds (1 to a day).
      std::int32_t DatabaseAnswerSeconds = 600;
      bool operator==(TViewerOptions const &) const = default;
   };

   // A file of the saved desktop and how the main window opens it once it
   // can hold document windows.
   struct TDesktopFile
   {
      std::string Name;
      std::int32_t Mode = vmGrid;
      TViewFileType FileType = ftUnknown;
      char Delimiter = ',';
      std::int32_t HeaderLines = 0;
      std::string TimeString;
      std::int32_t HeaderLine = 1;
   };

   // plotwell.ini as the application controller keeps it: read once at
   // construction, written by WriteIniInfo when the controller goes, the
   // recent sections rewritten and flushed whenever the recent list changes.
   //
   // A file that exists but cannot be read gives the defaults, is never
   // written in this run and never renamed; the user is told once. A flush
   // that fails leaves the old file whole; the user is told once per run.
   //
   // GUI thread only.
   class TViewerSettings
   {
   public:
      // Called with vcRecentFilesChanged and its data; the controller passes
      // it on to its observers.
      using TNotify = std::function<void(std::uint32_t Message, std::intptr_t Data)>;

      static constexpr char const *ProductName = "Plotwell";
      static constexpr char const *ProductVersion = "4.0";

      // The settings directory (made when missing) and "plotwell.ini".
      static std::string DefaultFileName();

      // Reads the file and runs LoadIniInfo.
      explicit TViewerSettings(std::string FileName, TNotify Notify = {});

      TViewerSettings(TViewerSettings const &) = delete;
      TViewerSettings &operator=(TViewerSettings const &) = delete;

      // The recent list, the connection, the options and the desktop from
      // the memory of the file; what does not convert takes its default.
      void LoadIniInfo();

      // The controller's writing at its end: the recent sections, the
      // connection (login items only while remembering, the password
      // protected), the options, then the flush. Never throws.
      void WriteIniInfo() noexcept;

      TMemIniFile &GetIniFile() noexcept { return FIni; }
      TViewerOptions &Options() noexcept { return FOptions; }
      TViewerOptions const &Options() const noexcept { return FOptions; }

      std::vector<TRecentEntry> &GetRecentFiles() noexcept { return FRecent; }
      std::vector<TRecentEntry> const &GetRecentFiles() const noexcept { return FRecent; }

      // Appends the entry, newest last, at most 6; a database table's name
      // loses its "User ID" and "Password" and replaces the entry of the
      // same table and data source. Rewrites and flushes the recent sections.
      void AddRecentFilename(std::string_view Filename, TViewMode ViewMode);

      // Takes the entry out of the list only; the file follows at the next
      // rewrite. Nothing for vmCSV.
      void RemoveRecentFilename(std::string_view Filename, TViewMode ViewMode);

      bool GetRememberConnection() const noexcept { return FRememberConnection; }
      // Switching it off strips the login items of the recent entries whose
      // "Data Source" is SelectedDataSource (a value, not a connection
      // string). Rewrites the recent sections on a change.
      void SetRememberConnection(bool Value, std::string_view SelectedDataSource);

      // The remembered connection string, its password in clear (memory only).
      std::string const &GetConnectionString() const noexcept { return FConnectionString; }
      void SetConnectionString(std::string Value) { FConnectionString = std::move(Value); }

      // True in the first run with a new settings file.
      bool GetFirstTime() const noexcept { return FFirstTime; }

      // With "SaveDesktop" on: the "OpenFiles" keys in file order.
      std::vector<TDesktopFile> const &DesktopFiles() const noexcept { return FDesktop; }

      // For each key of the section, in file order: "key=value" in Strings,
      // every "key=" taken out of the value first (ignoring case); an empty
      // value removes the key's line instead.
      void ReadSectionValues(std::string_view Section, std::vector<std::string> &Strings) const;

      // Line i under "n" followed by i, then the flush.
      void WriteIniSection(std::string_view Section, std::vector<std::string> const &Strings);

      // Writes the memory to the file; false when it could not (said once).
      bool Flush();

   private:
      void RewriteRecentSections();
      void ReadConnection();
      std::string ConnectionStringToStore();

      TMemIniFile FIni;
      TNotify FNotify;
      TViewerOptions FOptions;
      std::vector<TRecentEntry> FRecent;
      std::vector<TDesktopFile> FDesktop;
      std::string FConnectionString;
      bool FRememberConnection = false;
      bool FFirstTime = true;
      bool FToldFlushFailure = false;
   };

   // An entry's lines made bare: each line becomes its text after the first
   // "=" (a line without one stays), as the main window does when it builds
   // its menu.
   void MakeRecentEntriesBare(std::vector<TRecentEntry> &Entries);
}

#endif
