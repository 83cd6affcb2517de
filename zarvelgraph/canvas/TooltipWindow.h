#ifndef ZARVELGRAPH_CANVAS_TOOLTIPWINDOW_H
#define ZARVELGRAPH_CANVAS_TOOLTIPWINDOW_H

#include "core/SharedPtr.h"

#include <wx/frame.h>

class MyHtmlWindow;

namespace Shapes
{
   class CanvasBase;
   class ShapeBase;

   // The hover tool tip: a small frame showing a shape's HTML text in the
   // system's tool-tip colours. The canvas places it.
   class TooltipWindow: public wxFrame
   {
   public:
      explicit TooltipWindow(CanvasBase *canvas);

      // Shows the shape's text; hides for no shape or no text.
      void set_content(Qel::SharedPtr<ShapeBase> const &shape);
      // The page last shown, as given to the HTML window.
      wxString const &get_page() const { return page; }
      MyHtmlWindow *get_html() const { return html; }

   private:
      CanvasBase *canvas;
      MyHtmlWindow *html;
      wxString page;
   };
}

#endif
