#ifndef PLOTWELL_GRAPHS_CHART_WX_CHARTPICTURE_H
#define PLOTWELL_GRAPHS_CHART_WX_CHARTPICTURE_H

#include "plotwell/graphs/chart/Chart.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <functional>

#include <optional>
#include <stdexcept>
#include <string>

namespace Plotwell::Chart
{
   enum class PictureFormat : std::uint8_t
   {
      Png,
      Jpeg,
      Bmp,
      Svg
   };

   // A picture that cannot be made: a size out of range, a file that could
   // not be written.
   class EPictureError: public std::runtime_error
   {
   public:
      using std::runtime_error::runtime_error;
   };

   // By the file name's extension in any case (".jpg" and ".jpeg" both), or
   // none for another one.
   std::optional<PictureFormat> PictureFormatOf(std::string const &file_name);

   // Each side of a picture, in pixels.
   constexpr int MinPictureSide = 1;
   constexpr int MaxPictureSide = 16384;

   struct PictureOptions
   {
      int Width = 0;
      int Height = 0;
      int JpegQuality = 95;   // 0 to 100
      bool Antialias = true;
      // Off: every point of a line is drawn (for measurements).
      bool Decimation = true;
   };

   // Registers the toolkit's PNG and JPEG readers and writers once: the
   // picture files and the desktop's clipboard (bitmaps travel as PNG) need
   // them.
   void EnsureImageHandlers();

   // The chart drawn at the asked size; the chart keeps its own size.
   // EPictureError for a side out of range.
   wxBitmap ChartBitmap(Chart &chart, PictureOptions const &options);

   // Writes the chart as a picture file: PNG, JPEG and BMP as a bitmap of
   // the asked size, SVG as drawing commands with every point.
   // EPictureError when the size is out of range or the file is not written.
   void SaveChartPicture(Chart &chart, std::string const &file_name, PictureFormat format, PictureOptions const &options);

   // The pieces of a picture file's save, for other pictures than a chart.
   // SVG text drawn by draw on a surface of the size; the image in the
   // format; the bytes put in place of the file (the old file stays whole on
   // failure). EPictureError naming the file and the reason.
   std::string SvgPictureBytes(std::string const &file_name, int width, int height, std::function<void(wxDC &)> const &draw);
   std::string ImagePictureBytes(std::string const &file_name, wxImage const &image, wxBitmapType type);
   void SavePictureBytes(std::string const &file_name, std::string const &bytes);
}

#endif
