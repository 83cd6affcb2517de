/*
 * Drives the three dialogs that pick an FFT, histogram or rainflow output of a data file and the
 * record it is shown for. SetGraphModel lists the file's matching outputs, makes a selection if
 * there is none and fills the fields; after that ItemChosen, RecordChanged and
 * RecordNumberEditChange change the model's selected selection and rebuild the information text.
 * State is stored first and the view is then told which part changed. Rows and record numbers are
 * different scales here: the record value is a row, while the up-down and number edit hold record
 * numbers.
 */
#include "plotwell/graphs/ProcessSelectorLogic.h"

#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/THistogramAxis.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TQelOneShot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace Plotwell
{
   namespace
   {
      using TLines = std::vector<std::string>;
      // A text of the information box: its id and its English default.
      using TText = std::function<std::string(char const *id, char const *text)>;

      // The FFT and histogram dialogs wait a thousand times as long as the rainflow dialog before
      // a typed record is written back; RecordChanged and OkButtonClick run their waiting
      // write-back early through TQelOneShot::ExecuteAll.
      constexpr std::uint32_t LongBacksetDelay = 500000;
      constexpr std::uint32_t RainflowBacksetDelay = 500;
      constexpr std::uint32_t MaxRow = std::numeric_limits<std::uint32_t>::max();

      std::string Whole(std::int64_t value) { return IntToStr(value); }
      std::string Fixed(char const *format, double value) { return Format(format, {value}); }

      // A row's record number; nothing for a row the file does not have.
      std::string RecordText(iViewFile *file, std::uint32_t row)
      {
         return InFile(file, row) ? Whole(file->GetRecordNumber(row)) : std::string();
      }

      // A row's record number where one is needed: the file has no row 0.
      std::uint32_t RecordOf(iViewFile &file, std::uint32_t row)
      {
         // At least 1, so that the clamp below keeps its bounds in order for a file without lines.
         std::uint32_t const last = std::max<std::uint32_t>(file.GetTotalLines(), 1);
         return file.GetRecordNumber(std::clamp<std::uint32_t>(row, 1, last));
      }

      // The row of a record number, whatever number was typed.
      std::uint32_t RowOfRecord(iViewFile &file, double record)
      {
         // NaN counts as 0, and the value is clamped before the cast because an out-of-range
         // double cannot be converted: -5 looks up record 0, 12.6 looks up record 13.
         double const rounded = std::isnan(record) ? 0 : std::nearbyint(record);
         return file.GetRowIndex(static_cast<std::uint32_t>(std::clamp(rounded, 0.0, static_cast<double>(MaxRow))));
      }

      // Narrows by clamping instead of wrapping, so that -1 becomes row 0 and not the largest row.
      std::uint32_t RowOf(std::int64_t value)
      {
         return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, MaxRow));
      }

      // The file takes a signed column index, so a column too large for it gets an empty name
      // rather than a negative index.
      std::string FieldName(iViewFile &file, std::uint32_t column)
      {
         return column <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
            ? file.GetFieldName(static_cast<std::int32_t>(column))
            : std::string();
      }

      // A list entry's name: the start column's field name up to the first "(".
      std::string EntryName(iViewFile &file, std::uint32_t column)
      {
         std::string name = FieldName(file, column);
         return BreakString("(", name);
      }

      // Null marks a type without a station header to list; AddFileLines then adds nothing.
      char const *FormatName(TViewFileType type)
      {
         switch(type)
         {
         case ftTOACI1: return "TOACI1";
         case ftTOA5: return "TOA5";
         case ftTOB1: return "TOB1";
         case ftTOB2: return "TOB2";
         case ftTOB3: return "TOB3";
         default: return nullptr;
         }
      }

      // The file's facts by its type, as the FFT and histogram dialogs list them.
      void AddFileLines(TLines &lines, iViewFile &file, TText const &text)
      {
         // An ftTWDB file is listed by its plain name and its connection entries and returns
         // before any station header is read. The other listed types share the lines down to the
         // table name, and all of those but TOACI1 go on with the model, OS and DLD lines.
         TViewFileType const type = file.GetFileType();
         if(type == ftTWDB)
         {
            lines.push_back(text("hsTableName", "Table Name: ") + file.GetPlainFilename());
            for(std::string &entry: ConnectionEntriesWithoutPassword(file.GetFilename()))
               lines.push_back(std::move(entry));
            return;
         }
         char const *const format = FormatName(type);
         if(format == nullptr)
            return;
         TStationHeader const header = StationHeaderOf(file.FileObject());
         lines.push_back(text("hsFileName", "File Name: ") + file.GetFilename());
         lines.push_back(text("hsFileFormat", "File Format: ") + format);
         lines.push_back(text("hsStationName", "Station Name: ") + header.Station);
         lines.push_back(text("hsTableName", "Table Name: ") + header.Table);
         if(type == ftTOACI1)
            return;
         lines.push_back(text("hsModelName", "Model Name: ") + header.Model);
         lines.push_back(text("hsOSVersion", "OS Version: ") + header.OS);
         lines.push_back(text("hsDLDName", "DLD Name: ") + header.DLDName);
         lines.push_back(text("hsDLDSignature", "DLD Signature: ") + header.DLDSignature);
      }

      void AddHistogram(TLines &lines, iHistogramInfo const &info)
      {
         lines.push_back("  Histogram Data Bins: " + Whole(info.GetNumberOfBins()));
         lines.push_back("  Histogram Weight: " + Fixed("%8.2f", info.GetWeightValue()));
         lines.push_back("  Histogram Upper Limit: " + Fixed("%8.2f", info.GetHighLimit()));
         lines.push_back("  Histogram Lower Limit: " + Fixed("%8.2f", info.GetLowLimit()));
      }

      void AddRainflow(TLines &lines, iRainflowInfo const &info)
      {
         lines.push_back("  Mean Bins: " + Whole(info.GetMeanBins()));
         lines.push_back("  Amp Bins: " + Whole(info.GetAmpBins()));
         lines.push_back("  Low Limit: " + Fixed("%8.2f", info.GetLowLimit()));
         lines.push_back("  High Limit: " + Fixed("%8.2f", info.GetHighLimit()));
         lines.push_back("  Min Amp: " + Fixed("%8.2f", info.GetMinAmp()));
         lines.push_back("  Start Column: " + Whole(info.GetStartColumn()));
         lines.push_back("  Stop Column: " + Whole(info.GetStopColumn()));
      }

      // The FFT dialog's name of an output kind; an option without a name shows its number.
      std::string FFTOptionName(std::uint8_t option)
      {
         static char const *const names[] = {"Complex", "Amplitude Spectrum", "Amplitude and Phase Spectrum",
            "Power Spectrum", "Power Spectral Density", "Inverse FFT", "RMS Amplitude", "Decibels (dB)"};
         // The top bit is masked off before the lookup, so option 0x83 gives kind 3, "Power
         // Spectrum"; kind 9 has no name and shows as "9".
         std::uint8_t const kind = option & 0x7F;
         return kind < std::size(names) ? names[kind] : Whole(kind);
      }

      void AddFFT(TLines &lines, iFFTInfo const &info)
      {
         std::uint8_t const option = info.GetOption();
         lines.push_back("  FFT Number of time series points: " + Whole(info.GetNumberOfPoints()));
         // The option as a signed byte: a value above 127 has no bins line.
         auto const signed_option = static_cast<std::int8_t>(option);
         // The first two kinds below count two columns to a bin, so 1024 columns are listed as 512
         // bins; the other kinds list the column count itself.
         auto const columns = static_cast<std::uint32_t>(info.GetNumberOfBins());
         if(signed_option == FFTOption_FFT || signed_option == FFTOption_AmplitudePhase)
            lines.push_back("  FFT Number of bins: " + Whole(columns / 2));
         else if(signed_option >= FFTOption_AmplitudeSpectrum && signed_option <= FFTOption_Decibels)
            lines.push_back("  FFT Number of bins: " + Whole(info.GetNumberOfBins()));
         std::string interval = "  FFT Sample Interval: " + Fixed("%8.3f", info.GetSampleInterval());
         if(info.GetFFTType() == ftFTS)
            interval += " uSec";
         lines.push_back(interval);
         lines.push_back("  FFT Option: " + FFTOptionName(option));
      }

      // Looks a text up in the HistogramSelector group with its English default.
      // HistogramSelectorInfo hands this function to AddFileLines, so its parameters must keep
      // fitting TText.
      std::string HistogramText(char const *id, char const *text)
      {
         return getStr(id, "HistogramSelector", text);
      }

      // The histogram dialog's name of an output kind, its own texts.
      std::string HistogramOptionName(std::uint8_t option)
      {
         struct TName
         {
            char const *Id, *Text;
         };
         // The position in the table is the option's number, so the order must stay. Kinds 6 and
         // 7, which FFTOptionName names, show as numbers here.
         static TName const names[] = {{"hsComplex", "Complex"}, {"hsAmplitudeSpectrum", "Amplitude Spectrum "},
            {"hsAmplitudeAndPhaseSpectrum", "Amplitude and Phase Spectrum "}, {"hsPowerSpectrum", "Power Spectrum "},
            {"hsPowerSpectralDensity", "Power Spectral Density "}, {"hsInverseFFT", "Inverse FFT "}};
         std::uint8_t const kind = option & 0x7F;
         return kind < std::size(names) ? HistogramText(names[kind].Id, names[kind].Text) : Whole(kind);
      }

      void AddHistogramDialogFFT(TLines &lines, iFFTInfo const &info)
      {
         lines.push_back(HistogramText("hsFFTnSeriesPoints", "  FFT Number of time series points: ")
            + Whole(info.GetNumberOfPoints()));
         lines.push_back(HistogramText("hsFFTSampleInterval", "  FFT Sample Interval: ")
            + Fixed("%8.2f", info.GetSampleInterval()));
         lines.push_back(HistogramText("hsFFTOption", "  FFT Option: ") + HistogramOptionName(info.GetOption()));
      }

      // Adds the lines of the one process type the field reports. The cast checks that the object
      // really offers that type's interface and adds nothing when it does not; histogram_dialog
      // only chooses between the two wordings of the FFT lines.
      void AddProcess(TLines &lines, iProcessFieldInfo *info, bool histogram_dialog)
      {
         if(info == nullptr)
            return;
         switch(info->GetProcessType())
         {
         case ptHistogram:
            if(auto const *histogram = dynamic_cast<iHistogramInfo const *>(info))
               AddHistogram(lines, *histogram);
            break;
         case ptRainflowHistogram:
            if(auto const *rainflow = dynamic_cast<iRainflowInfo const *>(info))
               AddRainflow(lines, *rainflow);
            break;
         case ptFFT:
            if(auto const *fft = dynamic_cast<iFFTInfo const *>(info))
            {
               if(histogram_dialog)
                  AddHistogramDialogFFT(lines, *fft);
               else
                  AddFFT(lines, *fft);
            }
            break;
         default:
            break;
         }
      }
   }

   // Describes a row selection only; any other selection type gives an empty list. The order is
   // fixed: record and time stamp, columns, process settings, then the file's facts. Without a
   // file the record number's line and the columns still appear, but no time stamp or file lines.
   std::vector<std::string> FFTSelectorInfo(iViewSelection &selection)
   {
      if(selection.GetSelectionType() != stRow)
         return {};
      iViewFile *const file = selection.GetViewFile();
      // A negative row index means no row and must not wrap to a huge unsigned one, so it becomes
      // 0.
      auto const row = static_cast<std::uint32_t>(std::max(selection.GetRowIndex(), 0));
      TLines lines{"Selection:", "  Record Number: " + RecordText(file, row)};
      if(file != nullptr && file->GetHasTimeStamp())
         lines.push_back("  " + file->GetTimeStampString(row));
      lines.push_back("  From Column " + Whole(selection.GetStartColumn()));
      lines.push_back("  To Column " + Whole(selection.GetStopColumn()));
      AddProcess(lines, selection.GetProcessInfo(), false);
      // The ids are ignored, so this dialog shows the English defaults where the histogram dialog
      // looks its texts up.
      if(file != nullptr)
         AddFileLines(lines, *file, [](char const *, char const *text) { return std::string(text); });
      return lines;
   }

   // Builds the histogram dialog's text according to the selection type: a row lists its record
   // and column range, a column its heading and number, a segment or block its first and last
   // record as well. The process and file lines follow for every type.
   std::vector<std::string> HistogramSelectorInfo(iViewSelection &selection)
   {
      iViewFile *const file = selection.GetViewFile();
      TLines lines{HistogramText("hsSelection", "Selection:")};
      auto const field = [&](std::int32_t column) { return file != nullptr ? file->GetFieldName(column) : std::string(); };
      switch(selection.GetSelectionType())
      {
      case stRow:
      {
         auto const row = static_cast<std::uint32_t>(std::max(selection.GetRowIndex(), 0));
         lines.push_back(HistogramText("hsRecordNumber", "  Record Number: ") + RecordText(file, row));
         if(file != nullptr && file->GetHasTimeStamp())
            lines.push_back("  " + file->GetTimeStampString(row));
         lines.push_back(HistogramText("hsFromColumn", "  From Column: ") + Whole(selection.GetStartColumn()));
         lines.push_back(HistogramText("hsToColumn", "  To Column: ") + Whole(selection.GetStopColumn()));
         break;
      }
      case stColumn:
         lines.push_back(HistogramText("hsColumnHeading", "  Column Heading: ") + field(selection.GetColumnIndex()));
         lines.push_back(HistogramText("hsColumnNumber", "  Column Number: ") + Whole(selection.GetColumnIndex()));
         break;
      case stColumnSegment:
      case stBlock:
         lines.push_back(HistogramText("hsStartingRecordNumber", "  Starting Record Number: ")
            + RecordText(file, selection.GetStartRow()));
         lines.push_back(HistogramText("hsEndingRecordNumber", "  Ending Record Number: ")
            + RecordText(file, selection.GetStopRow()));
         lines.push_back(HistogramText("hsColumnNumber", "  Column Number: ") + Whole(selection.GetColumnIndex()));
         lines.push_back(HistogramText("hsColumnHeading", "  Column Heading: ") + field(selection.GetColumnIndex()));
         // The collected line ended with a line break of its own.
         lines.emplace_back();
         break;
      }
      AddProcess(lines, selection.GetProcessInfo(), true);
      if(file != nullptr)
         AddFileLines(lines, *file, &HistogramText);
      return lines;
   }

   // Goes by the interface of the process information and not by its reported type. Missing
   // information makes the cast give null too, and the result is then empty, which UpdateInfo uses
   // to clear the box.
   std::vector<std::string> RainflowSelectorInfo(iViewSelection &selection)
   {
      auto const *const info = dynamic_cast<iRainflowInfo const *>(selection.GetProcessInfo());
      if(info == nullptr)
         return {};
      iViewFile *const file = selection.GetViewFile();
      std::string const name = file != nullptr ? FieldName(*file, info->GetStartColumn()) : std::string();
      return {"Histogram: " + name, "Mean bins: " + Format("%d", {info->GetMeanBins()}),
         "Amp bins: " + Format("%d", {info->GetAmpBins()}), "Low Limit: " + Fixed("%f", info->GetLowLimit()),
         "High Limit: " + Fixed("%f", info->GetHighLimit()), "Min Amp: " + Fixed("%f", info->GetMinAmp())};
   }

   // ---- the logic

   TProcessSelectorLogic::TProcessSelectorLogic(TSelectorKind kind, iProcessSelectorView &view): FKind(kind), FView(view)
   {
      // Only a heading until UpdateInfo first replaces the whole text.
      FInfo = {kind == TSelectorKind::FFT ? "Selected FFT:" : "Selected Histogram:"};
   }

   TProcessSelectorLogic::~TProcessSelectorLogic()
   {
      // A late write-back must find nothing to call.
      CancelBackset();
   }

   std::uint32_t TProcessSelectorLogic::BacksetDelay() const noexcept
   {
      return FKind == TSelectorKind::Rainflow ? RainflowBacksetDelay : LongBacksetDelay;
   }

   std::int32_t TProcessSelectorLogic::HelpContext() const noexcept
   {
      switch(FKind)
      {
      case TSelectorKind::FFT: return 600;
      case TSelectorKind::Histogram: return 200;
      case TSelectorKind::Rainflow: return 400;
      }
      return 0;
   }

   iViewSelection *TProcessSelectorLogic::Selected() const
   {
      return FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
   }

   // The selection's file comes before the model's. When a selection exists its answer is final,
   // even if it is null; the model's own file counts only without a selection.
   iViewFile *TProcessSelectorLogic::ListedFile() const
   {
      if(iViewSelection *const selected = Selected())
         return selected->GetViewFile();
      return FGraphModel != nullptr ? FGraphModel->GetViewFile() : nullptr;
   }

   // Stores range and value together before the view is told, so that the view never reads a new
   // value against an old range. The three are rows, not record numbers, and the value is stored
   // as given.
   void TProcessSelectorLogic::SetRecord(std::int64_t low, std::int64_t high, std::int64_t value)
   {
      FRecordMin = low;
      FRecordMax = high;
      FRecordValue = value;
      FView.Changed(TSelectorPart::Record);
   }

   // The position is a record number; callers with a row turn it into one through RecordOf first.
   void TProcessSelectorLogic::SetUpDown(std::int64_t position)
   {
      FUpDownPosition = position;
      FView.Changed(TSelectorPart::HiddenRecord);
   }

   // Rebuilds the list of outputs from the file, then the record range, then the chosen index, and
   // announces the items last so that the view finds list and index in agreement. The list is
   // cleared before the file is looked up, so a missing file leaves it empty with index -1.
   void TProcessSelectorLogic::ResetSelection()
   {
      FItems.clear();
      FItemIndex = -1;
      // Only the histogram dialog borrows the active file, and only when the model has none. The
      // file is put into the model itself, so it stays there after this call.
      if(FKind == TSelectorKind::Histogram && FGraphModel != nullptr && FGraphModel->GetViewFile() == nullptr)
         if(iViewController *const controller = ViewControl())
            if(iViewFile *const active = controller->GetActiveViewFile())
               FGraphModel->SetViewFile(active);
      iViewFile *const file = ListedFile();
      if(file == nullptr)
      {
         FView.Changed(TSelectorPart::Items);
         return;
      }
      TProcessType const wanted = FKind == TSelectorKind::FFT ? ptFFT
         : FKind == TSelectorKind::Histogram               ? ptHistogram
                                                           : ptRainflowHistogram;
      iViewSelection *const selected = Selected();
      int matching = -1;
      std::optional<std::uint32_t> before;
      for(IntfPtr<iProcessFieldInfo> const &field: file->GetProcessFieldList().Items())
      {
         std::uint32_t const start = field->GetStartColumn();
         // The histogram dialog lists an output once where two begin at one column.
         bool const repeated = before == start;
         // Updated ahead of the filter, so each field is compared with the one just before it,
         // whatever its type. Histograms starting at columns 3, 3 and 7 list as 3 and 7, while 3,
         // 7 and 3 list all three. The empty optional keeps the first field from counting as
         // repeated.
         before = start;
         if(field->GetProcessType() != wanted || (FKind == TSelectorKind::Histogram && repeated))
            continue;
         FItems.push_back({EntryName(*file, start), std::make_unique<TProcessFieldHolder>(field.get())});
         // The index is that of the entry just added; when several entries start at the
         // selection's column, the last one wins.
         if(selected != nullptr && selected->GetStartColumn() == start)
            matching = static_cast<int>(FItems.size()) - 1;
      }
      if(!FItems.empty())
      {
         // The range runs over the file's rows from 1. An FFT dialog with a selection starts at
         // that selection's row, the others at the file's top row. With no outputs listed, the
         // earlier range stays.
         std::int64_t const lines = file->GetTotalLines();
         if(FKind == TSelectorKind::FFT && selected != nullptr)
            SetRecord(1, lines, selected->GetStartRow());
         else
            SetRecord(1, lines, file->GetTopRow());
         if(FKind == TSelectorKind::Rainflow)
         {
            // The number edit's limits are the record numbers of the first and last rows, unlike
            // the row range set above.
            FNumberEditMin = RecordOf(*file, 1);
            FNumberEditMax = RecordOf(*file, file->GetTotalLines());
            FView.Changed(TSelectorPart::HiddenRecord);
         }
      }
      // Without a match the first entry is chosen, but the rainflow dialog keeps -1, no choice,
      // until SetGraphModel sets one.
      if(matching >= 0)
         FItemIndex = matching;
      else if(!FItems.empty() && FKind != TSelectorKind::Rainflow)
         FItemIndex = 0;
      FView.Changed(TSelectorPart::Items);
   }

   // Needs a graph model and at least one listed output; SetGraphModel checks both before the
   // call. The new selection covers row 1 over the columns of the first output.
   void TProcessSelectorLogic::MakeFirstSelection()
   {
      iViewFile *const file = ListedFile();
      iProcessFieldInfo *const field = FItems.front().Holder->ProcessFieldInfo.get();
      iViewSelection *const selection =
         FGraphModel->NewRowSelection(file, 1, field->GetStartColumn(), field->GetStopColumn());
      selection->SetProcessInfo(field);
      // The FFT dialog makes the new selection the selected one before it is added. For the other
      // kinds this is left to the model, which is why SetGraphModel asks Selected() again
      // afterwards.
      if(FKind == TSelectorKind::FFT)
      {
         selection->SetSelectionType(stRow);
         FGraphModel->SetSelectedSelection(selection);
      }
      FGraphModel->AddSelection(selection);
   }

   // Attaches the dialog to a model, or detaches it with null, which leaves an empty list. The
   // model is stored first because ResetSelection reads the file through it. The selection must
   // exist before ShowAttached, which fills the record, number and time stamp fields from it.
   void TProcessSelectorLogic::SetGraphModel(iBaseGraphModel *model)
   {
      FGraphModel = model;
      ResetSelection();
      if(model == nullptr)
         return;
      // Without outputs the dialogs part ways: the FFT dialog asks to be closed, the histogram
      // dialog stays open with an empty list, and the rainflow dialog goes on to show whatever
      // selection there is.
      if(FItems.empty() && FKind == TSelectorKind::FFT)
      {
         FCloseAsked = true;
         FView.Changed(TSelectorPart::Close);
         return;
      }
      if(FItems.empty() && FKind == TSelectorKind::Histogram)
         return;
      if(Selected() == nullptr && !FItems.empty())
         MakeFirstSelection();
      // The first output, whatever output the selection shows.
      FItemIndex = FItems.empty() ? -1 : 0;
      FView.Changed(TSelectorPart::Items);
      // ShowAttached leaves out its opening update for the rainflow dialog, so the text is built
      // here.
      if(FKind == TSelectorKind::Rainflow)
         UpdateInfo();
      if(iViewSelection *const selected = Selected())
         ShowAttached(*selected);
      else
         UpdateInfo();
   }

   // Fills the fields from a selection and then passes them through RecordNumberEditChange, as if
   // the number had been edited. A rainflow selection at row 0 thus shows row 1, gets the record
   // number of row 1 in the number edit, and is moved to the row found for that number.
   void TProcessSelectorLogic::ShowAttached(iViewSelection &selection)
   {
      iViewFile *const file = selection.GetViewFile();
      std::uint32_t const start = selection.GetStartRow();
      // Set before anything else because ShowTimeStamp, reached through the last call here, does
      // nothing while it is false.
      FTimeStampVisible = file != nullptr && file->GetHasTimeStamp();
      if(FKind != TSelectorKind::Rainflow)
         UpdateInfo();
      // The rainflow dialog shows row 1 for a selection at row 0 or 1.
      std::int64_t const shown = FKind == TSelectorKind::Rainflow && start <= 1 ? 1 : start;
      SetRecord(FRecordMin, FRecordMax, shown);
      if(file != nullptr)
      {
         // The up-down writes its position into the number edit.
         std::uint32_t const updown_row =
            FKind == TSelectorKind::Rainflow ? static_cast<std::uint32_t>(std::max(selection.GetRowIndex(), 0)) : start;
         SetUpDown(RecordOf(*file, updown_row));
         // The FFT and histogram dialogs show the same record in both fields. The rainflow dialog
         // takes the up-down from the selection's row index and the edit from its start row, which
         // may differ.
         FNumberEditValue = FKind == TSelectorKind::Rainflow ? RecordOf(*file, start) : FUpDownPosition;
         FTimeStampText = FTimeStampVisible ? file->GetTimeStampString(start) : std::string();
      }
      FView.Changed(TSelectorPart::HiddenRecord);
      FView.Changed(TSelectorPart::TimeStamp);
      // Must come last, since it reads the number edit's value set above and moves the selection
      // by it.
      RecordNumberEditChange();
   }

   // SetGraphModel always ends on the first entry; rebuilding the list here lets the FFT and
   // histogram dialogs show the entry that matches the selection instead.
   void TProcessSelectorLogic::FormShow()
   {
      if(FKind != TSelectorKind::Rainflow)
         ResetSelection();
   }

   // Makes the selection one row high by giving index, start and stop the same row. The index is
   // signed and so stops at the largest 32-bit signed value, while start and stop keep the full
   // row.
   void TProcessSelectorLogic::MoveTo(iViewSelection &selection, std::uint32_t row)
   {
      selection.SetRowIndex(static_cast<std::int32_t>(std::min<std::uint32_t>(row, std::numeric_limits<std::int32_t>::max())));
      selection.SetStartRow(row);
      selection.SetStopRow(row);
   }

   void TProcessSelectorLogic::ShowTimeStamp(iViewFile *file, std::uint32_t row)
   {
      if(!FTimeStampVisible || file == nullptr || !file->GetHasTimeStamp())
         return;
      FTimeStampText = file->GetTimeStampString(row);
      FView.Changed(TSelectorPart::TimeStamp);
   }

   // Moves the existing selection to another output instead of making a new one: it is taken out
   // of the model, given the new field and columns, and added again. An index of -1 or past the
   // list is ignored.
   void TProcessSelectorLogic::ItemChosen(int index)
   {
      iViewSelection *const selected = Selected();
      if(selected == nullptr || index < 0 || static_cast<std::size_t>(index) >= FItems.size())
         return;
      FItemIndex = index;
      iProcessFieldInfo *const field = FItems[static_cast<std::size_t>(index)].Holder->ProcessFieldInfo.get();
      // The removal must not hand the colour back: the selection keeps it.
      selected->SetRecycleColor(false);
      FGraphModel->RemoveSelection(selected);
      // Subscribers hear of the removal while the selection still carries its old field and
      // columns; the new ones are set only afterwards.
      FGraphModel->NotifySubscribers(this, ViewMessage::SelectionRemoved, InterfaceTag(selected));
      selected->SetProcessInfo(field);
      selected->SetStartColumn(field->GetStartColumn());
      selected->SetStopColumn(field->GetStopColumn());
      FGraphModel->AddSelection(selected);
      if(FKind != TSelectorKind::Rainflow)
      {
         // Selected again explicitly after having been removed and added.
         FGraphModel->SetSelectedSelection(selected);
         FGraphModel->SelectionChanged(selected);
      }
      UpdateInfo();
   }

   // Source 0 is the record value, a row, and takes effect at once. Source 1 is a typed record
   // number: the selection moves at once, but the field's text is replaced only by the delayed
   // write-back. Any other source is ignored.
   void TProcessSelectorLogic::RecordChanged(int source, std::int64_t value, std::string const &text)
   {
      iViewSelection *const selected = Selected();
      if(selected == nullptr)
         return;
      iViewFile *const file = selected->GetViewFile();
      if(source == 0)
      {
         FRecordValue = value;
         if(FKind != TSelectorKind::Rainflow)
            // A typed record waiting to come back comes back now.
            TQelOneShot::ExecuteAll();
         // The write-back may have ended the selection's life; ask again.
         iViewSelection *const still = Selected();
         // Only the pointers are compared; the old one is not used until it proves to be the
         // current selection.
         if(still != selected)
            return;
         // Read from FRecordValue and not from the argument, since a write-back run above stores
         // its own row there through SetRecord.
         std::uint32_t const row = RowOf(FRecordValue);
         MoveTo(*selected, row);
         ShowTimeStamp(file, row);
         FGraphModel->SelectionChanged(selected);
      }
      else if(source == 1)
      {
         std::int64_t record = 0;
         // Text that is not a whole number, such as a half-typed one, leaves selection and fields
         // as they are; spaces around the number are allowed.
         if(!TryStrToInt64(Trim(text), record) || file == nullptr)
            return;
         std::uint32_t const row = file->GetRowIndex(RowOf(record));
         MoveTo(*selected, row);
         ShowTimeStamp(file, row);
         FGraphModel->SelectionChanged(selected);
         // The spin edit holds the row at once, its text as typed: leaving
         // the field before the write-back keeps the typed record.
         FRecordValue = row;
         FView.Changed(TSelectorPart::TypedRecord);
         StartBackset(row);
      }
      else
         return;
      UpdateInfo();
   }

   // Gives the record number to show for a row value. The range is checked before the value is
   // narrowed, so a negative or too large row gives an empty text instead of some other row's
   // record.
   std::string TProcessSelectorLogic::RecordValueText(std::int64_t row)
   {
      iViewSelection *const selected = Selected();
      if(selected == nullptr || row < 0 || row > MaxRow)
         return {};
      return RecordText(selected->GetViewFile(), static_cast<std::uint32_t>(row));
   }

   void TProcessSelectorLogic::RecordNumberEditChange()
   {
      iViewSelection *const selected = Selected();
      iViewFile *const file = selected != nullptr ? selected->GetViewFile() : nullptr;
      if(file == nullptr)
         return;
      std::uint32_t row = 0;
      // An up-down step in the FFT dialog counts rows, not record numbers: row 12 with a change of
      // -1 goes to row 11. The sum is taken in 64 bits and RowOf holds it at 0 or above.
      if(FKind == TSelectorKind::FFT && FUpDownLastChange != 0)
         row = RowOf(std::int64_t{selected->GetRowIndex()} + FUpDownLastChange);
      else
      {
         // A value that rounds to 0 leaves the histogram's selection where it is.
         if(FKind == TSelectorKind::Histogram && std::nearbyint(FNumberEditValue) == 0)
            return;
         row = RowOfRecord(*file, FNumberEditValue);
      }
      ShowTimeStamp(file, row);
      MoveTo(*selected, row);
      FGraphModel->SelectionChanged(selected);
      // The up-down is set from the row reached, so it shows a record the file has; for row 0 that
      // is the record of row 1.
      SetUpDown(RecordOf(*file, row));
      UpdateInfo();
   }

   void TProcessSelectorLogic::StartBackset(std::uint32_t row)
   {
      // Stored outside the scheduled call, which reads it only when it runs. The rainflow dialog
      // starts again without cancelling, and any run still writes the latest row typed.
      FValueToBackset = row;
      if(FKind != TSelectorKind::Rainflow)
         CancelBackset();
      TQelOneShot::start(TQelOneShotMethod(this, &TProcessSelectorLogic::DelayedBacksetValue), BacksetDelay());
   }

   void TProcessSelectorLogic::CancelBackset()
   {
      // Names the same object and method as StartBackset does; the two must stay alike for the
      // waiting call to be found.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TProcessSelectorLogic::DelayedBacksetValue));
   }

   void TProcessSelectorLogic::DelayedBacksetValue()
   {
      // The bounds are read now and not when the call was scheduled, so a range changed in the
      // meantime is kept.
      SetRecord(FRecordMin, FRecordMax, FValueToBackset);
   }

   // Without a suitable selection the FFT and histogram dialogs keep their last text and the view
   // is not told; the rainflow dialog empties its text and tells the view. The FFT dialog also
   // keeps its text for a selection that is not a row.
   void TProcessSelectorLogic::UpdateInfo()
   {
      iViewSelection *const selected = Selected();
      switch(FKind)
      {
      case TSelectorKind::FFT:
         if(selected == nullptr || selected->GetSelectionType() != stRow)
            return;
         FInfo = FFTSelectorInfo(*selected);
         break;
      case TSelectorKind::Histogram:
         if(selected == nullptr)
            return;
         FInfo = HistogramSelectorInfo(*selected);
         break;
      case TSelectorKind::Rainflow:
         FInfo = selected != nullptr ? RainflowSelectorInfo(*selected) : TLines{};
         break;
      }
      FView.Changed(TSelectorPart::Info);
   }

   void TProcessSelectorLogic::OkButtonClick()
   {
      // The rainflow dialog drops a typed record still waiting to be written back, while the other
      // two run theirs after the close has been announced.
      if(FKind == TSelectorKind::Rainflow)
         CancelBackset();
      // Set before the view is told, so that it already holds when the view reacts.
      FCloseAsked = true;
      FView.Changed(TSelectorPart::Close);
      if(FKind != TSelectorKind::Rainflow)
         TQelOneShot::ExecuteAll();
   }
}
