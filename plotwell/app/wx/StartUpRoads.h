#ifndef PLOTWELL_APP_WX_STARTUPROADS_H
#define PLOTWELL_APP_WX_STARTUPROADS_H

#include "plotwell/app/TViewerSettings.h"
#include "plotwell/datafiles/ViewFileSupport.h"

#include "platform/MessageWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Plotwell
{
   class iViewController;

   // What the start-up roads ask of the main window.
   class iStartUpHost
   {
   public:
      // The frame's one road by which a file opens (CreateMDIChild).
      virtual void OpenStartFile(std::string &Name, TViewMode ViewMode, TViewFileType FileType, char Delimiter,
         std::uint32_t HeaderLines, std::string const &TimeString, std::int32_t HeaderLine) = 0;
      // The active document window is a table whose file still loads.
      virtual bool ActiveTableLoading() = 0;
      // Restored from the task bar, shown and brought forward.
      virtual void ComeForward() = 0;
      // The deferred start's files are open: the rest of the start.
      virtual void StartUpOpened() = 0;

   protected:
      ~iStartUpHost() = default;
   };

   // The main window's start-up roads: the deferred start after the first
   // show, heard once through a hidden window, and the command lines that
   // later instances hand over through another. The frame owns it and
   // outlives it; the controller outlives both. GUI thread only.
   class TStartUpRoads
   {
   public:
      TStartUpRoads(iStartUpHost &host, iViewController *controller);
      // Nothing posted or timed reaches the roads afterwards.
      ~TStartUpRoads();
      TStartUpRoads(TStartUpRoads const &) = delete;
      TStartUpRoads &operator=(TStartUpRoads const &) = delete;

      // What the deferred start opens: the saved desktop's files, then the
      // first file of the command line (the others are not opened).
      std::vector<TDesktopFile> DesktopFiles;
      std::vector<std::string> CommandLineFiles;

      // The frame was shown: the deferred start is posted to the hidden
      // window, which hears it once.
      void FrameShown();
      // The hidden window that hears the deferred start once; none after.
      platform::WindowHandle MessageWindow() const noexcept { return FMessageHWnd; }
      bool AlreadyLoaded() const noexcept { return FAlreadyLoaded; }

      // The hidden window that later instances wake (WM_FORWARDPARAMS); the
      // program hands it to the single-instance guard.
      platform::WindowHandle ForwardWindow() const noexcept { return FForwardHWnd; }
      // The deferred start (AfterLoaded) ends by asking for ContinueParams
      // ContinueParamsDelay ms later.
      static constexpr std::uint32_t ContinueParamsDelay = 500;
      // What later instances stored before this window could be woken.
      void ContinueParams();
      // Opens as tables, closing nothing, the existing files of the command
      // lines that later instances handed over, then comes forward. While
      // the active table loads it first waits, up to ForwardWaitLimit ms by
      // the tick count, letting the messages run; called again meanwhile
      // it returns at once, and the waiting call takes everything.
      void ForwardedParams();
      static constexpr std::uint32_t ForwardWaitLimit = 1000;

   private:
      static std::intptr_t MessageCatcher(platform::WindowHandle window, std::uint32_t message,
         std::uintptr_t wparam, std::intptr_t lparam);
      static std::intptr_t ForwardCatcher(
         platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
      void MainFormLoaded();
      void AfterLoaded();
      void OpenAsTable(std::string name);

      iStartUpHost &FHost;
      iViewController *FController;
      platform::WindowHandle FMessageHWnd = platform::WindowHandle::none;
      platform::WindowHandle FForwardHWnd = platform::WindowHandle::none;
      bool FAlreadyLoaded = false;
      bool FInForwardedParams = false;
   };
}

#endif
