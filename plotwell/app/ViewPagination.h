#ifndef PLOTWELL_APP_VIEWPAGINATION_H
#define PLOTWELL_APP_VIEWPAGINATION_H

#include "plotwell/app/PageGeometry.h"
#include "plotwell/graphs/chart/Painter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   class TPrintPreview;
   class iViewFile;

   // What printing takes of a table window's grid.
   struct TGridPrintSource
   {
      iViewFile *File = nullptr;
      std::vector<std::int32_t> ColumnWidths;   // screen pixels
      std::int32_t RowHeight = 0;               // row 0, screen pixels
      bool HeaderRows = false;                  // the units and process rows show
      Chart::FontSpec Font;
   };

   // What printing takes of a text or hex view. Lines are numbered from 1;
   // a text view counts one more than its lines, a hex view its whole
   // 16-byte lines.
   struct TTextPrintSource
   {
      std::function<std::string(std::uint64_t line)> GetLine;
      std::uint64_t TotalLines = 0;
      std::int32_t TextHeight = 0;        // screen pixels
      std::int32_t PageNumberWidth = 0;   // "Page 200" on the view's canvas, screen pixels
      Chart::FontSpec Font;
   };

   // The text that holds a page number's place.
   inline constexpr char const *PageNumberSample = "Page 200";

   // The first and last grid column of a column page and their width in
   // hundredths of an inch.
   struct TPageColumnInfo
   {
      std::int32_t FirstColumn = 0;
      std::int32_t LastColumn = -1;
      std::int32_t Width = 0;
      friend bool operator==(TPageColumnInfo const &, TPageColumnInfo const &) = default;
   };

   struct TTablePagination
   {
      TPageGeometry Geometry;
      std::int32_t PrintRowHeight = 0;
      std::int32_t RowsPerPage = 0;
      bool HeaderRows = false;
      std::uint32_t TotalRows = 0;
      std::vector<TPageColumnInfo> Columns;
      std::int64_t RowPages = 0;       // nRowPages
      std::int64_t NumberOfPages = 0;

      // Below 1 row a page nothing prints (the font is too large).
      bool Printable() const noexcept { return RowsPerPage >= 1; }
      std::int32_t ColumnPages() const noexcept { return static_cast<std::int32_t>(Columns.size()); }
   };

   // A page's place in the table: row page and column page, from 0.
   struct TTablePageRef
   {
      std::int64_t RowPage = 0;
      std::int32_t ColumnPage = 0;
      friend bool operator==(TTablePageRef const &, TTablePageRef const &) = default;
   };

   // The column pages of widths in hundredths of an inch: a column that
   // does not fit after the others starts a page; one wider than the page
   // gets its own, after an empty one when it is the first.
   std::vector<TPageColumnInfo> ColumnPages(std::vector<std::int32_t> const &widths, std::int32_t printWidth);
   TTablePagination PaginateTable(TPageGeometry const &page, TGridPrintSource const &grid, std::int32_t ppi);
   // Pages are numbered row page by row page, from 1.
   TTablePageRef TablePageOf(std::int64_t page, std::int32_t columnPages) noexcept;
   std::int64_t TablePageNumber(TTablePageRef ref, std::int32_t columnPages) noexcept;
   // pageNumberWidth: the width of PageNumberSample in hundredths of an inch.
   void DrawTablePage(TPrintPreview &canvas, TTablePagination const &pages, TGridPrintSource const &grid,
      std::int64_t page, std::int32_t pageNumberWidth);

   // A text page begins at a line (from 0) and the row of it (from 0) that
   // comes first on it.
   struct TTextPageStart
   {
      std::int64_t Line = 0;
      std::int32_t Row = 0;
      friend bool operator==(TTextPageStart const &, TTextPageStart const &) = default;
   };

   struct TTextPagination
   {
      TPageGeometry Geometry;
      std::int32_t PrintRowHeight = 0;
      std::int32_t RowsPerPage = 0;
      std::int32_t CharsPerRow = 1;   // C
      std::vector<TTextPageStart> PageStarts;   // FPageStartList
      std::int64_t NumberOfPages = 0;

      // Below 2 rows a page no page would start.
      bool Printable() const noexcept { return RowsPerPage >= 2; }
   };

   // Characters a printed row holds: printWidth x 8 / the width of the
   // 8 characters of PageNumberSample, rounded, at least 1.
   std::int32_t CharsPerRow(std::int32_t printWidth, std::int32_t pageNumberWidth) noexcept;
   // Rows a line of the length (in characters) prints as.
   std::int64_t RowsOfLine(std::int64_t length, std::int32_t charsPerRow) noexcept;
   // Piece m of a wrapped line: characters m x C + 1 to (m + 1) x C (UTF-8
   // kept whole).
   std::string LinePiece(std::string_view line, std::int64_t piece, std::int32_t charsPerRow);
   std::int64_t CharacterCount(std::string_view utf8) noexcept;

   // debug gets "ARow = n" or "ARow = n Break k" at each page start.
   TTextPagination PaginateText(TPageGeometry const &page, TTextPrintSource const &text, std::int32_t ppi,
      std::function<void(std::string const &)> const &debug = {});
   void DrawTextPage(TPrintPreview &canvas, TTextPagination const &pages, TTextPrintSource const &text,
      std::int64_t page, std::int32_t pageNumberWidth);

   struct THexPagination
   {
      TPageGeometry Geometry;
      std::int32_t PrintRowHeight = 0;
      std::int32_t RowsPerPage = 0;
      std::uint64_t TotalLines = 0;
      std::int64_t NumberOfPages = 0;

      bool Printable() const noexcept { return RowsPerPage >= 1; }
   };

   THexPagination PaginateHex(TPageGeometry const &page, TTextPrintSource const &hex, std::int32_t ppi);
   // The lines of a hex page, first to last; the last page ends with line
   // total + 1, the bytes after the whole lines.
   std::pair<std::uint64_t, std::uint64_t> HexPageLines(THexPagination const &pages, std::int64_t page) noexcept;
   void DrawHexPage(TPrintPreview &canvas, THexPagination const &pages, TTextPrintSource const &hex,
      std::int64_t page, std::int32_t pageNumberWidth);
   // Every line of a hex view, the last partial one too, onto the pages of
   // a begun document: a new page after each RowsPerPage lines, no page
   // numbers (the main window's hex print).
   void DrawHexLines(TPrintPreview &canvas, THexPagination const &pages, TTextPrintSource const &hex);
}

#endif
