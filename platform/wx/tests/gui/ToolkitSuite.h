#ifndef PLATFORM_WX_TESTS_GUI_TOOLKITSUITE_H
#define PLATFORM_WX_TESTS_GUI_TOOLKITSUITE_H

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

namespace platform_wx_tests
{
   // The toolkit for one suite of display tests, over the suite's own
   // application object (the toolkit takes it); each suite of the
   // executable starts and ends it in turn.
   inline void start_toolkit(wxApp *app)
   {
      wxApp::SetInstance(app);
      static char name[] = "platform_wx_gui_tests";
      static char *argv[] = {name, nullptr};
      int argc = 1;
      // no display: fail the run rather than end a toolkit that never started
      if(!wxEntryStart(argc, argv))
      {
         std::fputs("the toolkit could not start: no display\n", stderr);
         std::_Exit(1);
      }
      ASSERT_TRUE(wxTheApp->CallOnInit());
   }

   inline void end_toolkit()
   {
      wxTheApp->OnExit();
      wxEntryCleanup();
   }
}

#endif
