#ifndef PLOTWELL_INTERFACES_IGRAPHFORM_H
#define PLOTWELL_INTERFACES_IGRAPHFORM_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/runtime/iObserver.h"

class wxWindow;

namespace Plotwell
{
   // What a graph model asks of its window (every graph window implements
   // it). GUI thread only.
   class iGraphForm: public virtual iObserver
   {
   public:
      virtual void BringToFront() = 0;
      virtual void Show() = 0;
      // Stay on top when true, a normal window when false.
      virtual void SetStayOnTop(bool value) = 0;
      // None for a window without a chart (the wind rose).
      virtual Chart::Chart *GetChart() = 0;
      virtual wxWindow *GetWHandle() = 0;

   protected:
      ~iGraphForm() = default;
   };
}

#endif
