#ifndef PLOTWELL_GRAPHS_WX_PREVIEWFORMFACTORY_H
#define PLOTWELL_GRAPHS_WX_PREVIEWFORMFACTORY_H

#include "plotwell/graphs/PreviewForm.h"

#include <functional>
#include <memory>

class wxWindow;

namespace Plotwell
{
   // How graph windows make the print-preview window: the shell installs
   // its own; without one they print nothing.
   using TPreviewFormFactory = std::function<std::unique_ptr<iPreviewForm>(wxWindow *owner)>;
   void SetPreviewFormFactory(TPreviewFormFactory factory);
   // None while no factory is installed, or when it makes none.
   std::unique_ptr<iPreviewForm> CreatePreviewForm(wxWindow *owner);
}

#endif
