/*
 * Builds a worksheet file in memory from a chart's series, as a run of binary records that each
 * hold a type word, a length word and a body. SaveToString writes the start and dimensions
 * records, the header labels in row 0, then the data cells row by row, and closes with the end
 * record. The Writer appends to one string, so the order of the calls is the order in the file.
 * Header texts pass through Utf8ToCp1252 on their way into label cells.
 */
#include "plotwell/graphs/TMySeriesDataXLS.h"

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/TextEncoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint16_t RecordBlank = 0x0001;
      constexpr std::uint16_t RecordNumber = 0x0003;
      constexpr std::uint16_t RecordLabel = 0x0004;
      constexpr std::uint16_t RecordDimensions = 0x0200;
      constexpr std::uint16_t RecordBof = 0x0809;
      constexpr std::uint16_t RecordEof = 0x000A;

      struct Writer
      {
         std::string out;

         // Low byte first: 0x0204 goes out as 04 02.
         void u16(std::uint16_t value)
         {
            out.push_back(static_cast<char>(value & 0xFF));
            out.push_back(static_cast<char>(value >> 8));
         }
         // Starts a cell record. The length counts the value plus 7 bytes for row, column and the
         // three zero bytes, so a number cell states 8 + 7 = 15. The caller must append exactly
         // valueBytes bytes next, or the records after it no longer line up.
         void cell(std::uint16_t type, std::uint16_t valueBytes, std::uint16_t row, std::uint16_t column)
         {
            u16(type);
            u16(static_cast<std::uint16_t>(valueBytes + 7));
            u16(row);
            u16(column);
            out.append(3, '\0');
         }
         // Shifts the bits out low byte first, whatever the machine's byte order: 1.0 gives six
         // zero bytes, then F0 and 3F.
         void number(std::uint16_t row, std::uint16_t column, double value)
         {
            cell(RecordNumber, 8, row, column);
            std::uint64_t const bits = std::bit_cast<std::uint64_t>(value);
            for(int shift = 0; shift < 64; shift += 8)
               out.push_back(static_cast<char>((bits >> shift) & 0xFF));
         }
         void label(std::uint16_t row, std::uint16_t column, std::string const &utf8)
         {
            std::string text = Utf8ToCp1252(utf8);
            // The text's length is written in one byte. Cutting after the conversion, at one byte
            // per character, cannot split a character.
            if(text.size() > 255)
               text.resize(255);
            cell(RecordLabel, static_cast<std::uint16_t>(text.size() + 1), row, column);
            out.push_back(static_cast<char>(text.size()));
            out += text;
         }
         void blank(std::uint16_t row, std::uint16_t column) { cell(RecordBlank, 0, row, column); }
      };

   }

   std::string Utf8ToCp1252(std::string const &text)
   {
      // The inverse of Cp1252ToUtf8, built once by decoding all 256 bytes. A byte that does not
      // decode to a single unit gets no entry, and where two bytes give the same unit emplace
      // keeps the lower.
      static std::map<char16_t, char> const table = [] {
         std::map<char16_t, char> made;
         for(int byte = 0; byte < 256; ++byte)
         {
            std::size_t replaced = 0;
            std::u16string const unit = Utf8ToUtf16(Cp1252ToUtf8(std::string(1, static_cast<char>(byte))), replaced);
            if(unit.size() == 1)
               made.emplace(unit[0], static_cast<char>(byte));
         }
         return made;
      }();
      std::size_t replaced = 0;
      std::string out;
      for(char16_t const unit: Utf8ToUtf16(text, replaced))
      {
         auto const found = table.find(unit);
         if(found != table.end())
            out.push_back(found->second);
         else if(unit < 0xDC00 || unit > 0xDFFF)   // one "?" for a surrogate pair
            out.push_back('?');
      }
      return out;
   }

   std::string TMySeriesDataXLS::SaveToString() const
   {
      std::size_t const rows = MaxSeriesCount();
      if(rows > MaxDataRows)
         throw EExportTooLarge(getStr("spExcelTooManyRows", "ViewChartExport", "The Excel format holds at most 65534 data rows."));
      std::size_t columns = FSeries.size() == 1 ? 1 : FChartSeriesCount;
      for(Chart::Series const *series: FSeries)
         columns += ValueLists(*series) - 1;

      Writer w;
      // The explicit 12 is needed: the literal holds zero bytes, and without a length the copy
      // would end after three.
      w.out.assign("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12);
      static_assert(RecordBof == 0x0809);
      w.u16(RecordDimensions);
      w.u16(10);
      w.u16(0);
      // One past the last row: 3 data rows and the header give 4, and the limit checked above
      // keeps this within 16 bits.
      w.u16(static_cast<std::uint16_t>(rows + 1));
      w.u16(0);
      w.u16(static_cast<std::uint16_t>(std::min<std::size_t>(columns, 0xFFFF)));
      w.u16(0);

      std::uint16_t column = 0;
      if(!FSeries.empty())
      {
         std::string const axis = AxisColumnName(*FSeries.front());
         if(!axis.empty())
            w.label(0, column, axis);
         // Advances even without an axis name, so that the titles stay above their own value
         // columns.
         ++column;
      }
      // A series with further value lists repeats its title above each of them.
      for(Chart::Series const *series: FSeries)
         for(std::size_t list = 1; list < ValueLists(*series); ++list)
            w.label(0, column++, series->Title.Get());

      TBusyScope busy("", static_cast<std::int64_t>(rows));
      for(std::size_t i = 0; i < rows; ++i)
      {
         busy.Step(static_cast<std::int64_t>(i) + 1);
         auto const row = static_cast<std::uint16_t>(i + 1);
         column = 0;
         for(std::size_t s = 0; s < FSeries.size(); ++s)
         {
            Chart::Series const &series = *FSeries[s];
            bool const first = s == 0;
            std::size_t const further = ValueLists(series) - 1;
            // A shorter series still fills its columns, or the series to its right would slide
            // left. With 2 points in the first series and 5 in the second, rows 3 to 5 start with
            // an empty label and a blank.
            if(i >= series.Count())
            {
               if(first)
                  w.label(row, column++, "");
               for(std::size_t list = 0; list < further; ++list)
                  w.blank(row, column++);
               continue;
            }
            if(first)
               w.number(row, column++, series.XValue(i));
            // A null point of the first series keeps its X value; just its further columns are
            // blank.
            if(series.IsNull(i))
            {
               for(std::size_t list = 0; list < further; ++list)
                  w.blank(row, column++);
               continue;
            }
            w.number(row, column++, series.YValue(i));
            if(further > 1)
               w.number(row, column++, series.ZValue(i));
         }
      }
      w.u16(RecordEof);
      w.u16(0);
      return w.out;
   }

}
