#ifndef PLOTWELL_DATAFILES_WX_CSVIMPORTFORM_H
#define PLOTWELL_DATAFILES_WX_CSVIMPORTFORM_H

#include "plotwell/datafiles/TCSVImportState.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <cstdint>
#include <string>
#include <vector>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxGrid;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace Plotwell
{
   class TQelNumberEdit;
   class TQelUpDown;

   constexpr std::int32_t CSVImportHelpContext = 30;

   // "Import CSV": shows the first rows of a delimited file and the guessed
   // delimiter, header count and time-stamp format, and lets the user mend
   // them. The rules live in TCSVImportState; the form shows them. GUI
   // thread only.
   class TCSVImportForm: public TQelForm<wxDialog>
   {
   public:
      TCSVImportForm();
      ~TCSVImportForm() override;

      TCSVImportState State;
      bool Cancelled = false;
      TCSVImportOptions Result;

      wxButton *FileButton = nullptr;
      wxStaticText *FilenameLabel = nullptr;
      wxGrid *PreviewGrid = nullptr;
      TQelNumberEdit *QelNumberEdit1 = nullptr;
      TQelUpDown *QelUpDown1 = nullptr;
      wxChoice *ComboBox1 = nullptr;
      wxCheckBox *HasDateTimeCheckBox = nullptr;
      wxTextCtrl *FormatCodeEdit = nullptr;
      wxButton *Button1 = nullptr;
      wxButton *Button2 = nullptr;
      wxButton *HelpButton = nullptr;
      std::vector<wxRadioButton *> FRadioButtons;

      // A file given by name, as the controller passes it.
      bool LoadFile(std::string const &path);
      void FileButtonClick();
      void ShowState();
      void RebuildRadioButtons();
      void RefreshRadioButtons();
      void RemoveRadioButtons();
      // The preview's rows and columns whole: the grid's room, the form grown to it.
      void FitPreview();
      void PlaceRadioButtons();

   private:
      void FormShow();
      void FormPaint();
      void Button1Click();
      bool FFirstShow = true;
      bool FShowing = false;   // true while controls are written, so their events do not loop back
   };

   // Runs the dialog for the file (empty: asks for one). The outputs are
   // written only when the user imports.
   bool ExecuteCSVImportDialog(std::string const &name, char &delimiter, std::int32_t &headerLines,
      std::string &filename, std::int32_t &headerRow, std::string &dateTimeFormat);
}

#endif
