// Paginates arbitrary bytes as a printed text view's lines (split at LF),
// with a row height and a page-number width the input chooses, and draws
// every page on recorded pages. The pieces of each line must join to the
// line, the page starts must run forward, and no page may hold more rows
// than fit. Nothing may fail, and everything must end.
#include "plotwell/app/PageGeometry.h"
#include "plotwell/app/TPrintPreview.h"
#include "plotwell/app/ViewPagination.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{
   // Aborts instead of using assert, so the check still holds in builds with NDEBUG and the fuzzer
   // sees a failure as a crash.
   void check(bool condition)
   {
      if(!condition)
         std::abort();
   }

   // A painter with no device behind it: drawing does nothing, and text has a fixed size, so
   // results depend on the input and not on installed fonts.
   struct NoMeasure: Plotwell::Chart::Painter
   {
      void SetPen(Plotwell::Chart::TColor, int, Plotwell::Chart::PenStyle) override {}
      void SetNoPen() override {}
      void SetBrush(Plotwell::Chart::TColor) override {}
      void SetNoBrush() override {}
      void SetFont(Plotwell::Chart::FontSpec const &) override {}
      void SetAntialias(bool) override {}
      void Line(Plotwell::Chart::PointF, Plotwell::Chart::PointF) override {}
      void Polyline(Plotwell::Chart::PointF const *, std::size_t) override {}
      void Polygon(Plotwell::Chart::PointF const *, std::size_t) override {}
      void Rectangle(Plotwell::Chart::RectI) override {}
      void RoundRectangle(Plotwell::Chart::RectI, int) override {}
      void Ellipse(Plotwell::Chart::RectI) override {}
      void Text(std::string const &, double, double, double) override {}
      Plotwell::Chart::SizeI TextExtent(std::string const &text) override
      {
         // Counts bytes, not characters: "abc" is 21 wide, and one two-byte UTF-8 character is 14.
         return {static_cast<int>(text.size()) * 7, 13};
      }
      void FillGradient(Plotwell::Chart::RectI, Plotwell::Chart::GradientFill const &) override {}
      void SetClip(Plotwell::Chart::RectI) override {}
      void ResetClip() override {}
   };
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   using namespace Plotwell;
   // Without this, size - 2 below would wrap to a huge length.
   if(size < 2)
      return 0;
   // Heights run from 10 to 129. The top bit of the same byte also picks landscape further down:
   // 0x80 gives 10 + 128 % 120 = 18 on a landscape page.
   std::int32_t const height = 10 + data[0] % 120;
   std::int32_t const pageNumberWidth = data[1];
   std::string_view const bytes(reinterpret_cast<char const *>(data + 2), size - 2);
   std::vector<std::string> lines;
   // The <= keeps the empty last line: "a\n" gives "a" and "", and no text at all gives one empty
   // line. Without a further LF, end is clamped to the size and at moves past it, which ends the
   // loop.
   for(std::size_t at = 0; at <= bytes.size();)
   {
      std::size_t const end = std::min(bytes.find('\n', at), bytes.size());
      lines.emplace_back(bytes.substr(at, end - at));
      at = end + 1;
   }

   TTextPrintSource text;
   text.TextHeight = height;
   text.PageNumberWidth = pageNumberWidth;
   text.TotalLines = lines.size() + 1;
   // Line numbers start at 1. The total above is one more than the lines held, so that last
   // number, like 0, must get an empty string and not an index outside the vector.
   text.GetLine = [&](std::uint64_t n) { return n >= 1 && n <= lines.size() ? lines[n - 1] : std::string(); };
   TPageGeometry const page = PageGeometry(TPaperDimensions{850, 1100}, 1,
      data[0] & 0x80 ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait);
   TTextPagination const pages = PaginateText(page, text, 96);

   for(std::string const &line: lines)
   {
      std::int64_t const rows = RowsOfLine(CharacterCount(line), pages.CharsPerRow);
      std::string joined;
      for(std::int64_t m = 0; m < rows; ++m)
         joined += LinePiece(line, m, pages.CharsPerRow);
      check(joined == line);
   }
   check(pages.NumberOfPages == static_cast<std::int64_t>(pages.PageStarts.size()));
   for(std::size_t i = 1; i < pages.PageStarts.size(); ++i)
   {
      TTextPageStart const before = pages.PageStarts[i - 1], now = pages.PageStarts[i];
      // A long line may spread over pages, so the same line with a later row is progress: (3, 0)
      // then (3, 40) passes, (3, 0) twice does not.
      check(now.Line > before.Line || (now.Line == before.Line && now.Row > before.Row));
   }

   NoMeasure measure;
   TPrintPreview component(TPrintPreview::TMode::Recorded, measure, 96);
   component.BeginDoc();
   for(std::int64_t p = 1; p <= pages.NumberOfPages; ++p)
   {
      if(p > 1)
         component.NewPage();
      DrawTextPage(component, pages, text, p, 80);
      check(component.Page(static_cast<std::int32_t>(p)).Texts().size() <=
         static_cast<std::size_t>(pages.RowsPerPage) + 1);
   }
   component.EndDoc();
   return 0;
}
