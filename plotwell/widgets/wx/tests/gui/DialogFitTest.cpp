// Each dialog of this library as it opens: whole, and larger where it
// shows a list.

#include "plotwell/graphs/chart/Gradient.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/widgets/wx/FormatForm.h"
#include "plotwell/widgets/wx/GradientEditor.h"
#include "plotwell/widgets/wx/GraphPropertiesDialog.h"
#include "plotwell/widgets/wx/GraphPropertiesForm.h"
#include "plotwell/widgets/wx/SelectionForm.h"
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

   struct FittedDialog
   {
      char const *name;
      std::function<wxTopLevelWindow *()> make;
   };

   Chart::Gradient edited;

   struct DialogFitTest: ::testing::TestWithParam<FittedDialog>
   {
      testsupport::plotwell::ControllerStandIn controller;
      ~DialogFitTest() override { ResetFormatSettings(); }
   };

   TEST_P(DialogFitTest, OpensWithEveryControlWholeAndGrowsWhereItShowsAList)
   {
      testsupport::expect_dialog_fits(GetParam().make, WIDGETS_SCREENSHOT_DIR, GetParam().name);
   }

   // The test names after the dialogs' names: "line-graph-options" is LineGraphOptions.
   std::string CamelName(::testing::TestParamInfo<FittedDialog> const &info)
   {
      std::string name;
      bool upper = true;
      for(char const *c = info.param.name; *c != '\0'; ++c)
      {
         if(*c == '-')
            upper = true;
         else
         {
            name += upper && 'a' <= *c && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
            upper = false;
         }
      }
      return name;
   }

   INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFitTest,
      ::testing::Values(
         FittedDialog{"line-graph-options", [] { return new TGraphPropertiesForm(nullptr); }},
         FittedDialog{"graph-properties", [] { return new TGraphPropertiesDialog(nullptr); }},
         FittedDialog{"gradient-editor", [] { return CreateGradientEditor(nullptr, edited, false, false); }},
         FittedDialog{"selection", [] { return new TSelectionForm(nullptr); }},
         FittedDialog{"format-column", [] { return new TFormatForm(); }},
         FittedDialog{"row-selection", [] { return new TRowSelectionDefinitionForm(nullptr); }},
         FittedDialog{"selection-definition", [] { return new TSelectionDefinitionForm(nullptr); }},
         FittedDialog{"selection-summary", [] { return new TSelectionSummaryForm(); }}),
      CamelName);
}
