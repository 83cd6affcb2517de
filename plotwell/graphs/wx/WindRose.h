#ifndef PLOTWELL_GRAPHS_WX_WINDROSE_H
#define PLOTWELL_GRAPHS_WX_WINDROSE_H

#include "plotwell/graphs/RecordedPicture.h"
#include "plotwell/graphs/WindRoseCounts.h"
#include "plotwell/graphs/WindRoseDrawing.h"

#include <wx/image.h>
#include <wx/panel.h>

#include <cstddef>
#include <memory>
#include <string>

class wxDC;

namespace Plotwell
{
   // Halves the source into the target: each target pixel the truncated
   // mean of its 2 x 2 block of the source.
   void AntiAlias(wxImage const &source, wxImage &target);

   // Plays a recorded picture into a rectangle of a DC, its rasters
   // stretched into their places.
   void PlayRecordedPicture(wxDC &dc, TRecordedPicture const &picture, Chart::RectI target);

   // The wind rose control: it counts observations into sectors and speed
   // classes (TWindRoseCounts) and shows them drawn at twice its size and
   // reduced by 2 x 2 averaging. Its owner sets the units, adds the
   // observations and refreshes it. GUI thread only.
   class TWindRose: public wxPanel
   {
   public:
      explicit TWindRose(wxWindow *parent, wxWindowID id = wxID_ANY);

      void Clear();
      void AddWindVector(double speed, double direction) { FCounts.AddWindVector(speed, direction); }
      TWindRoseCounts const &Counts() const noexcept { return FCounts; }
      // The counts for an owner that fills them; it refreshes the control after.
      TWindRoseCounts &Counts() noexcept { return FCounts; }

      TUnits GetUnits() const noexcept { return FCounts.GetUnits(); }
      // Discards the counts.
      void setUnits(TUnits value);
      bool GetBlackAndWhite() const noexcept { return fBW; }
      void setBW(bool value);
      bool GetShowGradient() const noexcept { return FShowGradient; }
      void SetShowGradient(bool value);
      // The colour the gradient shades toward (a TColor, system colours
      // allowed).
      void SetColor(Chart::TColor value);
      Chart::TColor GetColor() const noexcept { return FColor; }

      // The bitmap at twice the size and the reduced one shown: both as
      // drawn by the last paint or picture.
      wxImage const &AABitmap() const noexcept { return FAABitmap; }
      wxImage const &AABitmap2() const noexcept { return FAABitmap2; }
      // Draws both bitmaps for the control's size now.
      void RenderPictures();
      std::size_t PaintCount() const noexcept { return FPaints; }

      // The shown picture on the clipboard (a bitmap: the desktop takes no
      // JPEG there); false when the clipboard cannot be opened.
      bool SaveToClipboard();
      // ".jpg" in any case: a JPEG of the shown picture; ".svg": the
      // recorded picture as SVG. Any other name, or a file that cannot be
      // written, raises Chart::EPictureError.
      void SaveToFile(std::string const &file_name);
      // The picture as drawing calls, drawn at twice the control's size,
      // whose own size is the one given (the control's where 0).
      std::unique_ptr<TRecordedPicture> GetMetafile(unsigned width = 0, unsigned height = 0);

      bool AntiAliased() const noexcept { return FAntiAliased; }
      int AAScale() const noexcept { return FAAScale; }

   private:
      TWindRoseLook Look(bool supersampled) const;
      void DrawGradient(Chart::Painter &painter, int width, int height);
      void OnPaint(wxPaintEvent &event);

      TWindRoseCounts FCounts;
      bool fBW = false;
      bool FShowGradient = true;
      bool const FAntiAliased = true;
      int const FAAScale = 2;
      Chart::TColor FColor;
      wxImage FAABitmap;
      wxImage FAABitmap2;
      std::size_t FPaints = 0;
      // The DC a bitmap drawing goes to while it runs, for the gradient.
      wxDC *FGradientTarget = nullptr;
   };
}

#endif
