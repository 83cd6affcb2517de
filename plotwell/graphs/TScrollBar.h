#ifndef PLOTWELL_GRAPHS_TSCROLLBAR_H
#define PLOTWELL_GRAPHS_TSCROLLBAR_H

#include <cstdint>
#include <functional>

namespace Plotwell
{
   // The scroll bar an axis model or a graph window may be bound to: its
   // range, position and page step, and what runs when the user moves it.
   // Setting the fields runs nothing. The window layer keeps its own control
   // in step with it and calls Scrolled on every move. GUI thread only.
   class TScrollBar
   {
   public:
      std::int32_t Min = 0;
      std::int32_t Max = 100;
      std::int32_t Position = 0;
      std::int32_t LargeChange = 1;
      std::function<void(std::int32_t position)> OnScroll;

      // The user moved the bar to position.
      void Scrolled(std::int32_t position)
      {
         Position = position;
         if(OnScroll)
            OnScroll(position);
      }
   };
}

#endif
