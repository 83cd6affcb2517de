#ifndef PLOTWELL_RUNTIME_WX_WXFORMWALKER_H
#define PLOTWELL_RUNTIME_WX_WXFORMWALKER_H

#include "plotwell/runtime/TStringLoader.h"

#include <string>

class wxWindow;

namespace Plotwell
{
   class iTranslatableComponent;

   // Form translation over wx windows: the form's title and every control
   // below it, keyed on the window's name. Menu items and tools have no
   // names in wx: a form registers them by command id.
   class TWxFormWalker final: public iFormWalker
   {
   public:
      void WalkForm(TStringLoader &loader, wxWindow *form, std::string const &formName) override;
      void WalkFrame(TStringLoader &loader, wxWindow *frame, std::string const &frameName) override;
      void WalkApplication(TStringLoader &loader) override;
   };

   // Installs the walker with the loader; once per program.
   void UseWxFormWalker();

   // The name translation knows a form's menu item or tool by.
   void SetCommandName(wxWindow *form, int id, std::string name);

   // The window a component of the walk stands for; null for a menu item
   // or a tool (the chart layer's translation tells its charts by it).
   wxWindow *WindowOf(iTranslatableComponent &component);
}

#endif
