/*
 * Turns chart series into a table of text cells for export. The constructor picks one series or
 * all of the chart's, and replaces each envelope with a series holding the selection's displayed
 * rows, kept in a chart of its own. HeaderCells and RowCells then build the table line by line,
 * each cell flagged as text or not, and must agree on the number of columns. SaveToStream and
 * SaveToFile both write what SaveToString returns. The chart's series are held by pointer, so they
 * must outlive this object.
 */
#include "plotwell/graphs/TSeriesData.h"

#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/TAxisModel.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/runtime/ReplaceFile.h"
#include "plotwell/runtime/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Plotwell
{
   // Counts the x list as well: x and y for an ordinary series, x, y and z for a tower.
   std::size_t ValueLists(Chart::Series const &series)
   {
      return series.Kind() == Chart::SeriesKind::Tower ? 3 : 2;
   }

   // The tag is cast without a check, so a series must carry either null or an iViewSelection
   // pointer there. An empty result makes HeaderCells fall back on the series' own x name.
   std::string AxisColumnName(Chart::Series const &series)
   {
      auto *const selection = static_cast<iViewSelection *>(series.Tag);
      if(selection == nullptr || selection->GetAxisModel() == nullptr)
         return {};
      return selection->GetAxisModel()->GetAxisType() == atRecordNumberAxis ? "RECORD" : "TIMESTAMP";
   }

   std::string ExportNumber(double value)
   {
      if(std::isnan(value))
         return "NAN";
      if(std::isinf(value))
         return value < 0 ? "-INF" : "INF";
      // to_chars writes the shortest text that reads back as the same double, with a point
      // whatever the locale: 0.1 gives "0.1". That takes at most 24 characters, so the buffer
      // cannot run out.
      char text[32];
      auto const written = std::to_chars(text, text + sizeof text, value);
      return std::string(text, written.ptr);
   }

   std::string ExportText(std::string const &bytes)
   {
      std::size_t replaced = 0;
      std::string text = ValidUtf8(bytes, replaced);
      // One invalid sequence makes the whole text count as code page 1252, not just the bad bytes.
      // A lone byte E9 is not valid UTF-8 and becomes C3 A9.
      return replaced != 0 ? Cp1252ToUtf8(bytes) : text;
   }

   std::string MarkupText(std::string const &bytes)
   {
      static constexpr char const Replacement[] = "\xEF\xBF\xBD";
      std::string const text = ExportText(bytes);
      std::string out;
      out.reserve(text.size());
      for(std::size_t at = 0; at < text.size(); ++at)
      {
         auto const c = static_cast<unsigned char>(text[at]);
         // The continue statements go on with the next byte of the outer loop, so only characters
         // not handled here reach the tests below.
         switch(c)
         {
         case '&': out += "&amp;"; continue;
         case '<': out += "&lt;"; continue;
         case '>': out += "&gt;"; continue;
         case '"': out += "&quot;"; continue;
         case '\t':
         case '\n':
         case '\r': out += static_cast<char>(c); continue;
         default: break;
         }
         // XML 1.0 allows no control characters below 20 hex except tab, line feed and carriage
         // return, and neither U+FFFE nor U+FFFF. Those two are the bytes EF BF BE and EF BF BF,
         // so the index skips two more bytes after writing one replacement character.
         if(c < 0x20)
            out += Replacement;
         else if(c == 0xEF && at + 2 < text.size() && text[at + 1] == '\xBF'
            && (text[at + 2] == '\xBE' || text[at + 2] == '\xBF'))
         {
            out += Replacement;
            at += 2;
         }
         else
            out += static_cast<char>(c);
      }
      return out;
   }

   TSeriesData::TSeriesData(Chart::Chart &chart, Chart::Series *series): FChartSeriesCount(chart.SeriesCount())
   {
      if(series != nullptr)
         FSeries.push_back(series);
      else
         for(std::size_t index = 0; index < chart.SeriesCount(); ++index)
            FSeries.push_back(&chart.SeriesAt(index));
      // The loop variable is a reference to the stored pointer, so the replacement takes the
      // envelope's place and the column order stays.
      for(Chart::Series *&each: FSeries)
         if(TAxisModel::IsEnvelope(*each))
            each = &RowsOf(*each);
   }

   // The tag and title are copied because the header cells are made from them. Without a file or
   // an axis model the series stays empty: it keeps its column but has no values.
   Chart::Series &TSeriesData::RowsOf(Chart::Series const &shown)
   {
      if(!FRows)
         FRows = std::make_unique<Chart::Chart>();
      Chart::Series &rows = FRows->AddSeries(shown.Kind());
      rows.Tag = shown.Tag;
      rows.Title = shown.Title.Get();
      rows.Color = shown.Color.Get();
      rows.XValues.Name = shown.XValues.Name.Get();
      rows.XValues.DateTime = shown.XValues.DateTime.Get();
      auto *const selection = static_cast<iViewSelection *>(shown.Tag);
      iViewFile *const file = selection != nullptr ? selection->GetViewFile() : nullptr;
      iAxisModel *const axis = selection != nullptr ? selection->GetAxisModel() : nullptr;
      if(file == nullptr || axis == nullptr)
         return rows;
      std::vector<std::uint32_t> numbers;
      std::vector<double> values;
      file->ReadColumn(selection->GetFirstRowDisplayed(), selection->GetLastRowDisplayed(), selection->GetColumnIndex(),
         [&](std::uint32_t row, double value) {
            numbers.push_back(row);
            values.push_back(value);
            return true;
         });
      std::vector<TDateTime> stamps;
      if(axis->GetAxisType() == atDateTimeAxis)
         stamps = file->GetTimeStamps(numbers);
      for(std::size_t i = 0; i < numbers.size(); ++i)
      {
         // Without time stamps the row number itself is the x value. Otherwise stamps[i] belongs
         // to numbers[i].
         double const x = stamps.empty() ? static_cast<double>(numbers[i]) : static_cast<double>(stamps[i]);
         if(std::isfinite(values[i]))
            rows.AddXY(x, values[i]);
         else
            rows.AddNullXY(x, 0);   // a gap, as the graph draws it
      }
      return rows;
   }

   // The length of the longest series. Shorter ones are padded with blank cells by RowCells, so
   // one row loop can serve them all.
   std::size_t TSeriesData::MaxSeriesCount() const
   {
      std::size_t most = 0;
      for(Chart::Series const *series: FSeries)
         most = std::max(most, series->Count());
      return most;
   }

   void TSeriesData::SaveToStream(std::ostream &stream) const
   {
      std::string const bytes = SaveToString();
      stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
   }

   void TSeriesData::SaveToFile(std::string const &fileName) const
   {
      // Made in full first: a refused export leaves an existing file as it was.
      std::string const bytes = SaveToString();
      std::string error;
      if(!ReplaceExportedFile(fileName, bytes, error))
         throw EExportFileError(error);
   }

   std::vector<TSeriesData::TCell> TSeriesData::HeaderCells() const
   {
      std::vector<TCell> cells;
      if(IncludeIndex)
         cells.push_back({"Index", true});
      if(IncludeLabels)
         cells.push_back({"Label", true});
      if(FSeries.empty())
         return cells;
      std::string axis = AxisColumnName(*FSeries.front());
      cells.push_back({axis.empty() ? ExportText(FSeries.front()->XValues.Name) : axis, true});
      // Starts at 1 because list 0, the x values, has one shared column named above. A tower's
      // title appears twice, for y and z: an ordinary series A and a tower B give the axis column,
      // A, B, B.
      for(Chart::Series const *series: FSeries)
         for(std::size_t list = 1; list < ValueLists(*series); ++list)
            cells.push_back({ExportText(series->Title), true});
      return cells;
   }

   std::vector<TSeriesData::TCell> TSeriesData::RowCells(std::size_t index) const
   {
      std::vector<TCell> cells;
      if(IncludeIndex)
         cells.push_back({std::to_string(index), false});
      Chart::Series const *const first = FSeries.empty() ? nullptr : FSeries.front();
      if(IncludeLabels)
         cells.push_back({first != nullptr && index < first->Count() ? ExportText(first->Label(index)) : "", true});
      if(first == nullptr)
         return cells;
      // Only the first series supplies x; the others are matched to it by index, not by their own
      // x value.
      cells.push_back({index < first->Count() ? ExportNumber(first->XValue(index)) : "", false});
      for(Chart::Series const *series: FSeries)
      {
         std::size_t const further = ValueLists(*series) - 1;
         // A missing or null point still fills its columns, two for a tower, or the cells of later
         // series would slide under the wrong heading.
         if(index >= series->Count() || series->IsNull(index))
         {
            cells.insert(cells.end(), further, TCell{});
            continue;
         }
         cells.push_back({ExportNumber(series->YValue(index)), false});
         if(further > 1)
            cells.push_back({ExportNumber(series->ZValue(index)), false});
      }
      return cells;
   }
}
