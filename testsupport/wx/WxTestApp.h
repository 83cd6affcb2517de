#ifndef TESTSUPPORT_WX_WXTESTAPP_H
#define TESTSUPPORT_WX_WXTESTAPP_H

// For display tests only: they link the toolkit's GUI libraries themselves.

#include "testsupport/BuildPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/debug.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/window.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace testsupport
{
   // A failed toolkit assertion fails the running test at once instead of
   // waiting in the toolkit's box, which nobody answers under a virtual display.
   inline void fail_on_toolkit_assert(
      wxString const &file, int line, wxString const &func, wxString const &cond, wxString const &message)
   {
      ADD_FAILURE() << "toolkit assertion " << cond << " in " << func << " at " << file << ":" << line << ": "
                    << message;
   }

   // Starts the toolkit once for a display test executable, with an active
   // event loop so that yielding delivers the window system's events, and
   // ends it after the last test. Including this header is enough.
   class WxTestApp: public ::testing::Environment
   {
   public:
      void SetUp() override
      {
         wxApp::SetInstance(new wxApp);
         static char name[] = "gui_tests";
         static char *argv[] = {name, nullptr};
         int argc = 1;
         // Fails the run outright: the tests would otherwise be reported as
         // skipped, and ending a toolkit that never started crashes.
         if(!wxEntryStart(argc, argv))
         {
            std::fputs("the toolkit could not start: no display\n", stderr);
            std::_Exit(1);
         }
         wxSetAssertHandler(fail_on_toolkit_assert);
         ASSERT_TRUE(wxTheApp->CallOnInit());
         loop = std::make_unique<wxGUIEventLoop>();
         wxEventLoopBase::SetActive(loop.get());
      }

      void TearDown() override
      {
         wxEventLoopBase::SetActive(nullptr);
         loop.reset();
         wxTheApp->OnExit();
         wxEntryCleanup();
      }

   private:
      std::unique_ptr<wxGUIEventLoop> loop;
   };

   inline ::testing::Environment *const wx_test_app = ::testing::AddGlobalTestEnvironment(new WxTestApp);

   // Delivers what the window system and the toolkit have queued.
   // What the screen shows where the window is, as the user sees it.
   inline wxImage screen_picture(wxWindow const &window)
   {
      wxRect const area = window.GetScreenRect();
      wxBitmap picture(area.GetWidth(), area.GetHeight());
      {
         wxScreenDC screen;
         wxMemoryDC memory(picture);
         memory.Blit(0, 0, area.GetWidth(), area.GetHeight(), &screen, area.GetX(), area.GetY());
      }
      return picture.ConvertToImage();
   }

   // What the window's client area shows, read through the window itself:
   // right even while the toolkit's idea of where the window lies is not.
   inline wxImage client_picture(wxWindow &window)
   {
      wxSize const size = window.GetClientSize();
      wxBitmap picture(size);
      {
         wxMemoryDC memory(picture);
         wxClientDC client(&window);
         memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &client, 0, 0);
      }
      return picture.ConvertToImage();
   }

   inline void pump_wx()
   {
      wxTheApp->Yield(true);
      wxTheApp->ProcessPendingEvents();
   }

   // Repaints the window and leaves what it shows as folder/name (PNG) for
   // a person to look at.
   inline void save_picture(wxWindow &window, std::string const &folder, std::string const &name)
   {
      window.Refresh();
      window.Update();
      pump_wx();
      if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
         wxImage::AddHandler(new wxPNGHandler);
      std::filesystem::create_directories(folder);
      client_picture(window).SaveFile(folder + "/" + name, wxBITMAP_TYPE_PNG);
   }

   // Pumps until the condition holds; false when it still does not after
   // the time-out (the window system is then taken to have failed).
   template <class Predicate>
   bool pump_wx_until(Predicate &&done, std::chrono::milliseconds timeout = std::chrono::seconds(10))
   {
      auto const until = std::chrono::steady_clock::now() + timeout;
      while(!done())
      {
         if(std::chrono::steady_clock::now() > until)
            return false;
         pump_wx();
         std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return true;
   }

   // Owner of a top-level test window.
   struct WindowCloser
   {
      void operator()(wxWindow *window) const { delete window; }
   };
}

#endif
