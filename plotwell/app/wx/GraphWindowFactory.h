#ifndef PLOTWELL_APP_WX_GRAPHWINDOWFACTORY_H
#define PLOTWELL_APP_WX_GRAPHWINDOWFACTORY_H

#include "plotwell/app/iGraphWindowFactory.h"

namespace Plotwell
{
   // The program's graph models. Its graph windows and set-up dialogs are
   // not part of this build: asking for one raises std::logic_error, which
   // the caller's error handling shows.
   class TGraphWindowFactory: public iGraphWindowFactory
   {
   public:
      iGraphWindow *CreateGraphWindow(TGraphKind kind, bool zoomed) override;
      iBaseGraphModel *GraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file) override;
      iGraphModel *LineGraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file) override;
      void ShowSetupDialog(TGraphKind kind, iBaseGraphModel *model) override;
   };
}

#endif
