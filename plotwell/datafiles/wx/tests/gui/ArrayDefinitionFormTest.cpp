/*
 * Drives the array definition dialog with simulated clicks and keys, then reads the effect back
 * from the data file object behind it. The fixture writes a small array file and a label file
 * naming its time fields, indexes them on one array and hands the reader's file to the form.
 * Interaction tests go through show(), which queues a driver before the modal loop starts, because
 * ShowModal does not return until the dialog ends. They pin down a split: columns, fixed values,
 * interval and first time reach the file at once, while a picked time-stamp method waits for Ok.
 * Clearing the label file is the exception, as that sets the file's method to none immediately.
 */
#include "plotwell/datafiles/wx/ArrayDefinitionForm.h"

#include "plotwell/datafiles/TCDFFile.h"
#include "plotwell/datafiles/wx/tests/gui/DataFileShots.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/TQelDateTimePicker.h"
#include "plotwell/widgets/wx/TQelIntervalPicker.h"
#include "testsupport/plotwell/ReaderFixture.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WindowFit.h"
#include "testsupport/wx/WxTestApp.h"
#include "tools/datagen/ArrayWriters.h"
#include "tools/datagen/TextArrayWriters.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <memory>
#include <utility>

namespace
{
   using namespace Plotwell;
   using datafile_shots::save_shot;
   using testsupport::click;
   using testsupport::press;
   using Kind = Plotwell::Chart::DialogKind;
   using Row = TArrayTimeRow;

   TArrayDefinitionForm &form_of(wxDialog &dialog)
   {
      // The reference cast throws std::bad_cast if another dialog came up, so a driver never runs
      // against the wrong form. The wait matters because sizes and focus mean little until the
      // window is on screen.
      auto &form = dynamic_cast<TArrayDefinitionForm &>(dialog);
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return form.IsShownOnScreen(); }));
      return form;
   }

   void choose(wxChoice *list, int item)
   {
      // SetSelection changes the list without sending an event, so the form's handler runs only
      // because the event is sent by hand afterwards. Without the second step the file would keep
      // its old column.
      list->SetSelection(item);
      click(list, wxEVT_CHOICE);
   }

   void check(wxRadioButton *button)
   {
      // As with the lists, SetValue alone sends no event; the form learns of the new method from
      // the one sent next.
      button->SetValue(true);
      click(button, wxEVT_RADIOBUTTON);
   }

   // Typed over the edit's whole text.
   void type(wxTextCtrl *edit, std::string const &text)
   {
      // With the whole text selected, the first character replaces it and the rest append: "2004"
      // typed over "0" gives 2004, not 02004.
      edit->SelectAll();
      for(char c: text)
         press(edit, wxEVT_CHAR, c);
   }

   std::vector<std::string> items(wxChoice *list)
   {
      std::vector<std::string> shown;
      for(unsigned i = 0; i < list->GetCount(); ++i)
         shown.push_back(list->GetString(i).utf8_string());
      return shown;
   }

   // Every control is as large as what it shows, and the window holds them all.
   void expect_room(TArrayDefinitionForm &f)
   {
      // The sizer works its minimum out from the controls' present needs, so a call made after the
      // lists were refilled measures the new texts rather than the size at opening.
      wxSize const best = f.GetSizer()->GetMinSize();
      EXPECT_GE(f.GetClientSize().GetWidth(), best.GetWidth());
      EXPECT_GE(f.GetClientSize().GetHeight(), best.GetHeight());
      for(wxWindow *child: f.GetChildren())
      {
         EXPECT_GE(child->GetSize().GetWidth(), child->GetBestSize().GetWidth()) << child->GetName();
         EXPECT_GE(child->GetSize().GetHeight(), child->GetBestSize().GetHeight()) << child->GetName();
      }
   }

   // A comma-delimited array file whose first array's label file names
   // its real-time fields, opened on that array.
   struct ArrayDefinitionFormTest: ::testing::Test
   {
      testsupport::ModalAnswers modal;
      testsupport::DialogAnswers dialogs;
      testsupport::plotwell::ControllerStandIn controller;
      readertest::Reader<TCDFFile> reader;
      // Both paths are initialised from reader, so reader must stay declared above them.
      std::string data = reader.path("station.dat");
      std::string labels = reader.path("station.fsl");

      void SetUp() override
      {
         Datagen::CdfOptions array;
         array.records = 20;
         Datagen::write_cdf(data, array);
         Datagen::FslOptions fsl;
         fsl.ids = {101, 102, 103};
         // The label file describes as many values as the array holds, so names and data columns
         // line up.
         fsl.values = array.values;
         fsl.real_time = true;
         Datagen::write_fsl(labels, fsl);
         readertest::index_array(reader, data, 101, labels);
         // These stop a test at once if the file did not load as real-time data with Year_RTM in
         // column 1; the list positions and column numbers checked later all build on that.
         ASSERT_TRUE(reader.loaded());
         ASSERT_EQ(dtmRealTime, reader.file->GetDateTimeMethod());
         ASSERT_EQ("Year_RTM", reader.file->GetFieldName(1));
      }
      // Format settings are shared by the whole process, so they are put back after each test to
      // keep one test from changing how the next reads or shows dates.
      void TearDown() override { ResetFormatSettings(); }

      int show(std::function<void(TArrayDefinitionForm &)> driver)
      {
         // The driver must be queued before ShowModal, which blocks until the dialog ends. It is
         // captured by value, while the drivers themselves may refer to the test's locals, which
         // outlive the blocking call.
         modal.Expect([driver](wxDialog &dialog) { driver(form_of(dialog)); });
         TArrayDefinitionForm form(nullptr);
         form.SetViewFile(reader.file);
         return form.ShowModal();
      }
   };

   TEST(ArrayDefinitionFormControls, TheFormStartsWithItsControlsAsDesigned)
   {
      // No file is attached here, so what is checked below is the state the constructor alone
      // leaves.
      std::unique_ptr<TArrayDefinitionForm, testsupport::WindowCloser> form(new TArrayDefinitionForm(nullptr));
      TArrayDefinitionForm &f = *form;
      EXPECT_EQ("Array Definitions", f.GetTitle());
      EXPECT_FALSE(f.HasFlag(wxRESIZE_BORDER));
      EXPECT_EQ(20, HelpContext(&f));
      for(TQelNumberEdit *edit: {f.FixedYearNumberEdit, f.FixedDayNumberEdit, f.FixedSecondsNumberEdit})
      {
         EXPECT_EQ("0", edit->GetValue());
         EXPECT_EQ(2147483647.0, edit->MaxValue());
         EXPECT_FALSE(edit->IsEnabled());
         // The edit must have room for the ten digits of its largest value, not just for the "0"
         // it starts with.
         EXPECT_GE(edit->GetSize().GetWidth(), edit->GetSizeFromTextSize(edit->GetTextExtent("2147483647")).GetWidth());
      }
      IntervalPicker &clock = f.FixedTimeIntervalPicker->Rules();
      EXPECT_FALSE(f.FixedTimeIntervalPicker->IsEnabled());
      EXPECT_EQ(TTimeUnit::tuMinute, clock.minTimeUnit());
      EXPECT_EQ(TTimeUnit::tuHour, clock.maxTimeUnit());
      EXPECT_EQ(":", clock.Caption(TTimeUnit::tuHour));
      // The clock stops at 23:59, which is 1439 minutes or 86,340,000 ms; a full 24 hours would
      // already be the next day.
      EXPECT_EQ((23 * 60 + 59) * 60000, clock.maxInterval().Interval());
      IntervalPicker &scan = f.ScanIntervalPicker->Rules();
      EXPECT_EQ(TTimeUnit::tuSecond, scan.minTimeUnit());
      EXPECT_EQ(TTimeUnit::tuDay, scan.maxTimeUnit());
      EXPECT_EQ(1000, scan.minInterval().Interval());
      // 24 days come to 2,073,600,000 ms, which still fits a signed 32-bit integer; 25 days, at
      // 2,160,000,000 ms, would not.
      EXPECT_EQ(24 * MSecsPerDay, scan.maxInterval().Interval());
      char const *const captions[] = {"ms", "s", "m", "h", "d"};
      // The unit's enum value indexes the captions, so the array must follow the enum's order,
      // smallest unit first, and hold TimeUnitCount entries.
      for(int unit = 0; unit < TimeUnitCount; ++unit)
         EXPECT_EQ(captions[unit], scan.Caption(static_cast<TTimeUnit>(unit)));
      EXPECT_EQ(TDateTimeKind::dtkTime, f.InitialTimePicker->GetKind());
      EXPECT_EQ("Ok", f.OKButton->GetLabel());
   }

   TEST_F(ArrayDefinitionFormTest, TheFileIsShownEachChangeAppliesAtOnceAndOkAppliesTheMethod)
   {
      // Set before the form opens, so that the 1000 ms read from the interval picker later must
      // have come from the file.
      reader.file->SetDataInterval(MillisecondsToDays(1000));
      int const result = show([&](TArrayDefinitionForm &f) {
         EXPECT_EQ("Array 101", f.ArrayLabel->GetLabel());
         EXPECT_EQ(labels, f.FSLFilenameEdit->GetValue().utf8_string());
         EXPECT_TRUE(f.RealTimeRadioButton->GetValue());
         EXPECT_FALSE(f.NoTimestampRadioButton->GetValue());
         EXPECT_FALSE(f.FirstAndIntervalRadioButton->GetValue());

         // The fields of columns 1 on after the two fixed items; the file's
         // columns selected.
         std::vector<std::string> const year = items(f.YearComboBox);
         // Fatal on a mismatch, since entries up to 5 are read next. After the two fixed items,
         // entry i stands for column i - 1: entry 2 is column 1, Year_RTM, and entry 5 is column
         // 4, Seconds_RTM.
         ASSERT_EQ(2 + reader.file->GetMaxColumns(), year.size());
         EXPECT_EQ("Use Fixed Value", year[0]);
         EXPECT_EQ("Missing", year[1]);
         EXPECT_EQ("Year_RTM", year[2]);
         EXPECT_EQ("Seconds_RTM", year[5]);
         for(Row row: {Row::Day, Row::Time, Row::Seconds})
            EXPECT_EQ(year, items(f.RowList(row)));
         EXPECT_EQ(2, f.YearComboBox->GetSelection());
         EXPECT_EQ(3, f.DayComboBox->GetSelection());
         EXPECT_EQ(4, f.TimeComboBox->GetSelection());
         EXPECT_EQ(5, f.SecondComboBox->GetSelection());
         for(Row row: {Row::Year, Row::Day, Row::Time, Row::Seconds})
         {
            EXPECT_TRUE(f.RowList(row)->IsEnabled());
            EXPECT_FALSE(f.RowFixedControl(row)->IsEnabled());
         }
         EXPECT_FALSE(f.InitialDatePicker->IsEnabled());
         EXPECT_FALSE(f.ScanIntervalPicker->IsEnabled());
         EXPECT_EQ(1000, f.ScanIntervalPicker->getInterval());
         expect_room(f);
         save_shot(f, "array_definitions_realtime.png");

         // The lists store their column references at once.
         choose(f.YearComboBox, 1);
         // The year list stores its two fixed items as -1 for Missing and 0 for the fixed value.
         // The day list stores 0 for Missing, and the day and time lists store -1 for the fixed
         // value, so a column number of 0 or -1 must be read according to its row.
         EXPECT_EQ(-1, reader.file->GetYearColumn());
         EXPECT_FALSE(f.FixedYearNumberEdit->IsEnabled());
         choose(f.YearComboBox, 0);
         EXPECT_EQ(0, reader.file->GetYearColumn());
         EXPECT_TRUE(f.FixedYearNumberEdit->IsEnabled());
         choose(f.DayComboBox, 1);
         EXPECT_EQ(0, reader.file->GetDayColumn());
         choose(f.SecondComboBox, 2);
         // Item 2 is the first real field, so the stored reference is 2 - 1 = 1.
         EXPECT_EQ(1, reader.file->GetSecondColumn());

         // So do the fixed values.
         type(f.FixedYearNumberEdit, "2004");
         EXPECT_EQ(2004, reader.file->GetFixedYear());
         choose(f.TimeComboBox, 0);
         EXPECT_EQ(-1, reader.file->GetTimeColumn());
         ASSERT_TRUE(f.FixedTimeIntervalPicker->IsEnabled());
         press(f.FixedTimeIntervalPicker, wxEVT_KEY_DOWN, WXK_LEFT);
         press(f.FixedTimeIntervalPicker, wxEVT_CHAR, '7');
         // The fixed time is kept as a fraction of a day, so seven o'clock is 7/24, about 0.2917.
         EXPECT_DOUBLE_EQ(7.0 / 24, reader.file->GetFixedTime());

         // Generated stamps: the pickers take over, the interval goes at once.
         check(f.FirstAndIntervalRadioButton);
         EXPECT_FALSE(f.RealTimeRadioButton->GetValue());
         EXPECT_FALSE(f.YearComboBox->IsEnabled());
         EXPECT_FALSE(f.FixedYearNumberEdit->IsEnabled());
         EXPECT_TRUE(f.InitialDatePicker->IsEnabled());
         EXPECT_TRUE(f.InitialTimePicker->IsEnabled());
         EXPECT_TRUE(f.ScanIntervalPicker->IsEnabled());
         // Switching the method leaves the interval at the one second it had, held in days.
         EXPECT_DOUBLE_EQ(MillisecondsToDays(1000), reader.file->GetDataInterval());
         // From days to minutes, one up; to seconds, one down: 1 minute.
         for(int key: {WXK_RIGHT, WXK_RIGHT, WXK_UP, WXK_RIGHT, WXK_DOWN})
            press(f.ScanIntervalPicker, wxEVT_KEY_DOWN, key);
         // Starting from one second, Up on the minutes gives 61,000 ms and Down on the seconds
         // takes it to 60,000.
         EXPECT_EQ(60000, f.ScanIntervalPicker->getInterval());
         EXPECT_DOUBLE_EQ(60000.0 / 86400000.0, reader.file->GetDataInterval());
         testsupport::pick_date(f.InitialDatePicker->Control(), wxDateTime(20, wxDateTime::May, 2024));
         // The time picker is given a different date on purpose: only its 17:45 may count, and the
         // day must come from the date picker.
         testsupport::pick_date(f.InitialTimePicker->Control(), wxDateTime(9, wxDateTime::Feb, 2031, 17, 45));
         TDateTime day = 0, clock = 0;
         ASSERT_TRUE(TryEncodeDate(2024, 5, 20, day));
         ASSERT_TRUE(TryEncodeTime(17, 45, 0, 0, clock));
         // The two pickers add up to one value, whole days plus a fraction. The tolerance of 1e-9
         // days is about 0.09 ms, enough for floating-point rounding but far below a second.
         EXPECT_NEAR(day + clock, reader.file->GetFirstTime(), 1e-9);
         save_shot(f, "array_definitions_generated.png");

         EXPECT_EQ(dtmRealTime, reader.file->GetDateTimeMethod()) << "the method waits for Ok";
         click(f.OKButton);
      });
      EXPECT_EQ(wxID_OK, result);
      EXPECT_EQ(dtmFirstAndInterval, reader.file->GetDateTimeMethod());
   }

   TEST_F(ArrayDefinitionFormTest, ClosingWithoutOkKeepsTheMethodAndWhatWasApplied)
   {
      std::vector<std::int32_t> help;
      // The viewer is process-wide and its lambda refers to the local vector, so it has to be
      // removed before this test returns.
      SetHelpViewer([&](THelpCommand, std::int32_t context, std::string const &) { help.push_back(context); });
      int const result = show([&](TArrayDefinitionForm &f) {
         choose(f.SecondComboBox, 1);
         choose(f.DayComboBox, 0);
         type(f.FixedDayNumberEdit, "45");
         // Turning stamps off disables the day controls but must not undo the 45 already stored,
         // which is checked once the dialog has gone.
         check(f.NoTimestampRadioButton);
         EXPECT_FALSE(f.DayComboBox->IsEnabled());
         EXPECT_FALSE(f.FixedDayNumberEdit->IsEnabled());

         testsupport::press_hook(&f, WXK_F1);
         // Escape is no Ok, and does not close either.
         testsupport::press_hook(&f, WXK_ESCAPE);
         EXPECT_TRUE(f.IsModal());
         f.Close();
      });
      SetHelpViewer({});
      EXPECT_NE(wxID_OK, result);
      EXPECT_EQ(dtmRealTime, reader.file->GetDateTimeMethod());
      EXPECT_EQ(0, reader.file->GetSecondColumn());
      EXPECT_EQ(-1, reader.file->GetDayColumn());
      EXPECT_EQ(45, reader.file->GetFixedDay());
      // Comparing the whole vector also proves that F1 asked for help exactly once.
      EXPECT_EQ((std::vector<std::int32_t>{ArrayDefinitionHelpContext}), help);
   }

   TEST_F(ArrayDefinitionFormTest, ALabelFileIsTakenWhenItExistsAndClearedWithTheStamps)
   {
      std::string const other = reader.path("other.fsl");
      Datagen::FslOptions plain;
      plain.values = 6;
      Datagen::write_fsl(other, plain);
      Chart::DialogAnswer missing, chosen;
      missing.Accepted = chosen.Accepted = true;
      missing.Path = reader.path("none.fsl");
      chosen.Path = other;
      // The answers are used up in this order, one per click on the browse button: cancelled, a
      // path with no file behind it, then a real label file.
      dialogs.Cancel(Kind::OpenFile).Expect(Kind::OpenFile, missing).Expect(Kind::OpenFile, chosen);
      TMemIniFile &ini = controller.GetIniFile();

      show([&](TArrayDefinitionForm &f) {
         // Cancelled, then a file that is not there: nothing changes.
         click(f.FSLFilenameBrowseButton);
         click(f.FSLFilenameBrowseButton);
         EXPECT_EQ(labels, reader.file->GetFSLFilename());
         EXPECT_FALSE(ini.SectionExists(FSLAssociationsSection));
         EXPECT_TRUE(controller.TagsOf(ViewMessage::LabelFileChanged).empty());

         click(f.FSLFilenameBrowseButton);
         EXPECT_EQ(other, reader.file->GetFSLFilename());
         EXPECT_EQ(other, f.FSLFilenameEdit->GetValue().utf8_string());
         // The association is kept in the ini file with the data file's path as key and the label
         // file's as value.
         EXPECT_EQ(other, ini.ReadString(FSLAssociationsSection, data, ""));
         EXPECT_EQ(1u, controller.TagsOf(ViewMessage::LabelFileChanged).size());
         EXPECT_TRUE(reader.listener.Heard(ViewFileMessage::IndexingStarted));
         // Filled again from the new labels.
         EXPECT_NE(wxNOT_FOUND, f.YearComboBox->FindString("V101_1"));
         EXPECT_EQ(wxNOT_FOUND, f.YearComboBox->FindString("Year_RTM"));
         expect_room(f);

         click(f.ClearButton);
         EXPECT_EQ("", reader.file->GetFSLFilename());
         EXPECT_EQ("", f.FSLFilenameEdit->GetValue());
         EXPECT_EQ(dtmNone, reader.file->GetDateTimeMethod());
         EXPECT_EQ(dtmNone, f.DateTimeMethod());
         EXPECT_TRUE(f.NoTimestampRadioButton->GetValue());
         EXPECT_FALSE(f.YearComboBox->IsEnabled());
         EXPECT_TRUE(ini.ValueExists(FSLAssociationsSection, data));
         // The default "x" tells an empty entry from an absent one: clearing keeps the key and
         // empties its value, and an absent key would read back as "x".
         EXPECT_EQ("", ini.ReadString(FSLAssociationsSection, data, "x"));
         EXPECT_EQ(2u, controller.TagsOf(ViewMessage::LabelFileChanged).size());
         // Without stamps the lists offer the fields from column 0 on.
         std::vector<std::string> const year = items(f.YearComboBox);
         ASSERT_GE(year.size(), 3u);
         // Item 2 is now column 0, whereas with real-time stamps it was column 1, so the same list
         // position means a different column after clearing.
         EXPECT_EQ(reader.file->GetFieldName(0), year[2]);
         save_shot(f, "array_definitions_cleared.png");
         f.Close();
      });
      // The file dialog opens in the label file's folder.
      ASSERT_EQ(3u, dialogs.Asked().size());
      // Text of the first request is the starting folder, taken from the label file in use when
      // the dialog was asked for.
      EXPECT_EQ(std::filesystem::path(labels).parent_path().string(), dialogs.Asked()[0].Text);
   }
}

namespace
{
   // Opened on the file as the main window opens it, with each method:
   // whole, every field and picker with its arrows, nothing cut at the
   // window's edge.
   TEST_F(ArrayDefinitionFormTest, OpensWholeOnItsFileWhicheverMethodItHas)
   {
      for(auto const &[method, name]: {std::pair{dtmRealTime, "array-definitions"},
             std::pair{dtmFirstAndInterval, "array-definitions-generated"}, std::pair{dtmNone, "array-definitions-none"}})
      {
         // The reader's file is shared by the three passes, so the method is set before the helper
         // builds a form on it.
         reader.file->SetDateTimeMethod(method);
         testsupport::expect_dialog_fits(
            [this] {
               auto *const form = new TArrayDefinitionForm(nullptr);
               form->SetViewFile(reader.file);
               return form;
            },
            DATAFILES_SCREENSHOT_DIR, name);
      }
   }
}
