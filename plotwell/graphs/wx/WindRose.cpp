/*
 * Draws a wind rose from counted observations and delivers it as screen pixels, a clipboard
 * bitmap, a JPEG or an SVG. Two paths share Look and DrawWindRose: RenderPictures draws into a
 * bitmap at twice the control's size and halves it, while GetMetafile records the drawing calls
 * for replay at another size. DrawGradient serves both and tells them apart by the painter's type;
 * FGradientTarget is set only while the bitmap path draws. The setters change a value and ask for
 * a repaint, so the bitmaps follow at the next render.
 */
#include "plotwell/graphs/wx/WindRose.h"

#include "plotwell/graphs/chart/wx/ChartPicture.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>
#include <cstring>

namespace Plotwell
{
   using namespace Chart;

   namespace
   {
      // Changes only A to Z, whatever the locale, so other bytes of a name, such as those of UTF-8
      // letters, pass through as they are.
      std::string LowerAscii(std::string text)
      {
         for(char &c: text)
            if(c >= 'A' && c <= 'Z')
               c = static_cast<char>(c - 'A' + 'a');
         return text;
      }

      std::string ExtensionOf(std::string const &file_name)
      {
         std::size_t const dot = file_name.find_last_of('.');
         std::size_t const slash = file_name.find_last_of('/');
         // A dot counts only after the last slash: "out.d/rose" has no extension, while
         // "out.d/Rose.JPG" gives ".jpg", dot included.
         if(dot == std::string::npos || (slash != std::string::npos && dot < slash))
            return {};
         return LowerAscii(file_name.substr(dot));
      }

      wxImage ImageOf(std::vector<std::uint8_t> const &pixels, int width, int height)
      {
         wxImage image(std::max(width, 1), std::max(height, 1), false);
         // The copy's length is the vector's size, so pixels must hold no more than width * height
         // * 3 bytes, the RGB buffer of the image.
         if(width > 0 && height > 0)
            std::memcpy(image.GetData(), pixels.data(), pixels.size());
         return image;
      }
   }

   void AntiAlias(wxImage const &source, wxImage &target)
   {
      std::vector<std::uint8_t> half;
      int const width = source.IsOk() ? source.GetWidth() : 0, height = source.IsOk() ? source.GetHeight() : 0;
      AntiAliasPixels(width > 0 ? source.GetData() : nullptr, width, height, half);
      // Integer division drops an odd last column or row: 101 x 51 becomes 50 x 25. A source that
      // is invalid, or one pixel wide or high, has no half; the target then becomes an invalid
      // image, which callers detect with IsOk.
      int const w = width / 2, h = height / 2;
      if(w <= 0 || h <= 0)
      {
         target = wxImage();
         return;
      }
      target = ImageOf(half, w, h);
   }

   void PlayRecordedPicture(wxDC &dc, TRecordedPicture const &picture, RectI target)
   {
      WxPainter painter(dc, false);
      picture.Play(painter, target, [&dc](TRecordedPicture::Raster const &raster, RectI place) {
         // Rescale needs positive sides, so a raster or place without area is skipped.
         if(raster.Width <= 0 || raster.Height <= 0 || place.Width() <= 0 || place.Height() <= 0)
            return;
         wxImage image = ImageOf(raster.Pixels, raster.Width, raster.Height);
         image.Rescale(place.Width(), place.Height(), wxIMAGE_QUALITY_BILINEAR);
         dc.DrawBitmap(wxBitmap(image), place.Left, place.Top);
      });
   }

   // The rose is fitted to the client size, so a resize has to repaint all of it and not just the
   // newly uncovered strip.
   TWindRose::TWindRose(wxWindow *parent, wxWindowID id):
      wxPanel(parent, id, wxDefaultPosition, wxSize(100, 100), wxFULL_REPAINT_ON_RESIZE, "WindRose"),
      FColor(clBtnFace)
   {
      // wxAutoBufferedPaintDC in OnPaint requires this style, which also stops the background
      // being erased before each paint.
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      // Stand in until the first render, so AABitmap and AABitmap2 return images of 200 x 200 and
      // 100 x 100 before any paint.
      FAABitmap = wxImage(100 * FAAScale, 100 * FAAScale, false);
      FAABitmap2 = wxImage(100, 100, false);
      Bind(wxEVT_PAINT, &TWindRose::OnPaint, this);
   }

   void TWindRose::Clear()
   {
      FCounts.Clear();
      Refresh();
   }

   void TWindRose::setUnits(TUnits value)
   {
      FCounts.SetUnits(value);
      Refresh();
   }

   void TWindRose::setBW(bool value)
   {
      fBW = value;
      Refresh();
   }

   void TWindRose::SetShowGradient(bool value)
   {
      FShowGradient = value;
      Refresh();
   }

   void TWindRose::SetColor(TColor value)
   {
      FColor = value;
      Refresh();
   }

   TWindRoseLook TWindRose::Look(bool supersampled) const
   {
      wxSize const size = GetClientSize();
      TWindRoseLook look;
      // A control not yet laid out or squeezed flat can report a side of 0; a bitmap needs at
      // least one pixel.
      look.Width = std::max(size.GetWidth(), 1);
      look.Height = std::max(size.GetHeight(), 1);
      look.Supersampled = supersampled;
      look.Scale = FAAScale;
      look.BlackAndWhite = fBW;
      look.ShowGradient = FShowGradient;
      look.TextColor = ColorToRGB(clBtnText);
      look.HighlightColor = ColorToRGB(clHighlight);
      return look;
   }

   void TWindRose::DrawGradient(Painter &painter, int width, int height)
   {
      std::vector<std::uint8_t> pixels = WindRoseGradient(width, height, ColorToRGB(FColor));
      // This test must come before the use of FGradientTarget, which is null while GetMetafile
      // records. The recording takes over the pixels and keeps them as a raster among its drawing
      // calls.
      if(auto *const recording = dynamic_cast<TRecordedPicture *>(&painter))
      {
         recording->AddRaster({{0, 0, width, height}, width, height, std::move(pixels)});
         return;
      }
      // On a bitmap the painter draws through the DC the caller holds.
      FGradientTarget->DrawBitmap(wxBitmap(ImageOf(pixels, width, height)), 0, 0);
   }

   void TWindRose::RenderPictures()
   {
      TWindRoseLook const look = Look(FAntiAliased);
      int const scale = FAntiAliased ? FAAScale : 1;
      // A 300 x 200 control gets a 600 x 400 drawing, which AntiAlias brings back to 300 x 200.
      // The factor has to agree with the look's, or the rose would not fill the bitmap.
      wxBitmap drawing(look.Width * scale, look.Height * scale, 24);
      {
         // The inner block ends the DC before ConvertToImage: a bitmap must not be read while a
         // memory DC still has it selected.
         wxMemoryDC dc(drawing);
         FGradientTarget = &dc;
         WxPainter painter(dc, true);
         DrawWindRose(painter, FCounts, look, [this](Painter &target, int w, int h) { DrawGradient(target, w, h); });
         FGradientTarget = nullptr;
      }
      FAABitmap = drawing.ConvertToImage();
      AntiAlias(FAABitmap, FAABitmap2);
   }

   void TWindRose::OnPaint(wxPaintEvent &)
   {
      wxAutoBufferedPaintDC dc(this);
      // Every paint redraws the rose from the counts, so Refresh is enough to show a change and no
      // stale picture can appear.
      RenderPictures();
      if(FAABitmap2.IsOk())
         dc.DrawBitmap(wxBitmap(FAABitmap2), 0, 0);
      ++FPaints;
   }

   bool TWindRose::SaveToClipboard()
   {
      RenderPictures();
      EnsureImageHandlers();
      wxClipboardLocker locker;
      if(!locker)
         return false;
      // The clipboard takes ownership of the data object, so it is not deleted here; the locker
      // closes the clipboard on return.
      return wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(FAABitmap2)));
   }

   void TWindRose::SaveToFile(std::string const &file_name)
   {
      std::string const extension = ExtensionOf(file_name);
      // The toolkit's own message boxes would stop an export: the failure
      // is raised to the caller instead.
      wxLogNull quiet;
      if(extension == ".jpg")
      {
         RenderPictures();
         if(!FAABitmap2.IsOk())
            throw EPictureError("cannot write " + file_name + ": the picture could not be drawn");
         SavePictureBytes(file_name, ImagePictureBytes(file_name, FAABitmap2, wxBITMAP_TYPE_JPEG));
         return;
      }
      if(extension == ".svg")
      {
         std::unique_ptr<TRecordedPicture> const picture = GetMetafile();
         SavePictureBytes(file_name, SvgPictureBytes(file_name, picture->Width(), picture->Height(), [&](wxDC &dc) {
            PlayRecordedPicture(dc, *picture, {0, 0, picture->Width(), picture->Height()});
         }));
         return;
      }
      // Reached by any other extension, ".jpeg" included, and by a name without one; no file has
      // been written by then.
      throw EPictureError("Unknown picture type; use .jpg or .svg.");
   }

   std::unique_ptr<TRecordedPicture> TWindRose::GetMetafile(unsigned width, unsigned height)
   {
      TWindRoseLook const look = Look(true);
      // A given side is limited while still unsigned, so a huge value cannot turn negative in the
      // cast. For a 700 x 500 control, a request of 1000 x 0 gives a picture of 1000 x 500 with a
      // drawing space of 1400 x 1000.
      int const w = width == 0 ? look.Width : static_cast<int>(std::min<unsigned>(width, MaxPictureSide));
      int const h = height == 0 ? look.Height : static_cast<int>(std::min<unsigned>(height, MaxPictureSide));
      // Text is measured as a bitmap of the control would measure it.
      wxBitmap scratch(1, 1, 24);
      wxMemoryDC dc(scratch);
      WxPainter measure(dc, false);
      auto picture = std::make_unique<TRecordedPicture>(w, h, look.Width * FAAScale, look.Height * FAAScale, &measure);
      DrawWindRose(*picture, FCounts, look, [this](Painter &target, int pw, int ph) { DrawGradient(target, pw, ph); });
      // The measuring painter and its DC end with this call but the picture lives on, so its
      // pointer to them must be cleared first.
      picture->SetMeasure(nullptr);
      return picture;
   }
}
