#ifndef PLOTWELL_GRAPHS_PROCESSSELECTORLOGIC_H
#define PLOTWELL_GRAPHS_PROCESSSELECTORLOGIC_H

#include "plotwell/graphs/TProcessFieldHolder.h"
#include "plotwell/runtime/TObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   class iBaseGraphModel;
   class iViewFile;
   class iViewSelection;

   // The three setup dialogs that choose which output of a file a graph
   // window shows, and from which record: FFT, histogram and rainflow.
   enum class TSelectorKind : std::uint8_t
   {
      FFT,
      Histogram,
      Rainflow
   };

   // What a setup dialog shows of its logic; the dialog reads the part
   // again from the logic when it is told.
   enum class TSelectorPart : std::uint8_t
   {
      // The list of outputs and its chosen entry.
      Items,
      // The record spin edit's bounds and row, written without its change
      // handler.
      Record,
      // The spin edit's row alone: a typed text stays as it was typed.
      TypedRecord,
      // The time-stamp box: whether it shows, and its text.
      TimeStamp,
      // The information box.
      Info,
      // The number edit and up-down kept out of sight.
      HiddenRecord,
      // The dialog closes.
      Close
   };

   class iProcessSelectorView
   {
   public:
      virtual void Changed(TSelectorPart part) = 0;

   protected:
      ~iProcessSelectorView() = default;
   };

   // The information box of each setup dialog, line by line, for a
   // selection (of any kind for the histogram dialog; the others describe
   // row selections only). A database table's connection text shows
   // without any entry that holds a password.
   std::vector<std::string> FFTSelectorInfo(iViewSelection &selection);
   std::vector<std::string> HistogramSelectorInfo(iViewSelection &selection);
   std::vector<std::string> RainflowSelectorInfo(iViewSelection &selection);

   // A setup dialog without its window: it lists the file's outputs of
   // its kind, makes the model's selected selection a row selection over
   // the first when there is none, moves it to another output or record,
   // and describes it. Every change goes straight into the model (whose
   // window follows through its messages); there is no Cancel. A record
   // typed into the spin edit moves the selection at once and comes back
   // into the spin edit as its row a while later: the FFT and histogram
   // dialogs at their next step or OK, the rainflow dialog after 500 ms.
   // GUI thread only.
   class TProcessSelectorLogic: public TObject
   {
   public:
      TProcessSelectorLogic(TSelectorKind kind, iProcessSelectorView &view);
      ~TProcessSelectorLogic() override;
      TProcessSelectorLogic(TProcessSelectorLogic const &) = delete;
      TProcessSelectorLogic &operator=(TProcessSelectorLogic const &) = delete;

      TSelectorKind Kind() const noexcept { return FKind; }
      // How long a typed record waits before it comes back, ms.
      std::uint32_t BacksetDelay() const noexcept;
      // The help page of the dialog.
      std::int32_t HelpContext() const noexcept;

      // ---- what the dialog does
      void SetGraphModel(iBaseGraphModel *model);
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      // The FFT and histogram dialogs list the outputs again when they show.
      void FormShow();
      // The panel's New sets it; nothing reads it.
      void SetNameSelection(bool value) noexcept { FNameSelection = value; }
      bool GetNameSelection() const noexcept { return FNameSelection; }
      void ItemChosen(int index);
      // The spin edit changed its row itself (source 0), or a text was
      // typed (source 1); value is its row, text what it shows.
      void RecordChanged(int source, std::int64_t value, std::string const &text);
      // The spin edit's text of a row: the row's record number, nothing
      // without a selected selection or for a row the file does not have.
      std::string RecordValueText(std::int64_t row);
      // The hidden number edit's record, taken as the selection's.
      void RecordNumberEditChange();
      // The typed record's row back into the spin edit.
      void DelayedBacksetValue();
      void OkButtonClick();

      // ---- what the dialog shows
      std::size_t ItemCount() const noexcept { return FItems.size(); }
      std::string const &ItemText(std::size_t index) const { return FItems.at(index).Text; }
      TProcessFieldHolder const &Holder(std::size_t index) const { return *FItems.at(index).Holder; }
      int ItemIndex() const noexcept { return FItemIndex; }
      std::int64_t RecordMin() const noexcept { return FRecordMin; }
      std::int64_t RecordMax() const noexcept { return FRecordMax; }
      std::int64_t RecordValue() const noexcept { return FRecordValue; }
      bool TimeStampVisible() const noexcept { return FTimeStampVisible; }
      std::string const &TimeStampText() const noexcept { return FTimeStampText; }
      std::vector<std::string> const &InfoLines() const noexcept { return FInfo; }
      double NumberEditMin() const noexcept { return FNumberEditMin; }
      double NumberEditMax() const noexcept { return FNumberEditMax; }
      double NumberEditValue() const noexcept { return FNumberEditValue; }
      std::int64_t UpDownPosition() const noexcept { return FUpDownPosition; }
      bool CloseAsked() const noexcept { return FCloseAsked; }
      std::uint32_t ValueToBackset() const noexcept { return FValueToBackset; }

   private:
      struct TItem
      {
         std::string Text;
         std::unique_ptr<TProcessFieldHolder> Holder;
      };

      void ResetSelection();
      void MakeFirstSelection();
      void ShowAttached(iViewSelection &selection);
      void MoveTo(iViewSelection &selection, std::uint32_t row);
      void ShowTimeStamp(iViewFile *file, std::uint32_t row);
      void UpdateInfo();
      void StartBackset(std::uint32_t row);
      void CancelBackset();
      void SetRecord(std::int64_t low, std::int64_t high, std::int64_t value);
      void SetUpDown(std::int64_t position);
      iViewSelection *Selected() const;
      iViewFile *ListedFile() const;

      TSelectorKind const FKind;
      iProcessSelectorView &FView;
      iBaseGraphModel *FGraphModel = nullptr;
      std::uint32_t FValueToBackset = 0;
      bool FNameSelection = false;
      std::vector<TItem> FItems;
      int FItemIndex = -1;
      std::int64_t FRecordMin = 0, FRecordMax = 0, FRecordValue = 0;
      bool FTimeStampVisible = false;
      std::string FTimeStampText;
      std::vector<std::string> FInfo;
      double FNumberEditMin = 0, FNumberEditMax = 2147483647, FNumberEditValue = 0;
      std::int64_t FUpDownPosition = 0;
      // The hidden up-down's last step; it has no arrows anyone clicks.
      std::int32_t FUpDownLastChange = 0;
      bool FCloseAsked = false;
   };
}

#endif
