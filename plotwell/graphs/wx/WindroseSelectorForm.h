#ifndef PLOTWELL_GRAPHS_WX_WINDROSESELECTORFORM_H
#define PLOTWELL_GRAPHS_WX_WINDROSESELECTORFORM_H

#include "plotwell/interfaces/iSelectionHolder.h"
#include "plotwell/graphs/TProcessFieldHolder.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iObserver.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <memory>
#include <vector>

class wxButton;
class wxChoice;
class wxStaticBox;
class wxStaticText;

namespace Plotwell
{
   class iBaseGraphModel;
   class iViewFile;
   class TQelDateTimePicker;
   class TQelIntervalPicker;
   class TQelNumberEdit;
   class TViewUpDown;

   // "Wind Rose Selection": which wind data a wind rose shows (a wind-vector
   // output of the file, or a speed and a direction column selection) and
   // the range of records, by record number, date and time, or span. It
   // works on the model's selections directly: every change is applied at
   // once, "Ok" only closes. The opener makes it, gives it the model, shows
   // it modally and frees it. GUI thread only.
   class TWindroseSelectorForm: public TQelForm<wxDialog>, public TStaticInterfacedObject, public iObserver
   {
   public:
      explicit TWindroseSelectorForm(wxWindow *owner = nullptr);
      ~TWindroseSelectorForm() override;

      void SetGraphModel(iBaseGraphModel *value);
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      void SetWindSpeedSelection(iViewSelection *value);
      void SetWindDirectionSelection(iViewSelection *value);
      iViewSelection *WindSpeedSelection() const noexcept { return FWindSpeedSelection; }
      iViewSelection *WindDirectionSelection() const noexcept { return FWindDirectionSelection; }
      bool SelectionsAssigned() const noexcept { return FWindSpeedSelection != nullptr && FWindDirectionSelection != nullptr; }

      // Updates the controls from the selection, leaving out the control
      // that caused the change.
      void MirrorSelection(iViewSelection *selection, wxWindow *source);
      void ValidateSelection();
      void ResetWindSelection();
      void UpdateDropdownLists();
      void UpdateInfo() {}
      TSelectionList const &SelectionList() const noexcept { return FSelectionList; }

      // iObserver
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;
      void SelectionChanged(iViewSelection *selection);
      void SelectionAdded(iViewSelection *selection);
      void SelectionRemoved(iViewSelection *selection);

      // The handlers, as the controls call them.
      void WindDataComboBoxChange();
      void WindSpeedComboBoxChange();
      void WindDirectionComboBoxChange();
      void BeginRecordNumberEditChange();
      void EndRecordNumberEditChange();
      void InitialDateTimeChange(bool from_date);
      void EndingDateTimeChange(wxWindow *source);
      void SelectionIntervalEditChange();
      void SelectionIntervalPickerChange();
      void OkButtonClick();

      wxStaticBox *GroupBox1 = nullptr;
      wxChoice *WindDataComboBox = nullptr;
      wxChoice *WindSpeedComboBox = nullptr;
      wxChoice *WindDirectionComboBox = nullptr;
      TQelDateTimePicker *InitialDatePicker = nullptr;
      TQelDateTimePicker *InitialTimePicker = nullptr;
      TQelDateTimePicker *EndingDatePicker = nullptr;
      TQelDateTimePicker *EndingTimePicker = nullptr;
      TQelIntervalPicker *SelectionIntervalPicker = nullptr;
      TQelNumberEdit *BeginRecordNumberEdit = nullptr;
      TViewUpDown *BeginRecordNumberUpDown = nullptr;
      TQelNumberEdit *EndRecordNumberEdit = nullptr;
      TViewUpDown *EndRecordNumberUpDown = nullptr;
      TQelNumberEdit *SelectionIntervalEdit = nullptr;
      TViewUpDown *SelectionIntervalUpdown = nullptr;
      wxButton *OkButton = nullptr;
      wxButton *HelpButton = nullptr;

   private:
      // An entry of "Wind Data": an output of the file (a holder the list
      // owns) or a block selection of the model.
      struct TWindDataItem
      {
         std::unique_ptr<TProcessFieldHolder> Holder;
         iViewSelection *Selection = nullptr;
      };

      iViewFile *File() const;
      void AddToSpeedAndDirection(iViewSelection *selection);
      bool Listed(iViewSelection *selection) const;
      // The model tells its observers that the range changed.
      void Announce(bool selected_only);
      void SetSpanQuietly(std::int64_t milliseconds);

      iBaseGraphModel *FGraphModel = nullptr;
      TSelectionList FSelectionList;
      iViewSelection *FWindSpeedSelection = nullptr;
      iViewSelection *FWindDirectionSelection = nullptr;
      std::vector<TWindDataItem> FWindData;
      std::vector<iViewSelection *> FSpeedItems;
      std::vector<iViewSelection *> FDirectionItems;
      // Set while the dialog writes its controls, whose changes are then not the user's.
      bool FWriting = false;
   };
}

#endif
