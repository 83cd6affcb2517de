/*
 * Splits a table, a text or a hex dump into printed pages and draws them on a canvas. Each kind
 * works in two steps: a Paginate function converts the pixel sizes and records the layout, then a
 * Draw function places the output from that record and the same source. Both steps must count
 * alike, which is why the text ones share RowsOfLine and CharacterCount. Page numbers start at 1.
 * VerticalMargin is the inset from the left, HorizontalMargin the one from the top.
 */
#include "plotwell/app/ViewPagination.h"

#include "plotwell/app/TPrintPreview.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/widgets/ViewGridModel.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      constexpr Chart::TColor BandGrey = 0xF0F0F0;   // red, green and blue 240

      // reserved is the number of row heights kept free of data. A page too low for them gives 0
      // or less, which PagesOf takes as no pages.
      std::int32_t RowsPerPageOf(std::int32_t printHeight, std::int32_t rowHeight, std::int32_t reserved) noexcept
      {
         if(rowHeight <= 0)
            return 0;
         return printHeight / rowHeight - reserved;
      }

      std::int64_t PagesOf(std::uint64_t total, std::int32_t rowsPerPage) noexcept
      {
         // Whole pages plus one: 120 rows at 50 give 3. An empty source still has one page, and
         // nothing is divided when no row fits.
         return rowsPerPage >= 1 ? static_cast<std::int64_t>(total / static_cast<std::uint64_t>(rowsPerPage)) + 1 : 0;
      }

      void DrawPageNumber(TPrintPreview &canvas, TPageGeometry const &page, std::int64_t number,
         std::int32_t pageNumberWidth)
      {
         canvas.SetBrushClear();
         canvas.TextOut(page.PageRight() - page.VerticalMargin - pageNumberWidth, page.PageBottom() - page.HorizontalMargin,
            "Page " + std::to_string(number));
      }

      // The length of the UTF-8 sequence a lead byte starts; 1 for a byte
      // that starts none, so bad bytes count as a character each.
      std::size_t SequenceLength(unsigned char lead) noexcept
      {
         if(lead >= 0xF0 && lead <= 0xF4)
            return 4;
         if(lead >= 0xE0)
            return lead <= 0xEF ? 3 : 1;
         // Continuation bytes (80 to BF) and C0 and C1, which valid UTF-8 does not use, count as
         // 1.
         if(lead >= 0xC2)
            return 2;
         return 1;
      }

      std::size_t NextCharacter(std::string_view text, std::size_t at) noexcept
      {
         std::size_t const length = SequenceLength(static_cast<unsigned char>(text[at]));
         std::size_t next = at + 1;
         // Stops early at a byte that is no continuation: E2 82 followed by "a" is one character
         // of two bytes, and the "a" is the next.
         while(next < text.size() && next < at + length && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
         return next;
      }
   }

   // Fills pages from left to right and starts a new one at the column that no longer fits. Widths
   // 40, 40 and 40 on 100 give columns 0 to 1 with width 80, then column 2 with width 40.
   std::vector<TPageColumnInfo> ColumnPages(std::vector<std::int32_t> const &widths, std::int32_t printWidth)
   {
      std::vector<TPageColumnInfo> pages;
      std::int32_t first = 0;
      std::int64_t running = 0;
      for(std::size_t column = 0; column < widths.size(); ++column)
      {
         std::int32_t const width = std::max(0, widths[column]);
         if(running + width > printWidth)
         {
            pages.push_back({first, static_cast<std::int32_t>(column) - 1, static_cast<std::int32_t>(running)});
            first = static_cast<std::int32_t>(column);
            running = 0;
         }
         running += width;
      }
      // The last page is still open after the loop. Without columns it is the only one, with first
      // 0 and last -1, so loops over its columns do nothing.
      pages.push_back({first, static_cast<std::int32_t>(widths.size()) - 1, static_cast<std::int32_t>(running)});
      return pages;
   }

   TTablePagination PaginateTable(TPageGeometry const &page, TGridPrintSource const &grid, std::int32_t ppi)
   {
      TTablePagination pages;
      pages.Geometry = page;
      pages.HeaderRows = grid.HeaderRows;
      pages.PrintRowHeight = PixelsToHundredths(grid.RowHeight, ppi);
      // The header is repeated on each page: name, units and process string, or the name alone.
      pages.RowsPerPage = RowsPerPageOf(page.PrintHeight, pages.PrintRowHeight, grid.HeaderRows ? 3 : 1);
      std::vector<std::int32_t> widths;
      widths.reserve(grid.ColumnWidths.size());
      for(std::int32_t const width: grid.ColumnWidths)
         widths.push_back(PixelsToHundredths(width, ppi));
      pages.Columns = ColumnPages(widths, page.PrintWidth);
      pages.TotalRows = grid.File != nullptr ? grid.File->GetTotalLines() : 0;
      pages.RowPages = PagesOf(pages.TotalRows, pages.RowsPerPage);
      pages.NumberOfPages = pages.RowPages * pages.ColumnPages();
      return pages;
   }

   TTablePageRef TablePageOf(std::int64_t page, std::int32_t columnPages) noexcept
   {
      if(columnPages <= 0 || page < 1)
         return {};
      // Column pages run first, then rows: with 2 column pages, page 5 is row page 2 and column
      // page 0, both counted from 0. TablePageNumber turns that back into 2 * 2 + 0 + 1 = 5.
      return {(page - 1) / columnPages, static_cast<std::int32_t>((page - 1) % columnPages)};
   }

   std::int64_t TablePageNumber(TTablePageRef ref, std::int32_t columnPages) noexcept
   {
      return ref.RowPage * columnPages + ref.ColumnPage + 1;
   }

   // Paints in layers: header texts, row bands, page number, frame and column lines, and the cell
   // values last. The bands are filled rectangles and would cover values drawn before them.
   void DrawTablePage(TPrintPreview &canvas, TTablePagination const &pages, TGridPrintSource const &grid,
      std::int64_t page, std::int32_t pageNumberWidth)
   {
      if(!pages.Printable() || pages.Columns.empty() || grid.File == nullptr)
         return;
      TTablePageRef const ref = TablePageOf(page, pages.ColumnPages());
      TPageColumnInfo const &columns = pages.Columns[static_cast<std::size_t>(ref.ColumnPage)];
      TPageGeometry const &geometry = pages.Geometry;
      std::int32_t const top = geometry.HorizontalMargin;
      std::int32_t const left = geometry.VerticalMargin;
      std::int32_t const h = pages.PrintRowHeight;
      std::int32_t const bottom = geometry.PageBottom() - top;
      std::int32_t const headerRows = pages.HeaderRows ? 3 : 1;
      iViewFile &file = *grid.File;
      auto widthOf = [&](std::int32_t column) {
         return column >= 0 && static_cast<std::size_t>(column) < grid.ColumnWidths.size()
            ? canvas.ConvertX(grid.ColumnWidths[static_cast<std::size_t>(column)])
            : 0;
      };
      std::uint64_t const firstRow = static_cast<std::uint64_t>(ref.RowPage) * pages.RowsPerPage + 1;
      // Row page 2 with 25 rows covers 51 to 75, or 51 to 60 when the table has 60. When no row is
      // left, lastRow is below firstRow and both row loops do nothing.
      std::uint64_t const lastRow =
         std::min<std::uint64_t>(static_cast<std::uint64_t>(ref.RowPage + 1) * pages.RowsPerPage, pages.TotalRows);

      canvas.SetPen(Chart::clBlack);
      for(std::int32_t k = 0; k < headerRows; ++k)
      {
         std::int32_t x = left;
         for(std::int32_t column = columns.FirstColumn; column <= columns.LastColumn; ++column)
         {
            std::string const text = k == 0 ? file.GetFieldName(column)
               : k == 1                     ? file.GetFieldUnits(column)
                                            : file.GetProcessString(column);
            canvas.TextOut(x, top + k * h, ViewGridModel::DisplayText(text));
            x += widthOf(column);
         }
      }

      auto rowTop = [&](std::uint64_t row) {
         // The first row has position 1 and so lies headerRows heights below the top.
         std::int64_t const position = static_cast<std::int64_t>(row - firstRow) + 1;
         return static_cast<std::int32_t>(top + (position + headerRows - 1) * h);
      };
      for(std::uint64_t row = firstRow; row <= lastRow; ++row)
      {
         // The remainder makes the bands start alike on each page: with 25 rows, rows 1, 26 and 51
         // are grey, and row 25, the last of its page, is white.
         Chart::TColor const colour = row % static_cast<std::uint64_t>(pages.RowsPerPage) % 2 == 1 ? BandGrey : Chart::clWhite;
         canvas.SetBrushSolid(colour);
         // A pen in the fill's colour leaves no visible outline around the band.
         canvas.SetPen(colour);
         std::int32_t const y = rowTop(row);
         canvas.Rectangle(left, y, left + columns.Width, y + h);
      }

      canvas.SetPen(Chart::clBlack);
      DrawPageNumber(canvas, geometry, page, pageNumberWidth);

      canvas.SetPen(BandGrey);
      // With a clear brush the frame does not fill over the bands.
      canvas.SetBrushClear();
      canvas.Rectangle(left, top, left + columns.Width, bottom);
      std::int32_t x = left;
      for(std::int32_t column = columns.FirstColumn; column <= columns.LastColumn; ++column)
      {
         canvas.Line(x, top, x, bottom);
         x += widthOf(column);
      }

      canvas.SetPen(Chart::clBlack);
      for(std::uint64_t row = firstRow; row <= lastRow; ++row)
      {
         std::int32_t const y = rowTop(row);
         std::int32_t right = left;
         for(std::int32_t column = columns.FirstColumn; column <= columns.LastColumn; ++column)
         {
            // right moves past the column before the drawing, since values end at the column's
            // right edge, unlike the header texts, which start at its left.
            right += widthOf(column);
            std::string const value = ViewGridModel::DisplayText(ViewGridModel::ShownCell(file, static_cast<std::uint32_t>(row), column));
            canvas.TextOut(right - canvas.ConvertX(canvas.TextWidth(value)), y, value);
         }
      }
   }

   std::int32_t CharsPerRow(std::int32_t printWidth, std::int32_t pageNumberWidth) noexcept
   {
      if(pageNumberWidth <= 0)
         return std::max(1, printWidth);
      // A print width of 800 and a pageNumberWidth of 64 give 100. The minimum of 1 keeps
      // RowsOfLine from dividing by 0.
      return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(printWidth * 8.0 / pageNumberWidth)));
   }

   std::int64_t RowsOfLine(std::int64_t length, std::int32_t charsPerRow) noexcept
   {
      return length <= charsPerRow ? 1 : length / charsPerRow + 1;
   }

   std::int64_t CharacterCount(std::string_view utf8) noexcept
   {
      std::int64_t count = 0;
      for(std::size_t at = 0; at < utf8.size(); at = NextCharacter(utf8, at))
         ++count;
      return count;
   }

   // piece counts from 0. Both ends are found by stepping over characters, not bytes, so a cut
   // never splits a valid UTF-8 sequence; a piece past the end is empty.
   std::string LinePiece(std::string_view line, std::int64_t piece, std::int32_t charsPerRow)
   {
      std::int64_t const skip = piece * charsPerRow;
      std::size_t at = 0;
      for(std::int64_t i = 0; i < skip && at < line.size(); ++i)
         at = NextCharacter(line, at);
      std::size_t end = at;
      for(std::int32_t i = 0; i < charsPerRow && end < line.size(); ++i)
         end = NextCharacter(line, end);
      return std::string(line.substr(at, end - at));
   }

   // Walks the lines once and notes where each page begins, so DrawTextPage can start there
   // without counting the earlier pages again.
   TTextPagination PaginateText(TPageGeometry const &page, TTextPrintSource const &text, std::int32_t ppi,
      std::function<void(std::string const &)> const &debug)
   {
      TTextPagination pages;
      pages.Geometry = page;
      pages.PrintRowHeight = PixelsToHundredths(text.TextHeight, ppi);
      pages.RowsPerPage = RowsPerPageOf(page.PrintHeight, pages.PrintRowHeight, 1);
      pages.CharsPerRow = CharsPerRow(page.PrintWidth, text.PageNumberWidth);
      if(!pages.Printable() || !text.GetLine)
         return pages;
      std::int64_t lineCount = 0;
      for(std::uint64_t n = 1; n < text.TotalLines; ++n)
      {
         std::int64_t const rows = RowsOfLine(CharacterCount(text.GetLine(n)), pages.CharsPerRow);
         for(std::int64_t k = 0; k < rows; ++k)
         {
            ++lineCount;
            // Only the first row of a page is noted: with 50 rows, printed rows 1, 51 and 101.
            if(lineCount % pages.RowsPerPage != 1)
               continue;
            // Line is stored from 0 while GetLine is asked from 1; DrawTextPage adds the 1 back. k
            // is the wrapped row within the line, so a page may start in the middle of a long one.
            pages.PageStarts.push_back({static_cast<std::int64_t>(n - 1), static_cast<std::int32_t>(k)});
            if(debug)
               debug(rows == 1 ? "ARow = " + std::to_string(n - 1)
                               : "ARow = " + std::to_string(n - 1) + " Break " + std::to_string(k));
         }
      }
      pages.NumberOfPages = static_cast<std::int64_t>(pages.PageStarts.size());
      return pages;
   }

   void DrawTextPage(TPrintPreview &canvas, TTextPagination const &pages, TTextPrintSource const &text,
      std::int64_t page, std::int32_t pageNumberWidth)
   {
      if(page < 1 || page > pages.NumberOfPages || !text.GetLine)
         return;
      TPageGeometry const &geometry = pages.Geometry;
      DrawPageNumber(canvas, geometry, page, pageNumberWidth);
      TTextPageStart const start = pages.PageStarts[static_cast<std::size_t>(page - 1)];
      std::int32_t lineCount = 0;
      for(std::uint64_t n = static_cast<std::uint64_t>(start.Line) + 1; n < text.TotalLines; ++n)
      {
         std::string const line = text.GetLine(n);
         std::int64_t const rows = RowsOfLine(CharacterCount(line), pages.CharsPerRow);
         // Only the page's first line resumes at the noted row; later lines start at their row 0.
         for(std::int64_t m = n == static_cast<std::uint64_t>(start.Line) + 1 ? start.Row : 0; m < rows; ++m)
         {
            std::string const piece = rows == 1 ? line : LinePiece(line, m, pages.CharsPerRow);
            canvas.TextOut(geometry.VerticalMargin, geometry.HorizontalMargin + lineCount * pages.PrintRowHeight, piece);
            if(++lineCount >= pages.RowsPerPage)
               return;
         }
      }
   }

   THexPagination PaginateHex(TPageGeometry const &page, TTextPrintSource const &hex, std::int32_t ppi)
   {
      THexPagination pages;
      pages.Geometry = page;
      pages.PrintRowHeight = PixelsToHundredths(hex.TextHeight, ppi);
      pages.RowsPerPage = RowsPerPageOf(page.PrintHeight, pages.PrintRowHeight, 1);
      pages.TotalLines = hex.TotalLines;
      pages.NumberOfPages = PagesOf(hex.TotalLines, pages.RowsPerPage);
      return pages;
   }

   std::pair<std::uint64_t, std::uint64_t> HexPageLines(THexPagination const &pages, std::int64_t page) noexcept
   {
      // The range includes both ends, so {1, 0} is empty and the drawing loop does nothing. A page
      // after the last also gives a first above its last.
      if(!pages.Printable() || page < 1)
         return {1, 0};
      std::uint64_t const first = static_cast<std::uint64_t>(page - 1) * pages.RowsPerPage + 1;
      std::uint64_t const last = std::min<std::uint64_t>(first + pages.RowsPerPage - 1, pages.TotalLines + 1);
      return {first, last};
   }

   void DrawHexPage(TPrintPreview &canvas, THexPagination const &pages, TTextPrintSource const &hex,
      std::int64_t page, std::int32_t pageNumberWidth)
   {
      if(!pages.Printable() || !hex.GetLine)
         return;
      TPageGeometry const &geometry = pages.Geometry;
      DrawPageNumber(canvas, geometry, page, pageNumberWidth);
      auto const [first, last] = HexPageLines(pages, page);
      for(std::uint64_t line = first; line <= last; ++line)
         canvas.TextOut(geometry.VerticalMargin,
            geometry.HorizontalMargin + static_cast<std::int32_t>(line - first) * pages.PrintRowHeight, hex.GetLine(line));
   }

   // Draws the whole dump in one run, where DrawHexPage draws a single page, and puts no page
   // numbers.
   void DrawHexLines(TPrintPreview &canvas, THexPagination const &pages, TTextPrintSource const &hex)
   {
      if(!pages.Printable() || !hex.GetLine)
         return;
      TPageGeometry const &geometry = pages.Geometry;
      auto const rows = static_cast<std::uint64_t>(pages.RowsPerPage);
      for(std::uint64_t line = 1; line <= pages.TotalLines + 1; ++line)
      {
         std::uint64_t const row = (line - 1) % rows;
         // The break comes before the first line of a new page, not after a full one, so no empty
         // page follows at the end.
         if(row == 0 && line > 1)
         {
            canvas.NewPage();
            // Set again for each new page; the first page is drawn with the brush the caller left.
            canvas.SetBrushClear();
         }
         canvas.TextOut(geometry.VerticalMargin,
            geometry.HorizontalMargin + static_cast<std::int32_t>(row) * pages.PrintRowHeight, hex.GetLine(line));
      }
   }
}
