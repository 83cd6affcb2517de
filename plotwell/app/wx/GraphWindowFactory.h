#ifndef PLOTWELL_APP_WX_GRAPHWINDOWFACTORY_H
#define PLOTWELL_APP_WX_GRAPHWINDOWFACTORY_H

#include "plotwell/app/iGraphWindowFactory.h"

class wxWindow;

namespace Plotwell
{
   // The program's graph models, graph windows and set-up dialogs. The
   // windows are frames of their own over the owner (the main window), so
   // they go when it goes; they free themselves when closed. GUI thread
   // only.
   class TGraphWindowFactory: public iGraphWindowFactory
   {
   public:
      // None: windows without an owner.
      void SetOwner(wxWindow *owner) noexcept { FOwner = owner; }

      iGraphWindow *CreateGraphWindow(TGraphKind kind, bool zoomed) override;
      iBaseGraphModel *GraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file) override;
      iGraphModel *LineGraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file) override;
      // The FFT, histogram and rainflow dialogs show only when the model's
      // file has an output of their kind; the wind rose's through its window.
      void ShowSetupDialog(TGraphKind kind, iBaseGraphModel *model) override;

   private:
      wxWindow *FOwner = nullptr;
   };
}

#endif
