#include "plotwell/widgets/wx/TRowSelectionDefinitionForm.h"
#include "plotwell/widgets/wx/TSelectionDefinitionForm.h"

#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/runtime/wx/QelMessageForm.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/TQelDateTimePicker.h"
#include "plotwell/widgets/wx/TQelIntervalPicker.h"
#include "plotwell/widgets/wx/ViewUpDown.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"
#include "plotwell/widgets/wx/tests/gui/EditWidgetsShots.h"
#include "plotwell/widgets/wx/tests/gui/PickerEvents.h"

#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <cmath>
#include <memory>

namespace
{
   using namespace Plotwell;
   using picker_events::UserPicks;
   using testsupport::click;
   using testsupport::plotwell::ControllerStandIn;
   using testsupport::plotwell::MemoryViewFile;
   using RowPair = std::pair<std::uint32_t, std::uint32_t>;

   // A TDateTime counts days, so one second is 1/86400 of it.
   constexpr TDateTime Second = 1.0 / 86400;

   // The text the user types into a spin edit, as typing reports it.
   void Type(TWinSpinEdit *edit, char const *text) { edit->Edit()->SetValue(text); }
   std::string Shown(TWinSpinEdit *edit) { return edit->GetText(); }
   // Drops the whole days, so that a picker's time compares with a file's stamp whatever date the
   // picker carries.
   TDateTime TimeOfDay(TDateTime value) { return value - std::trunc(value); }

   // Collects the context numbers of help requests, in order, for as long as it lives. The
   // viewer's lambda captures this object, so the destructor has to take the viewer out before the
   // vector goes.
   struct HelpRequests
   {
      std::vector<std::int32_t> contexts;
      HelpRequests()
      {
         SetHelpViewer([this](THelpCommand, std::int32_t c, std::string const &) { contexts.push_back(c); });
      }
      ~HelpRequests() { SetHelpViewer({}); }
   };

   // A 100-row file whose records count from 0, one second apart, and a
   // red column segment of rows 10 to 20 in it.
   struct SelectionDialogs: testsupport::plotwell::MessageServicesFixture
   {
      ControllerStandIn controller;
      MemoryViewFile file{"/data/pier.dat", ftTOA5};
      // Declared after the file because it is given the file's address: members are destroyed in
      // reverse order, so the selection goes first.
      TViewSelection selection;

      SelectionDialogs()
      {
         file.SetFields({"TIMESTAMP", "RECORD", "Batt_V"});
         file.SetLines(100);
         file.first_time = 43831 + 12.0 / 24;   // 2020-01-01 12:00
         file.time_step = Second;
         selection.SetViewFile(&file);
         selection.SetSelectionType(stColumnSegment);
         // Columns count from 0, so 2 is Batt_V. Start and stop are the same because the segment
         // covers one column.
         selection.SetStartColumn(2);
         selection.SetStopColumn(2);
         selection.SetColumnIndex(2);
         // Red sits in the low byte, so 0x0000FF is the colour that the panel check reads as
         // wxColour(255, 0, 0).
         selection.SetSeriesColor(0x0000FF);
         Rows(10, 20);
      }

      void Rows(std::uint32_t start, std::uint32_t stop)
      {
         selection.SetStartRow(start);
         selection.SetStopRow(stop);
      }
      // Pairs the two rows so that one comparison checks both and a failure prints both.
      static RowPair RowsOf(iViewSelection *s) { return {s->GetStartRow(), s->GetStopRow()}; }

      using RangeForm = std::unique_ptr<TSelectionDefinitionForm, testsupport::WindowCloser>;
      // Returns the dialog loaded with the selection but not shown; a test either works its
      // controls directly or calls ShowModal. The caller owns the window, and WindowCloser
      // disposes of it.
      RangeForm Open()
      {
         RangeForm form(new TSelectionDefinitionForm);
         form->SetViewSelection(&selection);
         return form;
      }
   };

   TEST_F(SelectionDialogs, TheRangeDialogShowsTheRowsAsRecordsTimesAndSpans)
   {
      RangeForm form = Open();
      EXPECT_EQ(form->GetTitle(), "Selection Definition");
      // The edit's value is the row while its text is the record number. Rows count from 1 and
      // records from 0, so row 10 reads 9 and row 20 reads 19.
      EXPECT_EQ(form->BeginRecordNumberEdit1->GetValue(), 10);
      EXPECT_EQ(Shown(form->BeginRecordNumberEdit1), "9");
      EXPECT_EQ(Shown(form->EndRecordNumberEdit1), "19");
      // The two spans count differently: rows 10 to 20 are 20 - 10 + 1 = 11 records, but only 10
      // steps of one second lie between them, which makes 10000 ms.
      EXPECT_EQ(Shown(form->SelectionIntervalEdit1), "11");
      EXPECT_EQ(form->SelectionIntervalPicker->getInterval(), 10000);
      // Stamps are floating-point days, so the times are compared to within a thousandth of a
      // second, not for equality.
      EXPECT_NEAR(TimeOfDay(form->InitialTimePicker->GetTime()), TimeOfDay(file.GetTimeStamp(10)), Second / 1000);
      EXPECT_EQ(std::trunc(form->EndingDatePicker->GetDate()), std::trunc(file.GetTimeStamp(20)));
      // Each edit's limits leave room for the other end: the begin stops at row 99 and the end
      // starts at row 2, so a range keeps at least two rows.
      EXPECT_EQ(form->BeginRecordNumberEdit1->GetMin(), 1);
      EXPECT_EQ(form->BeginRecordNumberEdit1->GetMax(), 99);
      EXPECT_EQ(form->EndRecordNumberEdit1->GetMin(), 2);
      EXPECT_EQ(form->EndRecordNumberEdit1->GetMax(), 100);
      EXPECT_EQ(form->SelectionColorPanel->GetBackgroundColour(), wxColour(255, 0, 0));
      EXPECT_FALSE(form->Editing());

      wxSize const client = form->GetClientSize(), best = form->GetSizer()->GetMinSize();
      // The window must reach its base size and also whatever the sizer needs, which can be more
      // with larger fonts.
      EXPECT_GE(client.GetWidth(), std::max(479, best.GetWidth()));
      EXPECT_GE(client.GetHeight(), std::max(270, best.GetHeight()));
      edit_widgets::show(*form);
      edit_widgets::save_shot(*form, "selection-definition.png");
   }

   TEST_F(SelectionDialogs, TypedRecordsMoveTheWorkingCopyAndApplyWritesItBack)
   {
      RangeForm form = Open();
      iViewSelection *const copy = form->WorkingCopy();

      Type(form->BeginRecordNumberEdit1, "29");   // record 29: row 30, after the stop
      // The begin has passed the old stop, row 20, so the stop moves to the row after the new
      // begin: 30 gives 31, a span of 2 records.
      EXPECT_EQ(RowsOf(copy), RowPair(30, 31));
      EXPECT_EQ(Shown(form->EndRecordNumberEdit1), "30") << "the other fields follow";
      EXPECT_EQ(Shown(form->SelectionIntervalEdit1), "2");
      EXPECT_EQ(Shown(form->BeginRecordNumberEdit1), "29") << "the typed text stays";
      EXPECT_EQ(form->BeginRecordNumberEdit1->GetValue(), 30);
      EXPECT_TRUE(form->Editing());
      EXPECT_EQ(RowsOf(&selection), RowPair(10, 20)) << "only Apply changes the selection";

      // Record 500 would be row 501, so the stop is held at row 100.
      Type(form->EndRecordNumberEdit1, "500");
      EXPECT_EQ(RowsOf(copy), RowPair(30, 100)) << "above the last record: the last row";

      Type(form->EndRecordNumberEdit1, "3");
      // Record 3 is row 4. The span still reads 71, which is 100 - 30 + 1 from the edit before,
      // because this entry leaves the range reversed.
      EXPECT_EQ(RowsOf(copy), RowPair(30, 4)) << "an end before the begin is taken";
      EXPECT_EQ(Shown(form->SelectionIntervalEdit1), "71") << "and the other fields are not refreshed";

      // Counted beforehand so that the check below sees Apply's own redraw and no earlier one.
      std::size_t const redraws = controller.TagsOf(ViewMessage::Redraw).size();
      click(form->ApplyButton);
      // The working copy still holds 30 to 4. Apply puts the stop one row after the begin, writes
      // 30 to 31 to the selection and refreshes the fields, so the span goes from 71 to 2 and the
      // form no longer counts as edited.
      EXPECT_EQ(RowsOf(&selection), RowPair(30, 31));
      EXPECT_EQ(controller.TagsOf(ViewMessage::Redraw).size(), redraws + 1);
      EXPECT_EQ(Shown(form->SelectionIntervalEdit1), "2");
      EXPECT_FALSE(form->Editing());
   }

   TEST_F(SelectionDialogs, SpansAndTimesOfTheRangeDialog)
   {
      RangeForm form = Open();
      iViewSelection *const copy = form->WorkingCopy();

      // The user clears the seconds of the 10 s span.
      form->SelectionIntervalPicker->Rules().setCurrTimeUnit(TTimeUnit::tuSecond);
      // Works on the unit chosen just before, so the order of the two calls matters: the seconds
      // go from 10 to 0 and the whole span becomes 0.
      form->SelectionIntervalPicker->Rules().setCurrentFieldValue(0);
      EXPECT_EQ(RowsOf(copy), RowPair(10, 11)) << "a time span of 0: one more row";
      EXPECT_EQ(form->SelectionIntervalPicker->getInterval(), 1000) << "and the time between them";
      EXPECT_EQ(Shown(form->EndRecordNumberEdit1), "10");

      // Rows 10 to 11 are a span of 2. One step up makes it 3, and the stop becomes 10 + 3 - 1 =
      // 12.
      form->SelectionIntervalEdit1->doIncrement();
      EXPECT_EQ(RowsOf(copy), RowPair(10, 12)) << "a record span of 3";

      Type(form->BeginRecordNumberEdit1, "4");   // row 5
      // The picked time is that of the begin itself. The stop stays at row 5 and the begin steps
      // back to 4, so the range keeps two rows.
      UserPicks(*form->EndingTimePicker, file.GetTimeStamp(5));
      EXPECT_EQ(RowsOf(copy), RowPair(4, 5)) << "an ending time at the start at row 5";
      Type(form->BeginRecordNumberEdit1, "0");   // row 1
      // Row 1 has no row before it, so here the begin stays and the stop moves on to row 2
      // instead.
      UserPicks(*form->EndingTimePicker, file.GetTimeStamp(1));
      EXPECT_EQ(RowsOf(copy), RowPair(1, 2)) << "at row 1";

      UserPicks(*form->EndingTimePicker, file.GetTimeStamp(40));
      EXPECT_EQ(RowsOf(copy), RowPair(1, 40));
      // Row 15 lies before the stop at 40, so the begin moves alone and its edit reads record 14.
      UserPicks(*form->InitialTimePicker, file.GetTimeStamp(15));
      EXPECT_EQ(RowsOf(copy), RowPair(15, 40));
      EXPECT_EQ(Shown(form->BeginRecordNumberEdit1), "14");
   }

   TEST_F(SelectionDialogs, ApplyOnAWholeColumnNoLongerSpanningTheFileMakesASegment)
   {
      selection.SetSelectionType(stColumn);
      // A whole column ends at a marker for the end of the file, not at a numbered row. The
      // segment made from it below ends at the real last row, 100.
      Rows(1, TViewSelection::ToEndOfFile);
      RangeForm form = Open();
      // Keeps the sender and the row of the latest position message, so the test can tell who
      // moved the grid and where to.
      struct PositionNews: TObserver
      {
         PositionNews() { SetSubscribedMessages({ViewFileMessage::PositionChanged}); }
         void ObserverNotify(TObject *sender_, std::uint32_t, TObserverTag tag) override
         {
            sender = sender_;
            // The tag carries the address of a TPositionUpdate. The cast holds because
            // PositionChanged is the only message subscribed to, and the row is copied out so that
            // nothing points at the update after the call.
            row = reinterpret_cast<TPositionUpdate const *>(tag)->Position;
         }
         TObject *sender = nullptr;
         std::uint32_t row = 0;
      } news;
      file.Subscribe(&news);

      click(form->ApplyButton);
      EXPECT_EQ(selection.GetSelectionType(), stColumn) << "still rows 1 to the last";
      // Record 9 is row 10. The range no longer starts at row 1, so the next Apply has to turn the
      // column into a segment.
      Type(form->BeginRecordNumberEdit1, "9");
      click(form->ApplyButton);
      EXPECT_EQ(selection.GetSelectionType(), stColumnSegment);
      EXPECT_EQ(RowsOf(&selection), RowPair(10, 100));
      EXPECT_EQ(news.row, 10u) << "the grid moves to the start";
      EXPECT_EQ(news.sender, static_cast<TObject *>(form.get()));
      // The observer is a local and is destroyed before the fixture's file, so it leaves the
      // file's subscribers first.
      file.UnSubscribe(&news);
   }

   TEST_F(SelectionDialogs, CloseAsksOnceAndNoKeepsTheRowsButTheChosenColour)
   {
      RangeForm form = Open();
      Chart::Chart chart;
      Chart::Series &series = chart.AddSeries(Chart::SeriesKind::Line);
      selection.SetSeries(&series);
      testsupport::DialogAnswers dialogs;
      Chart::DialogAnswer green;
      green.Accepted = true;
      green.Colour = wxColour(0, 128, 0);
      // The answer has to be waiting before the browse button is clicked, since that click opens
      // the colour dialog.
      dialogs.Expect(Chart::DialogKind::Colour, green);
      bool late_call_ran = false;
      struct Late
      {
         bool *ran;
         void Run() { *ran = true; }
      } late{&late_call_ran};
      testsupport::ModalAnswers modal;
      // Answers are used in the order they are queued. This one works the range dialog, and its
      // last click opens the question that the second answer handles, so the two run nested inside
      // one ShowModal.
      modal.Expect([&](wxDialog &d) {
         auto &f = dynamic_cast<TSelectionDefinitionForm &>(d);
         click(f.WallBrowseButton);
         // Record 14 is row 15. The edit is what makes Close ask; without one the dialog closes
         // with no question.
         Type(f.BeginRecordNumberEdit1, "14");
         // Left pending when Close is clicked. Its target and flag are locals of the test and
         // outlive the dialog, so the call can still run while the dialog closes.
         TQelOneShot::start(TQelOneShotMethod(&late, &Late::Run), 500000);
         click(f.CloseButton);
      });
      modal.Expect([](wxDialog &question) {
         EXPECT_EQ(question.GetTitle(), "Warning");
         EXPECT_TRUE(question.HasFlag(wxSTAY_ON_TOP));
         auto *message = dynamic_cast<TQelMessageForm &>(question).Message;
         EXPECT_EQ(message->GetLabel(), "Do you want to apply changes to the selection?");
         click(question.FindWindow("No"));
      });
      EXPECT_EQ(form->ShowModal(), wxID_OK);
      EXPECT_EQ(RowsOf(&selection), RowPair(10, 20)) << "the rows stay";
      EXPECT_EQ(selection.GetSeriesColor(), Chart::RGBColor(0, 128, 0)) << "the colour stays";
      EXPECT_EQ(series.Color.Get(), Chart::RGBColor(0, 128, 0));
      EXPECT_EQ(form->SelectionColorPanel->GetBackgroundColour(), wxColour(0, 128, 0));
      EXPECT_TRUE(late_call_ran) << "pending one-shot calls run as the dialog closes";
      EXPECT_EQ(controller.TagsOf(ViewMessage::Redraw).size(), 1u) << "the colour's redraw, no Apply";
   }

   TEST_F(SelectionDialogs, CloseWithYesApplies)
   {
      RangeForm form = Open();
      testsupport::ModalAnswers modal;
      modal.Expect([](wxDialog &d) {
         auto &f = dynamic_cast<TSelectionDefinitionForm &>(d);
         Type(f.BeginRecordNumberEdit1, "14");
         click(f.CloseButton);
      });
      modal.Expect([](wxDialog &question) { click(question.FindWindow("Yes")); });
      EXPECT_EQ(form->ShowModal(), wxID_OK);
      // Record 14 is row 15, and the stop stays at 20 because it still lies after the begin.
      EXPECT_EQ(RowsOf(&selection), RowPair(15, 20));

      // Nothing edited: no question.
      RangeForm again = Open();
      modal.Expect([](wxDialog &d) { click(dynamic_cast<TSelectionDefinitionForm &>(d).CloseButton); });
      EXPECT_EQ(again->ShowModal(), wxID_OK);
      // Three dialogs in all: the first form, its question and the second form. A question from
      // the second form would make it four.
      EXPECT_EQ(modal.Shown(), 3);
   }

   TEST_F(SelectionDialogs, TheWindowManagersCloseDropsUnappliedEditsWithoutAQuestion)
   {
      RangeForm form = Open();
      testsupport::ModalAnswers modal;
      modal.Expect([](wxDialog &d) {
         auto &f = dynamic_cast<TSelectionDefinitionForm &>(d);
         Type(f.BeginRecordNumberEdit1, "14");
         // Closes the window directly, not through CloseButton. The question belongs to the
         // button, so just one dialog is shown, the result is not wxID_OK and the typed row is
         // lost.
         f.Close();
      });
      EXPECT_NE(form->ShowModal(), wxID_OK);
      EXPECT_EQ(modal.Shown(), 1);
      EXPECT_EQ(RowsOf(&selection), RowPair(10, 20));
   }

   TEST_F(SelectionDialogs, StampsNoPickerHoldsLeaveThePickersAsTheyWere)
   {
      // One value that is not a number and two far outside any calendar, one on each side.
      for(TDateTime broken: {std::nan(""), 1e300, -1e300})
      {
         // A new form for each value, so the pickers hold their starting values and nothing is
         // left from the round before.
         RangeForm form(new TSelectionDefinitionForm);
         TDateTime const date = form->InitialDatePicker->GetDate(), time = form->EndingTimePicker->GetTime();
         // Set before the selection is handed over, because that is when the form reads the
         // stamps. The picker values to compare with were taken above.
         file.first_time = broken;
         form->SetViewSelection(&selection);
         EXPECT_EQ(form->InitialDatePicker->GetDate(), date) << broken;
         EXPECT_EQ(form->EndingTimePicker->GetTime(), time) << broken;
         EXPECT_EQ(Shown(form->BeginRecordNumberEdit1), "9") << "the records still show";
      }
   }

   TEST_F(SelectionDialogs, TheColourDialogCancelledChangesNothingButRedraws)
   {
      RangeForm form = Open();
      testsupport::DialogAnswers dialogs;
      dialogs.Cancel(Chart::DialogKind::Colour);
      click(form->WallBrowseButton);
      EXPECT_EQ(selection.GetSeriesColor(), 0x0000FFu);
      EXPECT_EQ(controller.TagsOf(ViewMessage::Redraw).size(), 1u);
   }

   TEST_F(SelectionDialogs, HelpShowsEachDialogsTopic)
   {
      HelpRequests help;
      RangeForm range = Open();
      click(range->HelpButton);
      std::unique_ptr<TRowSelectionDefinitionForm, testsupport::WindowCloser> row(
         new TRowSelectionDefinitionForm);
      click(row->HelpButton);
      // The range dialog asks for topic 10 and the row dialog for 520, in the order of the clicks.
      EXPECT_EQ(help.contexts, (std::vector<std::int32_t>{10, 520}));

      // F1 anywhere in the range dialog: the form sees the key first.
      wxKeyEvent f1(wxEVT_CHAR_HOOK);
      f1.m_keyCode = WXK_F1;
      // The key is marked as coming from the text control inside the spin edit, so the form has to
      // answer for a child's key and not just for its own.
      f1.SetEventObject(range->BeginRecordNumberEdit1->Edit());
      range->ProcessWindowEvent(f1);
      EXPECT_EQ(help.contexts, (std::vector<std::int32_t>{10, 520, 10}));
   }

   TEST_F(SelectionDialogs, TheRowDialogMovesTheRowSelectionAndAnnouncesIt)
   {
      selection.SetSelectionType(stRow);
      selection.SetRowIndex(10);
      Rows(10, 10);
      std::unique_ptr<TRowSelectionDefinitionForm, testsupport::WindowCloser> form(
         new TRowSelectionDefinitionForm);
      // Pointed at the form by hand so that the end of the test can check that destroying the form
      // sets it back to null.
      RowSelectionDefinitionForm = form.get();
      form->SetViewSelection(&selection);
      EXPECT_EQ(form->GetTitle(), "Selection Definition");
      EXPECT_EQ(form->BeginRecordNumberEdit->GetValue(), "9");
      EXPECT_NEAR(TimeOfDay(form->InitialTimePicker->GetTime()), TimeOfDay(file.GetTimeStamp(10)), Second / 1000);

      // One step up from row 10. There is no working copy here: both rows and the row index move
      // to 11 at once, with one redraw.
      form->BeginRecordNumberUpdown->ClickArrow(true);
      EXPECT_EQ(RowsOf(&selection), RowPair(11, 11));
      EXPECT_EQ(selection.GetRowIndex(), 11);
      EXPECT_EQ(controller.TagsOf(ViewMessage::Redraw).size(), 1u);

      // The time is looked up in the file and gives row 42, so the edit follows with record 41 and
      // a second redraw is sent.
      UserPicks(*form->InitialTimePicker, file.GetTimeStamp(42));
      EXPECT_EQ(RowsOf(&selection), RowPair(42, 42));
      EXPECT_EQ(selection.GetRowIndex(), 42);
      EXPECT_EQ(form->BeginRecordNumberEdit->GetValue(), "41");
      EXPECT_EQ(controller.TagsOf(ViewMessage::Redraw).size(), 2u);

      Chart::Chart chart;
      selection.SetChart(&chart);
      int repaints = 0;
      // Counts the chart's changes apart from the redraw messages, because a new colour has to
      // reach both the chart and the controller.
      auto const watching = chart.OnChange([&] { ++repaints; });
      testsupport::DialogAnswers dialogs;
      Chart::DialogAnswer blue;
      blue.Accepted = true;
      blue.Colour = wxColour(0, 0, 200);
      dialogs.Expect(Chart::DialogKind::Colour, blue);
      click(form->WallBrowseButton);
      EXPECT_EQ(selection.GetSeriesColor(), Chart::RGBColor(0, 0, 200));
      EXPECT_GE(repaints, 1) << "the selection's chart repaints";
      EXPECT_EQ(controller.TagsOf(ViewMessage::Redraw).size(), 3u);

      wxSize const client = form->GetClientSize(), best = form->GetSizer()->GetMinSize();
      EXPECT_GE(client.GetWidth(), std::max(515, best.GetWidth()));
      EXPECT_GE(client.GetHeight(), std::max(176, best.GetHeight()));
      edit_widgets::show(*form);
      edit_widgets::save_shot(*form, "row-selection-definition.png");
      click(form->CloseButton);
      EXPECT_FALSE(form->IsShown()) << "shown without waiting, Close hides it";
      form.reset();
      EXPECT_EQ(RowSelectionDefinitionForm, nullptr);
   }
}
