#include "plotwell/datafiles/wx/CSVImportForm.h"

#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

namespace
{
   using namespace Plotwell;
   using testsupport::click;
   using Kind = Plotwell::Chart::DialogKind;

   void save_shot(wxWindow &window, std::string const &name)
   {
      testsupport::save_picture(window, DATAFILES_SCREENSHOT_DIR, name);
   }

   struct CSVImportFormTest: ::testing::Test
   {
      testsupport::ScratchDir scratch;
      testsupport::ModalAnswers modal;
      testsupport::DialogAnswers dialogs;
      std::string path = (scratch.path() / "two.csv").string();

      void SetUp() override
      {
         std::ofstream(path, std::ios::binary) << "Station A\n\"Time\",\"Value\"\n"
                                                  "2020-01-15 12:30:00,1.5\n2020-01-15 12:31:00,2.5\n"
                                                  "2020-01-15 12:32:00,3.5\n";
      }
      void TearDown() override { ResetFormatSettings(); }
   };

   TEST_F(CSVImportFormTest, TheChosenFileIsDetectedShownAndImported)
   {
      Chart::DialogAnswer chosen;
      chosen.Accepted = true;
      chosen.Path = path;
      dialogs.Expect(Kind::OpenFile, chosen);
      modal.Expect([&](wxDialog &dialog) {
         auto &f = dynamic_cast<TCSVImportForm &>(dialog);
         testsupport::pump_wx_until([&] { return f.IsShownOnScreen(); });
         EXPECT_EQ("Import CSV", f.GetTitle());
         EXPECT_GE(f.GetClientSize().GetWidth(), 545);
         EXPECT_GE(f.GetClientSize().GetHeight(), 424);
         EXPECT_EQ("Comma", f.ComboBox1->GetStringSelection());
         EXPECT_EQ("2", f.QelNumberEdit1->GetValue());
         EXPECT_TRUE(f.HasDateTimeCheckBox->GetValue());
         EXPECT_EQ("yyyy-mm-dd hh:nn:ss", f.FormatCodeEdit->GetValue());
         ASSERT_EQ(2u, f.FRadioButtons.size());
         save_shot(f, "csv_import_comma.png");
         EXPECT_EQ("Time", f.PreviewGrid->GetCellValue(1, 0));
         EXPECT_EQ(2, f.PreviewGrid->GetNumberCols());

         // Space as the delimiter rebuilds the preview: one column of dates.
         f.ComboBox1->SetSelection(1);
         click(f.ComboBox1, wxEVT_CHOICE);
         testsupport::pump_wx();
         EXPECT_EQ("2020-01-15", f.PreviewGrid->GetCellValue(2, 0));
         save_shot(f, "csv_import_space.png");
         f.ComboBox1->SetSelection(0);
         click(f.ComboBox1, wxEVT_CHOICE);
         EXPECT_EQ("Time", f.PreviewGrid->GetCellValue(1, 0));

         f.FRadioButtons[1]->SetValue(true);
         click(f.FRadioButtons[1], wxEVT_RADIOBUTTON);
         click(f.Button1);
      });
      char delimiter = 0;
      std::int32_t lines = -1, row = -1;
      std::string file, format;
      ASSERT_TRUE(ExecuteCSVImportDialog("", delimiter, lines, file, row, format));
      EXPECT_EQ(',', delimiter);
      EXPECT_EQ(2, lines);
      EXPECT_EQ(path, file);
      EXPECT_EQ(2, row);
      EXPECT_EQ("yyyy-mm-dd hh:nn:ss", format);
   }

   TEST_F(CSVImportFormTest, NothingIsWrittenWithoutImport)
   {
      dialogs.Cancel(Kind::OpenFile);
      char delimiter = 'x';
      std::int32_t lines = -1, row = -1;
      std::string file = "kept", format = "kept";
      EXPECT_FALSE(ExecuteCSVImportDialog("", delimiter, lines, file, row, format));
      modal.Expect([](wxDialog &dialog) { click(dynamic_cast<TCSVImportForm &>(dialog).Button2); });
      EXPECT_FALSE(ExecuteCSVImportDialog(path, delimiter, lines, file, row, format));
      EXPECT_EQ('x', delimiter);
      EXPECT_EQ("kept", file);
      EXPECT_EQ("kept", format);
      EXPECT_EQ(-1, lines);
   }
}
