#ifndef PLOTWELL_RUNTIME_PLAINMESSAGE_H
#define PLOTWELL_RUNTIME_PLAINMESSAGE_H

#include <functional>
#include <string>

namespace Plotwell
{
   // A plain message box for texts that headless code shows. The program
   // installs its message dialog; until then, and in tests that install
   // nothing, the text goes to the trace channel "trace". The box is called
   // on the caller's thread, outside any lock, so it may show a modal dialog.
   using TPlainMessageBox = std::function<void(std::string const &text)>;

   // An empty box puts the trace back. Safe on any thread.
   void SetPlainMessageBox(TPlainMessageBox box);

   void ShowPlainMessage(std::string const &text);
}

#endif
