/*
 * Builds a plain frame with toolkit defaults, hidden until shown.
 */
#include "tunewright/app/MyFrame.h"

namespace Tunewright
{
   MyFrame::MyFrame():
      wxFrame(nullptr, wxID_ANY, "tunewright", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame")
   { }
}
