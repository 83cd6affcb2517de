/*
 * Stub graph window factory for tests: its three creating methods return null whatever they are
 * passed, and showing the setup dialog does nothing, so code that merely needs a factory to be
 * present can run without graph windows.
 */
#ifndef PLOTWELL_APP_WX_TESTS_GUI_NOGRAPHWINDOWS_H
#define PLOTWELL_APP_WX_TESTS_GUI_NOGRAPHWINDOWS_H

#include "plotwell/app/iGraphWindowFactory.h"

#include <string>

namespace mainform_tests
{
   // For tests that ask for no graph window.
   struct NoGraphs: Plotwell::iGraphWindowFactory
   {
      Plotwell::iGraphWindow *CreateGraphWindow(Plotwell::TGraphKind, bool) override { return nullptr; }
      Plotwell::iBaseGraphModel *GraphModelCreate(std::string const &, Plotwell::iGraphForm *, Plotwell::iViewFile *) override
      {
         return nullptr;
      }
      Plotwell::iGraphModel *LineGraphModelCreate(std::string const &, Plotwell::iGraphForm *, Plotwell::iViewFile *) override
      {
         return nullptr;
      }
      void ShowSetupDialog(Plotwell::TGraphKind, Plotwell::iBaseGraphModel *) override {}
   };
}

#endif
