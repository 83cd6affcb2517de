#ifndef PLOTWELL_WIDGETS_WX_QELOPENDIALOG_H
#define PLOTWELL_WIDGETS_WX_QELOPENDIALOG_H

#include <cstdint>
#include <string>

class wxWindow;

namespace Plotwell
{
   // The file-open dialog that offers a datalogger's program files: its
   // filter is built from ShowObj, ShowWire and StationType, and rebuilt by
   // each of their setters. A user may put a filter of its own in place.
   // Execute shows the desktop's file dialog through the DialogRunner.
   // GUI thread only.
   class TQelOpenDialog
   {
   public:
      explicit TQelOpenDialog(wxWindow *owner = nullptr);

      bool ShowObj() const noexcept { return FShowObj; }
      void SetShowObj(bool value);
      bool ShowWire() const noexcept { return FShowWire; }
      void SetShowWire(bool value);
      std::int32_t StationType() const noexcept { return FStationType; }
      void SetStationType(std::int32_t value);

      // Description and pattern pairs, each part ended by "|".
      std::string const &Filter() const noexcept { return FFilter; }
      void SetFilter(std::string filter) { FFilter = std::move(filter); }
      int FilterIndex() const noexcept { return FFilterIndex; }
      void SetFilterIndex(int index) noexcept { FFilterIndex = index; }

      // What a user asks of the choice. The desktop's dialog always asks
      // for an existing file in an existing folder and never moves the
      // working directory, which is what the viewer's one user sets.
      struct TOpenOptions
      {
         bool FileMustExist = true;
         bool PathMustExist = true;
         bool NoChangeDir = true;
      } Options;

      std::string Title;
      std::string InitialDir;
      // The chosen file after Execute; what it starts in otherwise.
      std::string FileName;

      // True when the user chose an existing file; the working directory
      // stays as it was either way.
      bool Execute();

   private:
      void UpdateFilter();

      wxWindow *owner;
      bool FShowObj = true;
      bool FShowWire = false;
      std::int32_t FStationType = 0;
      std::string FFilter;
      int FFilterIndex = 0;
   };
}

#endif
