/*
 * Runs the part of the program's start that must wait for the frame, and opens files whose names
 * are forwarded later. FrameShown posts a message to a hidden window, whose handler opens the
 * desktop's files and then the first command line file, once only. A one-shot timer then fetches
 * the forwarded parameters, and a second hidden window does the same whenever WM_FORWARDPARAMS
 * comes. Both ways meet in ForwardedParams, which waits for a loading table and guards against
 * being entered twice.
 */
#include "plotwell/app/wx/StartUpRoads.h"

#include "plotwell/app/ForwardedParams.h"
#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/wx/Guarded.h"
#include "plotwell/interfaces/iViewController.h"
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
      char const *const MessageClass = "TMainFormMessages";
      char const *const ForwardClass = "TMainForm.Forwarded";
      // How long one round of the wait for a loading table blocks when no
      // message has come.
      unsigned long const WaitRound = 10;
   }

   TStartUpRoads::TStartUpRoads(iStartUpHost &host, iViewController *controller):
      FHost(host), FController(controller)
   {
      FMessageHWnd = CreateHiddenWindow(MessageClass, &TStartUpRoads::MessageCatcher, this);
      FForwardHWnd = CreateHiddenWindow(ForwardClass, &TStartUpRoads::ForwardCatcher, this);
   }

   TStartUpRoads::~TStartUpRoads()
   {
      // The handle is cleared before the window is destroyed, so nothing that runs meanwhile finds
      // the old one.
      if(FMessageHWnd != platform::WindowHandle::none)
         DestroyHiddenWindow(std::exchange(FMessageHWnd, platform::WindowHandle::none), MessageClass);
      // A timer still pending would call ContinueParams on an object that is gone.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TStartUpRoads::ContinueParams));
      if(FForwardHWnd != platform::WindowHandle::none)
         DestroyHiddenWindow(std::exchange(FForwardHWnd, platform::WindowHandle::none), ForwardClass);
   }

   void TStartUpRoads::FrameShown()
   {
      // Posted, not called, so that the start runs from the message loop and not inside the
      // showing of the frame.
      if(FMessageHWnd != platform::WindowHandle::none)
         platform::post_message(FMessageHWnd, WM_MAINFORMLOADED, 0, 0);
   }

   std::intptr_t TStartUpRoads::MessageCatcher(platform::WindowHandle window, std::uint32_t message,
      std::uintptr_t wparam, std::intptr_t lparam)
   {
      TStartUpRoads *const roads = HiddenWindowOwner<TStartUpRoads>(window);
      if(message != WM_MAINFORMLOADED || roads == nullptr)
         return platform::default_window_proc(window, message, wparam, lparam);
      roads->MainFormLoaded();
      return 1;
   }

   void TStartUpRoads::MainFormLoaded()
   {
      // The window goes before the deferred start runs, so that nothing it
      // shows can bring a second start.
      if(FMessageHWnd != platform::WindowHandle::none)
         DestroyHiddenWindow(std::exchange(FMessageHWnd, platform::WindowHandle::none), MessageClass);
      if(FAlreadyLoaded)
         return;
      // Set before the files open, so that a nested call returns above.
      FAlreadyLoaded = true;
      Guarded([this] { AfterLoaded(); });
   }

   std::intptr_t TStartUpRoads::ForwardCatcher(
      platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      TStartUpRoads *const self = HiddenWindowOwner<TStartUpRoads>(window);
      if(message != WM_FORWARDPARAMS || self == nullptr)
         return platform::default_window_proc(window, message, wparam, lparam);
      self->ForwardedParams();
      return 0;
   }

   void TStartUpRoads::OpenAsTable(std::string name)
   {
      FHost.OpenStartFile(name, vmGrid, ftUnknown, ',', 0, {}, 1);
   }

   void TStartUpRoads::AfterLoaded()
   {
      for(TDesktopFile const &file: DesktopFiles)
      {
         std::string name = file.Name;
         FHost.OpenStartFile(name, static_cast<TViewMode>(file.Mode), file.FileType, file.Delimiter,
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
      FHost.StartUpOpened();
      // Parameters forwarded while the start was busy are fetched after this delay.
      TQelOneShot::start(TQelOneShotMethod(this, &TStartUpRoads::ContinueParams), ContinueParamsDelay);
   }

   void TStartUpRoads::ContinueParams()
   {
      ForwardedParams();
   }

   void TStartUpRoads::ForwardedParams()
   {
      // The wait below handles messages, so the timer or WM_FORWARDPARAMS can call in again. The
      // nested call leaves its work to the outer one, which reads the list after waiting.
      if(FInForwardedParams)
         return;
      FInForwardedParams = true;
      // Resets the flag on every way out, an exception included; otherwise later calls would all
      // return at once.
      struct TLeave
      {
         bool &flag;
         ~TLeave() { flag = false; }
      } const leave{FInForwardedParams};

      std::uint32_t const began = platform::tick_count();
      // The unsigned difference stays right when the tick counter wraps: from 4294967290 to 10 it
      // is 16. After ForwardWaitLimit the files are opened even if the table is still loading.
      while(FHost.ActiveTableLoading() && platform::tick_count() - began < ForwardWaitLimit)
      {
         wxTheApp->Yield(true);
         // Yield may have finished the load, so that is asked again before blocking; the timed
         // dispatch keeps the loop from spinning.
         if(wxEventLoopBase *const loop = wxEventLoopBase::GetActive(); loop != nullptr && FHost.ActiveTableLoading())
            loop->DispatchTimeout(WaitRound);
      }

      TAppMutex *const guard = ApplicationMutex();
      // Without a guard the list is empty, and the window still comes forward below.
      std::vector<TForwardedParams> const list =
         guard != nullptr ? guard->GetForwardParameterList() : std::vector<TForwardedParams>();
      trace("ParameterList count = " + std::to_string(list.size()));
      for(TForwardedParams const &item: list)
         trace(std::string(11, ' ') + item.Text);
      for(TForwardedParams const &item: list)
         for(std::string const &name: SplitForwardedParams(item.Text))
         {
            trace("______ " + name);
            // With an error code, exists returns false on failure instead of throwing, so one bad
            // name does not stop the rest.
            std::error_code error;
            if(std::filesystem::exists(std::filesystem::path(name), error))
               OpenAsTable(name);
         }
      FHost.ComeForward();
   }
}
