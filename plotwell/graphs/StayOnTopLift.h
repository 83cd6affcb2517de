#ifndef PLOTWELL_GRAPHS_STAYONTOPLIFT_H
#define PLOTWELL_GRAPHS_STAYONTOPLIFT_H

namespace Plotwell
{
   class iGraphForm;

   // While graph windows stay on top (the controller's setting), a graph
   // window drops to a normal one for the life of this scope, so that the
   // dialog it opens is not hidden behind it; on every way out it stays on
   // top again. Without the setting, or without a window, nothing happens.
   // GUI thread only.
   class TStayOnTopLift
   {
   public:
      explicit TStayOnTopLift(iGraphForm *form);
      ~TStayOnTopLift();
      TStayOnTopLift(TStayOnTopLift const &) = delete;
      TStayOnTopLift &operator=(TStayOnTopLift const &) = delete;

   private:
      iGraphForm *lifted = nullptr;
   };
}

#endif
