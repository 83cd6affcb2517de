#ifndef ZARVELGRAPH_CANVAS_PRINTOUT_H
#define ZARVELGRAPH_CANVAS_PRINTOUT_H

#include <wx/print.h>

namespace Shapes
{
   class CanvasBase;

   // Every shape of the canvas, and its background picture, on one page,
   // scaled to fit and centred.
   class Printout: public wxPrintout
   {
   public:
      explicit Printout(CanvasBase *canvas);

      bool OnPrintPage(int page) override;
      bool HasPage(int page) override;
      void GetPageInfo(int *min_page, int *max_page, int *from_page, int *to_page) override;

   private:
      CanvasBase *canvas;
   };
}

#endif
