#ifndef PLOTWELL_APP_IDOCUMENTHOST_H
#define PLOTWELL_APP_IDOCUMENTHOST_H

#include <string>

namespace Plotwell
{
   // What a document window asks of the main window that holds it: the
   // window knows this, never the frame's class. The frame outlives its
   // windows. GUI thread only.
   class iDocumentHost
   {
   public:
      // How far the window's background work has come; empty text clears it.
      virtual void ShowProgress(std::string const &Text) = 0;
      // Runs a main-window command (TMainFormCommandId) as a click on its
      // item or button would, only while its rule has it enabled; false
      // when it is not enabled or there is no such command.
      virtual bool RunEnabledCommand(int Id) = 0;

   protected:
      ~iDocumentHost() = default;
   };
}

#endif
