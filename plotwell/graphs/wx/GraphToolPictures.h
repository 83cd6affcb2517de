#ifndef PLOTWELL_GRAPHS_WX_GRAPHTOOLPICTURES_H
#define PLOTWELL_GRAPHS_WX_GRAPHTOOLPICTURES_H

#include <wx/bitmap.h>

#include <string_view>
#include <vector>

namespace Plotwell
{
   // The graph windows' tool bar pictures by image index (the line graph's
   // 0 to 17, then the FFT and histogram window's Modify Selection 18 and
   // Combined Axis 19), drawn once. GUI thread only.
   constexpr int GraphToolPictureSize = 20;
   constexpr int GraphToolPictureCount = 20;
   std::vector<wxBitmap> const &GraphToolPictures();
   // A picture by the name a command record gives it ("Copy", "Print",
   // "Export", "Options", "ShowTable", "UndoZoom", "GradientShown",
   // "ModifySelection", "Combine", and the line graph's "Statistics",
   // "Unlocked", "CursorHidden", "CommonAxes", "NotSynchronized"); an
   // unknown name draws nothing.
   wxBitmap GraphToolPicture(std::string_view name);
}

#endif
