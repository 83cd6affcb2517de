// Each dialog of this library as it opens: whole, and larger where it
// shows a list.

#include "plotwell/app/wx/AboutBox.h"
#include "plotwell/app/wx/ProgressForm.h"
#include "plotwell/runtime/QelMessageRules.h"
#include "plotwell/runtime/wx/QelMessageForm.h"

#include "testsupport/wx/WindowFit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   using testsupport::FittedDialog;

   // The fixture has no state of its own; it only carries the case, a name and a function that
   // makes the dialog.
   struct DialogFitTest: ::testing::TestWithParam<FittedDialog>
   {
   };

   TEST_P(DialogFitTest, OpensWithEveryControlWholeAndGrowsWhereItShowsAList)
   {
      // The maker is passed on uncalled, so the dialog is built inside the running test and not
      // when the cases are listed.
      testsupport::expect_dialog_fits(GetParam().make, APP_SCREENSHOT_DIR, GetParam().name);
   }

   INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFitTest,
      ::testing::Values(
         FittedDialog{"about", [] { return new TFormAboutBox(nullptr); }},
         FittedDialog{"progress", [] { return new TProgressForm(nullptr); }},
         FittedDialog{"message",
            [] {
               // Two buttons are asked for, so the fit covers a row of buttons beside the icon and
               // text.
               return CreateQelMessageDialog("The file could not be opened.", TQelMsgDlgType::mt_Warning,
                  {TQelMsgDlgBtn::mb_OK, TQelMsgDlgBtn::mb_Cancel});
            }}),
      testsupport::FittedDialogName);
}

#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/wx/PreviewForm.h"
#include "plotwell/app/wx/PrintPreviewForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/widgets/wx/TRecordViewForm.h"

#include "testsupport/plotwell/MemoryViewFile.h"

#include <memory>

namespace
{
   // The preview windows, over the printer the program has, and a
   // record's window, which lists its file's fields in a grid.
   TEST(WindowFitTest, ThePreviewWindowsAndTheRecordViewOpenWholeAndGrowWithTheirGrids)
   {
      // Declared before the printer, which is given its address, so it is destroyed after it.
      TWxPrintSystem system;
      TViewPrinter printer;
      printer.SetPrintSystem(&system);
      SetViewPrinter(&printer);
      // The maker captures by reference, which holds because the dialog is made while system is
      // still in scope.
      testsupport::expect_dialog_fits([&] { return new TPreviewForm(nullptr, system); }, APP_SCREENSHOT_DIR, "preview");
      testsupport::expect_dialog_fits([&] { return new TPrintPreviewForm(nullptr, system); }, APP_SCREENSHOT_DIR,
         "print-preview");
      // The global pointer would otherwise outlive the local printer.
      SetViewPrinter(nullptr);

      // The file stays owned here and must outlive the record window, which gets a plain pointer.
      auto file = std::make_unique<testsupport::plotwell::MemoryViewFile>("/data/record.dat", ftTOA5);
      file->SetFields({"TIMESTAMP", "RECORD", "BattV_Min", "PTemp_C_Avg", "RH", "WS_ms_Avg", "WindDir", "Rain_mm_Tot"});
      file->SetLines(50);
      // Record 7 lies well inside the 50 lines set above.
      testsupport::expect_dialog_fits([&] { return ExecuteRecordView(file.get(), 7); }, APP_SCREENSHOT_DIR, "record-view");
   }
}
