// Arbitrary header texts, cells, titles and values through the graph-export
// writers. The table text must read back through the table reader: every
// row, each cell as its bytes (UTF-8 as it is, other bytes as code page
// 1252) where it holds no comma, quote or line end, which the writer does
// not escape, and no NUL, which ends a line of the file; the header texts
// where they are UTF-8 without a quote or line end and begin with no blank. The worksheet's records must walk to its
// end-of-file. The XML
// must parse with every series and point and the titles as text; the CSV
// must split back into its titles; the HTML table must have a row per point
// and no markup but its own.
#include "plotwell/datafiles/TCommonHeader.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/graphs/TMySeriesDataXLS.h"
#include "plotwell/graphs/TSeriesDataHTML.h"
#include "plotwell/graphs/TSeriesDataText.h"
#include "plotwell/graphs/TSeriesDataXML.h"
#include "plotwell/graphs/ToaExport.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/runtime/TextEncoding.h"
#include "fuzz/plotwell_reader_harness.h"
#include "testsupport/CsvFields.h"
#include "testsupport/plotwell/MemoryViewFile.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{
   constexpr std::size_t MaxColumns = 6, MaxRows = 8, MaxText = 24;

   struct Bytes
   {
      std::uint8_t const *data;
      std::size_t size, at = 0;
      std::uint8_t next() { return at < size ? data[at++] : 0; }
      std::string text()
      {
         std::size_t const length = next() % MaxText;
         std::string out;
         for(std::size_t i = 0; i < length && at < size; ++i)
            out.push_back(static_cast<char>(next()));
         return out;
      }
   };

   bool carried(std::string const &text, std::string_view forbidden)
   {
      return text.find_first_of(forbidden) == std::string::npos;
   }

   // A header text reads back whole: UTF-8 (a lead byte takes its
   // continuation bytes, quote or not) and no blank first (skipped).
   bool name_carried(std::string const &text)
   {
      std::size_t replaced = 0;
      Plotwell::ValidUtf8(text, replaced);
      return replaced == 0 && carried(text, std::string_view("\"\r\n\0", 4)) && (text.empty() || text.front() != ' ');
   }

   class Table: public testsupport::plotwell::MemoryViewFile, public Plotwell::TCommonHeader
   {
   public:
      Table(): MemoryViewFile("/fuzz/table.dat", Plotwell::ftTOA5)
      {
         FStationName = "S";
         FTableName = "T";
      }
      std::string GetTimeStampString(std::uint32_t row) override
      {
         return "2024-01-01 00:00:" + std::string(row < 10 ? "0" : "") + std::to_string(row);
      }
   };

   void check_table(Bytes &in)
   {
      std::size_t const columns = 2 + in.next() % (MaxColumns - 1);
      std::size_t const rows = 1 + in.next() % MaxRows;
      std::vector<std::string> names{"TIMESTAMP"};
      for(std::size_t c = 1; c < columns; ++c)
         names.push_back(in.text());
      std::vector<std::vector<std::string>> cells(rows + 1, std::vector<std::string>(columns));
      for(std::size_t r = 1; r <= rows; ++r)
         for(std::size_t c = 1; c < columns; ++c)
            cells[r][c] = in.text();
      Table table;
      table.SetFields(names);
      table.SetLines(static_cast<std::uint32_t>(rows));
      table.cell = [&cells](std::uint32_t row, std::int32_t column) {
         return cells.at(row).at(static_cast<std::size_t>(column));
      };
      std::ostringstream out;
      Plotwell::WriteToaBlock(out, table, 1, static_cast<std::uint32_t>(rows));
      std::string const text = out.str();

      // Only a table whose every text the writer carries reads back as a whole.
      for(std::string const &name: names)
         if(!name_carried(name))
            return;
      for(std::size_t r = 1; r <= rows; ++r)
         for(std::size_t c = 1; c < columns; ++c)
            if(!carried(cells[r][c], std::string_view(",\"\r\n\0", 5)))
               return;

      fuzzharness::read_back<Plotwell::TTOA5File>(text, [&](Plotwell::TTOA5File &reader) {
         for(std::size_t c = 1; c < columns; ++c)
            if(reader.GetFieldName(static_cast<std::int32_t>(c)) != names[c])
               std::abort();
         if(reader.GetTotalLines() != rows)
            std::abort();
         for(std::size_t r = 1; r <= rows; ++r)
            for(std::size_t c = 1; c < columns; ++c)
               if(reader.GetElement(static_cast<std::uint32_t>(r), static_cast<std::int32_t>(c)) != Plotwell::Utf8OrCp1252(cells[r][c]))
                  std::abort();
      });
   }

   void fill_chart(Bytes &in, Plotwell::Chart::Chart &chart)
   {
      std::size_t const count = 1 + in.next() % 3;
      for(std::size_t s = 0; s < count; ++s)
      {
         Plotwell::Chart::Series &series = chart.AddSeries(Plotwell::Chart::SeriesKind::Line);
         series.Title = in.text();
         std::size_t const points = in.next() % 20;
         for(std::size_t p = 0; p < points; ++p)
         {
            double value = 0;
            for(int b = 0; b < 8; ++b)
               reinterpret_cast<unsigned char *>(&value)[b] = in.next();
            series.AddXY(static_cast<double>(p), value);
         }
      }
   }

   bool xml_safe(std::string const &text)
   {
      for(char const c: text)
         if(static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
      return text.find("\xEF\xBF\xBE") == std::string::npos && text.find("\xEF\xBF\xBF") == std::string::npos;
   }

   void check_markup(Bytes &in)
   {
      Plotwell::Chart::Chart chart;
      fill_chart(in, chart);
      std::size_t const count = chart.SeriesCount();

      pugi::xml_document doc;
      // Blanks and line ends in attributes read back as spaces: such titles are not compared.
      if(!doc.load_string(Plotwell::TSeriesDataXML(chart).SaveToString().c_str()))
         std::abort();
      std::size_t s = 0;
      for(pugi::xml_node series = doc.child("chart").child("series"); series; series = series.next_sibling("series"), ++s)
      {
         if(s >= count)
            std::abort();
         std::string const title = Plotwell::ExportText(chart.SeriesAt(s).Title);
         if(xml_safe(title) && title.find('\r') == std::string::npos && title.find('\n') == std::string::npos
            && title.find('\t') == std::string::npos && title != series.attribute("title").value())
            std::abort();
         std::size_t points = 0;
         for(pugi::xml_node point = series.child("points").child("point"); point; point = point.next_sibling("point"))
            ++points;
         if(points != chart.SeriesAt(s).Count())
            std::abort();
      }
      if(s != count)
         std::abort();

      Plotwell::TSeriesDataText csv(chart, nullptr, ',', "\"");
      std::string const text = csv.SaveToString();
      std::string const header = text.substr(0, text.find("\r\n"));
      std::vector<std::string> const fields = testsupport::csv_fields(header);
      bool const plain_titles = [&] {
         for(std::size_t i = 0; i < count; ++i)
            if(Plotwell::ExportText(chart.SeriesAt(i).Title).find_first_of("\r\n") != std::string::npos)
               return false;
         return true;
      }();
      if(count > 0 && plain_titles)
      {
         if(fields.size() != count + 1)
            std::abort();
         for(std::size_t i = 0; i < count; ++i)
            if(fields[i + 1] != Plotwell::ExportText(chart.SeriesAt(i).Title))
               std::abort();
      }

      std::string const html = Plotwell::TSeriesDataHTML(chart).SaveToString();
      std::size_t rows = 0, tags = 0;
      for(std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1))
      {
         static char const *const own[] = {"<table border=\"1\">", "</table>", "<tr>", "</tr>", "<th>", "</th>", "<td>", "</td>"};
         bool known = false;
         for(char const *tag: own)
            if(html.compare(at, std::strlen(tag), tag) == 0)
               known = true;
         if(!known)
            std::abort();
         rows += html.compare(at, 4, "<tr>") == 0;
         ++tags;
      }
      if(rows != csv.MaxSeriesCount() + 1 || tags == 0)
         std::abort();
   }

   void check_sheet(Bytes &in)
   {
      Plotwell::Chart::Chart chart;
      fill_chart(in, chart);
      std::string const bytes = Plotwell::TMySeriesDataXLS(chart).SaveToString();
      std::size_t at = 0;
      bool ended = false;
      while(at + 4 <= bytes.size())
      {
         auto const u16 = [&bytes](std::size_t i) {
            return static_cast<std::size_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
         };
         std::size_t const type = u16(at), length = u16(at + 2);
         at += 4 + length;
         if(type == 0x000A)
         {
            ended = true;
            break;
         }
      }
      if(!ended || at != bytes.size())
         std::abort();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   Bytes in{data, size};
   check_table(in);
   check_sheet(in);
   check_markup(in);
   return 0;
}
