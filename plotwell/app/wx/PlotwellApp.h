#ifndef PLOTWELL_APP_WX_PLOTWELLAPP_H
#define PLOTWELL_APP_WX_PLOTWELLAPP_H

#include "plotwell/runtime/IInterface.h"

#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

namespace platform
{
   class SignalExit;
   class WxMessagePump;
}

namespace Plotwell
{
   class TDatabaseLoginPrompt;
   class TDocumentWindowFactory;
   class TGraphWindowFactory;
   class TMainForm;
   class TQelAppInfo;
   class TStringLoader;
   class TViewController;
   class TWxPrintSystem;
   class WxBusyHandler;
   namespace Chart
   {
      class WxTextClipboard;
   }

   // What the libraries leave to the program: the graph models let waiting
   // window messages run while they remove a closing file's selections, and
   // the chart takes its colours from the desktop's theme. The application
   // installs them at start and removes the first at its end.
   void InstallProgramHooks();
   void RemoveProgramHooks() noexcept;

   // The first instance's application: OnInit makes the process-wide
   // objects of the program in their order (the message pump first: the
   // controller may have to say something about its settings file), the
   // string loader and the forms, and publishes the main window to the
   // single-instance guard; OnExit frees them in reverse. The guard and the
   // tracer are main's, made before the toolkit starts.
   class TPlotwellApp: public wxApp
   {
   public:
      TPlotwellApp();
      ~TPlotwellApp() override;

      // What main read of its command line before the toolkit started.
      static void SetCommandLineFiles(std::vector<std::string> files);

      bool OnInit() override;
      int OnExit() override;
      // Shows what a handler let escape, and goes on.
      bool OnExceptionInMainLoop() override;

      TMainForm *MainForm() const noexcept { return FMainForm; }

   private:
      void Start();
      void Finish() noexcept;

      std::unique_ptr<platform::WxMessagePump> FPump;
      // A logout or a kill closes the main window as its close box does.
      std::unique_ptr<platform::SignalExit> FSignalExit;
      std::unique_ptr<TGraphWindowFactory> FFactory;
      IntfPtr<TViewController> FController;
      std::unique_ptr<TDocumentWindowFactory> FDocuments;
      std::unique_ptr<TDatabaseLoginPrompt> FLoginPrompt;
      std::unique_ptr<WxBusyHandler> FBusy;
      std::unique_ptr<TWxPrintSystem> FPrintSystem;
      std::unique_ptr<Chart::WxTextClipboard> FClipboard;
      std::unique_ptr<TQelAppInfo> FAppInfo;
      TStringLoader *FStringLoader = nullptr;
      TMainForm *FMainForm = nullptr;
   };
}

#endif
