/*
 * Checks the line graph options form, whose controls write to the model and chart at once and
 * whose Cancel puts earlier settings back. Each test prepares the fixture's model, passes Run a
 * driver that works the controls while the form is modal, and compares the model afterwards. Run
 * returns the modal result and can hand out the form's plotting flag, which has to be read before
 * the form is destroyed. Check and Pick stand in for the user by setting a control and then
 * sending the event that the toolkit leaves out for changes made from code.
 */
#include "plotwell/widgets/wx/GraphPropertiesForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/QelUpDown.h"

#include "GraphDialogFixture.h"
#include "testsupport/wx/ControlEvents.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <functional>

namespace
{
   using namespace graph_dialogs;
   using testsupport::click;

   // The two selections are created as members, after the base fixture is constructed and before a
   // test body runs, so the model has two columns to work on in each test.
   struct GraphPropertiesFormTest: GraphDialogTest
   {
      iViewSelection *temp = Shown(2, "Temp");
      iViewSelection *rh = Shown(3, "RH");

      // The window's steps: the model set, the dialog shown and worked.
      int Run(std::function<void(TGraphPropertiesForm &)> const &driver, bool *plottingChanged = nullptr)
      {
         TGraphPropertiesForm form(frame.get());
         form.SetGraphModel(graph.model);
         // The expectation must be in place before ShowModal, which doesn't come back until the
         // driver has closed the form.
         modal.Expect([&](wxDialog &dialog) {
            EXPECT_EQ(&dialog, &form);
            testsupport::pump_wx_until([&] { return form.IsShownOnScreen(); });
            driver(form);
         });
         int const result = form.ShowModal();
         // The form is a local of Run, so the flag is copied out here for tests that ask for it;
         // the others pass nothing and the pointer stays null.
         if(plottingChanged != nullptr)
            *plottingChanged = form.FPlottingOptionsChanged;
         return result;
      }

      static void Check(wxCheckBox *box, bool value)
      {
         box->SetValue(value);
         click(box, wxEVT_CHECKBOX);
      }
      // SetSelection on a radio box sends no event, so one is built by hand. It carries the item
      // and the group as a real click would, since a handler may read either of them.
      static void Pick(wxRadioBox *group, int item)
      {
         group->SetSelection(item);
         wxCommandEvent event(wxEVT_RADIOBOX, group->GetId());
         event.SetInt(item);
         event.SetEventObject(group);
         group->GetEventHandler()->ProcessEvent(event);
      }
   };

   TEST_F(GraphPropertiesFormTest, OpeningChangesNothingAndShowsTheChart)
   {
      Chart::Chart &chart = TheChart();
      chart.Title.Text = "Site 4";
      chart.SetMargins(5, 6, 7, 8);
      bool const timeScrolling = graph.model->GetTimeScrolling();
      // Taken after the title and margins are set, so that only writes made by the form can raise
      // the count.
      std::uint64_t const before = chart.ChangeCount();
      Run([&](TGraphPropertiesForm &form) {
         EXPECT_EQ(form.GetTitle(), "Graphing Options");
         ExpectFits(form);
         EXPECT_EQ(form.GraphTitleEdit->GetValue(), "Site 4");
         EXPECT_EQ(form.Look.MarginEdits[0]->GetValue(), "5");
         EXPECT_EQ(form.Look.MarginEdits[3]->GetValue(), "8");
         EXPECT_EQ(form.ShowLegendCheckBox->GetValue(), chart.ChartLegend.Visible.Get());
         // Item 0 stands for lines only; the tests further down show item 1 giving points with
         // lines and item 2 giving points only.
         EXPECT_EQ(form.PlottingOptionsRadioGroup->GetSelection(), 0);
         EXPECT_FALSE(form.UseRecordAxisCheckBox->GetValue());
         EXPECT_FALSE(form.RecordAxisUsed());
         TQelNumberEdit &edit = *form.Look.MarginEdits[0];
         // The edit itself is asked how wide it must be for the text "50", which takes in its
         // borders and the current font, so the check holds under any theme.
         EXPECT_GE(edit.GetSize().GetWidth(), edit.GetSizeFromTextSize(edit.GetTextExtent("50")).GetWidth())
            << "wide enough for the largest margin";
         edit_widgets::save_shot(form, "line-graph-options.png");
         click(form.OKButton);
      });
      EXPECT_EQ(chart.ChangeCount(), before) << "showing the settings wrote nothing new into the chart";
      EXPECT_EQ(graph.model->GetTimeScrolling(), timeScrolling);
      EXPECT_EQ(graph.model->GetAxis(0)->GetAxisType(), atDateTimeAxis);
   }

   TEST_F(GraphPropertiesFormTest, ARecordAxisMakesEveryAxisARecordAxisAndCancelKeepsThat)
   {
      // Only axis 0 is made a record axis here. Opening the form is expected to spread that to the
      // whole model and to turn off the time scrolling set on the next line.
      graph.model->GetAxis(0)->SetAxisType(atRecordNumberAxis);
      graph.model->SetTimeScrolling(true);
      Heard heard;
      // Subscribed after the setup, so the messages caused by the two calls above are not counted.
      graph.model->Subscribe(&heard);
      int const result = Run([&](TGraphPropertiesForm &form) {
         EXPECT_TRUE(form.UseRecordAxisCheckBox->GetValue());
         EXPECT_TRUE(form.RecordAxisUsed()) << "the box's handler ran while the settings were shown";
         EXPECT_FALSE(graph.model->GetTimeScrolling());
         EXPECT_EQ(graph.model->GetAxisType(), atRecordNumberAxis);
         // Back to time, then Cancel: the axes are as they were shown.
         Check(form.UseRecordAxisCheckBox, false);
         // Unticking the box reverses both effects of opening: axis 0 becomes a date-time axis and
         // time scrolling goes from false back to true.
         EXPECT_EQ(graph.model->GetAxis(0)->GetAxisType(), atDateTimeAxis);
         EXPECT_TRUE(graph.model->GetTimeScrolling());
         click(form.CancelButton);
      });
      EXPECT_EQ(result, wxID_CANCEL);
      // Cancel goes back to the state the form had after it was shown, not the one before it. Time
      // scrolling was true before opening, was turned off by showing the settings, and therefore
      // ends as false.
      EXPECT_EQ(graph.model->GetAxis(0)->GetAxisType(), atRecordNumberAxis);
      EXPECT_EQ(graph.model->GetAxisType(), atRecordNumberAxis);
      EXPECT_FALSE(graph.model->GetTimeScrolling());
      // The count spans opening, unticking and Cancel together.
      EXPECT_EQ(heard.TagsOf(ViewMessage::PlottingChanged).size(), 2u) << "one per axis that changed";
      // The listener is a local while the model belongs to the fixture and lives longer, so the
      // model must drop its pointer before the test returns.
      graph.model->UnSubscribe(&heard);
   }

   TEST_F(GraphPropertiesFormTest, LineOnlyAfterPointsOnlyKeepsDrawAllPoints)
   {
      // Starts with lines only and not all points drawn, so that the true seen later must come
      // from passing through points only.
      graph.model->SetLineOption(soLineOnly);
      graph.model->SetDrawAllPoints(false);
      bool changed = false;
      Run(
         [&](TGraphPropertiesForm &form) {
            EXPECT_FALSE(form.DrawAllPointsCheckbox->GetValue());
            Pick(form.PlottingOptionsRadioGroup, 2);
            EXPECT_EQ(graph.model->GetLineOption(), soPointOnly);
            // Choosing points only forces this flag on, and both boxes are disabled because the
            // choice leaves nothing for them to decide.
            EXPECT_TRUE(graph.model->GetDrawAllPoints());
            EXPECT_FALSE(form.DrawAllPointsCheckbox->IsEnabled());
            EXPECT_FALSE(form.IgnoreNullsCheckBox->IsEnabled());
            Pick(form.PlottingOptionsRadioGroup, 0);
            EXPECT_EQ(graph.model->GetLineOption(), soLineOnly);
            // Going back to lines only enables the box again but doesn't bring back the false from
            // the start: the flag was overwritten at points only and keeps its new value, which
            // the box then shows.
            EXPECT_TRUE(graph.model->GetDrawAllPoints());
            EXPECT_TRUE(form.DrawAllPointsCheckbox->GetValue());
            EXPECT_TRUE(form.DrawAllPointsCheckbox->IsEnabled());
            EXPECT_TRUE(form.IgnoreNullsCheckBox->IsEnabled());
            Pick(form.PlottingOptionsRadioGroup, 1);
            // With points and lines the two boxes part ways: drawing all points is fixed, while
            // the treatment of nulls can still be chosen.
            EXPECT_FALSE(form.DrawAllPointsCheckbox->IsEnabled());
            EXPECT_TRUE(form.IgnoreNullsCheckBox->IsEnabled());
            Check(form.IgnoreNullsCheckBox, false);
            // Unticking the box is expected to leave the model ignoring nulls, so the model's flag
            // must not be read as a copy of the box's state.
            EXPECT_TRUE(graph.model->GetIgnoreNulls());
            click(form.OKButton);
         },
         &changed);
      EXPECT_TRUE(changed);
      // Item 1 was the last pick, and OK keeps it.
      EXPECT_EQ(graph.model->GetLineOption(), soPointAndLine);
   }

   TEST_F(GraphPropertiesFormTest, AWallColourTurnsItsGradientOffAndCancelBringsBothBack)
   {
      Chart::Chart &chart = TheChart();
      // Everything set here differs from what the driver will choose, so each check after Cancel
      // shows a value that was really put back.
      chart.BackWall.WallGradient.Visible = true;
      chart.BackWall.Color = Chart::clSilver;
      chart.Color = Chart::clWhite;
      // The two flags differ on purpose. With temp selected, rh turning from false to true at the
      // end shows that the restored value is the selected one's and not each column's own.
      temp->GetSeries()->DrawBetweenPoints = true;
      rh->GetSeries()->DrawBetweenPoints = false;
      graph.model->SetSelectedSelection(temp);
      int const result = Run([&](TGraphPropertiesForm &form) {
         EXPECT_TRUE(form.BWGradientRadioButton->GetValue());
         // Colour answers are queued one at a time, each just before the click that uses it, so an
         // answer can't be taken by the wrong button.
         dialogs.Expect(Chart::DialogKind::Colour, Colour(0, 128, 0));
         click(form.WallBrowseButton);
         EXPECT_EQ(chart.BackWall.Color.Get(), Chart::RGBColor(0, 128, 0));
         EXPECT_FALSE(chart.BackWall.WallGradient.Visible.Get());
         // The solid and gradient buttons follow the chart: picking a colour hides the wall's
         // gradient and moves the choice to solid without a click on either.
         EXPECT_TRUE(form.BWSolidRadioButton->GetValue());
         EXPECT_EQ(form.stWallColor->Color(), Chart::RGBColor(0, 128, 0));
         dialogs.Expect(Chart::DialogKind::Colour, Colour(255, 255, 0));
         click(form.ColorButton);
         EXPECT_EQ(chart.Color.Get(), Chart::RGBColor(255, 255, 0));
         // A radio button set from code sends no event, so the event follows by hand. Panel and
         // legend gradients are switched together by this one button, while the wall has a pair of
         // its own.
         form.GradientRadioButton->SetValue(true);
         click(form.GradientRadioButton, wxEVT_RADIOBUTTON);
         EXPECT_TRUE(chart.PanelGradient.Visible.Get());
         EXPECT_TRUE(chart.ChartLegend.LegendGradient.Visible.Get());
         form.Look.MarginEdits[1]->setText("20");
         EXPECT_EQ(chart.Margin(1), 20);
         Check(form.ShowLegendCheckBox, false);
         EXPECT_FALSE(chart.ChartLegend.Visible.Get());
         // The list's item 1 is the top position. As with the other controls, selecting it from
         // code has to be followed by the event.
         form.LegendPositionComboBox->SetSelection(1);
         click(form.LegendPositionComboBox, wxEVT_CHOICE);
         EXPECT_EQ(chart.ChartLegend.Alignment.Get(), Chart::LegendAlignment::Top);
         click(form.CancelButton);
      });
      EXPECT_EQ(result, wxID_CANCEL);
      // From here on each setting is compared with its value before the form opened. The wall
      // needs both its colour and its gradient back, because choosing the colour changed the two
      // together.
      EXPECT_EQ(chart.BackWall.Color.Get(), Chart::clSilver);
      EXPECT_TRUE(chart.BackWall.WallGradient.Visible.Get());
      EXPECT_EQ(chart.Color.Get(), Chart::clWhite);
      EXPECT_FALSE(chart.PanelGradient.Visible.Get());
      // The margin was not set by this test: 4 is what the chart had before 20 was typed. The
      // legend's visibility and position below are likewise the chart's state on entry.
      EXPECT_EQ(chart.Margin(1), 4);
      EXPECT_TRUE(chart.ChartLegend.Visible.Get());
      EXPECT_EQ(chart.ChartLegend.Alignment.Get(), Chart::LegendAlignment::Right);
      // Both column selections get the selected one's flag back.
      EXPECT_TRUE(temp->GetSeries()->DrawBetweenPoints.Get());
      EXPECT_TRUE(rh->GetSeries()->DrawBetweenPoints.Get());
   }

   TEST_F(GraphPropertiesFormTest, TypingATitleShowsItAndHelpIs110)
   {
      Chart::Chart &chart = TheChart();
      // Hidden at first, so that the box and the title becoming visible can only be the result of
      // typing.
      chart.Title.Visible = false;
      Run([&](TGraphPropertiesForm &form) {
         EXPECT_FALSE(form.cbShowGraphTitle->GetValue());
         // Setting the text sends the change event by itself, and one change has three effects:
         // the box is ticked, the title is shown and its text is replaced.
         form.GraphTitleEdit->SetValue("North mast");
         EXPECT_TRUE(form.cbShowGraphTitle->GetValue());
         EXPECT_TRUE(chart.Title.Visible.Get());
         EXPECT_EQ(chart.Title.Text.Get(), "North mast");
         Chart::DialogAnswer font;
         font.Accepted = true;
         font.Font = wxFontInfo(14).Bold();
         // The font answer has to be waiting when the button is clicked, since the chart's font is
         // checked right after.
         dialogs.Expect(Chart::DialogKind::Font, font);
         click(form.GraphTitleBrowseButton);
         EXPECT_EQ(chart.Title.TitleFont.Size.Get(), 14);
         EXPECT_TRUE(chart.Title.TitleFont.Bold.Get());
         // The margin edits take nothing above 50.
         form.Look.MarginEdits[0]->setText("70");
         // Checks only the upper bound, so the test holds whether 70 is refused outright or cut
         // down to 50.
         EXPECT_LE(chart.Margin(0), 50);
         click(form.HelpButton);
         wxKeyEvent f1(wxEVT_CHAR_HOOK);
         f1.m_keyCode = WXK_F1;
         f1.SetEventObject(&form);
         form.GetEventHandler()->ProcessEvent(f1);
         EXPECT_TRUE(form.IsModal()) << "help leaves the dialog open";
         click(form.OKButton);
      });
      // The topic is requested twice, first by the button and then by F1.
      EXPECT_EQ(help, (std::vector<std::int32_t>{110, 110}));
      EXPECT_EQ(chart.Title.Text.Get(), "North mast");
   }
}
