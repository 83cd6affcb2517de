/*
 * Rebuilds table text from the files behind a graph's selections. WriteToaExport takes each file
 * once, at the first selection that uses it, and gets the row range from ShownRows, which spans
 * all the selections. WriteToaBlock then writes the header for the file's type and one line per
 * row, asking the file for each value as text. ToaExportText runs the same path into a string.
 */
#include "plotwell/graphs/ToaExport.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TBusyScope.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

namespace Plotwell
{
   namespace
   {
      constexpr char const *LineEnd = "\r\n";

      void QuotedLine(std::ostream &out, std::vector<std::string> const &fields)
      {
         for(std::size_t i = 0; i < fields.size(); ++i)
            out << (i == 0 ? "" : ",") << '"' << fields[i] << '"';
         out << LineEnd;
      }

      void ColumnLine(std::ostream &out, iViewFile &file, std::function<std::string(std::int32_t)> const &text)
      {
         std::vector<std::string> fields;
         // GetMaxColumns is the highest column index and not a count, hence the "<=": a result of
         // 3 gives the four fields 0 to 3.
         for(std::uint32_t column = 0; column <= file.GetMaxColumns(); ++column)
            fields.push_back(text(static_cast<std::int32_t>(column)));
         QuotedLine(out, fields);
      }

      void Header(std::ostream &out, iViewFile &file)
      {
         TViewFileType const type = file.GetFileType();
         if(type == ftTOA5 || type == ftTOB1 || type == ftTOB2 || type == ftTOB3)
         {
            // A file that does not offer this interface gets no header lines, but its rows are
            // still written by WriteToaBlock.
            auto *const header = dynamic_cast<iCommonHeader *>(&file);
            if(header == nullptr)
               return;
            // The binary types get the TOA5 tag too, since what is written here is text in that
            // layout whatever the source was.
            QuotedLine(out, {"TOA5", header->GetStationName(), header->GetModelName(), header->GetSerialNumber(),
                               header->GetOSVersion(), header->GetDLDName(), header->GetDLDSignature(),
                               header->GetTableName()});
            ColumnLine(out, file, [&file](std::int32_t c) { return file.GetFieldName(c); });
            ColumnLine(out, file, [&file](std::int32_t c) { return file.GetFieldUnits(c); });
            ColumnLine(out, file, [&file](std::int32_t c) { return file.GetProcessString(c); });
         }
         else if(type == ftTOACI1)
         {
            auto *const header = dynamic_cast<iMinimumHeader *>(&file);
            if(header == nullptr)
               return;
            QuotedLine(out, {"TOACI1", header->GetStationName(), header->GetTableName()});
            ColumnLine(out, file, [&file](std::int32_t c) { return file.GetFieldName(c); });
         }
      }

      bool RecordColumn(std::string const &name)
      {
         return SameText(name, "RECORD") || SameText(name, "RN");
      }

      // The rows the graph shows of the file, over all the selections.
      void ShownRows(TSelectionList const &selections, std::uint32_t &first, std::uint32_t &last)
      {
         // Starts as an inverted range so that the first selection counted replaces both ends. If
         // none is counted, last stays below first and WriteToaBlock writes the header alone.
         first = std::numeric_limits<std::uint32_t>::max();
         last = 0;
         // The first selection decides for the whole list whether rows come from the axis models
         // or from the stored displayed rows.
         bool const scrolled = !selections.empty() && selections.front()->GetAxisModel() != nullptr;
         for(IntfPtr<iViewSelection> const &selection: selections)
         {
            std::uint32_t start = 0, stop = 0;
            if(scrolled)
            {
               iAxisModel *const axis = selection->GetAxisModel();
               if(axis == nullptr)
                  continue;
               // The positions serve the call only; the range is built from start and stop.
               double start_position = axis->GetFloatPosition(), stop_position = 0;
               axis->CalculateScrollingRange(selection.get(), start, stop, start_position, stop_position);
            }
            else
            {
               start = selection->GetFirstRowDisplayed();
               stop = selection->GetLastRowDisplayed();
            }
            first = std::min(first, start);
            last = std::max(last, stop);
         }
      }
   }

   void WriteToaBlock(std::ostream &out, iViewFile &file, std::uint32_t first, std::uint32_t last)
   {
      // Written before the range is checked, so a file with no rows to show still gets its header.
      Header(out, file);
      if(last < first)
         return;
      TViewFileType const type = file.GetFileType();
      bool const stamps = file.GetHasTimeStamp();
      // A binary file's record number leads its values, unless its first
      // column holds it already: the rows keep to the names' columns.
      bool const records = (type == ftTOB1 || type == ftTOB2) && !RecordColumn(file.GetFieldName(1));
      std::uint32_t const columns = file.GetMaxColumns();
      // The subtraction cannot wrap because last is at least first here. One is added after
      // widening, so even the full range of 4294967296 rows is counted correctly.
      TBusyScope busy("", static_cast<std::int64_t>(last - first) + 1);
      std::string line;
      // A 64-bit counter lets the loop end when last is 4294967295; a 32-bit one would wrap to 0
      // and run on.
      for(std::uint64_t row = first; row <= last; ++row)
      {
         auto const r = static_cast<std::uint32_t>(row);
         line.clear();
         if(stamps)
            line += '"' + file.GetTimeStampString(r) + '"';
         if(records)
            line += "," + IntToStr(file.GetRecordNumber(r));
         // Without time stamps column 0 stands in their place, so no column is lost.
         std::uint32_t const from = stamps ? 1 : 0;
         for(std::uint32_t column = from; column <= columns; ++column)
         {
            // With time stamps the first column written is 1 and needs a comma after the stamp.
            // With neither stamps nor record numbers, column 0 opens the line and gets none.
            if(column > 0 || stamps || records)
               line += ',';
            line += file.GetElement(r, static_cast<std::int32_t>(column));
         }
         line += LineEnd;
         out << line;
         // Steps count from 1, so the last row reports exactly the total given to the busy scope.
         busy.Step(static_cast<std::int64_t>(row - first) + 1);
      }
   }

   void WriteToaExport(std::ostream &out, TSelectionList const &selections)
   {
      std::vector<iViewFile *> done;
      for(IntfPtr<iViewSelection> const &selection: selections)
      {
         iViewFile *const file = selection->GetViewFile();
         // A selection without a file adds no block, though its rows still count in ShownRows.
         if(file == nullptr || std::find(done.begin(), done.end(), file) != done.end())
            continue;
         done.push_back(file);
         std::uint32_t first = 0, last = 0;
         ShownRows(selections, first, last);
         WriteToaBlock(out, *file, first, last);
      }
   }

   std::string ToaExportText(TSelectionList const &selections)
   {
      std::ostringstream out;
      WriteToaExport(out, selections);
      return out.str();
   }
}
