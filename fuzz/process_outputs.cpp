// Builds a histogram or FFT output from the input (its bin count, N,
// sample interval, option, iLow, FRef, SBin and limits any 32-bit or
// double values) over a file whose width and cells come from the input
// too, and runs it through both axis classes onto one chart: added as
// primary and phase, refilled at other rows, in 3-D view with a count from
// the input, with and without ranges shown, and drawn in 2-D and 3-D.
// None may fail or hang, no series may hold more points than the file has
// columns from the output's start, and every label is its bin number or a
// range.
#include "fuzz/ByteSource.h"
#include "plotwell/graphs/TCombinedAxis.h"
#include "plotwell/graphs/THistogramAxis.h"
#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/ChartDrawer.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Formatter.h"

#include "testsupport/plotwell/GraphModelFake.h"
#include "testsupport/plotwell/MemoryViewFile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   // Both limits are reached: a byte modulo the limit, plus one, gives 1 to 96 columns and 1 to 40
   // lines, so the file is not empty.
   constexpr std::uint32_t MaxColumns = 96;
   constexpr std::uint32_t MaxLines = 40;

   // Values that upset range and bin arithmetic: signed zeros, the smallest positive double,
   // numbers whose difference overflows, infinities and NaN.
   double const special_values[] = {0.0, -0.0, 1.0, -1.0, 0.01, 1e-300, 5e-324, 1e308, -1e308,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(), 0.0005, 1e6};

   double next_double(fuzzing::ByteSource &input)
   {
      return input.real(special_values);
   }

   // Takes one byte for a small number and five for a wide one. 0x00 gives -16, 0x10 gives 0 and
   // 0xEF gives 223; from 0xF0 on, the next four bytes are the value, highest first.
   std::int32_t next_int(fuzzing::ByteSource &input)
   {
      std::uint8_t const pick = input.byte();
      // Mostly small, sometimes any 32 bits.
      if(pick < 0xF0)
         return static_cast<std::int32_t>(pick) - 16;
      std::uint32_t value = 0;
      for(int i = 0; i < 4; ++i)
         value = value << 8 | input.byte();
      return static_cast<std::int32_t>(value);
   }

   // The cells of a record: numbers, "NAN", text that is no number.
   struct FuzzFile: testsupport::plotwell::MemoryViewFile
   {
      std::vector<std::string> cells;
      double GetElementDouble(std::uint32_t row, std::int32_t column) override
      {
         // Rows count from 1 and columns from 0, with GetMaxColumns() itself still a valid column.
         // The sign is tested before the cast, since -1 would turn into a huge unsigned number.
         if(row == 0 || row > Lines() || column < 0 || static_cast<std::uint32_t>(column) > GetMaxColumns())
            std::abort();   // read outside the file
         return MemoryViewFile::GetElementDouble(row, column);
      }
   };

   // The caller passes the number of columns from the output's start, which is 0 when the start
   // lies beyond the file; the series must then be empty.
   void check_series(Chart::Series const &series, std::uint32_t columns)
   {
      if(series.Count() > columns)
         std::abort();
      for(std::size_t i = 0; i < series.Count(); ++i)
      {
         std::string const label = series.Label(i);
         // Point 0 must be labelled "1", point 1 "2" and so on, unless the label is a range, known
         // by the carriage return and "to " between its limits.
         if(label != IntToStr(static_cast<std::int64_t>(i) + 1) && label.find(" \rto ") == std::string::npos)
            std::abort();
      }
   }

   // Draws and measures nothing.
   struct NullPainter: Chart::Painter
   {
      void SetPen(Chart::TColor, int, Chart::PenStyle) override {}
      void SetNoPen() override {}
      void SetBrush(Chart::TColor) override {}
      void SetNoBrush() override {}
      void SetFont(Chart::FontSpec const &) override {}
      void SetAntialias(bool) override {}
      void Line(Chart::PointF, Chart::PointF) override {}
      void Polyline(Chart::PointF const *, std::size_t) override {}
      // The one drawing call that checks its input: an infinity or NaN from the settings or cells
      // must not get as far as a polygon's corners.
      void Polygon(Chart::PointF const *points, std::size_t count) override
      {
         for(std::size_t i = 0; i < count; ++i)
            if(!std::isfinite(points[i].X) || !std::isfinite(points[i].Y))
               std::abort();
      }
      void Rectangle(Chart::RectI) override {}
      void RoundRectangle(Chart::RectI, int) override {}
      void Ellipse(Chart::RectI) override {}
      void Text(std::string const &, double, double, double) override {}
      Chart::SizeI TextExtent(std::string const &text) override { return {static_cast<int>(6 * text.size()), 12}; }
      void FillGradient(Chart::RectI, Chart::GradientFill const &) override {}
      void SetClip(Chart::RectI) override {}
      void ResetClip() override {}
   };
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   // The order of the reads below is the input format. An added or moved read changes what the
   // saved inputs mean.
   fuzzing::ByteSource input{data, size};
   Chart::Chart chart;
   chart.SetSize(320, 240);
   FuzzFile file;
   std::uint32_t const width = input.byte() % MaxColumns + 1;
   std::vector<std::string> names;
   for(std::uint32_t c = 0; c < width; ++c)
      names.push_back(c % 3 == 0 ? "Bins(" + IntToStr(c) + ")" : "F" + IntToStr(c));
   file.SetFields(names);
   file.SetLines(input.byte() % MaxLines + 1);
   std::vector<std::string> texts;
   // Of 256 kinds, 16 give "NAN" and 8 give "x"; only the others read a double from the input.
   for(int i = 0; i < 16; ++i)
   {
      std::uint8_t const kind = input.byte();
      texts.push_back(kind < 16 ? "NAN" : kind < 24 ? "x" : FormatFloat("", next_double(input)));
   }
   // Spreads the 16 texts over the whole file: row 1, column 0 shows text 7, and row 2, column 3
   // shows text (14 + 3) % 16 = 1. As 7 and 16 share no factor, 16 rows in succession bring every
   // text into a column.
   file.cell = [&texts](std::uint32_t row, std::int32_t column) {
      return texts[(row * 7 + static_cast<std::uint32_t>(column)) % texts.size()];
   };

   // One byte serves as eight switches: bit 0 picks FFT or histogram, 1 shown values, 2 column or
   // row selection, 3 and 4 the colours, 5 the combined axis, 6 the 3-D view and 7 its orthogonal
   // form.
   std::uint8_t const kind = input.byte();
   IntfPtr<iProcessFieldInfo> info;
   // A negative number becomes a start far beyond the file: -16 turns into 4294967280.
   std::uint32_t const start = static_cast<std::uint32_t>(next_int(input));
   if(kind & 1)
   {
      auto *fft = new TFFTInfo;
      // The smart pointer holds the object from here on; the plain pointer is kept just for the
      // setters of the concrete class.
      info = fft;
      fft->SetFFTType(static_cast<TFFTType>(input.byte() % 3));
      fft->SetNumberOfPoints(next_int(input));
      fft->SetSampleInterval(next_double(input));
      fft->SetOptions(static_cast<TFFTOption>(input.byte()));
      fft->SetNumberOfBins(next_int(input));
      fft->SetiLow(next_int(input));
      fft->SetFRef(next_int(input));
      fft->SetSBin(next_int(input));
   }
   else
   {
      auto *histogram = new THistogramInfo;
      info = histogram;
      histogram->SetNumberOfBins(next_int(input));
      histogram->SetLowLimit(next_double(input));
      histogram->SetHighLimit(next_double(input));
   }
   info->SetStartColumn(start);
   // The sum may wrap, so the stop can lie before the start: a start of -6, that is 4294967290,
   // gives a stop of 4.
   info->SetStopColumn(start + 10);

   testsupport::plotwell::GraphModelFake model;
   model.show_values = (kind & 2) != 0;
   auto *selection = new TViewSelection;
   selection->SetViewFile(&file);
   selection->SetChart(&chart);
   selection->SetProcessInfo(info.get());
   selection->SetSelectionType(kind & 4 ? stColumn : stRow);
   selection->SetStartColumn(start);
   selection->SetColorEachPoint((kind & 8) != 0);
   selection->SetColorEachRow((kind & 16) != 0);
   // From 0 to 40, so the row may be no record at all: 0 comes before the first, and a short file
   // ends earlier. The axes must not turn such a row into a read.
   std::uint32_t row = input.byte() % (MaxLines + 1);
   selection->SetRowIndex(static_cast<std::int32_t>(row));
   selection->SetStartRow(row);
   selection->SetStopRow(row);

   // Columns the file has from the output's start.
   std::uint32_t const columns = start <= file.GetMaxColumns() ? file.GetMaxColumns() - start + 1 : 0;
   {
      // The axes live in a block of their own, so they are destroyed before the chart is checked
      // for leftovers and before the selection is released.
      THistogramAxis primary(&file, chart);
      THistogramAxis phase(&file, chart);
      TCombinedAxis combined(chart);
      for(auto *axis: {&primary, &phase})
      {
         axis->SetGraphModel(&model);
         axis->SetSeriesType(static_cast<TSeriesType>(input.byte() % 5));
      }
      combined.SetGraphModel(&model);
      primary.AddSelection(selection, false);
      phase.AddSelection(selection, true);
      combined.AddSelection(selection);
      combined.SetVisible((kind & 32) != 0);
      chart.View3D.View3D = (kind & 64) != 0;
      chart.View3D.Orthogonal = (kind & 128) != 0;
      chart.View3D.Rotation = next_int(input);
      chart.View3D.Elevation = next_int(input);
      NullPainter painter;
      Chart::ChartDrawer drawer(chart);
      // At most four rounds, which bounds the time for one input; an input already used up goes
      // straight to the removal.
      for(int step = 0; step < 4 && input.more(); ++step)
      {
         std::uint8_t const op = input.byte();
         // Goes up to 41, one past the longest file. The stop row is not set again here.
         row = input.byte() % (MaxLines + 2);
         selection->SetRowIndex(static_cast<std::int32_t>(row));
         selection->SetStartRow(row);
         model.show_values = (op & 1) != 0;
         // The cast comes before the modulo, so a negative number still gives a count from 0 to
         // 63: -1 gives 63.
         primary.SetThreeDCount(static_cast<std::uint32_t>(next_int(input)) % 64);
         primary.SetThreeDView((op & 2) != 0);
         phase.SetVisible((op & 4) != 0);
         primary.SelectionChanged(selection, (op & 8) != 0);
         phase.SelectionChanged(selection, true);
         // Checked after both refills and before drawing, so a series that is too long is caught
         // at its source.
         for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
            check_series(chart.SeriesAt(i), columns);
         chart.AdjustAxes();
         drawer.Draw(painter);
      }
      // The phase axis keeps its selection until it is destroyed, so the check after the block
      // covers both ways of letting go: by removal and by destruction.
      primary.RemoveSelection(selection);
      combined.RemoveSelection(selection);
   }
   if(chart.SeriesCount() != 0 || chart.CustomAxisCount() != 0)
      std::abort();
   // The file lives longer than the reference given up next, so its stored selection is cleared
   // first.
   file.SetStoredSelectedSelection(nullptr);
   selection->Release();
   return 0;
}
