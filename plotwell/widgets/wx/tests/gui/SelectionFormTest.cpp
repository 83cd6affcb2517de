/*
 * Runs the selection properties dialog over the fixture's graph and checks what reaches the
 * selection, its series and its axis. Run shows the form modally and hands it to a driver, which
 * works the controls as a user would and ends by closing it. Colours, marks, symbols and line
 * styles reach the chart while the dialog is open, whereas axis limits wait for ApplyButton. OK
 * keeps the changes and announces them, Cancel puts the old values back, and closing the window
 * otherwise keeps the changes without an announcement.
 */
#include "plotwell/widgets/wx/SelectionForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/widgets/AxisLimits.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include "GraphDialogFixture.h"
#include "testsupport/wx/ControlEvents.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <functional>

namespace
{
   using namespace graph_dialogs;
   using testsupport::click;

   struct SelectionFormTest: GraphDialogTest
   {
      // Initialised in the order written, so the selection must come before the two references
      // taken from it. Those refer to the graph's live objects, which lets a driver see a change
      // while the dialog is still open.
      iViewSelection *selection = Shown(2, "Temp");
      Chart::Series &series = *selection->GetSeries();
      Chart::Axis &axis = *selection->GetAxis();

      // Opens the dialog on the selection, lets the driver work it, and
      // returns how it closed.
      int Run(std::function<void(TSelectionForm &)> const &driver)
      {
         TSelectionForm form(frame.get());
         form.SetViewSelection(selection);
         // Queued before ShowModal, which does not return until the form is closed. A driver
         // therefore has to end by closing the form, or the test hangs.
         modal.Expect([&](wxDialog &dialog) {
            EXPECT_EQ(&dialog, &form);
            testsupport::pump_wx_until([&] { return form.IsShownOnScreen(); });
            driver(form);
         });
         return form.ShowModal();
      }

      static void Choose(wxChoice *list, int index)
      {
         // Setting a choice from code sends no event in wxWidgets, so the event is sent by hand
         // for the form to notice. Check and Select do the same for their controls.
         list->SetSelection(index);
         click(list, wxEVT_CHOICE);
      }
      static void Check(wxCheckBox *box, bool value)
      {
         box->SetValue(value);
         click(box, wxEVT_CHECKBOX);
      }
      static void Select(wxRadioButton *button)
      {
         button->SetValue(true);
         click(button, wxEVT_RADIOBUTTON);
      }
      // Takes the maximum first, then the minimum. Filling in the texts applies nothing; the click
      // on ApplyButton hands over both together.
      static void Limits(TSelectionForm &form, char const *maximum, char const *minimum)
      {
         form.MaxValueNumberEdit->setText(maximum);
         form.MinValueNumberEdit->setText(minimum);
         click(form.ApplyButton);
      }
   };

   TEST_F(SelectionFormTest, OpensOverTheGraphShowingTheSelectionAndClosesWithOK)
   {
      ASSERT_NE(selection->GetAxis(), nullptr);
      graph.controller.graph_model = graph.model;
      Heard heard;
      graph.model->Subscribe(&heard);
      int const result = Run([&](TSelectionForm &form) {
         EXPECT_EQ(form.GetParent(), frame.get()) << "stands over the current graph's window";
         EXPECT_EQ(form.GetTitle(), "Selection Properties");
         ExpectFits(form);
         EXPECT_EQ(form.PageControl1->GetPageText(0), "Display");
         EXPECT_EQ(form.PageControl1->GetPageText(1), "Y Axis");
         EXPECT_EQ(form.PageControl1->GetPageText(2), "Marks");
         EXPECT_EQ(form.SymbolComboBox->GetCount(), 12u);
         EXPECT_EQ(form.SymbolComboBox->GetString(3), "Right Triangle");
         EXPECT_EQ(form.cbLineStyle->GetCount(), 5u);
         EXPECT_EQ(form.cbMarkStyle->GetString(2), "X and Y Value");
         EXPECT_EQ(form.SelectionNameEdit->GetValue(), "Temp");
         EXPECT_EQ(form.ColorPanel->Color(), selection->GetSeriesColor());
         EXPECT_EQ(form.AutomaticScalingRadioButton->GetValue(), axis.Automatic.Get());
         EXPECT_FALSE(form.MaxValueNumberEdit->IsEnabled()) << "automatic scaling: no custom limits";
         for(wxWindow *field: {static_cast<wxWindow *>(form.SelectionNameEdit), static_cast<wxWindow *>(form.MaxValueNumberEdit)})
            EXPECT_GE(field->GetSize().GetWidth(), field->GetBestSize().GetWidth());
         edit_widgets::save_shot(form, "selection-properties.png");
         // A page has to be the current one to appear in the picture, so each is selected before
         // its shot.
         form.PageControl1->SetSelection(1);
         edit_widgets::save_shot(form, "selection-properties-axis.png");
         form.PageControl1->SetSelection(2);
         edit_widgets::save_shot(form, "selection-properties-marks.png");

         dialogs.Expect(Chart::DialogKind::Colour, Colour(0, 0, 255));
         click(form.ColorDialogButton);
         // Needs no event sent by hand: SetValue on a wxTextCtrl reports the change itself, unlike
         // the lists and check boxes.
         form.SelectionNameEdit->SetValue("Temperature");
         click(form.OkButton);
      });
      EXPECT_EQ(result, wxID_OK);
      EXPECT_EQ(series.Title.Get(), "Temperature");
      EXPECT_EQ(selection->GetName(), "Temperature");
      EXPECT_EQ(selection->GetSeriesColor(), Chart::RGBColor(0, 0, 255));
      EXPECT_EQ(series.Color.Get(), Chart::RGBColor(0, 0, 255));
      // The selection may have no axis of its own, and then there is no axis colour to compare.
      if(Chart::Axis *const own = selection->GetStoredAxis())
      {
         EXPECT_EQ(own->AxisPen.Color.Get(), Chart::RGBColor(0, 0, 255)) << "the selection's own axis takes its colour";
      }
      EXPECT_EQ(graph.controller.TagsOf(ViewMessage::Redraw).size(), 1u);
      // Comparing the whole list checks two things: the edit is announced exactly once, and its
      // tag names this selection.
      EXPECT_EQ(heard.TagsOf(ViewMessage::SelectionEdited), std::vector<TObserverTag>{InterfaceTag(selection)});
      graph.model->UnSubscribe(&heard);
   }

   TEST_F(SelectionFormTest, ApplyPutsTheMaximumThenTheMinimumOrRefuses)
   {
      Run([&](TSelectionForm &form) {
         form.PageControl1->SetSelection(1);
         // Leaving automatic scaling has to clear the flag on both the axis and the selection, and
         // it is what enables the limit edits.
         Select(form.CustomScalingRadioButton);
         EXPECT_FALSE(axis.Automatic.Get());
         EXPECT_FALSE(selection->GetAutomatic());
         EXPECT_TRUE(form.MaxValueNumberEdit->IsEnabled());

         // Set on the axis directly, so that both limits have to change: the maximum from 10 to
         // 100 and the minimum from -50 to 0.
         axis.SetMinMax(-50, 10);
         Limits(form, "100", "0");
         EXPECT_EQ(axis.Maximum(), 100);
         EXPECT_EQ(axis.Minimum(), 0);
         EXPECT_TRUE(form.LogarithmicCheckbox->IsEnabled()) << "a minimum of 0 allows the logarithmic scale";

         // Not above the minimum: the message, nothing applied, the edits as the axis has it.
         Limits(form, "5", "5");
         EXPECT_EQ(messages, std::vector<std::string>{MaxLessThanMinMessage()});
         EXPECT_EQ(axis.Maximum(), 100);
         EXPECT_EQ(axis.Minimum(), 0);
         EXPECT_EQ(form.MaxValueNumberEdit->Value(), 100);
         EXPECT_EQ(form.MinValueNumberEdit->Value(), 0);

         // A negative bound turns the logarithmic scale off.
         axis.SetMinMax(1, 1000);
         Check(form.LogarithmicCheckbox, true);
         EXPECT_TRUE(axis.Logarithmic.Get());
         Limits(form, "-1", "-10");
         EXPECT_FALSE(axis.Logarithmic.Get());
         EXPECT_FALSE(form.LogarithmicCheckbox->GetValue());
         EXPECT_FALSE(form.LogarithmicCheckbox->IsEnabled());
         // The new range, -10 to -1, lies wholly below the old one, 1 to 1000, so the new maximum
         // is under the old minimum. Both limits still have to arrive unchanged.
         EXPECT_EQ(axis.Maximum(), -1);
         EXPECT_EQ(axis.Minimum(), -10);
         click(form.OkButton);
      });
   }

   TEST_F(SelectionFormTest, DrawEveryStopsAt500AndASymbolReachesOnlyALineSeries)
   {
      Run([&](TSelectionForm &form) {
         form.PageControl1->SetSelection(2);
         Check(form.cbShowMarks, true);
         EXPECT_TRUE(series.Marks.Visible.Get());
         // The interval is held between 1 and 500: 900 becomes 500 and, further down, 0 becomes 1.
         // The corrected number has to show in the edit as well as in the series, or the two would
         // disagree.
         form.seDrawEvery->SetText("900");
         EXPECT_EQ(form.seDrawEvery->GetText(), "500");
         EXPECT_EQ(form.seDrawEvery->GetValue(), 500);
         EXPECT_EQ(series.Marks.DrawEvery.Get(), 500);
         EXPECT_EQ(selection->GetMarksDrawEvery(), 500);
         form.seDrawEvery->SetText("0");
         EXPECT_EQ(form.seDrawEvery->GetText(), "1");
         EXPECT_EQ(series.Marks.DrawEvery.Get(), 1);

         form.PageControl1->SetSelection(0);
         Chart::PointerStyle const before = series.Pointer.Style;
         // The series type changes while the form is open, so the form has to look at it when a
         // symbol is chosen and not just when it opens.
         selection->GetAxisModel()->SetSeriesType(stBar);
         // The position in the list decides the symbol: 8 is psStar and 1, used below, is
         // psCircle.
         Choose(form.SymbolComboBox, 8);
         EXPECT_EQ(selection->GetSymbolStyle(), psStar);
         EXPECT_EQ(series.Pointer.Style.Get(), before) << "bars draw no symbol: the choice is only kept";
         selection->GetAxisModel()->SetSeriesType(stLine);
         Choose(form.SymbolComboBox, 1);
         EXPECT_EQ(selection->GetSymbolStyle(), psCircle);
         EXPECT_EQ(series.Pointer.Style.Get(), Chart::PointerStyle::Circle);

         // Position 2 is the dotted line, kept as psDot in the selection and as Dot in the series'
         // pen.
         Choose(form.cbLineStyle, 2);
         EXPECT_EQ(series.LinePen.Style.Get(), Chart::PenStyle::Dot);
         EXPECT_EQ(selection->GetPenStyle(), psDot);
         form.seLineWidth->SetText("3");
         EXPECT_EQ(series.LinePen.Width.Get(), 3);
         click(form.OkButton);
      });
   }

   TEST_F(SelectionFormTest, CancelPutsColourNameMarksAndAxisBack)
   {
      // Copied before the dialog opens, because series and axis are live and the form writes to
      // them as it is worked.
      TColor const colour = selection->GetSeriesColor();
      Chart::TColor const titleColour = axis.Title.TitleFont.Color;
      bool const titleShown = axis.Title.Visible;
      std::string const titleText = axis.Title.Text;
      int const result = Run([&](TSelectionForm &form) {
         dialogs.Expect(Chart::DialogKind::Colour, Colour(255, 0, 0));
         click(form.ColorDialogButton);
         EXPECT_EQ(series.Color.Get(), Chart::RGBColor(255, 0, 0));
         form.SelectionNameEdit->SetValue("Renamed");
         form.PageControl1->SetSelection(2);
         Check(form.cbShowMarks, true);
         Check(form.cbRoundFrame, true);
         Choose(form.cbMarkStyle, 1);
         form.seDrawEvery->SetText("7");
         dialogs.Expect(Chart::DialogKind::Colour, Colour(0, 255, 0));
         click(form.MarkColorButton);
         EXPECT_EQ(series.Marks.Color.Get(), Chart::RGBColor(0, 255, 0));
         form.PageControl1->SetSelection(1);
         // The opposite of the present state, so this is a real change whichever way the axis
         // starts.
         Check(form.cbShowAxisTitle, !titleShown);
         form.AxisTitleEdit->SetValue("Edited");
         click(form.CancelButton);
      });
      EXPECT_EQ(result, wxID_CANCEL);
      EXPECT_EQ(selection->GetSeriesColor(), colour);
      EXPECT_EQ(series.Color.Get(), colour);
      EXPECT_EQ(axis.Title.TitleFont.Color.Get(), titleColour);
      EXPECT_EQ(selection->GetName(), "Temp");
      EXPECT_FALSE(series.Marks.Visible.Get());
      EXPECT_EQ(series.Marks.Shape.Get(), Chart::MarksShape::Rectangle);
      // Compared with the selection and not with a fixed number, so the two must agree again after
      // Cancel.
      EXPECT_EQ(series.Marks.DrawEvery.Get(), selection->GetMarksDrawEvery());
      EXPECT_EQ(series.Marks.Style.Get(), Chart::MarksStyle::Value);
      EXPECT_NE(series.Marks.Color.Get(), Chart::RGBColor(0, 255, 0));
      EXPECT_EQ(axis.Title.Visible.Get(), titleShown);
      EXPECT_EQ(axis.Title.Text.Get(), titleText);
      // A graph that draws its series anew after Cancel shows them as before.
      selection->SetSeries(&series);
      EXPECT_FALSE(series.Marks.Visible.Get());
      EXPECT_EQ(series.Marks.Shape.Get(), Chart::MarksShape::Rectangle);
      // The checks before SetSeries could pass with the 7 still kept in the selection. Setting the
      // series again would bring it out.
      EXPECT_NE(series.Marks.DrawEvery.Get(), 7);
   }

   TEST_F(SelectionFormTest, ClosingOtherwiseKeepsTheChangesAndTellsNobody)
   {
      graph.controller.graph_model = graph.model;
      int const result = Run([&](TSelectionForm &form) {
         form.PageControl1->SetSelection(2);
         Check(form.cbShowMarks, true);
         form.Close();
      });
      // The same result as the Cancel button gives, yet nothing is put back, so a caller cannot
      // tell the two apart by the result alone.
      EXPECT_EQ(result, wxID_CANCEL);
      EXPECT_TRUE(series.Marks.Visible.Get());
      EXPECT_TRUE(graph.controller.TagsOf(ViewMessage::Redraw).empty());
   }

   TEST_F(SelectionFormTest, HelpFollowsThePage)
   {
      Run([&](TSelectionForm &form) {
         click(form.HelpButton);
         form.PageControl1->SetSelection(1);
         click(form.HelpButton);
         form.PageControl1->SetSelection(2);
         // Lets the page change be handled before the button's help context is read.
         testsupport::pump_wx();
         EXPECT_EQ(HelpContext(form.HelpButton), TSelectionForm::PageHelpContextBase + 2);
         wxKeyEvent f1(wxEVT_CHAR_HOOK);
         f1.m_keyCode = WXK_F1;
         f1.SetEventObject(&form);
         form.GetEventHandler()->ProcessEvent(f1);
         click(form.OkButton);
      });
      // Each topic is the base, 120, plus the page's index. The first two come from clicks on
      // pages 0 and 1, the third from F1 on page 2.
      EXPECT_EQ(help, (std::vector<std::int32_t>{120, 121, 122}));
   }

   TEST_F(SelectionFormTest, NoSelectionLeavesTheFormUnset)
   {
      // Built but never shown, so setting no selection is tested without any driver.
      TSelectionForm form(frame.get());
      form.SetViewSelection(nullptr);
      EXPECT_EQ(form.GetViewSelection(), nullptr);
   }
}
