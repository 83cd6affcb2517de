/*
 * Runs the CSV import dialog on files written to a scratch folder and checks both what the form
 * shows and what the caller gets back. Most tests queue a driver, then call
 * ExecuteCSVImportDialog, which blocks while the driver inspects the preview, changes settings and
 * ends the dialog with a button. Button1 imports and fills the output arguments; Button2 leaves
 * them as they were. Header rows count from 1 in the results but from 0 in the grid and the radio
 * buttons, so the checks convert between the two.
 */
#include "plotwell/datafiles/wx/CSVImportForm.h"

#include "plotwell/datafiles/wx/tests/gui/DataFileShots.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/QelUpDown.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/OtherMakerCsv.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/ToolkitComplaints.h"
#include "testsupport/wx/WindowFit.h"
#include "testsupport/wx/WxTestApp.h"
#include "tools/datagen/TextWriters.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <fstream>

namespace
{
   using namespace Plotwell;
   using datafile_shots::save_shot;
   using testsupport::click;
   using Kind = Plotwell::Chart::DialogKind;

   struct CSVImportFormTest: ::testing::Test
   {
      testsupport::ScratchDir scratch;
      testsupport::ModalAnswers modal;
      testsupport::DialogAnswers dialogs;
      // Built from scratch, which must therefore stay declared above it.
      std::string path = (scratch.path() / "two.csv").string();

      void SetUp() override
      {
         // A title line and a line of names make two header lines before three data rows. Binary
         // mode keeps the line ends as written, and the temporary stream closes at the end of the
         // statement, so the file is complete before a form reads it.
         std::ofstream(path, std::ios::binary) << "Station A\n\"Time\",\"Value\"\n"
                                                  "2020-01-15 12:30:00,1.5\n2020-01-15 12:31:00,2.5\n"
                                                  "2020-01-15 12:32:00,3.5\n";
      }
      // Puts the process-wide format settings back, so a test's date formats do not carry over
      // into the next.
      void TearDown() override { ResetFormatSettings(); }
   };

   TEST_F(CSVImportFormTest, TheChosenFileIsDetectedShownAndImported)
   {
      Chart::DialogAnswer chosen;
      chosen.Accepted = true;
      chosen.Path = path;
      // This answer is used because the dialog is later run with an empty name, which makes it ask
      // for a file.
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
         // Row 1 is the file's second line, and its quotes are gone from the cell.
         EXPECT_EQ("Time", f.PreviewGrid->GetCellValue(1, 0));
         EXPECT_EQ(2, f.PreviewGrid->GetNumberCols());

         // Space as the delimiter rebuilds the preview: one column of dates.
         f.ComboBox1->SetSelection(1);
         // SetSelection sends no event of its own, so the choice event is sent by hand to make the
         // form split the file again.
         click(f.ComboBox1, wxEVT_CHOICE);
         testsupport::pump_wx();
         // Split at the space, the first data line "2020-01-15 12:30:00,1.5" leaves just the date
         // in column 0.
         EXPECT_EQ("2020-01-15", f.PreviewGrid->GetCellValue(2, 0));
         save_shot(f, "csv_import_space.png");
         f.ComboBox1->SetSelection(0);
         click(f.ComboBox1, wxEVT_CHOICE);
         // Going back to the comma must bring the first preview back, so trying a wrong delimiter
         // costs the user nothing.
         EXPECT_EQ("Time", f.PreviewGrid->GetCellValue(1, 0));

         // Button index 1 is the second header line, which the caller receives as row 2.
         f.FRadioButtons[1]->SetValue(true);
         click(f.FRadioButtons[1], wxEVT_RADIOBUTTON);
         click(f.Button1);
      });
      // The starting values differ from what an import gives, so the checks below cannot pass on
      // outputs that were left untouched.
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

   // Another maker's file: the form opens at least at its sizer's best
   // size, every control and the preview's rows and columns whole; it can
   // be enlarged and its preview grows; the header count typed or stepped
   // rebuilds the preview. The pictures show it.
   TEST_F(CSVImportFormTest, AnotherMakersFileShowsWholeAndTheFormGrowsWithItsPreview)
   {
      using testsupport::plotwell::OtherMakerCsv;
      std::string const other = (scratch.path() / "other.csv").string();
      std::ofstream(other, std::ios::binary) << OtherMakerCsv::text(300);
      testsupport::ToolkitComplaints complaints;
      modal.Expect([&](wxDialog &dialog) {
         auto &f = dynamic_cast<TCSVImportForm &>(dialog);
         testsupport::pump_wx_until([&] { return f.IsShownOnScreen(); });
         // Forces a layout and handles its events first, so that the sizes measured below are
         // settled ones.
         f.Layout();
         testsupport::pump_wx();
         EXPECT_NE(f.GetWindowStyleFlag() & wxRESIZE_BORDER, 0);
         wxSize const client = f.GetClientSize(), best = f.GetSizer()->GetMinSize();
         EXPECT_GE(client.GetWidth(), best.GetWidth());
         EXPECT_GE(client.GetHeight(), best.GetHeight());
         EXPECT_GE(client.GetWidth(), 545);
         EXPECT_GE(client.GetHeight(), 424);
         wxRect const inside(wxPoint(0, 0), client);
         for(wxWindow *control: std::initializer_list<wxWindow *>{f.FileButton, f.FilenameLabel, f.QelNumberEdit1,
                f.QelUpDown1, f.ComboBox1, f.HasDateTimeCheckBox, f.FormatCodeEdit, f.Button1, f.Button2, f.HelpButton,
                f.PreviewGrid})
         {
            // Going through screen coordinates puts each control in the form's own coordinates
            // whatever its direct parent is, so one rectangle serves for the containment check.
            wxRect const shown(f.ScreenToClient(control->GetScreenPosition()), control->GetSize());
            EXPECT_TRUE(inside.Contains(shown)) << control->GetName();
            // At least the size its sizer gives it at the least: its text whole.
            EXPECT_GE(control->GetSize().GetWidth(), control->GetEffectiveMinSize().GetWidth()) << control->GetName();
            EXPECT_GE(control->GetSize().GetHeight(), control->GetEffectiveMinSize().GetHeight()) << control->GetName();
         }
         auto const whole = [&f] {
            // The grid window is the cell area alone, without the label strips, so the columns are
            // measured against the room they really have.
            wxSize const area = f.PreviewGrid->GetGridWindow()->GetClientSize();
            int width = 0;
            for(int column = 0; column < f.PreviewGrid->GetNumberCols(); ++column)
               width += f.PreviewGrid->GetColSize(column);
            // Rows are taken to share the height of row 0, so the height needed is that height
            // times the preview's row count.
            return width <= area.GetWidth() && f.PreviewGrid->GetRowSize(0) * CSVPreviewRows <= area.GetHeight();
         };
         EXPECT_TRUE(whole()) << "every row and column of the preview shows";

         EXPECT_EQ("2", f.QelNumberEdit1->GetValue());
         ASSERT_EQ(2u, f.FRadioButtons.size());
         EXPECT_TRUE(f.FRadioButtons[1]->GetValue());
         // Each button beside its row.
         for(std::size_t i = 0; i < f.FRadioButtons.size(); ++i)
         {
            // Row i starts i row heights below the top of the cell area. With a top of 100 and
            // rows 20 high, row 1 starts at 120 and its middle is 130; a button 17 high placed at
            // 121 has its middle at 129, within the 2 pixels allowed for halves rounded down.
            int const row_top = f.ScreenToClient(f.PreviewGrid->GetGridWindow()->GetScreenPosition()).y +
               f.PreviewGrid->GetRowSize(0) * static_cast<int>(i);
            wxRect const button = f.FRadioButtons[i]->GetRect();
            EXPECT_LE(std::abs(button.GetTop() + button.GetHeight() / 2 - (row_top + f.PreviewGrid->GetRowSize(0) / 2)), 2)
               << i;
         }
         EXPECT_EQ(OtherMakerCsv::title, f.PreviewGrid->GetCellValue(0, 0).utf8_string());
         for(std::size_t column = 0; column < OtherMakerCsv::names().size(); ++column)
            EXPECT_EQ(OtherMakerCsv::names()[column], f.PreviewGrid->GetCellValue(1, static_cast<int>(column)).utf8_string());
         // This file writes the day first, so the guess has to differ from the year-first format
         // of the fixture's own file.
         EXPECT_EQ("dd/mm/yy hh:nn:ss", f.FormatCodeEdit->GetValue());
         save_shot(f, "csv_import_other_maker.png");

         // Enlarged, the preview takes the room.
         wxSize const grid = f.PreviewGrid->GetSize();
         f.SetSize(f.GetSize() + wxSize(200, 150));
         testsupport::pump_wx_until([&] { return f.PreviewGrid->GetSize().GetWidth() > grid.GetWidth(); });
         // Equality, not just growth: the grid must take the full 200 by 150 pixels, leaving none
         // of the added room to other controls.
         EXPECT_EQ(f.PreviewGrid->GetSize(), grid + wxSize(200, 150));
         EXPECT_TRUE(whole());
         save_shot(f, "csv_import_enlarged.png");

         // The header count typed: three header rows, the names still on the second.
         f.QelNumberEdit1->SetValue("3");
         // Unlike a list's SetSelection, SetValue on a text control does send a change event, so
         // the form reacts without one sent by hand. The radio buttons follow the count, one per
         // header line.
         testsupport::pump_wx();
         EXPECT_EQ(3u, f.FRadioButtons.size());
         f.QelNumberEdit1->SetValue("2");
         testsupport::pump_wx();
         // Back at two header lines before importing, which is the count the caller must receive.
         ASSERT_EQ(2u, f.FRadioButtons.size());
         click(f.Button1);
      });
      char delimiter = 0;
      std::int32_t lines = -1, row = -1;
      std::string file, format;
      ASSERT_TRUE(ExecuteCSVImportDialog(other, delimiter, lines, file, row, format));
      EXPECT_EQ(',', delimiter);
      EXPECT_EQ(2, lines);
      EXPECT_EQ(2, row);
      EXPECT_EQ("dd/mm/yy hh:nn:ss", format);
      // Collected from before the form was made, so this covers opening, enlarging, rebuilding and
      // closing it.
      EXPECT_EQ(complaints.lines(), std::vector<std::string>());
   }

   TEST_F(CSVImportFormTest, NothingIsWrittenWithoutImport)
   {
      // The first call gets an empty name and a cancelled file dialog. No driver is queued for it,
      // so it must return false without a form to answer.
      dialogs.Cancel(Kind::OpenFile);
      char delimiter = 'x';
      std::int32_t lines = -1, row = -1;
      std::string file = "kept", format = "kept";
      EXPECT_FALSE(ExecuteCSVImportDialog("", delimiter, lines, file, row, format));
      modal.Expect([](wxDialog &dialog) { click(dynamic_cast<TCSVImportForm &>(dialog).Button2); });
      EXPECT_FALSE(ExecuteCSVImportDialog(path, delimiter, lines, file, row, format));
      // Detection on this file would give a comma and two header lines, so the unchanged 'x' and
      // -1 show that leaving by Button2 passes on nothing, even after a successful load.
      EXPECT_EQ('x', delimiter);
      EXPECT_EQ("kept", file);
      EXPECT_EQ("kept", format);
      EXPECT_EQ(-1, lines);
   }

   TEST_F(CSVImportFormTest, GeneratedFilesComeBackAsTheyWereWritten)
   {
      struct Case
      {
         char delimiter;
         // Both count from 1, and the names need not be on the last header line.
         int header_lines, names_line;
         bool crlf;
         char const *shown;   // the delimiter list's text
      };
      Case const cases[] = {
         {',', 1, 1, false, "Comma"},
         {'\t', 2, 2, true, "Tab"},
         {'\t', 3, 2, false, "Tab"},
      };
      for(Case const &c: cases)
      {
         Datagen::CsvOptions options;
         options.lines = 30;
         options.delimiter = c.delimiter;
         options.header_lines = c.header_lines;
         options.names_line = c.names_line;
         options.crlf = c.crlf;
         // The same name is reused in each pass, so the previous case's file is replaced before
         // the dialog reads it.
         std::string const file = (scratch.path() / "generated.csv").string();
         Datagen::write_csv(file, options);
         modal.Expect([&](wxDialog &dialog) {
            auto &f = dynamic_cast<TCSVImportForm &>(dialog);
            testsupport::pump_wx_until([&] { return f.IsShownOnScreen(); });
            EXPECT_EQ(c.shown, f.ComboBox1->GetStringSelection());
            EXPECT_EQ(std::to_string(c.header_lines), f.QelNumberEdit1->GetValue().utf8_string());
            // Fatal on a mismatch, because the names row is used as an index into this vector
            // below.
            ASSERT_EQ(static_cast<std::size_t>(c.header_lines), f.FRadioButtons.size());
            EXPECT_EQ("TIMESTAMP", f.PreviewGrid->GetCellValue(c.names_line - 1, 0));
            EXPECT_EQ("Value3", f.PreviewGrid->GetCellValue(c.names_line - 1, 3));
            // The row is picked explicitly, so the result does not hang on which one the form had
            // guessed. For the third case this is button 1, returned as row 2 with a header count
            // of 3.
            wxRadioButton *names = f.FRadioButtons[static_cast<std::size_t>(c.names_line - 1)];
            names->SetValue(true);
            click(names, wxEVT_RADIOBUTTON);
            click(f.Button1);
         });
         char delimiter = 0;
         std::int32_t lines = -1, row = -1;
         std::string chosen, format;
         ASSERT_TRUE(ExecuteCSVImportDialog(file, delimiter, lines, chosen, row, format)) << c.shown;
         EXPECT_EQ(c.delimiter, delimiter);
         EXPECT_EQ(c.header_lines, lines);
         EXPECT_EQ(file, chosen);
         EXPECT_EQ(c.names_line, row);
         EXPECT_EQ("yyyy-mm-dd hh:nn:ss", format);
      }
   }

   TEST_F(CSVImportFormTest, TheHelpButtonAndTheHelpKeyShowContext30)
   {
      std::vector<std::int32_t> asked;
      // The lambda refers to the local vector, so the viewer is taken away again once the dialog
      // has closed.
      SetHelpViewer([&](THelpCommand, std::int32_t context, std::string const &) { asked.push_back(context); });
      modal.Expect([](wxDialog &dialog) {
         auto &f = dynamic_cast<TCSVImportForm &>(dialog);
         click(f.HelpButton);
         testsupport::press_hook(&f, WXK_F1);
         click(f.Button2);
      });
      char delimiter = 0;
      std::int32_t lines = -1, row = -1;
      std::string file, format;
      EXPECT_FALSE(ExecuteCSVImportDialog(path, delimiter, lines, file, row, format));
      SetHelpViewer({});
      // Two entries, one from the button and one from F1, show that both reach the same help page
      // and that neither asks twice.
      EXPECT_EQ((std::vector<std::int32_t>{CSVImportHelpContext, CSVImportHelpContext}), asked);
      EXPECT_EQ(30, CSVImportHelpContext);
   }

   // As every other dialog: whole at its first size with no file and with
   // another maker's file, and larger where it shows its preview.
   TEST_F(CSVImportFormTest, OpensWholeAndGrowsWithItsPreviewWithOrWithoutAFile)
   {
      std::string const other = (scratch.path() / "other.csv").string();
      std::ofstream(other, std::ios::binary) << testsupport::plotwell::OtherMakerCsv::text(300);
      for(auto const &[file, name]: {std::pair{std::string(), "import-csv"}, std::pair{other, "import-csv-other-maker"}})
      {
         // The init-capture gives the lambda its own copy of the name; C++17 does not allow a
         // structured binding to be captured directly.
         testsupport::expect_dialog_fits(
            [file = file] {
               auto *const form = new TCSVImportForm();
               // Without a name the form is returned unloaded, so its bare first size is measured
               // as well.
               if(!file.empty())
                  form->LoadFile(file);
               return form;
            },
            DATAFILES_SCREENSHOT_DIR, name);
      }
   }
}
