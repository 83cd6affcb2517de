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

#include <algorithm>

namespace Plotwell::Chart
{
   namespace
   {
      std::string lower_ascii(std::string text)
      {
         for(char &c: text)
            if(c >= 'A' && c <= 'Z')
               c = static_cast<char>(c - 'A' + 'a');
         return text;
      }

      void check_size(PictureOptions const &options)
      {
         auto fits = [](int side) { return side >= MinPictureSide && side <= MaxPictureSide; };
         if(!fits(options.Width) || !fits(options.Height))
            throw EPictureError("a picture's sides must be " + std::to_string(MinPictureSide) + " to "
               + std::to_string(MaxPictureSide) + " pixels, not " + std::to_string(options.Width) + " x "
               + std::to_string(options.Height));
      }

   }

   void EnsureImageHandlers()
   {
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      if(wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
         wxImage::AddHandler(new wxJPEGHandler);
   }

   std::optional<PictureFormat> PictureFormatOf(std::string const &file_name)
   {
      std::size_t const dot = file_name.find_last_of('.');
      std::size_t const slash = file_name.find_last_of('/');
      if(dot == std::string::npos || (slash != std::string::npos && dot < slash))
         return std::nullopt;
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

   void SaveChartPicture(Chart &chart, std::string const &file_name, PictureFormat format, PictureOptions const &options)
   {
      check_size(options);
      wxString const name = wxString::FromUTF8(file_name.c_str());
      // The toolkit's own message boxes would stop an unattended export:
      // the failure is raised to the caller instead.
      wxLogNull quiet;
      if(format == PictureFormat::Svg)
      {
         bool written = false;
         {
            ChartSizeScope sized(chart, options.Width, options.Height);
            wxSVGFileDC dc(name, options.Width, options.Height);
            if(dc.IsOk())
            {
               WxPainter painter(dc, false);
               ChartDrawer drawer(chart);
               drawer.Draw(painter);
               written = true;
            }
         }
         if(!written || !wxFileExists(name))
            throw EPictureError("the picture could not be written to " + file_name);
         return;
      }
      EnsureImageHandlers();
      wxImage image = ChartBitmap(chart, options).ConvertToImage();
      wxBitmapType type = wxBITMAP_TYPE_PNG;
      if(format == PictureFormat::Jpeg)
      {
         type = wxBITMAP_TYPE_JPEG;
         image.SetOption(wxIMAGE_OPTION_QUALITY, std::clamp(options.JpegQuality, 0, 100));
      }
      else if(format == PictureFormat::Bmp)
         type = wxBITMAP_TYPE_BMP;
      if(!image.SaveFile(name, type))
         throw EPictureError("the picture could not be written to " + file_name);
   }
}
