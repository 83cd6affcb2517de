#include "plotwell/app/wx/GraphWindowFactory.h"

#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/TGraphModel.h"

#include <stdexcept>

namespace Plotwell
{
   iGraphWindow *TGraphWindowFactory::CreateGraphWindow(TGraphKind, bool)
   {
      throw std::logic_error("Graph windows are not available in this build");
   }

   iBaseGraphModel *TGraphWindowFactory::GraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file)
   {
      return Plotwell::GraphModelCreate(name, window, file);
   }

   iGraphModel *TGraphWindowFactory::LineGraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file)
   {
      return Plotwell::LineGraphModelCreate(name, window, file);
   }

   void TGraphWindowFactory::ShowSetupDialog(TGraphKind, iBaseGraphModel *)
   {
      throw std::logic_error("Graph set-up dialogs are not available in this build");
   }
}
