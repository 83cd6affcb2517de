#ifndef PLOTWELL_APP_WX_TEXTFORM_H
#define PLOTWELL_APP_WX_TEXTFORM_H

#include "plotwell/interfaces/iViewController.h"
#include "plotwell/runtime/IInterface.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/window.h>

#include <cstdint>
#include <string>

namespace Plotwell
{
   // What a text or hex view offers to printing and its preview: its lines
   // as text, how many there are, and the font and canvas they are measured
   // and drawn with. Lines are numbered from 1. GUI thread only.
   class iTextForm: public virtual IInterface
   {
   public:
      virtual std::string GetLine(std::uint64_t LineNumber) = 0;
      virtual std::uint64_t GetTotalLines() = 0;
      // Pixel heights of the samples "Mg~`|_" and "~Mg|_`" in the lines' font.
      virtual int TextHeight() = 0;
      virtual int FontSize() = 0;
      virtual std::string FontName() = 0;
      virtual wxFont GetFont() = 0;
      // A canvas that carries the lines' font once TextHeight has run.
      virtual wxDC &GetSourceCanvas() = 0;
      virtual wxWindow *GetHandle() = 0;
      virtual TViewMode GetViewMode() = 0;
      virtual void SetViewMode(TViewMode Value) = 0;

   protected:
      ~iTextForm() = default;
   };
}

#endif
