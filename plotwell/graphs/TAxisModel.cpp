/*
 * Keeps a window of rows or time over data files and fills chart series with the points that fall
 * into it. Position, interval and record count describe the window; grid messages, paging and the
 * scroll bar move it. Scroll works out the rows for each series and either trims and extends its
 * points or rebuilds them through LoadRows, which hands wide windows to LoadEnvelope. Which way is
 * open rests on two records shared by all instances: the series with one point per row, and those
 * that hold an envelope. A graph model with a chart must be there before a series can be made.
 */
#include "plotwell/graphs/TAxisModel.h"

#include "plotwell/datafiles/iCDFFile.h"
#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/graphs/ChartStyles.h"
#include "plotwell/graphs/GraphScrolling.h"
#include "plotwell/graphs/TScrollBar.h"
#include "plotwell/graphs/TSelectionStatistics.h"
#include "plotwell/graphs/TSeriesEnvelope.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace Plotwell
{
   namespace
   {
      // Positions and time stamps are days as doubles, while FGraphInterval is whole nanoseconds;
      // 24 * 3600 * 1e9 = 8.64e13 converts between the two.
      constexpr double NsPerDay = 8.64e13;
      // Series built from more rows than this show their progress.
      constexpr std::uint32_t SeriesBusyRows = 10000;
      // Rows between two progress steps. LoadRows steps at offsets that are multiples of it,
      // LoadEnvelope whenever a run of values carries its total over a multiple.
      constexpr std::uint32_t SeriesBusyStep = 4096;
      // Deleting more points than this from the end goes in one block.
      constexpr std::uint32_t BlockDeleteFrom = 499;
      // A window of more rows than this many a pixel column is loaded as its
      // envelope: more points could not be told apart on the screen.
      constexpr std::uint32_t EnvelopePointsPerColumn = 4;

      // Halves to even, as the default rounding mode does.
      std::uint32_t RoundRow(double value) noexcept
      {
         // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
         double const rounded = std::nearbyint(value);
         // Written as a negation so that NaN, for which a comparison is false, also ends up as row
         // 0.
         if(!(rounded > 0))
            return 0;
         // Converting a double outside the target's range is undefined behaviour, so large values
         // and infinity are held at the greatest row number before the cast.
         if(rounded >= 4294967295.0)
            return 4294967295u;
         return static_cast<std::uint32_t>(rounded);
      }

      // Rounds to a signed 32-bit number for scroll-bar settings and for rows handed out as
      // signed. Values outside the range are pinned to its ends.
      std::int32_t RoundSigned(double value) noexcept
      {
         double const rounded = std::nearbyint(value);
         // NaN needs a test of its own: neither range check below would catch it, and casting it
         // is undefined.
         if(std::isnan(rounded))
            return 0;
         if(rounded <= -2147483648.0)
            return std::numeric_limits<std::int32_t>::min();
         if(rounded >= 2147483647.0)
            return std::numeric_limits<std::int32_t>::max();
         return static_cast<std::int32_t>(rounded);
      }

      // Rounds a count of nanoseconds to 64 bits. The limits of 9.2e18 lie a little inside the
      // type's range of about 9.22e18, so the cast cannot overflow; they are reached at about
      // 106,481 days.
      std::int64_t RoundNs(double value) noexcept
      {
         double const rounded = std::nearbyint(value);
         if(std::isnan(rounded))
            return 0;
         if(rounded <= -9.2e18)
            return std::numeric_limits<std::int64_t>::min();
         if(rounded >= 9.2e18)
            return std::numeric_limits<std::int64_t>::max();
         return static_cast<std::int64_t>(rounded);
      }

      // Tells whether a selection covers a column or a segment of one; SelectionAdded makes series
      // for these two kinds only.
      bool ColumnKind(iViewSelection *selection)
      {
         TSelectionType const type = selection->GetSelectionType();
         return type == stColumn || type == stColumnSegment;
      }

      std::uint32_t DefaultRecords()
      {
         iViewController *const controller = ViewControl();
         return controller != nullptr ? controller->GetDefaultNumberOfRecords() : 1000;
      }

      bool Tracing() { return TraceListening("trace"); }

      std::string DateText(double value) { return FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value); }

      iViewSelection *SelectionOf(Chart::Series const &series)
      {
         // The cast back is right because SelectionAdded stores an iViewSelection pointer in Tag.
         // Callers test the result for null, as a series need not have a selection.
         return static_cast<iViewSelection *>(series.Tag);
      }

      // Series whose points are one per row of their rows displayed, in row
      // order: only those may lose points by count when they scroll. One
      // set for every axis model, as scrolling all axes visits the series
      // of the others.
      std::unordered_set<Chart::Series const *> &AlignedSeries()
      {
         // The keys are addresses. An entry must go before its series is destroyed, as DropSeries
         // and SelectionRemoved see to, or a later series at the same address would take over its
         // state.
         static std::unordered_set<Chart::Series const *> series;
         return series;
      }

      // An envelope shown, with the pixel columns it was made for and,
      // when it was read whole, what a scroll of its window keeps of it.
      struct TShownEnvelope
      {
         // Compared with the present width of the plot to see whether the envelope still fits the
         // screen.
         std::uint32_t Columns = 0;
         // Null when reading was cancelled: an incomplete envelope lends nothing to the next
         // window.
         std::shared_ptr<TSeriesEnvelope const> Envelope;
         // File and Column tell whether a later load reads the same data. The file pointer is only
         // compared, not followed.
         iViewFile const *File = nullptr;
         std::int32_t Column = 0;
      };

      // Series that hold the envelope of their rows displayed, not their rows.
      std::unordered_map<Chart::Series const *, TShownEnvelope> &EnvelopeSeries()
      {
         static std::unordered_map<Chart::Series const *, TShownEnvelope> series;
         return series;
      }

      void ShowIfAny(Chart::Axis *axis, bool visible)
      {
         if(axis != nullptr)
            axis->Visible = visible;
      }
   }

   // The reason for a load. LoadRows decides by it which labels the points get, whether rows
   // stamped before the window are left out, and what stands in for a value that is not finite.
   enum class TAxisModel::TLoad : std::uint8_t
   {
      // The whole window anew into a cleared series, from AddAllPoints.
      Rebuild,
      // The window was put at a new position and width, from MoveTo.
      MoveTo,
      // First fill of a series just made by SelectionAdded.
      Added,
      // Reload after the selection itself was edited, from SelectionChanged.
      Changed,
      // Rows that join in front of the points shown when ScrollSeries goes backwards.
      Back,
      // Rows that join after the points shown when ScrollSeries goes forwards.
      Forward
   };

   // What a load reports back. SetAligned takes one_per_row, and ScrollSeries compares the X
   // bounds with the points already there.
   struct TAxisModel::TLoadResult
   {
      // Each row of the range gave one point, in ascending X.
      bool one_per_row = true;
      std::size_t added = 0;
      // The bounds start as infinities the wrong way round, so the first point sets both. A load
      // that added nothing then also passes the order checks in ScrollSeries, as -infinity lies
      // below any first X there and +infinity above any last one.
      double lowest_x = std::numeric_limits<double>::infinity();
      double highest_x = -std::numeric_limits<double>::infinity();
   };

   TAxisModel::TAxisModel() = default;

   TAxisModel::~TAxisModel()
   {
      // The pending one-shots are bound to this object, so they are cancelled before anything is
      // torn down; else one could fire into a destroyed model.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TAxisModel::DelayedMoveToSelectionExtents));
      TQelOneShot::cancel(TQelOneShotMethod(this, &TAxisModel::RefineEnvelopes));
      Cleanup();
   }

   TMessageSet TAxisModel::GetSubscribedMessages()
   {
      return {181, 182, 183, 184, 188, 189, 190, 193, 194, 207, 215, 216};
   }

   void TAxisModel::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag tag)
   {
      // The tag carries an interface pointer whose kind depends on the message. A tag that does
      // not yield the expected interface is ignored.
      switch(ObsMessage)
      {
      case ViewMessage::SelectionEdited:
         if(iViewSelection *const selection = TagInterface<iViewSelection>(tag))
            SelectionChanged(selection);
         break;
      case ViewMessage::SelectionAdded:
         if(iViewSelection *const selection = TagInterface<iViewSelection>(tag))
            SelectionAdded(selection);
         break;
      case ViewMessage::SelectionRemoved:
         if(iViewSelection *const selection = TagInterface<iViewSelection>(tag))
            SelectionRemoved(selection);
         break;
      case ViewMessage::SelectionResized:
         if(iViewSelection *const selection = TagInterface<iViewSelection>(tag))
            SelectionResized(selection);
         break;
      case ViewMessage::RebuildSeries:
         // Nothing is loaded here. The selections are only marked, and ScrollSeries builds their
         // series anew when the window next moves.
         SetDrawAllPointsNextTime(true);
         break;
      case ViewMessage::TopRowChanged:
      {
         // AxisScroll sets this flag while it moves the grid itself. Without the test, the message
         // coming back from its own move would switch synchronizing off and scroll a second time.
         if(FIgnoreGridScroll)
            break;
         // The user scrolled a grid: the axes go their own ways again.
         if(FGraphModel != nullptr && FGraphModel->GetSynchronize())
         {
            FGraphModel->SetSynchronize(false);
            NotifyGraph(ViewMessage::SynchronizeOff, 0);
         }
         iViewFile *const file = TagInterface<iViewFile>(tag);
         // Only the grid of the controlling file moves the window. For another file the window
         // stays, though the message below still goes out to the graph.
         if(file != nullptr && file == FControllingViewFile)
         {
            file->SetAxisType(FAxisType);
            iViewController *const controller = ViewControl();
            // A grid at the file's end leaves the window at its last start:
            // the window holds the grid's rows and no empty stretch after them.
            if(controller != nullptr && dynamic_cast<iGraphModel *>(controller->GetGraphModel()) != nullptr)
               Scroll(std::min(file->GetPosition(), LastWindowPosition()));
         }
         NotifyGraph(ViewMessage::AxisFollowedGrid, InterfaceTag(static_cast<iAxisModel *>(this)));
         break;
      }
      case ViewMessage::GraphWindowClosing:
         // The selections are released while FGraphModel is still set, since Cleanup clears it.
         // The loop walks a copy of the list, so a change to the graph's own list meanwhile cannot
         // upset it.
         if(FGraphModel != nullptr)
            for(IntfPtr<iViewSelection> const &selection: TSelectionList(FGraphModel->GetSelections()))
               if(selection->GetAxisModel() == this)
                  selection->SetAxisModel(nullptr);
         Cleanup();
         break;
      default:
         break;
      }
   }

   iViewFile *TAxisModel::GetViewFile(std::int32_t index)
   {
      // An index outside the list throws EListError rather than giving null, so callers need not
      // test the result for a bad index.
      if(index < 0 || static_cast<std::size_t>(index) >= FViewFiles.size())
         throw EListError("view file index " + IntToStr(index) + " out of bounds");
      return FViewFiles[static_cast<std::size_t>(index)].get();
   }

   void TAxisModel::PutViewFile(std::int32_t index, iViewFile *file)
   {
      if(index < 0 || static_cast<std::size_t>(index) >= FViewFiles.size())
         throw EListError("view file index " + IntToStr(index) + " out of bounds");
      // Replaces the list entry alone. Subscriptions and the controlling file stay as they are;
      // AddViewFile and ForgetViewFile are the methods that look after those.
      FViewFiles[static_cast<std::size_t>(index)] = file;
   }

   bool TAxisModel::ViewFileRepresented(iViewFile *file)
   {
      // Files are told apart by address. AddViewFile and SetControllingViewFile ask this first, so
      // that they do not subscribe to a file they already hold.
      return std::any_of(FViewFiles.begin(), FViewFiles.end(), [&](auto const &each) { return each.get() == file; });
   }

   void TAxisModel::SetGraphModel(iGraphModel *model)
   {
      // The graph's axis type is written straight to the member, not through SetAxisType, so no
      // series is reloaded and no message goes out. A null model leaves the type as it was.
      FGraphModel = model;
      if(model != nullptr)
         FAxisType = model->GetAxisType();
   }

   Chart::Chart *TAxisModel::GraphChart() const
   {
      // Asked afresh on each call and not kept, as the form may come and go. Null means no graph
      // model or no form, and a chart that is not null therefore implies that FGraphModel is set;
      // several methods lean on that.
      if(FGraphModel == nullptr)
         return nullptr;
      iGraphForm *const form = FGraphModel->GetGraphForm();
      return form != nullptr ? form->GetChart() : nullptr;
   }

   bool TAxisModel::OnThisAxis(iViewSelection *selection) const
   {
      // Null counts as not on the axis, so a graph's selected selection may be passed without a
      // test, as SelectAxis does.
      return selection != nullptr && selection->GetAxisModel() == static_cast<iAxisModel const *>(this);
   }

   void TAxisModel::NotifyGraph(std::uint32_t message, TObserverTag tag)
   {
      if(FGraphModel != nullptr)
         FGraphModel->NotifySubscribers(this, message, tag);
   }

   // ---- files

   void TAxisModel::AddViewFile(iViewFile *file)
   {
      // SelectionAdded calls this for each selection it attaches, so a file already held must pass
      // without a second entry or subscription.
      if(file == nullptr || ViewFileRepresented(file))
         return;
      FViewFiles.emplace_back(file);
      FControllingViewFile = file;
      file->SetAxisType(FAxisType);
      file->Subscribe(this);
      // The model's name and its width in records come from the first file alone. Later files join
      // the window as it stands, though each becomes the controlling file.
      if(FViewFiles.size() != 1)
         return;
      TViewFileType const type = file->GetFileType();
      FName = file->GetPlainFilename();
      // For these types the array id goes into the name: a file "run" with array 3 is named
      // "run_Array 3".
      if(type == ftClassic || type == ftFSF || type == ftPRA)
         if(auto *const array_file = dynamic_cast<iCDFFile *>(file))
            FName += "_Array " + IntToStr(array_file->GetArrayID());
      std::uint32_t const records = DefaultRecords();
      TSelectionList const selections = FGraphModel != nullptr ? FGraphModel->GetSelections() : TSelectionList();
      if(selections.empty())
      {
         std::uint32_t const lines = file->GetTotalLines();
         // Without selections the window takes the default count, or one less than the lines of a
         // shorter file: 400 lines against a default of 1000 give 399. An empty file gives 0 and
         // does not wrap below it.
         SetGraphNumberOfRecords(lines < records ? (lines > 0 ? lines - 1 : 0) : records);
         return;
      }
      // Data rows count from 1, so a start of 0 is corrected in the selection itself.
      if(selections.front()->GetStartRow() < 1)
         selections.front()->SetStartRow(1);
      std::uint32_t start = selections.front()->GetStartRow();
      std::uint32_t stop = selections.front()->GetStopRow();
      for(IntfPtr<iViewSelection> const &selection: selections)
      {
         start = std::min(start, selection->GetStartRow());
         stop = std::min(stop, selection->GetStopRow());
      }
      if(stop < start)
         std::swap(start, stop);
      // Both ends belong to the span, hence the added 1: rows 101 to 300 give 200. Should the sum
      // wrap to 0, the next statement takes the default count.
      std::uint32_t const span = stop - start + 1;
      SetGraphNumberOfRecords(span != 0 && span < records ? span : records);
   }

   void TAxisModel::ForgetViewFile(iViewFile *file)
   {
      auto const at = std::find_if(FViewFiles.begin(), FViewFiles.end(), [&](auto const &each) { return each.get() == file; });
      if(at == FViewFiles.end())
         return;
      // The file is used before its entry is erased, because the entry may hold the last reference
      // to it.
      file->UnSubscribe(this);
      FViewFiles.erase(at);
      // FControllingViewFile must not go on pointing at a file that is no longer held, so the
      // first file takes its place.
      if(FControllingViewFile == file)
         FControllingViewFile = File0();
   }

   void TAxisModel::SetControllingViewFile(iViewFile *file)
   {
      // Null is a valid choice: it clears the controlling file and leaves the list and the
      // subscriptions alone.
      if(file == nullptr)
      {
         FControllingViewFile = nullptr;
         return;
      }
      if(!ViewFileRepresented(file))
         AddViewFile(file);
      FControllingViewFile = file;
      file->SetAxisType(FAxisType);
   }

   void TAxisModel::Reset()
   {
      if(FViewFiles.empty())
         return;
      // The further files are unsubscribed before the list is cut, since the resize gives up the
      // list's references to them.
      for(std::size_t i = 1; i < FViewFiles.size(); ++i)
         FViewFiles[i]->UnSubscribe(this);
      FViewFiles.resize(1);
      FControllingViewFile = File0();
      File0()->SetAxisType(FAxisType);
      File0()->SetPosition(FPosition);
   }

   void TAxisModel::Cleanup()
   {
      // Runs when the graph window closes and again from the destructor, so it has to bear a
      // second run. The file list stays filled; only the subscriptions, the controlling file and
      // the graph model go. After it GraphChart gives null, and methods that need a graph return
      // early.
      FControllingViewFile = nullptr;
      for(IntfPtr<iViewFile> const &file: FViewFiles)
         file->UnSubscribe(this);
      FGraphModel = nullptr;
   }

   // ---- the window's width

   double TAxisModel::GetGraphInterval()
   {
      return static_cast<double>(FGraphInterval) / NsPerDay;
   }

   // Gives the first and last row of the window on a record axis, for the two setters of its
   // width. As a side effect a negative position is set to 0 for good.
   std::pair<std::uint32_t, std::uint32_t> TAxisModel::RecordAxisRows(iViewFile &file)
   {
      if(FPosition < 0)
         FPosition = 0;
      std::uint32_t const start = RoundRow(FPosition);
      // With time stamps the last row is looked up one interval after the first row's stamp.
      // Without them it is counted: position 101 and 50 records end at row 150. That sum is made
      // in double, so a count of 0 does not wrap around.
      std::uint32_t const stop = file.GetHasTimeStamp()
         ? file.GetRowIndex(file.GetTimeStamp(start) + Interval())
         : RoundRow(FPosition + FGraphNumberOfRecords - 1);
      return {start, stop};
   }

   // Sets the width as time and derives the record count from it. SetGraphNumberOfRecords then
   // works the interval out again from the rows found, so the value kept may differ from the one
   // asked for.
   void TAxisModel::SetQelGraphInterval(std::int64_t nanoseconds)
   {
      FGraphInterval = nanoseconds;
      iViewFile *const file = File0();
      if(file == nullptr)
         return;
      if(FAxisType == atRecordNumberAxis)
      {
         auto const [start, stop] = RecordAxisRows(*file);
         // A range of one row, or one that runs backwards, leaves the record count as it was and
         // the interval as just set.
         if(start < stop)
            SetGraphNumberOfRecords(stop - start + 1);
      }
      else
      {
         std::uint32_t const start = file->GetRowIndex(FPosition);
         std::uint32_t const stop = file->GetRowIndex(FPosition + Interval());
         // Stamps that fall back give no width in rows.
         SetGraphNumberOfRecords(stop >= start ? stop - start + 1 : 1);
      }
      // Sent for both axis types, and even if the count did not change. SetGraphNumberOfRecords
      // called on its own sends nothing.
      NotifyGraph(ViewMessage::GraphWidthChanged, 0);
   }

   void TAxisModel::SetGraphNumberOfRecords(std::uint32_t count)
   {
      // The count is kept even when there is no file yet; the interval then stays as it was.
      FGraphNumberOfRecords = count;
      iViewFile *const file = File0();
      if(file == nullptr)
         return;
      if(FAxisType == atRecordNumberAxis)
      {
         auto const [start, stop] = RecordAxisRows(*file);
         FGraphInterval = RoundNs((file->GetTimeStamp(stop) - file->GetTimeStamp(start)) * NsPerDay);
         return;
      }
      std::uint32_t const lines = file->GetTotalLines();
      // Start and stop are 64 bits wide, so a start row plus a large count cannot wrap past the
      // check against the file's lines.
      std::uint64_t const start = file->GetRowIndex(FPosition);
      // The last row of the window: start 10 and count 5 give 14. A count of 0 gives the start row
      // itself, not the one before it.
      std::uint64_t const stop = start + count - (count > 0 ? 1 : 0);
      bool const tracing = Tracing();
      if(stop <= lines)
      {
         auto const first = static_cast<std::uint32_t>(start), last = static_cast<std::uint32_t>(stop);
         if(tracing)
         {
            trace("5503 TimeStamp A: " + DateText(file->GetTimeStamp(first)));
            trace("     TimeStamp B: " + DateText(file->GetTimeStamp(last)));
         }
         // The window reaches 1000 ns past its last record.
         FGraphInterval = RoundNs(file->GetTimeStamp(last) * NsPerDay) - RoundNs(file->GetTimeStamp(first) * NsPerDay) + 1000;
      }
      else if(lines > 0)
      {
         // The window runs past the file's end, so its last stamp cannot be read and is estimated:
         // 200 records over a file of 100 lines that spans one hour come to two hours. An empty
         // file never gets here, which rules out a division by zero.
         if(tracing)
         {
            trace("5491 Tsi = " + IntToStr(static_cast<std::int64_t>(start)));
            trace("     Tsl = " + IntToStr(static_cast<std::int64_t>(stop)));
            trace("TimeStamp A: " + DateText(file->GetTimeStamp(1)));
            trace("TimeStamp B: " + DateText(file->GetTimeStamp(lines)));
         }
         // The file's average spacing times the count.
         FGraphInterval = RoundNs(static_cast<double>(count) / lines * (file->GetTimeStamp(lines) - file->GetTimeStamp(1)) * NsPerDay);
      }
   }

   void TAxisModel::SetGraphInterval(double days)
   {
      // The width goes through SetQelGraphInterval, which also sets the record count and tells the
      // graph. The labels below are chosen from the days asked for, not from the interval as it
      // was worked out again.
      SetQelGraphInterval(RoundNs(days * NsPerDay));
      ApplyIntervalLabels(days);
   }

   void TAxisModel::ApplyIntervalLabels(double days)
   {
      if(FAxis == nullptr)
         return;
      TFormatSettings const settings = FormatSettings();
      // Above a quarter of a day the labels carry the date and may take two lines. From three to
      // six hours they show seconds, and below three hours the short time format of the settings
      // is used.
      if(days > 0.25)
      {
         FAxis->LabelsMultiLine = true;
         FAxis->DateTimeFormat = DateLabelFormat(settings.ShortDateFormat);
      }
      else
      {
         FAxis->LabelsMultiLine = false;
         FAxis->DateTimeFormat = days >= 0.125 ? std::string("hh:mm:ss") : settings.ShortTimeFormat;
      }
   }

   // Cuts the short date format at its first time field and adds hours and minutes. "yyyy-mm-dd
   // hh:nn:ss.zzz" stops at the first h, loses the blank before it and becomes "yyyy-mm-dd hh:mm".
   std::string TAxisModel::DateLabelFormat(std::string const &short_date_format)
   {
      // The readers put whole stamps into the short date format
      // ("yyyy-mm-dd hh:nn:ss.zzz"): only its date goes before the time.
      std::size_t end = 0;
      // The opening quote character while the walk is inside quoted text, else 0. Letters in
      // quotes are literal text, so an h or s there must not end the date.
      char quote = 0;
      for(std::size_t i = 0; i < short_date_format.size(); ++i)
      {
         char const c = short_date_format[i];
         if(quote != 0)
         {
            if(c == quote)
               quote = 0;
            // end is one past the last character kept. It moves on inside quotes too, or a quoted
            // part at the end of the date would be cut off.
            end = i + 1;
            continue;
         }
         // Either quote character opens a literal, and only the same one closes it: an apostrophe
         // between double quotes is plain text.
         if(c == '\'' || c == '"')
         {
            quote = c;
            end = i + 1;
            continue;
         }
         char const upper = AsciiUpper(c);
         std::string_view const rest = std::string_view(short_date_format).substr(i);
         // An A ends the date only as the beginning of a half-day marker; any other A stays part
         // of the date.
         bool const half_day = upper == 'A' && (StartsText("am/pm", rest) || StartsText("a/p", rest) || StartsText("ampm", rest));
         // M is not in this list, because before the first time field it stands for the month.
         if(upper == 'H' || upper == 'N' || upper == 'S' || upper == 'Z' || upper == 'T' || upper == 'C' || c == ':'
            || half_day)
            break;
         end = i + 1;
      }
      std::string date = short_date_format.substr(0, end);
      // The blanks between date and time are dropped, as the time added below brings its own
      // space.
      while(!date.empty() && (date.back() == ' ' || date.back() == '\t'))
         date.pop_back();
      // A format that begins with a time field has no date to keep and gives the time alone.
      return date.empty() ? std::string("hh:mm") : date + " hh:mm";
   }

   void TAxisModel::SetIndexType(TIndexType value)
   {
      if(value == FIndexType)
         return;
      // The index type decides whether the end of a window is reckoned in time or in records;
      // CalculateScrollingRange, MoveTo, SelectionAdded and SelectionChanged all ask it.
      FIndexType = value;
      ResizeAxis(false);
   }

   // Counts the rows that a width in days would span from the present position, without changing
   // the window.
   std::int32_t TAxisModel::NumberOfRecordsInInterval(double interval)
   {
      iViewFile *const file = File0();
      if(file == nullptr)
         return 0;
      if(FAxisType == atRecordNumberAxis)
      {
         std::uint32_t const start = RoundRow(FPosition);
         // Without time stamps the interval has no bearing on the result, which then comes from
         // the record count of the window.
         std::uint32_t const stop = file->GetHasTimeStamp()
            ? file->GetRowIndex(file->GetTimeStamp(start) + interval)
            : RoundRow(static_cast<double>(start) + FGraphNumberOfRecords - 1);
         // The subtraction is signed, so a lookup that falls back gives zero or less and not a
         // huge number: start 50 and stop 45 give -4.
         return static_cast<std::int32_t>(static_cast<std::int64_t>(stop) - start + 1);
      }
      if(Tracing())
      {
         trace("FloatPosition = " + DateText(FPosition));
         trace("FloatPosition + Interval = " + DateText(FPosition + interval));
      }
      return static_cast<std::int32_t>(static_cast<std::int64_t>(file->GetRowIndex(FPosition + interval))
         - file->GetRowIndex(FPosition) + 1);
   }

   // ---- rows and positions

   double TAxisModel::RowToPosition(iViewFile *file, std::uint32_t row)
   {
      // On a time axis the position is the row's stamp in days, on a record axis the row number
      // itself. Without a file it is 0.
      if(file == nullptr)
         return 0;
      std::uint32_t const lines = file->GetTotalLines();
      if(row > lines)
         row = lines > 0 ? lines - 1 : 0;
      return FAxisType == atDateTimeAxis ? file->GetTimeStamp(row) : static_cast<double>(row);
   }

   double TAxisModel::RowToPosition(iViewSelection *selection, std::uint32_t row)
   {
      iViewFile *const file = selection != nullptr ? selection->GetViewFile() : nullptr;
      if(file == nullptr)
         return 0;
      row = std::min(row, file->GetTotalLines());
      return FAxisType == atDateTimeAxis ? file->GetTimeStamp(row) : static_cast<double>(row);
   }

   std::uint32_t TAxisModel::PositionToRow(iViewSelection *selection, double position)
   {
      // On a record axis the result is at least 1, and NaN gives 1 as well, since it is not
      // greater than 1. On a time axis the file looks the stamp up.
      if(FAxisType != atDateTimeAxis)
         return position > 1.0 ? RoundRow(position) : 1;
      iViewFile *const file = selection != nullptr ? selection->GetViewFile() : nullptr;
      return file != nullptr ? file->GetRowIndex(position) : 0;
   }

   std::int32_t TAxisModel::PositionToRow(iViewFile *file, double position)
   {
      // The file's row index is unsigned, so it is held at the greatest signed 32-bit number
      // before the cast.
      if(FAxisType == atDateTimeAxis)
         return file != nullptr ? static_cast<std::int32_t>(std::min<std::uint32_t>(file->GetRowIndex(position), 2147483647u)) : 0;
      // Unlike the overload for a selection, this one sets no lower limit: a position of -3.2
      // gives row -3, and callers must allow for that.
      return RoundSigned(position);
   }

   std::int32_t TAxisModel::GetRowPosition()
   {
      return PositionToRow(File0(), FPosition);
   }

   void TAxisModel::SetRowPosition(std::uint32_t row)
   {
      // Only the position is stored; neither the series nor the axis limits move until the window
      // is scrolled or refreshed.
      FPosition = RowToPosition(File0(), row);
   }

   // ---- extents

   void TAxisModel::GetSelectionMaxMin(iViewSelection *selection, double &maximum, double &minimum)
   {
      // The maximum comes first in the parameter list, here and in the calls. On a record axis the
      // extents are simply the selection's rows.
      if(FAxisType == atRecordNumberAxis)
      {
         minimum = selection->GetStartRow();
         maximum = selection->GetStopRow();
         return;
      }
      iViewFile *const file = selection->GetViewFile();
      if(file == nullptr)
      {
         minimum = maximum = 0;
         return;
      }
      // Only the stamps at the two ends are read, so these are the true extremes only if the
      // file's stamps ascend.
      minimum = file->GetTimeStamp(selection->GetStartRow());
      maximum = file->GetTimeStamp(selection->GetStopRow());
      if(Tracing())
         trace("Max = " + DateText(maximum));
   }

   void TAxisModel::ResizeAxis(bool all_selections)
   {
      if(FGraphModel == nullptr)
         return;
      // FMinimum and FMaximum become the span over the selections the graph allows, either those
      // on this axis or, on request, those on other axes too. Without a graph or selections the
      // old extents stay.
      TSelectionList const selections = FGraphModel->GetSelections();
      if(selections.empty())
         return;
      // The span starts from a real selection and not from zeros, or it would reach down to 0
      // whatever the data. If no selection is on this axis, the last one in the list serves.
      iViewSelection *first = selections.back().get();
      for(IntfPtr<iViewSelection> const &selection: selections)
         if(OnThisAxis(selection.get()))
         {
            first = selection.get();
            break;
         }
      GetSelectionMaxMin(first, FMaximum, FMinimum);
      for(std::size_t i = 1; i < selections.size(); ++i)
      {
         iViewSelection *const selection = selections[i].get();
         if(!FGraphModel->SelectionAllowed(selection) || !(all_selections || OnThisAxis(selection)))
            continue;
         double maximum = 0, minimum = 0;
         GetSelectionMaxMin(selection, maximum, minimum);
         FMinimum = std::min(FMinimum, minimum);
         FMaximum = std::max(FMaximum, maximum);
      }
      if(Tracing())
      {
         trace("ResizeAxis FMaximum = " + DateText(FMaximum));
         trace("ResizeAxis FMinimum = " + DateText(FMinimum));
      }
      // The step size depends on both extents, so it is worked out again whenever they change; the
      // two setters below do the same.
      UpdateMultiplier();
   }

   void TAxisModel::UpdateMultiplier()
   {
      // About two scroll-bar steps per record; none without lines.
      iViewFile *const file = File0();
      std::uint32_t const lines = file != nullptr ? file->GetTotalLines() : 0;
      // For rows 1 to 1000 in a file of 1000 lines this is 999 / 2000, about half a record for a
      // step.
      FScrollingMultiplier = lines > 0 ? (FMaximum - FMinimum) / (2.0 * lines) : 0;
   }

   void TAxisModel::SetFloatMaximum(double value)
   {
      FMaximum = value;
      UpdateMultiplier();
   }

   void TAxisModel::SetFloatMinimum(double value)
   {
      FMinimum = value;
      UpdateMultiplier();
   }

   void TAxisModel::SetAxisMinMax(double minimum, double maximum)
   {
      // Nothing happens for an empty or reversed range. The test is negated so that a NaN limit is
      // turned away as well.
      if(FAxis == nullptr || !(maximum > minimum))
         return;
      // The order keeps the axis from ever holding a minimum above its maximum.
      if(minimum > FAxis->Maximum())
      {
         // Going from 0-100 to 200-300, the minimum of 200 would stand above the old maximum of
         // 100, so the maximum moves first. Going back to 0-100, the minimum moves first for the
         // same reason.
         FAxis->SetMaximum(maximum);
         FAxis->SetMinimum(minimum);
      }
      else
      {
         FAxis->SetMinimum(minimum);
         FAxis->SetMaximum(maximum);
      }
      FAxis->AdjustMaxMin();
   }

   void TAxisModel::SetValueLabelFormat(Chart::Axis &axis)
   {
      // The limits must be settled before they are read, or the format would be chosen from
      // outdated ones.
      axis.AdjustMaxMin();
      // The greater magnitude of the two ends decides, so an axis from -5e9 to 3 gets exponents.
      // So does one whose ends are both 0, as that lies below the lower bound.
      double const largest = std::max(std::fabs(axis.Maximum()), std::fabs(axis.Minimum()));
      if(largest < 0.0001 || largest > 999999999)
      {
         axis.LabelsExponent = true;
         axis.ValueFormat = std::string("#.0# \"x10\" E+0");
         if(Tracing())
            trace("Exponential");
      }
      else
      {
         axis.LabelsExponent = false;
         axis.ValueFormat = std::string("0.0####");
      }
   }

   // Works out which rows a series needs when the window starts at start_position, and where the
   // window ends. All four results go through the reference parameters; without a file they keep
   // what the caller put in.
   void TAxisModel::CalculateScrollingRange(iViewSelection *selection, std::uint32_t &start_row,
      std::uint32_t &stop_row, double &start_position, double &stop_position)
   {
      if(Tracing())
         trace("CalculateScrollingRange = " + DateText(Interval()));
      iViewFile *const file = selection != nullptr ? selection->GetViewFile() : nullptr;
      if(file == nullptr)
         return;
      // The raised start goes back to the caller too, which is why callers pass a copy and not
      // FPosition.
      if(start_position < FMinimum)
         start_position = FMinimum;
      // A file without time stamps goes by the top row of its grid instead of the position.
      start_row = file->GetHasTimeStamp() ? PositionToRow(selection, start_position) : file->GetTopRow();
      std::uint32_t const lines = file->GetTotalLines();
      if(FIndexType == itDateTime)
      {
         stop_position = start_position + Interval();
         stop_row = std::min(PositionToRow(selection, stop_position), lines);
      }
      else if(FIndexType == itRecordNumber)
      {
         // The sum is made in 64 bits, so a large count cannot wrap to a small row, and is then
         // held at one past the file's last line.
         std::uint64_t const end = static_cast<std::uint64_t>(start_row) + FGraphNumberOfRecords;
         stop_row = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, static_cast<std::uint64_t>(lines) + 1));
         stop_position = RowToPosition(selection, stop_row);
         // Stamps that fall back would put the end before the start; the plain interval then gives
         // the window its width.
         if(stop_position < start_position)
            stop_position = start_position + Interval();
      }
      // A row of margin on each side.
      if(stop_row < 4294967295u)
         ++stop_row;
      // Rows are unsigned: taking one from row 0 would wrap to the greatest number.
      if(start_row > 0)
         --start_row;
      // The margin may not reach outside the selection: a window of rows 100 to 200 widens to 99
      // to 201, and a selection starting at 100 makes it 100 to 201.
      start_row = std::max(start_row, selection->GetStartRow());
      stop_row = std::min(stop_row, selection->GetStopRow());
      // A window wholly beyond the selection comes down to one row and not to a reversed range:
      // rows 599 to 701 against a selection that ends at 500 give row 500 alone.
      if(stop_row < start_row)
         start_row = stop_row;
   }

   // ---- moving the window

   void TAxisModel::AxisScroll(std::int32_t row)
   {
      iViewFile *const file = File0();
      if(file == nullptr)
         return;
      // The old value is put back at the end, not false, so that a nested call does not end the
      // guard of the call around it.
      bool const ignoring = FIgnoreGridScroll;
      FIgnoreGridScroll = true;
      std::uint32_t const top = row > 0 ? static_cast<std::uint32_t>(row) : 0;
      file->SetTopRow(top);
      // The tag is the address of a local variable, so an observer may use the update only during
      // the call and must not keep the pointer.
      TPositionUpdate update{file, top};
      file->NotifySubscribers(this, ViewMessage::MoveGridToRow, reinterpret_cast<TObserverTag>(&update));
      Scroll(file->GetPosition());
      FIgnoreGridScroll = ignoring;
   }

   void TAxisModel::AxisScroll(double position)
   {
      iViewFile *const file = File0();
      if(file == nullptr)
         return;
      bool const ignoring = FIgnoreGridScroll;
      FIgnoreGridScroll = true;
      // The file gets the position itself, and no MoveGridToRow message goes out from here, unlike
      // in the overload that takes a row.
      file->SetPosition(position);
      Scroll(position);
      FIgnoreGridScroll = ignoring;
   }

   double TAxisModel::LastWindowPosition()
   {
      // The width is handed over in the unit of the extents, records or days by axis type, so that
      // the three values can be reckoned with together.
      return LastWindowStart(FMinimum, FMaximum, WindowWidth(FAxisType == atRecordNumberAxis, FGraphNumberOfRecords, Interval()));
   }

   void TAxisModel::NextPage()
   {
      // The last page ends with the last records, not after them.
      double const last = LastWindowPosition();
      // On a record axis position 101 with 100 records goes to 201, unless the last window starts
      // earlier.
      double position = 0;
      if(FAxisType == atDateTimeAxis)
         position = std::min(FPosition + Interval(), last);
      else
         position = std::min(FPosition + FGraphNumberOfRecords, last);
      FDrawAllPointsNextTime = true;
      AxisScroll(position);
   }

   // Goes back by one window, not to the last page of the file.
   void TAxisModel::LastPage()
   {
      double position = 0;
      if(FAxisType == atRecordNumberAxis)
         position = FPosition - FGraphNumberOfRecords;
      else
         position = std::max(FPosition - Interval(), FMinimum);
      FDrawAllPointsNextTime = true;
      AxisScroll(position);
   }

   void TAxisModel::SetAxisType(TViewAxisType value)
   {
      if(value == FAxisType)
         return;
      iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
      // The row is worked out while FPosition and FAxisType still agree on the old unit. Taken
      // after the switch, a row number would be looked up as a time stamp, or the other way round.
      std::uint32_t const row = PositionToRow(selected, FPosition);
      double position = 0;
      if(value == atRecordNumberAxis)
      {
         // A record axis also makes the window's width count in records. A change to a time axis
         // leaves the index type as it is.
         SetIndexType(itRecordNumber);
         position = row;
      }
      else if(selected != nullptr && selected->GetViewFile() != nullptr)
         position = selected->GetViewFile()->GetTimeStamp(row);
      FAxisType = value;
      // The points shown have their X in the old unit, so the Scroll below has to build the series
      // anew; trimming would mix row numbers with time stamps.
      SetDrawAllPointsNextTime(true);
      ResizeAxis(false);
      Scroll(position);
      NotifyGraph(ViewMessage::AxisTypeChanged, InterfaceTag(static_cast<iAxisModel *>(this)));
   }

   void TAxisModel::MoveToSelectionExtents()
   {
      if(FGraphModel == nullptr)
         return;
      // Only column selections on this axis count towards the extents.
      TSelectionList collected;
      for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
         if(OnThisAxis(selection.get()) && ColumnKind(selection.get()))
            collected.push_back(selection);
      if(collected.empty())
         return;
      // The window is to cover everything collected, from the smallest start row to the greatest
      // stop row: rows 10-50 and 40-90 give 10-90.
      std::uint32_t start = collected.front()->GetStartRow(), stop = collected.front()->GetStopRow();
      for(IntfPtr<iViewSelection> const &selection: collected)
      {
         start = std::min(start, selection->GetStartRow());
         stop = std::max(stop, selection->GetStopRow());
      }
      iViewFile *const file = collected.back()->GetViewFile();
      if(file == nullptr)
         return;
      double const position = RowToPosition(file, start);
      double const span = RowToPosition(file, stop) - position;
      // A single row, or stamps that do not rise, give no width to move to. The grid still goes to
      // the start row below.
      if(span > 0)
         MoveTo(position, span);
      else
         trace("MoveToSelectionExtents AnInterval < 0");
      file->SetTopRow(start);
      TPositionUpdate update{file, start};
      file->NotifySubscribers(this, ViewMessage::MoveGridToRow, reinterpret_cast<TObserverTag>(&update));
      SetVerticalAxisLabelFormat();
      NotifyGraph(ViewMessage::AxesLaidOut, 0);
   }

   // Target of the one-shot that SelectionAdded starts. The destructor cancels it under this same
   // method, so the two must name the same one.
   void TAxisModel::DelayedMoveToSelectionExtents()
   {
      MoveToSelectionExtents();
   }

   void TAxisModel::SetScrollbar(TScrollBar *bar)
   {
      // The callback of the old bar refers to this model. Left in place, a bar given up would go
      // on moving the window.
      if(FScrollbar != nullptr && FScrollbar != bar)
         FScrollbar->OnScroll = nullptr;
      FScrollbar = bar;
      if(bar == nullptr)
         return;
      // The bar works in tenths of the axis unit: extents of 1 to 5000 give 0 to 500.
      // ScrollbarScroll multiplies by 10 to get back.
      bar->Min = RoundSigned(FMinimum / 10);
      bar->Max = RoundSigned(FMaximum / 10);
      bar->Position = RoundSigned(FPosition / 10);
      bar->OnScroll = [this](std::int32_t position) { ScrollbarScroll(position); };
   }

   void TAxisModel::ScrollbarScroll(std::int32_t bar_position)
   {
      // The factor is a double, so a large bar position cannot overflow 32 bits.
      Scroll(10.0 * bar_position);
   }

   // ---- series

   TAxisModel::TLoadResult TAxisModel::LoadRows(TLoad operation, iViewSelection *selection, Chart::Series &series,
      std::uint32_t first, std::uint32_t last)
   {
      TLoadResult result;
      iViewFile *const file = selection->GetViewFile();
      if(file == nullptr || last < first)
         return result;
      std::int32_t const column = selection->GetColumnIndex();
      std::uint32_t const lines = file->GetTotalLines();
      // Rows past the end give no point: the walk stops at the file's end.
      if(first == 0 || last > lines)
         result.one_per_row = false;
      // The walk covers real rows only: rows 0 to 120 of a file with 100 lines become 1 to 100.
      first = std::max(first, 1u);
      last = std::min(last, lines);
      // Rows that join a trimmed series are loaded one by one however many they are, since an
      // envelope can only stand for a whole window.
      bool const scrolling_rows = operation == TLoad::Back || operation == TLoad::Forward;
      std::shared_ptr<TSeriesEnvelope const> before;
      if(!scrolling_rows)
      {
         auto const shown = EnvelopeSeries().find(&series);
         if(shown != EnvelopeSeries().end())
         {
            // A scrolled window may keep columns of the envelope it had.
            if(FKeepEnvelopeColumns && shown->second.File == file && shown->second.Column == column)
               before = shown->second.Envelope;
            // Erasing the entry does not end the old envelope if its columns are to be kept, as
            // before shares ownership of it.
            EnvelopeSeries().erase(shown);
            if(series.Count() > 0)
               series.Clear();   // an envelope is of its window only: nothing of it joins another's
         }
      }
      // Tested again after the rows were limited, because a window past the file's end has nothing
      // left. It comes after the envelope was cleared, so that no old points remain.
      if(last < first)
         return result;
      // A chart of no size yet has no resolution to load to: every row.
      std::uint32_t const columns = EnvelopeColumns(series);
      // A plot 800 pixels wide takes up to 4 * 800 = 3200 rows as single points; with 3201 the
      // envelope is used. Both sides are reckoned in 64 bits, so neither can wrap.
      if(!scrolling_rows && columns > 0 && std::uint64_t(last) - first + 1 > std::uint64_t(EnvelopePointsPerColumn) * columns)
         return LoadEnvelope(operation, selection, series, first, last, columns, before.get());
      bool const time_axis = FAxisType == atDateTimeAxis;
      bool const ignore_nulls = FGraphModel != nullptr && FGraphModel->GetIgnoreNulls();
      bool const scrolling = operation == TLoad::Back || operation == TLoad::Forward;
      // On a time axis these loads leave out rows stamped before the window's start. The other
      // operations keep them.
      bool const skip_early = scrolling || operation == TLoad::Added;

      // Each row is read once: a look-ahead or a scan keeps what it read for
      // the rows it passed.
      std::uint32_t ahead_row = 0;
      double ahead_value = 0;
      std::uint32_t scan_from = 0, scan_end = 0;   // rows scan_from..scan_end-1 are not finite
      // Whether a finite value ended the scan; it is then the value of row scan_end and stands in
      // scan_value.
      bool scan_found = false;
      double scan_value = 0;
      double last_finite = 0;
      // For MoveTo on a time axis: the stamp of the last finite row a scan found, used again for
      // rows with no finite value after them.
      bool have_scan_time = false;
      double scan_time = 0;

      // Reads a value, but takes it from the look-ahead or the scan if one of them has already
      // been at this row.
      auto read = [&](std::uint32_t row) -> double {
         if(ahead_row == row && row != 0)
            return ahead_value;
         // scan_from itself is left out, since the loop had read that row before it started the
         // scan.
         if(scan_end > scan_from && row > scan_from && row <= scan_end)
         {
            // Rows inside the gap are known not to be finite, so NaN is returned for them even
            // where the file holds an infinity; the loop treats both alike.
            if(row < scan_end || !scan_found)
               return std::numeric_limits<double>::quiet_NaN();
            return scan_value;
         }
         return file->GetElementDouble(row, column);
      };
      // The first finite value after row, up to the last row of the range.
      auto scan = [&](std::uint32_t row, double value) -> std::uint32_t {
         // A row inside the last gap gets the same answer without reading. With rows 12 to 14 not
         // finite and 15 finite, the scan from 12 gives 15, and rows 13 and 14 reuse it. A long
         // gap is thus read once and not once for each of its rows.
         if(!(scan_end > scan_from && row >= scan_from && row < scan_end))
         {
            scan_from = row;
            scan_found = false;
            scan_value = value;
            std::uint32_t at = row;
            std::uint32_t const end = std::min(last, lines);
            while(at < end)
            {
               ++at;
               scan_value = file->GetElementDouble(at, column);
               if(!IsNanOrInf(scan_value))
               {
                  scan_found = true;
                  break;
               }
            }
            // If nothing finite follows, this is the row after the range and scan_found stays
            // false; scan_value then holds the last value read.
            scan_end = scan_found ? at : at + 1;
         }
         return scan_end;
      };
      auto next_value = [&](std::uint32_t row, double &x_time) -> double {
         // The row after lends its value and, on a time axis, its stamp. The last line has no row
         // after it: there the middle of the value axis serves, say 20 on an axis from 10 to 30,
         // which lies inside the scale shown.
         if(row + 1 <= lines)
         {
            ahead_value = read(row + 1);
            ahead_row = row + 1;
            if(time_axis)
               x_time = file->GetTimeStamp(row + 1);
            return ahead_value;
         }
         if(time_axis)
            x_time = file->GetTimeStamp(row);
         Chart::Axis *const axis = selection->GetAxis();
         return axis != nullptr ? (axis->Minimum() + axis->Maximum()) / 2 : 0;
      };
      double previous_x = -std::numeric_limits<double>::infinity();
      // The one way by which this method adds points, so that the count, the X bounds and the
      // check of the order take in each of them.
      auto add = [&](double x, double y, std::string const &label, bool null) {
         if(null)
            series.AddNullXY(x, y, label);
         else
            series.AddXY(x, y, label);
         // The series keeps its X ascending. A point whose X falls back is sorted in among earlier
         // ones, so points no longer stand in row order and trimming by count would take the wrong
         // ones. Equal X values are allowed.
         if(x < previous_x)
            result.one_per_row = false;
         previous_x = x;
         ++result.added;
         result.lowest_x = std::min(result.lowest_x, x);
         result.highest_x = std::max(result.highest_x, x);
      };

      std::uint64_t const count = static_cast<std::uint64_t>(last) - first + 1;
      std::unique_ptr<TBusyScope> busy;
      // Short loads go without a progress display; busy stays null for them and is tested before
      // use.
      if(count > SeriesBusyRows)
         busy = std::make_unique<TBusyScope>("Reading rows", static_cast<std::int64_t>(count));
      Chart::Chart::UpdateScope update(series.ParentChart());

      // The counter has 64 bits, because a 32-bit one would wrap to 0 after row 4294967295 and the
      // loop would not end.
      for(std::uint64_t at = first; at <= last; ++at)
      {
         auto const row = static_cast<std::uint32_t>(at);
         if(busy && (at - first) % SeriesBusyStep == 0)
            busy->Step(static_cast<std::int64_t>(at - first));
         double const value = read(row);
         if(!IsNanOrInf(value))
         {
            if(time_axis)
            {
               double const x = file->GetTimeStamp(row);
               // A row left out means the points no longer match the rows one to one, so the
               // series may not be trimmed by count later.
               if(skip_early && x < FPosition)
               {
                  // Marks the selection so that ScrollSeries rebuilds the series at the next
                  // scroll; the path that only trims and extends does not clear this mark.
                  if(scrolling)
                     selection->SetDrawAllPointsNextTime(true);
                  result.one_per_row = false;
                  continue;
               }
               add(x, value, std::string(), false);
            }
            else
               add(row, value, operation == TLoad::MoveTo ? std::string() : IntToStr(file->GetRecordNumber(row)), false);
            // Kept for later gaps: some operations repeat it when no finite value follows. Until a
            // finite value is met it is 0.
            last_finite = value;
            continue;
         }

         // Not a number: a replacement stands in for it, a gap unless nulls are ignored.
         bool const null = !ignore_nulls;
         double x_time = 0;
         switch(operation)
         {
         case TLoad::Rebuild:
            if(!time_axis)
            {
               std::uint32_t const m = scan(row, value);
               add(m, scan_value, IntToStr(file->GetRecordNumber(m)), null);
            }
            else
            {
               // On a time axis the next row lends both stamp and value, without a search for a
               // finite one.
               double const y = next_value(row, x_time);
               add(x_time, y, std::string(), null);
            }
            break;
         case TLoad::MoveTo:
         {
            std::uint32_t const m = scan(row, value);
            if(!time_axis)
               add(m, scan_value, std::string(), null);
            else
            {
               if(scan_found)
               {
                  scan_time = file->GetTimeStamp(m);
                  have_scan_time = true;
               }
               else if(!have_scan_time)
               {
                  scan_time = file->GetTimeStamp(first);
                  have_scan_time = true;
               }
               add(scan_time, scan_value, std::string(), null);
            }
            break;
         }
         case TLoad::Added:
         {
            double y = next_value(row, x_time);
            if(!time_axis)
            {
               // The next row may itself hold no number; the last finite value then takes its
               // place.
               if(IsNanOrInf(y))
                  y = last_finite;
               add(row, y, IntToStr(row), null);
            }
            else
               add(x_time, y, std::string(), null);
            break;
         }
         case TLoad::Changed:
         {
            std::uint32_t const m = scan(row, value);
            double const y = scan_found ? scan_value : last_finite;
            if(!time_axis)
               add(m, y, IntToStr(file->GetRecordNumber(m)), null);
            else
               add(scan_found ? file->GetTimeStamp(m) : file->GetTimeStamp(row), y, std::string(), null);
            break;
         }
         case TLoad::Back:
         {
            double const y = next_value(row, x_time);
            // The point keeps its own row or stamp, so it falls in before the rows already shown.
            // On a time axis with nulls ignored no point is added at all, which ends the match of
            // points and rows.
            if(!time_axis)
               add(row, y, IntToStr(row), null);
            else if(ignore_nulls)
               result.one_per_row = false;
            else
               add(file->GetTimeStamp(row), y, std::string(), true);
            break;
         }
         case TLoad::Forward:
         {
            double const y = next_value(row, x_time);
            if(!time_axis)
               add(row, y, IntToStr(file->GetRecordNumber(row)), null);
            else if(x_time < FPosition)
               result.one_per_row = false;
            else
               add(x_time, y, std::string(), null);
            break;
         }
         }
      }
      // The loop steps only at multiples of 4096, so the full count is reported here.
      if(busy)
         busy->Step(static_cast<std::int64_t>(count));
      return result;
   }

   std::uint32_t TAxisModel::EnvelopeColumns(Chart::Series const &series)
   {
      // The width of the plot in pixels is the number of columns an envelope has. A chart not laid
      // out yet gives 0, at which LoadRows keeps to single rows.
      int const width = series.ParentChart().PlotRect().Width();
      return width > 0 ? static_cast<std::uint32_t>(width) : 0;
   }

   bool TAxisModel::IsEnvelope(Chart::Series const &series)
   {
      return EnvelopeSeries().count(&series) != 0;
   }

   std::uint32_t TAxisModel::EnvelopeColumnsOf(Chart::Series const &series)
   {
      auto const found = EnvelopeSeries().find(&series);
      // 0 stands for a series without an envelope. Callers ask IsEnvelope first, as the width of a
      // chart may be 0 too.
      return found != EnvelopeSeries().end() ? found->second.Columns : 0;
   }

   void TAxisModel::EnvelopeDrawn(Chart::Series const &series)
   {
      // Drawn at another width than it was made for (the window or its
      // legend changed): made anew once the drawing is over.
      if(IsEnvelope(series) && EnvelopeColumnsOf(series) != EnvelopeColumns(series))
      {
         // This runs in the midst of drawing the series, which must not be changed there; the
         // one-shot with no delay puts the work off until control is back in the event loop.
         // Cancelling first leaves a single call pending, however many series are drawn.
         TQelOneShotMethod const refine(this, &TAxisModel::RefineEnvelopes);
         TQelOneShot::cancel(refine);
         TQelOneShot::start(refine, 0);
      }
   }

   void TAxisModel::RefineEnvelopes()
   {
      Chart::Chart *const chart = GraphChart();
      if(chart == nullptr)
         return;
      for(std::size_t i = 0; i < chart->SeriesCount(); ++i)
      {
         Chart::Series const &series = chart->SeriesAt(i);
         iViewSelection *const selection = SelectionOf(series);
         // The widths are compared again, since the plot may have gone back to its former size
         // between the drawing and this call.
         if(selection != nullptr && OnThisAxis(selection) && IsEnvelope(series)
            && EnvelopeColumnsOf(series) != EnvelopeColumns(series))
         {
            // RefreshSeries rebuilds the other series of this axis too, so the first mismatch is
            // enough and the loop ends.
            RefreshSeries();
            return;
         }
      }
   }

   // Feeds the values of the rows to an envelope of the given number of columns and adds the
   // points that it yields. An earlier envelope, if given, spares reading the rows of columns both
   // windows share.
   TAxisModel::TLoadResult TAxisModel::LoadEnvelope(TLoad operation, iViewSelection *selection, Chart::Series &series,
      std::uint32_t first, std::uint32_t last, std::uint32_t columns, TSeriesEnvelope const *before)
   {
      TLoadResult result;
      // A point no longer stands for one row, so these series must be rebuilt at a scroll and not
      // trimmed by count.
      result.one_per_row = false;
      iViewFile *const file = selection->GetViewFile();
      std::int32_t const column = selection->GetColumnIndex();
      auto envelope = std::make_shared<TSeriesEnvelope>(first, last, columns);
      // The row ranges still to be read: the whole window, unless KeepFrom finds columns it can
      // take over.
      std::vector<std::pair<std::uint32_t, std::uint32_t>> unread{{first, last}};
      if(before != nullptr)
         unread = envelope->KeepFrom(*before);
      std::uint64_t count = 0;
      for(auto const &range: unread)
         count += std::uint64_t(range.second) - range.first + 1;
      // Stays true if there is nothing to read, as an envelope taken over entirely is complete.
      bool whole = true;
      if(count > 0)
      {
         TBusyScope busy("Reading rows", static_cast<std::int64_t>(count));
         busy.AllowCancel();
         std::uint64_t done = 0;
         // Cancel stops the pass: what was read is shown.
         for(auto const &range: unread)
         {
            // The callback answers false to stop the reading. The false that comes back also ends
            // the ranges after this one, and it keeps the envelope from being reused later.
            whole = file->ReadColumnRuns(range.first, range.second, column,
               [&](std::uint32_t row, double const *values, std::size_t count) {
                  envelope->AddRun(row, values, count);
                  std::uint64_t const before = done;
                  done += count;
                  // The quotients differ only if this run crossed a multiple of 4096. From 4000 to
                  // 5000 they are 0 and 1, so progress is shown and Cancel asked for; from 5000 to
                  // 6000 both are 1 and reading just goes on.
                  if(done / SeriesBusyStep == before / SeriesBusyStep)
                     return true;
                  busy.Step(static_cast<std::int64_t>(done));
                  return !busy.Cancelled();
               });
            if(!whole)
               break;
         }
         busy.Step(static_cast<std::int64_t>(count));
      }
      bool const time_axis = FAxisType == atDateTimeAxis;
      bool const ignore_nulls = FGraphModel != nullptr && FGraphModel->GetIgnoreNulls();
      std::vector<TSeriesEnvelope::TPoint> const points = envelope->Points();
      // The stamps of the points alone, in one call: a reader need not parse
      // (and keep) the lines around each.
      std::vector<TDateTime> stamps;
      if(time_axis)
      {
         std::vector<std::uint32_t> rows;
         // A row is put in for each point, gaps included, so that stamps[i] belongs to points[i]
         // in the loop below.
         rows.reserve(points.size());
         for(TSeriesEnvelope::TPoint const &point: points)
            rows.push_back(point.Row);
         stamps = file->GetTimeStamps(rows);
      }
      Chart::Chart::UpdateScope update(series.ParentChart());
      // The Y given to a gap, which needs one though no number was found: the last value added, or
      // 0 before the first.
      double last_finite = 0;
      for(std::size_t i = 0; i < points.size(); ++i)
      {
         TSeriesEnvelope::TPoint const &point = points[i];
         // A column of no number is a gap, or nothing when gaps are not drawn.
         if(point.Null && ignore_nulls)
            continue;
         double const x = time_axis ? static_cast<double>(stamps[i]) : point.Row;
         // As in LoadRows, a new series leaves out what is stamped before the window's start.
         if(time_axis && operation == TLoad::Added && x < FPosition)
            continue;
         if(point.Null)
            series.AddNullXY(x, last_finite);
         else
         {
            series.AddXY(x, point.Value);
            last_finite = point.Value;
         }
         ++result.added;
         result.lowest_x = std::min(result.lowest_x, x);
         result.highest_x = std::max(result.highest_x, x);
      }
      // Only an envelope read whole lends its columns to the next window.
      EnvelopeSeries()[&series] = TShownEnvelope{columns, whole ? std::move(envelope) : nullptr, file, column};
      return result;
   }

   void TAxisModel::AddAllPoints(std::int32_t column, iViewSelection *selection, std::uint32_t start_row,
      std::uint32_t stop_row, Chart::Series &series)
   {
      (void)column;   // the selection's own column is read
      // LoadRows only adds, so the old points have to go first.
      if(series.Count() > 0)
         series.Clear();
      // A reversed range leaves the series empty, and no points for no rows counts as matching.
      bool aligned = true;
      if(stop_row >= start_row)
         aligned = LoadRows(TLoad::Rebuild, selection, series, start_row, stop_row).one_per_row;
      // This must follow the load. Passing true erases the envelope entry, while false leaves in
      // place the one that LoadEnvelope has just made.
      SetAligned(series, aligned);
      if(Tracing())
         trace("AddAllPoints");
      // New points may have changed the limits of the value axis, so its label format is chosen
      // again.
      if(Chart::Axis *const axis = selection->GetAxis())
         SetValueLabelFormat(*axis);
      SetVerticalAxisLabelFormat();
   }

   void TAxisModel::SetAligned(Chart::Series const &series, bool aligned)
   {
      // The two records exclude each other: a series with one point per row holds no envelope.
      // Passing false leaves the envelope entry alone, because loading an envelope ends with just
      // that call; DropSeries erases it separately.
      if(aligned)
      {
         AlignedSeries().insert(&series);
         EnvelopeSeries().erase(&series);
      }
      else
         AlignedSeries().erase(&series);
   }

   bool TAxisModel::IsAligned(Chart::Series const &series) const
   {
      return AlignedSeries().count(&series) != 0;
   }

   void TAxisModel::SelectionAdded(iViewSelection *selection)
   {
      Chart::Chart *const chart = GraphChart();
      iViewFile *const file = selection->GetViewFile();
      // Another axis model's selection is not this one's, even with a single axis.
      iAxisModel *const owner = selection->GetAxisModel();
      // A chart implies a graph model, so FGraphModel may be followed once chart has been tested;
      // the order of the conditions matters. With multiple axes only selections of the controlling
      // file are taken.
      bool const attach = chart != nullptr && file != nullptr && ColumnKind(selection) && selection->GetColumnIndex() > 0
         && (!FGraphModel->GetMultipleAxes() || file == FControllingViewFile) && (owner == nullptr || owner == this);
      if(attach)
      {
         // Announced again: its series is made anew, not twice.
         DropSeries(selection);
         // The selection is put on this axis first, because ResizeAxis looks for the selections on
         // it to find the extents.
         selection->SetAxisModel(this);
         AddViewFile(file);
         ResizeAxis(false);
         if(!FGraphModel->ContainsSelection(selection))
            FGraphModel->GetSelections().emplace_back(selection);

         TLineOption const option = FGraphModel->GetLineOption();
         Chart::Series &series = chart->AddSeries(Chart::SeriesKind::Line);
         // The way back from series to selection, which Scroll, RefreshSeries, SetLineOption and
         // the drawing callback take.
         series.Tag = selection;
         series.Pointer.Visible = option == soPointAndLine || option == soPointOnly;
         // Scrolling backwards adds earlier rows after the others and relies on this order to
         // bring them to the front, and to make index 0 the smallest X.
         series.XValues.Order = Chart::ValueOrder::Ascending;
         if(series.Pointer.Visible)
         {
            series.Pointer.Style = ChartPointerStyle(selection->GetSymbolStyle());
            series.Pointer.InflateMargins = true;
         }
         series.LinePen.Visible = option != soPointOnly;
         // Reached through the selection: the axis it is on now, if any.
         series.AfterDraw = [](Chart::Series &drawn) {
            if(iViewSelection *const shown = SelectionOf(drawn))
               if(auto *const model = dynamic_cast<TAxisModel *>(shown->GetAxisModel()))
                  model->EnvelopeDrawn(drawn);
         };
         if(FAxis != nullptr)
         {
            series.SetCustomHorizAxis(FAxis);
            // Both ends are the window's.
            FAxis->Automatic = false;
            FAxis->AutomaticMinimum = false;
            FAxis->AutomaticMaximum = false;
            FAxis->Visible = true;
            FAxis->ExactDateTime = true;
            ApplyIntervalLabels(Interval());
         }
         if(selection->GetChart() == nullptr)
            selection->SetChart(chart);
         selection->SetSeries(&series);
         series.XValues.DateTime = FAxisType == atDateTimeAxis;
         series.DrawBetweenPoints = true;
         series.Color = selection->GetSeriesColor();

         // Position 0 is taken to mean that the window has not been placed yet. It then starts at
         // row 1, that is at 1 or at that row's stamp.
         if(FPosition == 0)
            FPosition = RowToPosition(selection, 1);
         std::uint32_t first = PositionToRow(selection, FPosition);
         std::uint32_t last = 0;
         double end = 0;
         if(FIndexType == itDateTime)
         {
            end = FPosition + Interval();
            last = PositionToRow(selection, end);
         }
         else
         {
            // First row 101 and 50 records end at 150. The sum is made in 64 bits and capped, and
            // a count of 0 gives the first row itself.
            last = static_cast<std::uint32_t>(std::min<std::uint64_t>(
               static_cast<std::uint64_t>(first) + FGraphNumberOfRecords - (FGraphNumberOfRecords > 0 ? 1 : 0), 4294967295u));
            end = RowToPosition(selection, last);
         }
         if(Tracing())
         {
            trace("StartingPosition = " + DateText(FPosition));
            trace("EndingPosition = " + DateText(end));
            trace("Interval = " + DateText(Interval()));
         }
         series.Title = FRightVerticalAxis != nullptr && FRightVerticalAxis->Visible ? selection->GetName() + "(L)"
                                                                                     : selection->GetName();
         // Only rows of the selection are loaded. If it lies wholly outside the window, last falls
         // below first, nothing is loaded, and the empty series counts as aligned.
         first = std::max(first, selection->GetStartRow());
         last = std::min(last, selection->GetStopRow());
         if(end > FPosition)
            SetAxisMinMax(FPosition, end);
         if(FAxis != nullptr)
            FAxis->AdjustMaxMin();
         bool const aligned = last < first || LoadRows(TLoad::Added, selection, series, first, last).one_per_row;
         SetAligned(series, aligned);
         // Built for its window: the next scroll need not build it again.
         selection->SetDrawAllPointsNextTime(false);
         // The rows and positions noted here are what ScrollSeries measures the next window
         // against, so they must tell what was in fact loaded.
         selection->SetFirstPositionDisplayed(FPosition);
         selection->SetLastPositionDisplayed(end);
         selection->SetFirstRowDisplayed(first);
         selection->SetLastRowDisplayed(last);
         selection->SetCustomAxis(true);
         selection->UseAxis(FCommonAxes ? FVerticalAxis : nullptr);

         // Own axes on the same side would lie over each other. The new one is shown if its file
         // has no selected selection or this is the one; it is hidden if the selected one's axis
         // is on the same side.
         iViewSelection *const selected = file->GetSelectedSelection();
         Chart::Axis *const own = selection->GetAxis();
         if(selected == nullptr || (selected == selection && !FGraphModel->GetCommonAxes()))
            ShowIfAny(own, true);
         else if(Chart::Axis *const other = selected->GetAxis(); other != nullptr && own != nullptr
                 && other->OtherSide.Get() == own->OtherSide.Get())
            ShowIfAny(own, false);
      }

      // Stays true only if no allowed selection on this axis is anything other than a column
      // segment. The window then goes to the extents of the segments.
      bool jump = true;
      if(FGraphModel != nullptr)
      {
         // Selections on common axes share one: each axis is adjusted once,
         // not once per selection on it (that grew with the cube of a graph's
         // selections).
         std::vector<Chart::Axis *> adjusted;
         for(IntfPtr<iViewSelection> const &each: FGraphModel->GetSelections())
         {
            if(OnThisAxis(each.get()) && FGraphModel->SelectionAllowed(each.get()) && each->GetSelectionType() != stColumnSegment)
               jump = false;
            if(Tracing())
               trace("SelectionAdded");
            if(Chart::Axis *const axis = each->GetAxis(); axis != nullptr
               && std::find(adjusted.begin(), adjusted.end(), axis) == adjusted.end())
            {
               adjusted.push_back(axis);
               SetValueLabelFormat(*axis);
            }
         }
      }
      SetVerticalAxisLabelFormat();
      // At most one jump for each model: FMoved is set below whether or not the one-shot was
      // started, so only the first call here can start it.
      if(jump && !FMoved)
         TQelOneShot::start(TQelOneShotMethod(this, &TAxisModel::DelayedMoveToSelectionExtents), 350);
      FMoved = true;
   }

   void TAxisModel::SelectionChanged(iViewSelection *selection)
   {
      // Without a series there is nothing to reload; SelectionAdded is what makes one.
      if(!OnThisAxis(selection) || selection->GetSeries() == nullptr)
         return;
      Chart::Series &series = *selection->GetSeries();
      // An edit may have changed the selection's rows, and the extents with them.
      ResizeAxis(false);
      std::uint32_t first = PositionToRow(selection, FPosition);
      // Stands as it is if the index type is neither of the two tested below: the window is then
      // one row.
      std::uint32_t last = first;
      if(FIndexType == itDateTime)
         last = PositionToRow(selection, FPosition + Interval());
      else if(FIndexType == itRecordNumber)
         last = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            static_cast<std::uint64_t>(first) + FGraphNumberOfRecords - (FGraphNumberOfRecords > 0 ? 1 : 0), 4294967295u));
      first = std::max(first, selection->GetStartRow());
      last = std::min(last, selection->GetStopRow());
      series.Clear();
      bool const aligned = last < first || LoadRows(TLoad::Changed, selection, series, first, last).one_per_row;
      SetAligned(series, aligned);
      selection->SetDrawAllPointsNextTime(false);
      // The positions noted here are those of the rows after they were limited to the selection,
      // not the ends of the window.
      selection->SetFirstPositionDisplayed(RowToPosition(selection, first));
      selection->SetLastPositionDisplayed(RowToPosition(selection, last));
      selection->SetFirstRowDisplayed(first);
      selection->SetLastRowDisplayed(last);
      if(Tracing())
         trace("SelectionChanged");
      if(Chart::Axis *const axis = selection->GetAxis())
         SetValueLabelFormat(*axis);
   }

   void TAxisModel::SelectionResized(iViewSelection *selection)
   {
      if(FGraphModel != nullptr)
      {
         TSelectionList const columns = FGraphModel->GetColumnSelections();
         // A lone column segment sets the window, so resizing it moves the window to the new
         // extents. In any other case the window stays and the series is reloaded.
         if(columns.size() == 1 && columns.front()->GetSelectionType() == stColumnSegment)
         {
            MoveToSelectionExtents();
            return;
         }
      }
      SelectionChanged(selection);
   }

   void TAxisModel::DropSeries(iViewSelection *selection)
   {
      Chart::Series *const series = selection->GetSeries();
      if(series == nullptr)
         return;
      // The axis it made goes with it; a shared one stays.
      selection->SetCustomAxis(false);
      // Both records are keyed by the series' address, so they are cleared while it still exists.
      // SetAligned with false does not touch the envelope entry, hence the erase after it.
      SetAligned(*series, false);
      EnvelopeSeries().erase(series);
      // The chart is fetched and the selection's pointer cleared before the removal, since the
      // series must not be used after it.
      Chart::Chart &chart = series->ParentChart();
      selection->SetSeries(nullptr);
      chart.RemoveSeries(*series);
   }

   void TAxisModel::SelectionRemoved(iViewSelection *selection)
   {
      DropSeries(selection);
      // The series goes whoever owns the selection, but the link to an axis model is cut only if
      // it points to this one.
      if(OnThisAxis(selection))
         selection->SetAxisModel(nullptr);
      if(FGraphModel != nullptr && FGraphModel->GetSelections().empty())
      {
         if(Chart::Chart *const chart = GraphChart())
         {
            // With the last selection gone the chart is emptied. The records of the series still
            // in it are cleared first, as RemoveAllSeries leaves their addresses invalid.
            for(std::size_t i = 0; i < chart->SeriesCount(); ++i)
            {
               AlignedSeries().erase(&chart->SeriesAt(i));
               EnvelopeSeries().erase(&chart->SeriesAt(i));
            }
            chart->RemoveAllSeries();
         }
         ForgetCommonAxes();
      }
   }

   void TAxisModel::ForgetCommonAxes()
   {
      Chart::Chart *const chart = GraphChart();
      // The loop runs over the addresses of the two members, so that each pointer can be set to
      // null. That happens even without a chart, and SetCommonAxes takes the null as the sign to
      // make new axes.
      for(Chart::Axis **axis: {&FVerticalAxis, &FRightVerticalAxis})
      {
         if(*axis != nullptr && chart != nullptr)
            chart->RemoveCustomAxis(**axis);
         *axis = nullptr;
      }
   }

   void TAxisModel::SetDrawAllPointsNextTime(bool value)
   {
      FDrawAllPointsNextTime = value;
      if(FGraphModel == nullptr)
         return;
      for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
         if(OnThisAxis(selection.get()))
            selection->SetDrawAllPointsNextTime(true);
   }

   void TAxisModel::MoveTo(double position, double interval)
   {
      if(FGraphModel == nullptr)
         return;
      // Holding the selections in a list of its own keeps them alive while their series are
      // loaded.
      TSelectionList collected;
      for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
         if(OnThisAxis(selection.get()))
            collected.push_back(selection);
      ResizeAxis(true);
      // The position must be in place before the width, because SetGraphInterval counts the rows
      // of the interval from FPosition.
      FPosition = position;
      SetGraphInterval(interval);
      SetAxisMinMax(FPosition, FPosition + Interval());
      if(FAxis != nullptr)
         FAxis->AdjustMaxMin();
      // With multiple axes only the series of the controlling file follow the move.
      bool const several = FGraphModel->GetMultipleAxes();
      for(IntfPtr<iViewSelection> const &selection: collected)
      {
         if(several && selection->GetViewFile() != FControllingViewFile)
            continue;
         if(!FGraphModel->SelectionAllowed(selection.get()))
            continue;
         Chart::Series *const series = selection->GetSeries();
         if(series == nullptr)
            continue;
         std::uint32_t first = PositionToRow(selection.get(), FPosition);
         std::uint32_t last = 0;
         double end = 0;
         if(FIndexType == itDateTime)
         {
            end = FPosition + Interval();
            last = PositionToRow(selection.get(), end);
         }
         else
         {
            // Here the row after the window's last record is taken in too: first row 101 and 50
            // records load up to 151.
            last = static_cast<std::uint32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(first) + FGraphNumberOfRecords, 4294967295u));
            end = RowToPosition(selection.get(), last);
         }
         first = std::max(first, selection->GetStartRow());
         last = std::min(last, selection->GetStopRow());
         // A new window: what the series held before goes, or its rows would
         // stand twice.
         series->Clear();
         bool const aligned = last < first || LoadRows(TLoad::MoveTo, selection.get(), *series, first, last).one_per_row;
         SetAligned(*series, aligned);
         selection->SetDrawAllPointsNextTime(false);
         selection->SetFirstPositionDisplayed(FPosition);
         selection->SetLastPositionDisplayed(end);
         selection->SetFirstRowDisplayed(first);
         selection->SetLastRowDisplayed(last);
         if(Tracing())
            trace("MoveTo");
         if(Chart::Axis *const axis = selection->GetAxis())
            SetValueLabelFormat(*axis);
      }
      SetVerticalAxisLabelFormat();
   }

   void TAxisModel::DeleteBlock(Chart::Series &series, std::size_t start, std::size_t count)
   {
      try
      {
         series.Delete(start, count);
         // Reached only if Delete did not throw, so a block that failed is not counted.
         ++FDeleteCounts.blocks;
      }
      catch(EListError const &)
      {
         // A block past the end deletes nothing; the next rebuild puts it right.
         SetAligned(series, false);
      }
   }

   // Brings one series to the window that now starts at FPosition. It is either built anew, or
   // trimmed at the end the window leaves and extended at the end it enters. The end of the window
   // and the first row go back to Scroll through the references.
   void TAxisModel::ScrollSeries(iViewSelection *selection, Chart::Series &series, bool backwards, double &stop_position,
      std::uint32_t &start_row)
   {
      iViewFile *const file = selection->GetViewFile();
      // The rows now in the series, as noted by the last load. They are read before the new ones
      // are stored at the end of this method.
      std::uint32_t const first_shown = selection->GetFirstRowDisplayed();
      std::uint32_t const last_shown = selection->GetLastRowDisplayed();
      std::uint32_t first = 0, last = 0;
      // A copy, as CalculateScrollingRange may raise it to FMinimum and FPosition must not change
      // with it.
      double start = FPosition;
      CalculateScrollingRange(selection, first, last, start, stop_position);
      start_row = first;
      if(backwards && file != nullptr)
         file->ResetDateTimeStrings();
      // Counting points off the ends is right only while the series holds
      // one point per row of its rows displayed; else it is built anew.
      bool const aligned = IsAligned(series);
      bool rebuild = selection->GetDrawAllPointsNextTime() || !aligned;
      // Trimming needs old and new rows that overlap and have moved the way of the scroll. From
      // rows 100-200 back to 50-150 it works; back to 10-90 nothing is shared and the series is
      // rebuilt. The point count is compared as signed, because last may lie past last_shown.
      if(backwards)
         rebuild = rebuild || first_shown >= last || series.Count() == 0
            || static_cast<std::int64_t>(series.Count()) < static_cast<std::int64_t>(last_shown) - last || first > first_shown;
      else
         rebuild = rebuild || first >= last_shown || first < first_shown || last < last_shown;

      if(rebuild)
      {
         // The same rows of the same column: the columns the new window
         // shares with the envelope shown are kept, not read again.
         FKeepEnvelopeColumns = IsEnvelope(series) && !selection->GetDrawAllPointsNextTime();
         AddAllPoints(selection->GetColumnIndex(), selection, first, last, series);
         // The flag holds for this one call. A refresh has to read the rows again, so LoadRows
         // must not find it still set there.
         FKeepEnvelopeColumns = false;
         selection->SetDrawAllPointsNextTime(false);
      }
      else if(backwards && first < last_shown)
      {
         // The marks are off while points leave and enter, and come back as the selection's
         // setting says.
         bool const marks = series.Marks.Visible;
         series.Marks.Visible = false;
         bool exact = true;
         if(last < last_shown)
         {
            // From rows 100-200 back to 50-150, the last 50 points leave and rows 50 to 99 are
            // loaded in front.
            std::size_t const leaving = last_shown - last;
            std::size_t const before = series.Count();
            if(leaving > BlockDeleteFrom)
               DeleteBlock(series, before >= leaving ? before - leaving : 0, leaving);
            else
            {
               // Only the points outside the new window go.
               std::size_t index = before;
               // The walk goes down from the end, so a deletion does not shift the points still to
               // be looked at. It looks at no more points than rows are leaving.
               for(std::size_t k = 0; k < leaving && index > 0; ++k)
               {
                  --index;
                  double const x = series.XValue(index);
                  if(x > stop_position || x < start)
                  {
                     series.Delete(index);
                     ++FDeleteCounts.single;
                  }
               }
            }
            // If a point due to leave was still inside the window and stayed, the series holds
            // more than the rows noted for it. It then loses its alignment and is rebuilt at the
            // next scroll.
            exact = series.Count() + leaving == before;
         }
         // Taken before the new rows are added, since their points sort in ahead of it. The new
         // points must all lie below this X for the series to stay aligned.
         double const first_x = series.Count() > 0 ? series.XValue(0) : std::numeric_limits<double>::infinity();
         TLoadResult const added = first_shown > first ? LoadRows(TLoad::Back, selection, series, first, first_shown - 1)
                                                       : TLoadResult();
         if(FAxisType == atDateTimeAxis && added.added > 0)
            stop_position = std::max(stop_position, added.highest_x);
         // Rows past the old end are not in the series: the window's rows are not all there.
         SetAligned(series, IsAligned(series) && exact && last <= last_shown && added.one_per_row && added.highest_x < first_x);
         if(marks || selection->GetShowMarks())
            series.Marks.Visible = selection->GetShowMarks();
      }
      else if(!backwards && first < last_shown)
      {
         // From rows 100-200 on to 150-250, the first 50 points leave and rows 201 to 250 are
         // loaded behind.
         std::size_t const leaving = first_shown < first ? first - first_shown : 0;
         if(first > 0 && leaving > 0 && leaving < series.Count())
         {
            if(Tracing())
            {
               trace("    ASeries.nPointsToRemove = " + IntToStr(static_cast<std::int64_t>(leaving)));
               trace("    ASeries.Count = " + IntToStr(static_cast<std::int64_t>(series.Count())));
            }
            series.Marks.Visible = false;
            // Aligned points stand in row order, so the rows leaving are simply the first ones in
            // the series.
            DeleteBlock(series, 0, leaving);
            if(selection->GetShowMarks())
               series.Marks.Visible = true;
         }
         // Taken after the trimming and before the loading: it is the X that the new points must
         // not fall below.
         double const last_x = series.Count() > 0 ? series.XValue(series.Count() - 1) : -std::numeric_limits<double>::infinity();
         TLoadResult const added = last > last_shown ? LoadRows(TLoad::Forward, selection, series, last_shown + 1, last)
                                                     : TLoadResult();
         if(FAxisType == atDateTimeAxis && added.added > 0)
            stop_position = std::max(stop_position, added.highest_x);
         // IsAligned is asked again because DeleteBlock may have withdrawn it. New points before
         // the old last one would be sorted in among the others, so they end the alignment as
         // well.
         SetAligned(series, IsAligned(series) && added.one_per_row && added.lowest_x >= last_x);
      }
      else if(first != first_shown || last != last_shown)
         SetAligned(series, false);   // the rows shown change, the points not
      selection->SetFirstPositionDisplayed(RowToPosition(selection, first));
      selection->SetLastPositionDisplayed(RowToPosition(selection, last));
      selection->SetFirstRowDisplayed(first);
      selection->SetLastRowDisplayed(last);
      if(Tracing())
         trace("Scroll");
   }

   void TAxisModel::Scroll(double position)
   {
      iViewController *const controller = ViewControl();
      // Apart from the lock flag, the window also stays put while the controller's current graph
      // model is a different graph.
      bool const locked = FScrollLock
         || (controller != nullptr && controller->GetGraphModel() != static_cast<iBaseGraphModel *>(FGraphModel));
      Chart::Chart *const chart = GraphChart();
      // NaN differs from any number and would pass the test for a change further down, so only
      // finite positions are let in.
      if(!locked && chart != nullptr && std::isfinite(position))
      {
         // A stored width and position come back first, and only once, as the flag is cleared
         // before MoveTo. The direction of the scroll is then judged from the restored position.
         if(FRestoreGraphWidthOnScroll)
         {
            FRestoreGraphWidthOnScroll = false;
            if(FAxisType == atRecordNumberAxis)
            {
               SetGraphNumberOfRecords(FStoredNumberOfRecords);
               MoveTo(static_cast<double>(FStoredPosition), Interval());
            }
            else
               MoveTo(static_cast<double>(FStoredPosition), static_cast<double>(FStoredInterval) / NsPerDay);
         }
         // At the same position nothing is loaded; only the labels of the common axis are set
         // again below.
         if(position != FPosition)
         {
            // Must be found out before FPosition is overwritten in the next line.
            bool const backwards = position < FPosition;
            FPosition = position;
            bool const all = FGraphModel->GetScrollAll();
            iViewSelection *last_visited = nullptr;
            double stop_position = 0;
            // The horizontal axis does not begin before the extents, even if the position asked
            // for does.
            double start = FPosition < FMinimum ? FMinimum : FPosition;
            std::uint32_t start_row = 0;
            // The series list stays as it is while the series fill.
            for(std::size_t i = 0; i < chart->SeriesCount(); ++i)
            {
               Chart::Series &series = chart->SeriesAt(i);
               iViewSelection *const selection = SelectionOf(series);
               if(selection == nullptr || selection->GetViewFile() == nullptr)
                  continue;
               if(!OnThisAxis(selection) && (backwards || !all))
                  continue;
               ScrollSeries(selection, series, backwards, stop_position, start_row);
               last_visited = selection;
            }
            if(backwards)
            {
               if(last_visited != nullptr)
                  if(Chart::Axis *const axis = last_visited->GetAxis())
                     SetValueLabelFormat(*axis);
               if(FPosition < stop_position)
               {
                  // A window of n records from its first row, not from the
                  // row of margin before it: else the last record never shows.
                  stop_position = FAxisType == atRecordNumberAxis ? start + FGraphNumberOfRecords - 1.0 : start + Interval();
                  if(position < stop_position)
                     SetAxisMinMax(position, stop_position);
               }
            }
            else
            {
               if(FAxisType == atRecordNumberAxis)
               {
                  // From 101 with 100 records the window ends at 200. With a single record the end
                  // would equal the start, a range SetAxisMinMax ignores, so the window is made
                  // one unit wide instead.
                  stop_position = start + FGraphNumberOfRecords - 1.0;
                  if(stop_position <= start)
                     stop_position = start + FGraphNumberOfRecords;
               }
               else
                  stop_position = start + Interval();
               SetAxisMinMax(start, stop_position);
               if(FAxis != nullptr)
                  FAxis->AdjustMaxMin();
            }
         }
      }
      SetVerticalAxisLabelFormat();
   }

   void TAxisModel::RefreshSeries()
   {
      // Reloads the window where it stands, for instance when the plot got another width in
      // pixels. The extents come first, since the row ranges below are limited by FMinimum.
      ResizeAxis(false);
      double const end = FAxisType == atRecordNumberAxis ? FPosition + FGraphNumberOfRecords - 1 : FPosition + Interval();
      if(Tracing())
      {
         trace("Refresh Series " + DateText(FPosition));
         trace("Refresh Series EndingPosition = " + DateText(end));
      }
      SetAxisMinMax(FPosition, end);
      if(FAxis != nullptr)
         FAxis->AdjustMaxMin();
      Chart::Chart *const chart = GraphChart();
      if(chart == nullptr)
         return;
      // GraphChart gave a chart, so FGraphModel is set here.
      bool const all = FGraphModel->GetScrollAll();
      for(std::size_t i = 0; i < chart->SeriesCount(); ++i)
      {
         Chart::Series &series = chart->SeriesAt(i);
         iViewSelection *const selection = SelectionOf(series);
         if(selection == nullptr || selection->GetViewFile() == nullptr || !(OnThisAxis(selection) || all))
            continue;
         selection->GetViewFile()->ResetDateTimeStrings();
         std::uint32_t first = 0, last = 0;
         // Each series gets its own start, as CalculateScrollingRange may raise it and the next
         // series must begin from FPosition again.
         double start = FPosition, stop = 0;
         CalculateScrollingRange(selection, first, last, start, stop);
         if(Tracing())
         {
            trace("a = " + IntToStr(first));
            trace("b = " + IntToStr(last));
         }
         AddAllPoints(selection->GetColumnIndex(), selection, first, last, series);
         selection->SetDrawAllPointsNextTime(false);
         // Without these the next ScrollSeries would measure its window against rows that are no
         // longer the ones in the series.
         selection->SetFirstRowDisplayed(first);
         selection->SetLastRowDisplayed(last);
      }
   }

   void TAxisModel::SetSeriesType(TSeriesType value)
   {
      if(value != FSeriesType)
         FSeriesType = value;
   }

   // ---- common value axes and titles

   void TAxisModel::CreateCommonAxes(iViewSelection *selection)
   {
      Chart::Chart *const chart = GraphChart();
      Chart::Series *const series = selection->GetSeries();
      if(chart == nullptr)
         return;
      // The common axes take the stretch of the chart that the selection's own axis has, or 0 to
      // 100 if it has none.
      Chart::Axis const *const own = series != nullptr ? series->CustomVertAxis() : nullptr;
      double const start = own != nullptr ? own->StartPosition.Get() : 0.0;
      double const end = own != nullptr ? own->EndPosition.Get() : 100.0;
      iViewFile *const file = selection->GetViewFile();
      auto setup = [&](Chart::Axis &axis, bool right) {
         axis.StartPosition = start;
         axis.EndPosition = end;
         axis.OtherSide = right;
         axis.Title.Angle = 90;
         axis.Title.TitleFont.Color = Chart::clBlack;
         axis.AxisPen.Color = Chart::clBlack;
         axis.LabelsFont.Color = Chart::clBlack;
         // Both axes start hidden; SelectAxis shows the ones in use.
         axis.Visible = false;
         axis.Automatic = true;
      };
      Chart::Axis &left = chart->AddCustomAxis(false);
      setup(left, false);
      if(file != nullptr)
      {
         std::string title = file->GetPlainFilename();
         TViewFileType const type = file->GetFileType();
         if(type == ftClassic || type == ftFSF || type == ftPRA)
            if(auto *const array_file = dynamic_cast<iCDFFile *>(file))
               title += " (" + IntToStr(array_file->GetArrayID()) + ")";
         left.Title.Text = title;
      }
      Chart::Axis &right = chart->AddCustomAxis(false);
      setup(right, true);
      // Both axes cover the same stretch, so a second grid would cross that of the left axis.
      right.Grid.Visible = false;
      right.ValueFormat = std::string("0.0###");
      // The axes stay in the chart, and the members only refer to them until ForgetCommonAxes
      // removes them.
      FVerticalAxis = &left;
      FRightVerticalAxis = &right;
   }

   void TAxisModel::SetCommonAxes(bool value)
   {
      // The choice is kept even without a graph; SelectionAdded reads it when it puts a new series
      // on an axis.
      FCommonAxes = value;
      if(FGraphModel == nullptr)
         return;
      Chart::Chart *const chart = GraphChart();
      std::vector<Chart::Axis *> adjusted;   // a shared axis once, as in SelectionAdded
      for(IntfPtr<iViewSelection> const &selection: TSelectionList(FGraphModel->GetSelections()))
      {
         if(!OnThisAxis(selection.get()) || !FGraphModel->SelectionAllowed(selection.get()))
            continue;
         // The axes are made once, with the title and position of the first allowed selection on
         // this axis. Later selections share them.
         if(FVerticalAxis == nullptr)
            CreateCommonAxes(selection.get());
         if(Chart::Axis *const axis = selection->GetAxis();
            axis != nullptr && std::find(adjusted.begin(), adjusted.end(), axis) == adjusted.end())
         {
            adjusted.push_back(axis);
            SetValueLabelFormat(*axis);
         }
         if(chart != nullptr)
            chart->Changed();
         SelectAxis();
      }
      if(!FGraphModel->GetSelections().empty())
      {
         SetVerticalAxisLabelFormat();
         UpdateSeriesTitles();
      }
   }

   void TAxisModel::SelectAxis()
   {
      if(FGraphModel == nullptr)
         return;
      // Note which shared axes got a selection, so that the right one is shown only if it is in
      // use.
      bool to_left = false, to_right = false;
      for(IntfPtr<iViewSelection> const &selection: TSelectionList(FGraphModel->GetSelections()))
      {
         if(!OnThisAxis(selection.get()))
            continue;
         if(FCommonAxes && FVerticalAxis != nullptr && selection->GetUseRightAxis())
         {
            // The right axis takes over the limits of the selection's own axis, provided those
            // span a real range; equal or reversed limits are passed over.
            if(Chart::Axis *const own = selection->GetStoredAxis(); own != nullptr && own->Minimum() < own->Maximum())
            {
               // The same order as in SetAxisMinMax, so that the minimum does not pass the maximum
               // in between: from 0-10 to 20-30 the maximum goes up first.
               if(own->Minimum() > FRightVerticalAxis->Maximum())
               {
                  FRightVerticalAxis->SetMaximum(own->Maximum());
                  FRightVerticalAxis->SetMinimum(own->Minimum());
               }
               else
               {
                  FRightVerticalAxis->SetMinimum(own->Minimum());
                  FRightVerticalAxis->SetMaximum(own->Maximum());
               }
            }
            selection->UseAxis(FRightVerticalAxis);
            to_right = true;
         }
         else if(FCommonAxes && FVerticalAxis != nullptr)
         {
            selection->UseAxis(FVerticalAxis);
            to_left = true;
         }
         else
         {
            // The shared axis is given up first, because UseSelectionAxis works on the axis that
            // the selection has at that moment.
            selection->UseAxis(nullptr);
            UseSelectionAxis(selection.get());
         }
         if(Chart::Axis *const axis = selection->GetAxis())
            axis->Automatic = selection->GetAutomatic();
      }
      if(to_left)
         ShowIfAny(FVerticalAxis, true);
      if(to_right)
         ShowIfAny(FRightVerticalAxis, true);
      if(!FGraphModel->GetSelections().empty())
      {
         // This has the last word on the left axis: it shows on common axes even if all selections
         // are on the right, and is hidden otherwise.
         if(FVerticalAxis != nullptr)
            FVerticalAxis->Visible = FCommonAxes;
         // The loop above left the axis of whichever selection came last on each side. The
         // selected one is handled last so that its axis is the one that stays visible.
         if(!FCommonAxes)
            if(iViewSelection *const selected = FGraphModel->GetSelectedSelection(); OnThisAxis(selected))
               UseSelectionAxis(selected);
      }
      UpdateSeriesTitles();
   }

   void TAxisModel::UseSelectionAxis(iViewSelection *selection)
   {
      // A hidden selection must not take the side from one that can be seen.
      if(selection == nullptr || !selection->GetVisible() || FGraphModel == nullptr)
         return;
      Chart::Axis *const own = selection->GetAxis();
      if(own == nullptr)
         return;
      // One value axis per side is shown at a time.
      for(IntfPtr<iViewSelection> const &each: FGraphModel->GetSelections())
         if(OnThisAxis(each.get()))
            if(Chart::Axis *const axis = each->GetAxis(); axis != nullptr && axis->OtherSide.Get() == own->OtherSide.Get())
               axis->Visible = false;
      // Comes after the loop, which hid this axis too if the selection is in the graph's list.
      own->Visible = true;
      own->AdjustMaxMin();
      if(Tracing())
         trace("UseSelectionAxis");
      SetValueLabelFormat(*own);
   }

   void TAxisModel::UpdateSeriesTitles()
   {
      if(FGraphModel == nullptr)
         return;
      // The side is worth naming only while both common axes are in play; otherwise the title is
      // the bare name.
      bool const sides = FRightVerticalAxis != nullptr && FRightVerticalAxis->Visible && FCommonAxes;
      for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
      {
         Chart::Series *const series = selection->GetSeries();
         if(!OnThisAxis(selection.get()) || series == nullptr)
            continue;
         if(sides)
            series->Title = selection->GetName() + (selection->GetUseRightAxis() ? " (R)" : " (L)");
         else
            series->Title = selection->GetName();
      }
   }

   void TAxisModel::SetVerticalAxisLabelFormat()
   {
      // Only the shared left axis is dealt with here. Without common axes there is none, so the
      // callers need not ask first.
      if(FVerticalAxis == nullptr)
         return;
      FVerticalAxis->AdjustMaxMin();
      double const largest = std::max(std::fabs(FVerticalAxis->Maximum()), std::fabs(FVerticalAxis->Minimum()));
      // The same bounds as in SetValueLabelFormat. The two must be changed together, or shared and
      // own axes would switch to exponents at different values.
      bool const exponent = largest < 0.0001 || largest > 999999999;
      FVerticalAxis->LabelsExponent = exponent;
      FVerticalAxis->ValueFormat = std::string(exponent ? "#.0# \"x10\" E+0" : "0.0####");
   }

   void TAxisModel::ResetAxisFormat()
   {
      if(FGraphModel != nullptr)
         for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
            if(!selection->GetTemporary())
               if(Chart::Axis *const axis = selection->GetAxis())
                  SetValueLabelFormat(*axis);
      SetVerticalAxisLabelFormat();
   }

   void TAxisModel::SetLineOption(TLineOption value)
   {
      if(FSeriesType != stLine || FGraphModel == nullptr)
         return;
      Chart::Chart *const chart = GraphChart();
      if(chart == nullptr)
         return;
      bool const pointer = value == soPointAndLine || value == soPointOnly;
      // Each series takes its own selection's settings.
      for(std::size_t i = 0; i < chart->SeriesCount(); ++i)
      {
         Chart::Series &series = chart->SeriesAt(i);
         series.Pointer.Visible = pointer;
         iViewSelection *const selection = SelectionOf(series);
         // The selection's look is applied only while points are shown. Switching them off leaves
         // style, marks and pen as they were.
         if(pointer && selection != nullptr)
         {
            series.Pointer.Style = ChartPointerStyle(selection->GetSymbolStyle());
            series.Pointer.InflateMargins = true;
            series.Marks.Visible = selection->GetShowMarks();
            series.Marks.Transparent = selection->GetMarksTransparent();
            series.Marks.DrawEvery = selection->GetMarksDrawEvery();
            series.Marks.Style = ChartMarksStyle(selection->GetMarksStyle());
            series.Marks.Color = selection->GetMarkColor();
            series.Marks.Shape = selection->GetMarksRoundFrame() ? Chart::MarksShape::RoundRectangle
                                                                  : Chart::MarksShape::Rectangle;
            series.LinePen.Width = selection->GetLineWidth();
            ApplyPenStyle(series.LinePen, selection->GetPenStyle());
         }
         // The line disappears only in the points-only choice; it is set for series without a
         // selection as well.
         series.LinePen.Visible = value != soPointOnly;
      }
   }
}
