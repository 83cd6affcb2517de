// Each dialog of this library as it opens: whole, and larger where it
// shows a list.

#include "plotwell/datafiles/database/wx/TQELDBLoginForm.h"
#include "plotwell/datafiles/database/wx/TTableSelectionForm.h"

#include "testsupport/wx/WindowFit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   using testsupport::FittedDialog;

   struct DialogFitTest: ::testing::TestWithParam<FittedDialog>
   {
   };

   // The parameter carries a function rather than a dialog, so no form is built while the cases
   // are registered.
   TEST_P(DialogFitTest, OpensWithEveryControlWholeAndGrowsWhereItShowsAList)
   {
      testsupport::expect_dialog_fits(GetParam().make, DATABASE_SCREENSHOT_DIR, GetParam().name);
   }

   // To cover another dialog, add an entry here: a name and a captureless lambda that returns a
   // new form. FittedDialogName turns the entry into the test's name suffix.
   INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFitTest,
      ::testing::Values(
         FittedDialog{"database-login", [] { return new TQELDBLoginForm(nullptr); }},
         FittedDialog{"table-selection", [] { return new TTableSelectionForm(nullptr, 0); }}),
      testsupport::FittedDialogName);
}
