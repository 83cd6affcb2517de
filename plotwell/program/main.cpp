// Plotwell: --help and a bad command line end the program before anything
// else; a later instance hands its files to the first and ends without the
// toolkit, so it needs no display.
#include "plotwell/app/ForwardedParams.h"
#include "plotwell/app/PlotwellCommandLine.h"
#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/wx/PlotwellApp.h"
#include "plotwell/runtime/CommandLine.h"
#include "plotwell/runtime/TAppMutex.h"
#include "plotwell/runtime/TTracer.h"
#include "plotwell/runtime/Trace.h"

#include <wx/app.h>

#include <iostream>

wxIMPLEMENT_APP_NO_MAIN(Plotwell::TPlotwellApp);

int main(int argc, char **argv)
{
   using namespace Plotwell;
   KeepCommandLine(argc, argv);
   TPlotwellCommandLine const commandLine = ReadPlotwellCommandLine(CommandLineParameters());
   if(!commandLine.Error.empty())
   {
      std::cerr << commandLine.Error << "\n";
      return ExitBadCommandLine;
   }
   if(commandLine.Help)
   {
      std::cout << PlotwellUsage();
      return 0;
   }

   TTracer const tracer;
   RoutePlatformTrace();
   CreateApplicationMutex();
   struct TGuardEnd
   {
      ~TGuardEnd() { FreeApplicationMutex(); }
   } const guardEnd;
   // Made in every process; it prints once the application installs its printing.
   TViewPrinter viewPrinter;
   SetViewPrinter(&viewPrinter);
   if(!ApplicationMutex()->GetMapOwner())
      return ForwardToFirstInstance(*ApplicationMutex(), commandLine.Files, CurrentFolderName(), std::cerr);

   TPlotwellApp::SetCommandLineFiles(commandLine.Files);
   // The toolkit sees no parameter: they have all been read.
   int toolkitArgc = 1;
   return wxEntry(toolkitArgc, argv);
}
