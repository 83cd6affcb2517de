// The main window's start-up roads: the deferred start after the first show
// and the command lines that later instances hand over.
#include "plotwell/app/wx/MainForm.h"

#include "plotwell/app/ForwardedParams.h"
#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/iViewForm.h"
#include "plotwell/app/wx/LauncherLink.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/TAppMutex.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/WindowMessages.h"

#include "platform/Clock.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace Plotwell
{
   namespace
   {
      char const *const ForwardClass = "TMainForm.Forwarded";
      // How long one round of the wait for a loading table blocks when no
      // message has come.
      unsigned long const WaitRound = 10;
   }

   void TMainForm::CreateForwardWindow()
   {
      FForwardHWnd = CreateHiddenWindow(ForwardClass, &TMainForm::ForwardCatcher, this);
   }

   void TMainForm::ForgetStartUp() noexcept
   {
      TQelOneShot::cancel(TQelOneShotMethod(this, &TMainForm::ContinueParams));
      if(FForwardHWnd != platform::WindowHandle::none)
         DestroyHiddenWindow(std::exchange(FForwardHWnd, platform::WindowHandle::none), ForwardClass);
   }

   std::intptr_t TMainForm::ForwardCatcher(
      platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      TMainForm *const self = HiddenWindowOwner<TMainForm>(window);
      if(message != WM_FORWARDPARAMS || self == nullptr)
         return platform::default_window_proc(window, message, wparam, lparam);
      self->ForwardedParams();
      return 0;
   }

   void TMainForm::OpenAsTable(std::string name)
   {
      CreateMDIChild(name, vmGrid, ftUnknown);
   }

   void TMainForm::AfterLoaded()
   {
      for(TDesktopFile const &file: DesktopFiles)
      {
         std::string name = file.Name;
         CreateMDIChild(name, static_cast<TViewMode>(file.Mode), file.FileType, file.Delimiter,
            static_cast<std::uint32_t>(file.HeaderLines), file.TimeString, file.HeaderLine);
      }
      if(!CommandLineFiles.empty())
      {
         std::string const &first = CommandLineFiles.front();
         if(FController != nullptr)
            FController->CreateNone(nullptr);
         trace("Opening " + first + " from the command line");
         OpenAsTable(first);
      }
      FLauncher->Activate();
      UpdateControls();
      TQelOneShot::start(TQelOneShotMethod(this, &TMainForm::ContinueParams), ContinueParamsDelay);
   }

   void TMainForm::ContinueParams()
   {
      ForwardedParams();
   }

   bool TMainForm::ActiveTableLoading()
   {
      auto *const view = dynamic_cast<iViewForm *>(GetActiveChild());
      iViewFile *const file = view != nullptr ? view->GetViewFile() : nullptr;
      return file != nullptr && file->GetLoading();
   }

   void TMainForm::ForwardedParams()
   {
      if(FInForwardedParams)
         return;
      FInForwardedParams = true;
      struct TLeave
      {
         bool &flag;
         ~TLeave() { flag = false; }
      } const leave{FInForwardedParams};

      std::uint32_t const began = platform::tick_count();
      while(ActiveTableLoading() && platform::tick_count() - began < ForwardWaitLimit)
      {
         wxTheApp->Yield(true);
         if(wxEventLoopBase *const loop = wxEventLoopBase::GetActive(); loop != nullptr && ActiveTableLoading())
            loop->DispatchTimeout(WaitRound);
      }

      TAppMutex *const guard = ApplicationMutex();
      std::vector<TForwardedParams> const list =
         guard != nullptr ? guard->GetForwardParameterList() : std::vector<TForwardedParams>();
      trace("ParameterList count = " + std::to_string(list.size()));
      for(TForwardedParams const &item: list)
         trace(std::string(11, ' ') + item.Text);
      for(TForwardedParams const &item: list)
         for(std::string const &name: SplitForwardedParams(item.Text))
         {
            trace("______ " + name);
            std::error_code error;
            if(std::filesystem::exists(std::filesystem::path(name), error))
               OpenAsTable(name);
         }
      ComeForward();
   }

   void TMainForm::ComeForward()
   {
      if(IsIconized())
         Iconize(false);
      Show();
      // No request for the user's attention when the window manager keeps
      // the activation: the toolkit's request lets only its own window
      // events run and takes the idle wake-up away (a modal form's queued
      // calls would wait for the next input), and its timer outlives a
      // frame closed within five seconds.
      BringToFront();
   }
}
