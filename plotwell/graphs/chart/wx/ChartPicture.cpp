/*
 * Turns charts and other drawings into picture files. A bitmap format goes from ChartBitmap
 * through ImagePictureBytes, SVG through SvgPictureBytes, and both paths end in SavePictureBytes,
 * so the target is replaced only once the whole picture is in memory. Chart drawing runs inside a
 * ChartSizeScope that holds the picture's size while the drawer works. Failures found on the way
 * are raised as EPictureError.
 */
#include "plotwell/graphs/chart/wx/ChartPicture.h"

#include "plotwell/graphs/chart/ChartDrawer.h"
#include "plotwell/graphs/chart/ChartSizeScope.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "plotwell/runtime/ReplaceFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

namespace Plotwell::Chart
{
   namespace
   {
      // Changes A to Z only, whatever the locale; the other bytes, such as those of UTF-8 letters,
      // pass through unchanged.
      std::string lower_ascii(std::string text)
      {
         for(char &c: text)
            if(c >= 'A' && c <= 'Z')
               c = static_cast<char>(c - 'A' + 'a');
         return text;
      }

      void check_size(PictureOptions const &options)
      {
         // Both bounds are included: 1 and 16384 pass, 0 and 16385 throw.
         auto fits = [](int side) { return side >= MinPictureSide && side <= MaxPictureSide; };
         if(!fits(options.Width) || !fits(options.Height))
            throw EPictureError("a picture's sides must be " + std::to_string(MinPictureSide) + " to "
               + std::to_string(MaxPictureSide) + " pixels, not " + std::to_string(options.Width) + " x "
               + std::to_string(options.Height));
      }

   }

   void EnsureImageHandlers()
   {
      // Looking first makes repeated calls harmless, also when the program registered a handler
      // itself. wxImage owns the handlers it is given and has the BMP one from the start.
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      if(wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
         wxImage::AddHandler(new wxJPEGHandler);
   }

   std::optional<PictureFormat> PictureFormatOf(std::string const &file_name)
   {
      std::size_t const dot = file_name.find_last_of('.');
      std::size_t const slash = file_name.find_last_of('/');
      // A dot before the last slash belongs to a directory: "out.d/plot" has its dot at 3 and its
      // slash at 5, so it has no extension.
      if(dot == std::string::npos || (slash != std::string::npos && dot < slash))
         return std::nullopt;
      // Only the part after the last dot counts: "run.v2.PNG" gives "png", and a name ending in a
      // dot gives an empty extension, which matches no format.
      std::string const extension = lower_ascii(file_name.substr(dot + 1));
      if(extension == "png")
         return PictureFormat::Png;
      if(extension == "jpg" || extension == "jpeg")
         return PictureFormat::Jpeg;
      if(extension == "bmp")
         return PictureFormat::Bmp;
      if(extension == "svg")
         return PictureFormat::Svg;
      return std::nullopt;
   }

   wxBitmap ChartBitmap(Chart &chart, PictureOptions const &options)
   {
      check_size(options);
      wxBitmap bitmap(options.Width, options.Height, 24);
      {
         // The block ends the drawing before the bitmap is returned: the painter and both DCs go
         // first, which releases the bitmap from the memory DC, and the size scope goes last.
         ChartSizeScope sized(chart, options.Width, options.Height);
         wxMemoryDC memory(bitmap);
         wxGCDC dc(memory);
         WxPainter painter(dc);
         painter.SetAntialiasAllowed(options.Antialias);
         ChartDrawer drawer(chart);
         drawer.Decimation = options.Decimation;
         drawer.Draw(painter);
      }
      return bitmap;
   }

   std::string SvgPictureBytes(std::string const &file_name, int width, int height, std::function<void(wxDC &)> const &draw)
   {
      // The drawing surface writes only to a file of its own and checks
      // none of its writes: it draws into a scratch file beside the target,
      // read back whole and checked for its end.
      std::string scratch = file_name + ".tmp.XXXXXX";
      // mkostemp writes the name it chose over the X's in scratch, so the string names the real
      // file from here on. The descriptor is closed at once because the drawing surface opens the
      // file by name.
      int const fd = ::mkostemp(scratch.data(), O_CLOEXEC);
      if(fd < 0)
         throw EPictureError("cannot create a temporary file for " + file_name + ": " + std::strerror(errno));
      ::close(fd);
      struct Remove
      {
         // Set up only after the file exists, so each way out below, a throw from draw included,
         // deletes it. The reference is good because scratch is declared earlier and so outlives
         // this object.
         std::string const &name;
         ~Remove() { ::unlink(name.c_str()); }
      } const remove{scratch};
      bool drawn = false;
      {
         // The surface writes the closing tags and closes the file in its destructor, so this
         // block has to end before the file is read back.
         wxSVGFileDC dc(wxString::FromUTF8(scratch.c_str()), width, height);
         if(dc.IsOk())
         {
            draw(dc);
            drawn = true;
         }
      }
      std::string bytes;
      bool missing = false;
      std::string error;
      if(!drawn || !ReadWholeFile(scratch, bytes, missing, error))
         throw EPictureError("cannot write " + file_name + ": the picture could not be drawn");
      // The last closing tag, 6 characters long, may be followed by spaces and line ends only:
      // "</svg>" and a newline passes, while a missing tag or further text after it counts as a
      // cut file.
      std::size_t const end = bytes.rfind("</svg>");
      if(end == std::string::npos || bytes.find_first_not_of(" \r\n", end + 6) != std::string::npos)
         throw EPictureError("cannot write " + file_name + ": the picture was cut short");
      return bytes;
   }

   std::string ImagePictureBytes(std::string const &file_name, wxImage const &image, wxBitmapType type)
   {
      EnsureImageHandlers();
      wxMemoryOutputStream memory;
      if(!image.IsOk() || !image.SaveFile(memory, type))
         throw EPictureError("cannot write " + file_name + ": the picture could not be encoded");
      std::string bytes(memory.GetSize(), '\0');
      memory.CopyTo(bytes.data(), bytes.size());
      return bytes;
   }

   void SavePictureBytes(std::string const &file_name, std::string const &bytes)
   {
      std::string error;
      if(!ReplaceExportedFile(file_name, bytes, error))
         throw EPictureError(error);
   }

   void SaveChartPicture(Chart &chart, std::string const &file_name, PictureFormat format, PictureOptions const &options)
   {
      // SVG does not pass through ChartBitmap, so the size is checked here for it, before a
      // scratch file is made.
      check_size(options);
      // The toolkit's own message boxes would stop an unattended export:
      // the failure is raised to the caller instead.
      wxLogNull quiet;
      if(format == PictureFormat::Svg)
      {
         // Has to last until SvgPictureBytes returns, since the drawing runs inside that call. Of
         // the options, only the two sides count for SVG.
         ChartSizeScope sized(chart, options.Width, options.Height);
         SavePictureBytes(file_name, SvgPictureBytes(file_name, options.Width, options.Height, [&](wxDC &dc) {
            WxPainter painter(dc, false);
            ChartDrawer drawer(chart);
            drawer.Draw(painter);
         }));
         return;
      }
      wxImage image = ChartBitmap(chart, options).ConvertToImage();
      wxBitmapType type = wxBITMAP_TYPE_PNG;
      if(format == PictureFormat::Jpeg)
      {
         type = wxBITMAP_TYPE_JPEG;
         // The quality travels with the image as an option that the JPEG handler reads while
         // encoding. Values outside the range are pulled in: 120 becomes 100, -5 becomes 0.
         image.SetOption(wxIMAGE_OPTION_QUALITY, std::clamp(options.JpegQuality, 0, 100));
      }
      else if(format == PictureFormat::Bmp)
         type = wxBITMAP_TYPE_BMP;
      SavePictureBytes(file_name, ImagePictureBytes(file_name, image, type));
   }
}
