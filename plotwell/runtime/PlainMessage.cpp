/*
 * Shows a text through the box stored by SetPlainMessageBox, or traces it while none is set.
 */
#include "plotwell/runtime/PlainMessage.h"

#include "plotwell/runtime/TGuardedValue.h"
#include "plotwell/runtime/Trace.h"

namespace Plotwell
{
   namespace
   {
      TGuardedValue<TPlainMessageBox> &installed()
      {
         static TGuardedValue<TPlainMessageBox> box;
         return box;
      }
   }

   void SetPlainMessageBox(TPlainMessageBox box)
   {
      installed().Set(std::move(box));
   }

   void ShowPlainMessage(std::string const &text)
   {
      // The same local copy serves the test and the call.
      if(TPlainMessageBox const box = installed().Get())
         box(text);
      else
         trace(text);
   }
}
