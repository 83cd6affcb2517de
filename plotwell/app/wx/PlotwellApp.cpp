/*
 * Brings the program's process-wide objects up before the toolkit's event loop and takes them down
 * after it. OnInit runs Start, which makes each service, hands a raw pointer to it to the code
 * that uses it, then builds the main window and the forms that wait hidden. Finish is the
 * counterpart for a normal exit and for a start that threw halfway, so it withdraws each pointer
 * before freeing what it points to. FMainForm is shared by the signal handler, the destroy handler
 * and Finish, and is null whenever no main window exists.
 */
#include "plotwell/app/wx/PlotwellApp.h"
#include "plotwell/app/MainFormRules.h"

#include "plotwell/app/SettingNames.h"
#include "plotwell/app/TViewController.h"
#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/wx/DatabaseLoginPrompt.h"
#include "plotwell/app/wx/DocumentWindows.h"
#include "plotwell/app/wx/GraphWindowFactory.h"
#include "plotwell/app/wx/MainForm.h"
#include "plotwell/app/wx/PreviewForm.h"
#include "plotwell/app/wx/PrintPreviewForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/graphs/TSelectionHolder.h"
#include "plotwell/graphs/TextClipboard.h"
#include "plotwell/graphs/chart/wx/ChartClipboard.h"
#include "plotwell/graphs/chart/wx/ChartPrintout.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxBusyHandler.h"
#include "plotwell/graphs/wx/PreviewFormFactory.h"
#include "plotwell/graphs/wx/SelectionDialogOpeners.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TAppMutex.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/TStringLoader.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/runtime/wx/QelMessageForm.h"
#include "plotwell/runtime/wx/WxFormWalker.h"
#include "plotwell/widgets/wx/ChartWindowTranslation.h"
#include "plotwell/widgets/wx/FormatForm.h"
#include "plotwell/widgets/wx/TRowSelectionDefinitionForm.h"

#include "platform/wx/ModalUnwind.h"
#include "platform/wx/SignalExit.h"
#include "platform/wx/WxMessagePump.h"

#include <wx/evtloop.h>
#include <wx/stdpaths.h>

#include <exception>
#include <iostream>
#include <filesystem>

namespace Plotwell
{
   namespace
   {
      // Made on first use, so main can fill it before any application object exists.
      std::vector<std::string> &CommandLineFiles()
      {
         static std::vector<std::string> files;
         return files;
      }
   }

   TPlotwellApp::TPlotwellApp() = default;

   TPlotwellApp::~TPlotwellApp() = default;

   void TPlotwellApp::SetCommandLineFiles(std::vector<std::string> files)
   {
      CommandLineFiles() = std::move(files);
   }

   void InstallProgramHooks()
   {
      // Without an active event loop, as early in the start, the hook does nothing. Holding back
      // user input keeps a click from re-entering the work that called it.
      SetProcessMessagesHook([] {
         // The windows repaint meanwhile; the user's input waits.
         if(wxEventLoopBase *const loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
      });
      Chart::LoadSystemColours();
   }

   void RemoveProgramHooks() noexcept
   {
      SetProcessMessagesHook(nullptr);
   }

   // The toolkit does not call OnExit when this returns false, so the failure path has to clean up
   // itself.
   bool TPlotwellApp::OnInit()
   {
      try
      {
         Start();
         return true;
      }
      catch(std::exception const &error)
      {
         // Nothing shows yet: the terminal is told.
         std::cerr << "plotwell: " << error.what() << "\n";
         // Goes before Finish, since its callback looks at FMainForm and the application.
         FSignalExit.reset();
         Finish();
         return false;
      }
   }

   // May throw at any step, with the members after that step still null. Finish relies on this to
   // undo a partial start.
   void TPlotwellApp::Start()
   {
      FPump = std::make_unique<platform::WxMessagePump>();
      // First, so that a signal during the start waits in its pipe until
      // the loop runs and then closes the main window.
      try
      {
         FSignalExit = std::make_unique<platform::SignalExit>([this] {
            platform::close_after_modal_loops([this] {
               // Before the window is made or after it is destroyed there is nothing to close, so
               // the loop is ended directly. Close(true) leaves the window no veto.
               if(FMainForm != nullptr)
                  FMainForm->Close(true);
               else
                  ExitMainLoop();
            });
         });
      }
      catch(std::exception const &error)
      {
         // the program runs as well without: a kill then ends it at once
         trace(std::string("no ending on signals: ") + error.what());
      }
      InstallProgramHooks();
      ShowPlainMessagesInDialogs();
      UseWxFormWalker();
      UseChartWindowTranslation();

      // The controller is built on a reference to the factory, so the factory is made first and
      // freed last of the two.
      FFactory = std::make_unique<TGraphWindowFactory>();
      FController = IntfPtr<TViewController>(new TViewController(*FFactory));
      SetViewControl(FController.get());
      FPrintSystem = std::make_unique<TWxPrintSystem>();
      // One printer choice for the program: the graphs print with the views'.
      Chart::SetChartPrintData(&FPrintSystem->DialogData());
      // The view printer may be absent; the print system is then still made, for the graphs and
      // the preview.
      if(TViewPrinter *const printer = ViewPrinter())
      {
         printer->SetPrintSystem(FPrintSystem.get());
         printer->SubscribeTo(FController.get());
      }

      StartQelMessageServices();
      FBusy = std::make_unique<WxBusyHandler>();
      SetBusyHandler(FBusy.get());
      FClipboard = std::make_unique<Chart::WxTextClipboard>();
      SetTextClipboard(FClipboard.get());
      RegisterSelectionDialogs();

      FAppInfo = std::make_unique<TQelAppInfo>();
      trace("Application.Initialize");
      SetAppDisplayName("Plotwell");
      // Started from FAppInfo, so that object is made before the loader and freed after it.
      FStringLoader = TStringLoader::StartViewerLanguages(*FAppInfo);
      LoadSettingNames();
      std::filesystem::path const folder =
         std::filesystem::path(wxStandardPaths::Get().GetExecutablePath().utf8_string()).parent_path();
      SetHelpFile((folder / "Plotwell.chm").string());

      // A toolkit window that destroys itself when closed, hence the plain pointer; the destroy
      // handler below clears it.
      FMainForm = new TMainForm(FController.get());
      FFactory->SetOwner(FMainForm);
      // The loop runs until the main window closes: the forms that wait
      // hidden (FormatForm, RowSelectionDefinitionForm) would keep it going.
      FMainForm->Bind(wxEVT_SYS_COLOUR_CHANGED, [](wxSysColourChangedEvent &event) {
         Chart::LoadSystemColours();
         event.Skip();
      });
      FMainForm->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent &event) {
         // Destroy events of child windows travel up to their parent, so without this test a
         // closing child would end the program.
         if(event.GetWindow() == FMainForm)
         {
            FMainForm = nullptr;
            ExitMainLoop();
         }
         event.Skip();
      });
      // The text and hex views the controller opens are the main window's children.
      FDocuments = std::make_unique<TDocumentWindowFactory>(FMainForm, FMainForm);
      FController->SetDocumentWindowFactory(FDocuments.get());
      FLoginPrompt = std::make_unique<TDatabaseLoginPrompt>(FMainForm);
      FController->SetDatabaseLoginPrompt(FLoginPrompt.get());
      FMainForm->StartUp().DesktopFiles = FController->Settings().DesktopFiles();
      // The files go in before Show, so that the window has both lists when it first appears.
      FMainForm->StartUp().CommandLineFiles = CommandLineFiles();
      SetTopWindow(FMainForm);
      FormatForm = new TFormatForm;
      RowSelectionDefinitionForm = new TRowSelectionDefinitionForm;
      MakePrintPreviewForm(FMainForm);
      // The wind rose prints through the program's preview window.
      SetPreviewFormFactory(MakePreviewForm);
      // Without a guard there is nobody to tell about the window, and the start goes on.
      if(TAppMutex *const guard = ApplicationMutex())
         guard->MainFormCreated(FMainForm->StartUp().ForwardWindow());
      FPrintSystem->SetOwner(FMainForm);
      FMainForm->Show();
   }

   int TPlotwellApp::OnExit()
   {
      // As in the failed start, no signal callback may run while the objects go.
      FSignalExit.reset();
      Finish();
      int const code = wxApp::OnExit();
      // Made first in Start and freed last here, after the toolkit's own exit work.
      FPump.reset();
      return code;
   }

   // Copes with whatever Start managed to make: pointers that are used are tested first, and
   // resetting an empty one does nothing. It must not throw, since it also runs while a start
   // error is being handled.
   void TPlotwellApp::Finish() noexcept
   {
      FMainForm = nullptr;
      RemoveProgramHooks();
      ReleaseSettingNames();
      // The loader is freed through its own Free, not by a smart pointer, and the pointer is
      // cleared so that it is not used again.
      if(FStringLoader != nullptr)
         FStringLoader->Free();
      FStringLoader = nullptr;
      FAppInfo.reset();

      SetPreviewFormFactory({});
      UnregisterSelectionDialogs();
      SetTextClipboard(nullptr);
      FClipboard.reset();
      SetBusyHandler(nullptr);
      FBusy.reset();
      StopQelMessageServices();
      // The printer lets go of both the controller and the print system here, while the two still
      // exist.
      if(TViewPrinter *const printer = ViewPrinter())
      {
         printer->SubscribeTo(nullptr);
         printer->SetPrintSystem(nullptr);
      }
      // The charts hold the address of data inside FPrintSystem, so they drop it before the reset
      // below.
      Chart::SetChartPrintData(nullptr);
      FPrintSystem.reset();
      SetViewControl(nullptr);
      if(FController)
      {
         // The controller may outlive FController if others hold references to it, so it must not
         // keep pointers to the two objects freed next.
         FController->SetDocumentWindowFactory(nullptr);
         FController->SetDatabaseLoginPrompt(nullptr);
      }
      FDocuments.reset();
      FLoginPrompt.reset();
      FController.reset();
      FFactory.reset();
      SetPlainMessageBox(nullptr);
   }

   bool TPlotwellApp::OnExceptionInMainLoop()
   {
      try
      {
         // Rethrows the exception the toolkit is handling, the only way to learn its type here.
         throw;
      }
      catch(std::exception const &error)
      {
         trace(std::string("Unhandled: ") + error.what());
         ShowPlainMessage(UnhandledErrorText(error));
      }
      catch(...)
      {
         trace("Unhandled: an exception of unknown kind");
      }
      // True keeps the event loop running; false would end the program after one failed handler.
      return true;
   }
}
