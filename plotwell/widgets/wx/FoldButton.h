#ifndef PLOTWELL_WIDGETS_WX_FOLDBUTTON_H
#define PLOTWELL_WIDGETS_WX_FOLDBUTTON_H

#include <wx/control.h>

class wxPaintEvent;

namespace Plotwell
{
   // The fold button of a graph window's selection panel: a raised face
   // with an arrow to the side the panel goes; a click is its button
   // event. Drawn here: a desktop button is wider than the folded strip.
   class TFoldButton final: public wxControl
   {
   public:
      explicit TFoldButton(wxWindow *parent);

      void PointRight(bool right);

   protected:
      wxSize DoGetBestSize() const override;
      bool AcceptsFocus() const override { return false; }

   private:
      void OnPaint(wxPaintEvent &event);

      bool pointsRight = false;
   };
}

#endif
