// Each dialog of this library as it opens: whole, and larger where it
// shows a list.

#include "plotwell/graphs/chart/Gradient.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/widgets/wx/FormatForm.h"
#include "plotwell/widgets/wx/GradientEditor.h"
#include "plotwell/widgets/wx/GraphPropertiesDialog.h"
#include "plotwell/widgets/wx/GraphPropertiesForm.h"
#include "plotwell/widgets/wx/SelectionForm.h"
#include "plotwell/widgets/wx/StatisticsForm.h"
#include "plotwell/widgets/wx/TRowSelectionDefinitionForm.h"
#include "plotwell/widgets/wx/TSelectionDefinitionForm.h"
#include "plotwell/widgets/wx/TSelectionSummaryForm.h"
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

   // Has static storage, so the lambda in the list below can use it without a capture and it
   // outlasts each editor made from it.
   Chart::Gradient edited;

   struct DialogFitTest: ::testing::TestWithParam<FittedDialog>
   {
      testsupport::plotwell::ControllerStandIn controller;
      // Puts the format settings back after each case, so that nothing a dialog changed in them
      // reaches the next one.
      ~DialogFitTest() override { ResetFormatSettings(); }
   };

   TEST_P(DialogFitTest, OpensWithEveryControlWholeAndGrowsWhereItShowsAList)
   {
      // The function is handed over, not a finished dialog, so creation happens inside the check,
      // after the fixture is ready. The name goes along with the screenshot folder.
      testsupport::expect_dialog_fits(GetParam().make, WIDGETS_SCREENSHOT_DIR, GetParam().name);
   }

   // Each entry is a test case of its own, so one dialog that fails does not keep the others from
   // being checked. A new dialog needs a line with its name and a function that makes it.
   INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFitTest,
      ::testing::Values(
         FittedDialog{"line-graph-options", [] { return new TGraphPropertiesForm(nullptr); }},
         FittedDialog{"graph-properties", [] { return new TGraphPropertiesDialog(nullptr); }},
         FittedDialog{"gradient-editor", [] { return CreateGradientEditor(nullptr, edited, false, false); }},
         FittedDialog{"selection", [] { return new TSelectionForm(nullptr); }},
         FittedDialog{"format-column", [] { return new TFormatForm(); }},
         FittedDialog{"row-selection", [] { return new TRowSelectionDefinitionForm(nullptr); }},
         FittedDialog{"selection-definition", [] { return new TSelectionDefinitionForm(nullptr); }},
         FittedDialog{"selection-summary", [] { return new TSelectionSummaryForm(); }},
         FittedDialog{"statistics", [] { return new TStatisticsForm(nullptr); }}),
      testsupport::FittedDialogName);
}
