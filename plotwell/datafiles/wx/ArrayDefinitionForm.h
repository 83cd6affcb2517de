#ifndef PLOTWELL_DATAFILES_WX_ARRAYDEFINITIONFORM_H
#define PLOTWELL_DATAFILES_WX_ARRAYDEFINITIONFORM_H

#include "plotwell/datafiles/ArrayDefinitionRules.h"
#include "plotwell/datafiles/iArrayTimeOptions.h"
#include "plotwell/datafiles/iCDFFile.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <array>
#include <cstdint>

class wxButton;
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace Plotwell
{
   class TQelDateTimePicker;
   class TQelIntervalPicker;
   class TQelNumberEdit;

   constexpr std::int32_t ArrayDefinitionHelpContext = 20;

   // "Array Definitions": an array file's label file and how its rows get
   // time stamps. Every change but the method goes to the file at once;
   // "Ok" applies the method and closes with wxID_OK, closing otherwise
   // leaves the method as it was. The rules live in ArrayDefinitionRules;
   // the form shows them. GUI thread only.
   class TArrayDefinitionForm: public TQelForm<wxDialog>, public TObject
   {
   public:
      explicit TArrayDefinitionForm(wxWindow *owner);
      ~TArrayDefinitionForm() override;

      // Fills the form from the file; a file without array time options
      // leaves every time-stamp control disabled.
      void SetViewFile(iViewFile *file);
      iViewFile *GetViewFile() const noexcept { return FViewFile.get(); }

      TDateTimeMethod DateTimeMethod() const noexcept { return FDateTimeMethod; }

      wxStaticText *ArrayLabel = nullptr;
      wxStaticText *FSLFileLabel = nullptr;
      wxTextCtrl *FSLFilenameEdit = nullptr;
      wxButton *FSLFilenameBrowseButton = nullptr;
      wxButton *ClearButton = nullptr;
      wxRadioButton *NoTimestampRadioButton = nullptr;
      wxRadioButton *RealTimeRadioButton = nullptr;
      wxChoice *YearComboBox = nullptr;
      wxChoice *DayComboBox = nullptr;
      wxChoice *TimeComboBox = nullptr;
      wxChoice *SecondComboBox = nullptr;
      TQelNumberEdit *FixedYearNumberEdit = nullptr;
      TQelNumberEdit *FixedDayNumberEdit = nullptr;
      TQelIntervalPicker *FixedTimeIntervalPicker = nullptr;
      TQelNumberEdit *FixedSecondsNumberEdit = nullptr;
      wxRadioButton *FirstAndIntervalRadioButton = nullptr;
      TQelDateTimePicker *InitialDatePicker = nullptr;
      TQelDateTimePicker *InitialTimePicker = nullptr;
      TQelIntervalPicker *ScanIntervalPicker = nullptr;
      wxButton *OKButton = nullptr;

      // The list of a row (by TArrayTimeRow).
      wxChoice *RowList(TArrayTimeRow row) const noexcept { return Lists[static_cast<std::size_t>(row)]; }
      wxWindow *RowFixedControl(TArrayTimeRow row) const noexcept { return Fixed[static_cast<std::size_t>(row)]; }

      void EnableControls();

   private:
      void FillLists();
      void ShowTimeOptions();
      void FitToContents();
      void ListChange(TArrayTimeRow row);
      void FixedNumberChange(TArrayTimeRow row, double value);
      void FirstTimeChange();
      void MethodClick(TDateTimeMethod method);
      void BrowseClick();
      void ClearClick();
      void OKButtonClick();

      IntfPtr<iViewFile> FViewFile;
      IntfPtr<iArrayTimeOptions> FArrayTimeOptions;
      IntfPtr<iCDFFile> FCDFFile;
      TDateTimeMethod FDateTimeMethod = dtmNone;
      std::array<wxChoice *, 4> Lists{};
      std::array<wxWindow *, 4> Fixed{};
      // True while the form shows the file, so that the controls' events do
      // not write the values back.
      bool FFilling = false;
   };
}

#endif
