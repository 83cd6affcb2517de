// Each dialog of this library as it opens: whole, and larger where it
// shows a list.

#include "plotwell/graphs/wx/FFTPropertiesDialog.h"
#include "plotwell/graphs/wx/FFTSelectionForm.h"
#include "plotwell/graphs/wx/ProcessSelectorForm.h"
#include "plotwell/graphs/wx/RainflowSelectionForm.h"
#include "plotwell/graphs/wx/ViewChartExportForm.h"
#include "plotwell/graphs/wx/WindroseSelectorForm.h"
#include "plotwell/graphs/wx/XYGraphPropertiesForm.h"
#include "plotwell/graphs/wx/XYSeriesDialogForm.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include "testsupport/wx/WindowFit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   using testsupport::FittedDialog;

   // Fixture that runs once per FittedDialog parameter. The destructor puts the format settings
   // back after each dialog, so one that changed them cannot affect the next case.
   struct DialogFitTest: ::testing::TestWithParam<FittedDialog>
   {
      // A member, so it exists before the test body calls make and is destroyed only after the
      // body of the destructor has run.
      testsupport::plotwell::ControllerStandIn controller;
      ~DialogFitTest() override { ResetFormatSettings(); }
   };

   // The dialog is built inside the check by calling make, not when the suite is instantiated,
   // because a window can't be created during static initialisation. The name is passed along with
   // the screenshot directory.
   TEST_P(DialogFitTest, OpensWithEveryControlWholeAndGrowsWhereItShowsAList)
   {
      testsupport::expect_dialog_fits(GetParam().make, GRAPHS_SCREENSHOT_DIR, GetParam().name);
   }

   // A new dialog needs one more entry here. Its name must be unique, since FittedDialogName
   // builds the case's name from the parameter.
   INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFitTest,
      ::testing::Values(
         FittedDialog{"xy-graph-options", [] { return new TXYGraphPropertiesForm(nullptr); }},
         FittedDialog{"fft-options", [] { return new TFFTPropertiesDialog(); }},
         FittedDialog{"fft-setup", [] { return new TFFTSelectorForm(nullptr); }},
         FittedDialog{"histogram-setup", [] { return new THistogramSelectorForm(nullptr); }},
         FittedDialog{"rainflow-setup", [] { return new TRainflowSelectorForm(nullptr); }},
         FittedDialog{"rainflow-selection", [] { return new TRainflowSelectionForm(nullptr); }},
         FittedDialog{"windrose-selector", [] { return new TWindroseSelectorForm(nullptr); }},
         FittedDialog{"export", [] { return new TViewChartExportForm(nullptr); }},
         FittedDialog{"xy-series", [] { return new TXYSeriesDialogForm(nullptr); }},
         FittedDialog{"fft-selection", [] { return new TFFTSelectionForm(nullptr); }}),
      testsupport::FittedDialogName);
}
