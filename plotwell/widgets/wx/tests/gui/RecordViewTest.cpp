/*
 * Opens record view windows on an in-memory file and reads back what their grids show. Each test
 * calls ExecuteRecordView, pumps the event loop until the window is on screen, then checks labels,
 * cells and sizes. The windows are held by weak references because the test does not destroy them:
 * destroying the file closes them, and the references turning null proves it. The file therefore
 * has to stay alive until the last grid check.
 */
#include "plotwell/widgets/wx/TRecordViewForm.h"

#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/weakref.h>

#include <memory>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::MemoryViewFile;

   TEST(RecordView, OneLinePerFieldAndTwoWindowsCloseWithTheirFile)
   {
      auto file = std::make_unique<MemoryViewFile>("/data/r.dat", ftTOA5);
      file->SetFields({"TIMESTAMP", "RECORD", "Batt", "Temp", "RH", "Wind"});
      file->SetLines(50);
      // Six names give a maximum of 5, the index of the last column counted from 0, while the grid
      // below has 6 rows.
      ASSERT_EQ(file->GetMaxColumns(), 5u);
      wxWeakRef<TRecordViewForm> first = ExecuteRecordView(file.get(), 7);
      wxWeakRef<TRecordViewForm> second = ExecuteRecordView(file.get(), 9);
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return first->IsShownOnScreen() && second->IsShownOnScreen(); }));
      ASSERT_EQ(first->RecordViewGrid->GetNumberRows(), 6);
      EXPECT_EQ(first->RecordViewGrid->GetRowLabelValue(2), "Batt");
      // Grid row 2 is file column 2, TIMESTAMP being 0. Each window keeps its own record, 7 and 9.
      EXPECT_EQ(first->RecordViewGrid->GetCellValue(2, 0), wxString::FromUTF8(file->GetElement(7, 2)));
      EXPECT_EQ(second->RecordViewGrid->GetCellValue(2, 0), wxString::FromUTF8(file->GetElement(9, 2)));
      EXPECT_GE(first->GetClientSize().GetWidth(), 401);

      // Widening widens the value column only.
      int const value = first->RecordViewGrid->GetColSize(0);
      first->SetSize(first->GetSize() + wxSize(100, 0));
      // The new size reaches the grid through events. The result of the wait is dropped because
      // the exact comparison below fails if the column never grows.
      testsupport::pump_wx_until([&] { return first->RecordViewGrid->GetColSize(0) > value; }, std::chrono::seconds(2));
      EXPECT_EQ(first->RecordViewGrid->GetColSize(0), value + 100);
      EXPECT_EQ(first->RecordViewGrid->GetRowLabelSize(), 164);

      wxInitAllImageHandlers();
      wxFileName::Mkdir(WIDGETS_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      // A condition that is never true simply runs the event loop for 200 ms, so pending painting
      // can finish before the picture is taken.
      testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(200));
      EXPECT_TRUE(testsupport::screen_picture(*second).SaveFile(
         wxString(WIDGETS_SCREENSHOT_DIR) + "/record-view.png", wxBITMAP_TYPE_PNG));

      file.reset();
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return !first && !second; }));
   }

   TEST(RecordView, ALongNameStandsWholeAndAValueTooWideEndsInAnEllipsis)
   {
      auto file = std::make_unique<MemoryViewFile>("/data/r.dat", ftTOA5);
      std::string const name = "WindDir_Std_at_the_north_mast_gpy(12)";
      file->SetFields({"TIMESTAMP", name});
      file->SetLines(3);
      // Column 0 gets a time stamp and column 1, the long name's row in the grid, gets 80 digits,
      // too wide for the value column.
      file->cell = [](std::uint32_t, std::int32_t column) {
         return column == 0 ? std::string("2024-12-14 23:59:59.75") : std::string(80, '7');
      };
      wxWeakRef<TRecordViewForm> form = ExecuteRecordView(file.get(), 1);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); }));
      wxGrid &grid = *form->RecordViewGrid;
      wxFont const font = grid.GetLabelFont();
      int width = 0, height = 0;
      // Measured in the label font, since the label column has to hold this text plus 4 pixels.
      grid.GetTextExtent(wxString::FromUTF8(name), &width, &height, nullptr, nullptr, &font);
      EXPECT_GE(grid.GetRowLabelSize(), width + 4) << "the name is cut";
      EXPECT_GE(grid.GetColSize(0), 164);
      EXPECT_EQ(grid.GetCellFitMode(1, 0).GetEllipsizeMode(), wxELLIPSIZE_END);
      grid.ForceRefresh();
      testsupport::save_picture(*form, WIDGETS_SCREENSHOT_DIR, "record-view-long-name.png");
      file.reset();
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return !form; }));
   }
}
