/*
 * Drives the graphing options dialog through simulated clicks and checks what each action writes
 * into the chart behind it. Run builds the dialog on the fixture's frame, hands it the model and
 * queues a driver that works the controls while ShowModal is running. A driver has to end by
 * clicking OK, because Run expects wxID_OK. Chart state is read straight from the fixture's chart,
 * in the driver as well as after the dialog is gone, which shows that changes take effect at once
 * and stay.
 */
#include "plotwell/widgets/wx/GraphPropertiesDialog.h"

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/widgets/wx/GradientEditor.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"

#include "GraphDialogFixture.h"
#include "testsupport/wx/ControlEvents.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <functional>

namespace
{
   using namespace graph_dialogs;
   using testsupport::click;

   struct GraphPropertiesDialogTest: GraphDialogTest
   {
      iViewSelection *temp = Shown(2, "Temp");

      // The driver is queued before ShowModal because that call returns only once the dialog has
      // closed. The queued lambda refers to the local dialog and driver, which both outlive it
      // since ShowModal ends before Run does.
      void Run(std::function<void(TGraphPropertiesDialog &)> const &driver)
      {
         TGraphPropertiesDialog dialog(frame.get());
         dialog.SetGraphModel(graph.model);
         modal.Expect([&](wxDialog &shown) {
            EXPECT_EQ(&shown, &dialog);
            // Waits for the window to be on screen, so that drivers can measure it and save its
            // picture.
            testsupport::pump_wx_until([&] { return dialog.IsShownOnScreen(); });
            driver(dialog);
         });
         EXPECT_EQ(dialog.ShowModal(), wxID_OK);
      }
      // Setting a wxCheckBox from code sends no event, so the event is sent separately; without it
      // the dialog's handler would not run.
      static void Check(wxCheckBox *box, bool value)
      {
         box->SetValue(value);
         click(box, wxEVT_CHECKBOX);
      }
   };

   TEST_F(GraphPropertiesDialogTest, AWallColourUnchecksUseGradientAndLeavesPanelAndLegend)
   {
      Chart::Chart &chart = TheChart();
      // All three gradients start visible, so the test can tell switching off the wall's alone
      // from switching off the three together.
      chart.BackWall.WallGradient.Visible = true;
      chart.PanelGradient.Visible = true;
      chart.ChartLegend.LegendGradient.Visible = true;
      Run([&](TGraphPropertiesDialog &dialog) {
         EXPECT_EQ(dialog.GetTitle(), "Graphing Options");
         EXPECT_EQ(dialog.GetParent(), nullptr) << "a window of its own";
         EXPECT_GE(dialog.GetClientSize().GetWidth(), TGraphPropertiesDialog::DesignWidth);
         EXPECT_GE(dialog.GetClientSize().GetHeight(), TGraphPropertiesDialog::DesignHeight);
         ExpectFits(dialog);
         EXPECT_TRUE(dialog.cbUseGradient->GetValue());
         EXPECT_TRUE(dialog.WallBrowseButton->GetFont().GetWeight() >= wxFONTWEIGHT_BOLD);
         edit_widgets::save_shot(dialog, "graph-options.png");
         // The answer is queued before the click because the button asks for its colour while the
         // click is being handled.
         dialogs.Expect(Chart::DialogKind::Colour, Colour(0, 0, 128));
         click(dialog.WallBrowseButton);
         EXPECT_EQ(chart.BackWall.Color.Get(), Chart::RGBColor(0, 0, 128));
         EXPECT_FALSE(chart.BackWall.WallGradient.Visible.Get());
         EXPECT_FALSE(dialog.cbUseGradient->GetValue());
         // The box has just been unticked by the dialog itself and not by the user. Had that run
         // the box's own handler, panel and legend would have lost their gradients too, as they do
         // in the next test.
         EXPECT_TRUE(chart.PanelGradient.Visible.Get());
         EXPECT_TRUE(chart.ChartLegend.LegendGradient.Visible.Get());
         EXPECT_EQ(dialog.stWallColor->Color(), Chart::RGBColor(0, 0, 128));
         click(dialog.OK_Button);
      });
      EXPECT_EQ(chart.BackWall.Color.Get(), Chart::RGBColor(0, 0, 128)) << "no Cancel: what changed stays";
   }

   TEST_F(GraphPropertiesDialogTest, UseGradientShowsAndHidesTheThreeGradientsTogether)
   {
      Chart::Chart &chart = TheChart();
      Run([&](TGraphPropertiesDialog &dialog) {
         Check(dialog.cbUseGradient, true);
         EXPECT_TRUE(chart.BackWall.WallGradient.Visible.Get());
         EXPECT_TRUE(chart.PanelGradient.Visible.Get());
         EXPECT_TRUE(chart.ChartLegend.LegendGradient.Visible.Get());
         Check(dialog.cbUseGradient, false);
         EXPECT_FALSE(chart.BackWall.WallGradient.Visible.Get());
         EXPECT_FALSE(chart.PanelGradient.Visible.Get());
         EXPECT_FALSE(chart.ChartLegend.LegendGradient.Visible.Get());

         // The gradient editor on the wall's gradient, closed with OK: the
         // box shows the wall's state, panel and legend follow the box.
         modal.Expect([&](wxDialog &editor) {
            // A cast to a reference throws if some other dialog opens here, so the lines below
            // work on a gradient editor or not at all.
            auto &gradients = dynamic_cast<TGradientEditor &>(editor);
            // Comparing addresses shows that the editor works on the chart's own gradient, so
            // setting Visible through it reaches the chart directly.
            EXPECT_EQ(&gradients.TheGradient(), &chart.BackWall.WallGradient);
            gradients.TheGradient().Visible = true;
            click(gradients.BOk);
         });
         // This opens a second modal dialog inside the first; its driver was queued just above.
         // All three gradients were hidden a moment ago, so the checks that follow can only pass
         // if closing the editor updated the box, the panel and the legend.
         click(dialog.GradientButton);
         EXPECT_TRUE(dialog.cbUseGradient->GetValue());
         EXPECT_TRUE(chart.PanelGradient.Visible.Get());
         EXPECT_TRUE(chart.ChartLegend.LegendGradient.Visible.Get());

         // Unlike the check box, a text control does send its change event from SetValue, so no
         // event is added here.
         dialog.GraphTitleEdit->SetValue("Cycles");
         EXPECT_TRUE(chart.Title.Visible.Get());
         EXPECT_EQ(chart.Title.Text.Get(), "Cycles");
         dialog.Look.MarginEdits[2]->setText("12");
         EXPECT_EQ(chart.Margin(2), 12);
         click(dialog.OK_Button);
      });
   }

   TEST_F(GraphPropertiesDialogTest, HelpAndF1ShowTopic410AndLeaveTheDialogOpen)
   {
      Run([&](TGraphPropertiesDialog &dialog) {
         click(dialog.Help_Button);
         dialog.Help_Button->SetFocus();
         wxKeyEvent f1(wxEVT_CHAR_HOOK);
         f1.m_keyCode = WXK_F1;
         f1.SetEventObject(&dialog);
         // The key event goes straight to the dialog's handler, so the test doesn't depend on a
         // window manager delivering real keys.
         dialog.GetEventHandler()->ProcessEvent(f1);
         EXPECT_TRUE(dialog.IsModal());
         click(dialog.OK_Button);
      });
      // One topic comes from the button and one from F1. The whole list is compared, so a missing
      // or an extra request fails as well.
      EXPECT_EQ(help, (std::vector<std::int32_t>{410, 410}));
   }
}
