#ifndef TUNEWRIGHT_APP_MYFRAME_H
#define TUNEWRIGHT_APP_MYFRAME_H

#include <wx/frame.h>

namespace Tunewright
{
   // Never shown: keeps the toolkit's main loop alive while no session
   // window is open.
   class MyFrame: public wxFrame
   {
   public:
      MyFrame();
   };
}

#endif
