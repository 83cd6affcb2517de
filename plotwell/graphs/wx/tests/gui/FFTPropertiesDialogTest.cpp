/*
 * Drives the graphing options dialog through its own controls, against a real chart window, and
 * checks both what the dialog shows and what it does to the chart. The fixture gives the chart a
 * known look, and Run shows the dialog modally while a driver function edits fields and clicks
 * buttons. Edits reach the chart at once, so tests read the chart inside the driver, and again
 * after Run to see whether the way the dialog ended kept or undid them. Dialogs that it raises in
 * turn need their answers registered before the click that raises them.
 */
#include "plotwell/graphs/wx/FFTPropertiesDialog.h"

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/GradientEditor.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"

#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::click;

   // A graph window of an FFT chart's look, the dialog standing over it.
   struct FFTOptionsTest: ::testing::Test
   {
      // Members are destroyed in reverse order, so both sets of answers, declared first, outlive
      // the windows below.
      testsupport::ModalAnswers modal;
      testsupport::DialogAnswers dialogs;
      // The frame is ended by WindowCloser and not by a plain delete. The chart window is its
      // child and goes with it, so the raw pointer below needs no delete.
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{
         new wxFrame(nullptr, wxID_ANY, "FFT", wxDefaultPosition, wxSize(640, 400))};
      Chart::ChartWindow *window = new Chart::ChartWindow(frame.get());
      // Needs the chart, so it stands after the window. The frame passed here is the one the
      // dialog is expected to have as its parent.
      testsupport::plotwell::LineGraphStandIn graph{20, &window->GetChart(), frame.get()};
      std::vector<std::int32_t> help;

      FFTOptionsTest()
      {
         auto *sizer = new wxBoxSizer(wxVERTICAL);
         sizer->Add(window, 1, wxEXPAND);
         frame->SetSizer(sizer);
         frame->Show();
         testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); });
         Chart::Chart &chart = TheChart();
         // The first margin alone differs, 13 against 7, so a test can tell that edit 0 belongs to
         // margin 0.
         chart.SetMargins(13, 7, 7, 7);
         chart.BackWall.Color = Chart::RGBColor(250, 250, 240);
         chart.BackWall.WallGradient.Visible = true;
         chart.BackWall.WallGradient.StartColor = Chart::RGBColor(0, 0, 90);
         chart.BackWall.WallGradient.EndColor = Chart::RGBColor(200, 200, 255);
         chart.PanelGradient.Visible = true;
         chart.ChartLegend.LegendGradient.Visible = true;
         chart.Title.Text = "data.dat";
         // Hidden although it has a text: filling the dialog's edit with that text must leave it
         // hidden, while a text entered there shows it.
         chart.Title.Visible = false;
         // The viewer keeps a pointer to this fixture, so the destructor has to put an empty one
         // in its place before the list goes.
         SetHelpViewer([this](THelpCommand, std::int32_t context, std::string const &) { help.push_back(context); });
      }
      ~FFTOptionsTest() override { SetHelpViewer({}); }

      Chart::Chart &TheChart() { return window->GetChart(); }

      // Shows a new dialog over the fixture's graph and returns the code it ended with. The driver
      // runs while ShowModal is waiting and has to end the dialog itself, by a button or by Close.
      // A context of 0 leaves the dialog's own help number in force.
      int Run(std::function<void(TFFTPropertiesDialog &)> const &driver, std::int32_t context = 0)
      {
         TFFTPropertiesDialog dialog;
         dialog.SetGraphModel(graph.model);
         if(context != 0)
            dialog.SetHelpContextNumber(context);
         // Registered first because ShowModal blocks. Capturing the locals by reference holds,
         // since the lambda runs before this call returns.
         modal.Expect([&](wxDialog &shown) {
            EXPECT_EQ(&shown, &dialog);
            testsupport::pump_wx_until([&] { return dialog.IsShownOnScreen(); });
            driver(dialog);
         });
         return dialog.ShowModal();
      }
      static void Check(wxCheckBox *box, bool value)
      {
         // SetValue sends no event, so the event follows by hand, with the new state already there
         // for the handler to read.
         box->SetValue(value);
         click(box, wxEVT_CHECKBOX);
      }
      static Chart::DialogAnswer Colour(unsigned char red, unsigned char green, unsigned char blue)
      {
         Chart::DialogAnswer answer;
         answer.Accepted = true;
         answer.Colour = wxColour(red, green, blue);
         return answer;
      }
   };

   TEST_F(FFTOptionsTest, OpensOnTheChartsLookOverTheGraphWindow)
   {
      Run([&](TFFTPropertiesDialog &dialog) {
         EXPECT_EQ(dialog.GetTitle(), "Graphing Options");
         EXPECT_EQ(dialog.GetName(), "FFTPropertiesDialog");
         EXPECT_EQ(dialog.GetParent(), frame.get());
         wxSize const best = dialog.GetSizer()->GetMinSize();
         EXPECT_GE(dialog.GetClientSize().GetWidth(), best.GetWidth());
         EXPECT_GE(dialog.GetClientSize().GetHeight(), best.GetHeight());
         for(TQelNumberEdit *edit: dialog.Look.MarginEdits)
            EXPECT_GE(edit->GetSize().GetWidth(), edit->GetSizeFromTextSize(edit->GetTextExtent("50")).GetWidth());
         EXPECT_EQ(dialog.stWallColor->Color(), Chart::RGBColor(250, 250, 240));
         EXPECT_TRUE(dialog.cbUseGradient->GetValue());
         EXPECT_EQ(dialog.Look.MarginEdits[0]->Value(), 13);
         EXPECT_EQ(dialog.Look.MarginEdits[1]->Value(), 7);
         EXPECT_FALSE(dialog.cbShowGraphTitle->GetValue());
         EXPECT_EQ(dialog.GraphTitleEdit->GetValue(), "data.dat");
         EXPECT_FALSE(TheChart().Title.Visible.Get()) << "reading the title shows nothing";
         testsupport::save_picture(dialog, GRAPHS_SCREENSHOT_DIR, "fft-options.png");
         click(dialog.OkButton);
      });
   }

   TEST_F(FFTOptionsTest, CancelRestoresMarginsColourAndTheBackWallGradient)
   {
      Chart::Chart &chart = TheChart();
      int const result = Run([&](TFFTPropertiesDialog &dialog) {
         // The margins follow the text at once, with no Enter and no OK.
         dialog.Look.MarginEdits[0]->setText("20");
         dialog.Look.MarginEdits[3]->setText("30");
         EXPECT_EQ(chart.Margin(0), 20);
         EXPECT_EQ(chart.Margin(3), 30);
         // The gradient edited, then a plain colour chosen.
         modal.Expect([&](wxDialog &editor) {
            // A cast to a reference throws if some other dialog came up, so a wrong window cannot
            // pass unnoticed.
            auto &gradients = dynamic_cast<TGradientEditor &>(editor);
            gradients.TheGradient().StartColor = Chart::RGBColor(255, 0, 0);
            click(gradients.BOk);
         });
         click(dialog.GradientButton);
         EXPECT_EQ(chart.BackWall.WallGradient.StartColor.Get(), Chart::RGBColor(255, 0, 0));
         // A plain wall colour also switches the wall gradient off, so one click changes two
         // settings that Cancel has to restore.
         dialogs.Expect(Chart::DialogKind::Colour, Colour(0, 128, 0));
         click(dialog.WallBrowseButton);
         EXPECT_EQ(chart.BackWall.Color.Get(), Chart::RGBColor(0, 128, 0));
         EXPECT_FALSE(chart.BackWall.WallGradient.Visible.Get());
         // The wall colour left the panel gradient on; the check box's event is what switches it
         // off.
         Check(dialog.cbUseGradient, false);
         EXPECT_FALSE(chart.PanelGradient.Visible.Get());
         dialog.GraphTitleEdit->SetValue("Spectrum");
         EXPECT_TRUE(chart.Title.Visible.Get());
         click(dialog.CancelButton);
      });
      // Cancel has to undo even the gradient that was accepted with the editor's own OK, and to
      // hide the title again.
      EXPECT_EQ(result, wxID_CANCEL);
      EXPECT_EQ(chart.Margin(0), 13);
      EXPECT_EQ(chart.Margin(3), 7);
      EXPECT_EQ(chart.BackWall.Color.Get(), Chart::RGBColor(250, 250, 240));
      EXPECT_TRUE(chart.BackWall.WallGradient.Visible.Get());
      EXPECT_EQ(chart.BackWall.WallGradient.StartColor.Get(), Chart::RGBColor(0, 0, 90));
      EXPECT_EQ(chart.BackWall.WallGradient.EndColor.Get(), Chart::RGBColor(200, 200, 255));
      EXPECT_TRUE(chart.PanelGradient.Visible.Get());
      EXPECT_TRUE(chart.ChartLegend.LegendGradient.Visible.Get());
      EXPECT_FALSE(chart.Title.Visible.Get());
      EXPECT_EQ(chart.Title.Text.Get(), "data.dat");
   }

   TEST_F(FFTOptionsTest, ClosingTheDialogIsCancelAndOKKeepsTheChanges)
   {
      Chart::Chart &chart = TheChart();
      // The same edit is made in two dialogs that differ only in how they end: margin 2 goes from
      // 7 to 25 and back to 7 on Close, then to 25 for good on OK.
      EXPECT_EQ(Run([&](TFFTPropertiesDialog &dialog) {
         dialog.Look.MarginEdits[2]->setText("25");
         dialog.Close();
      }),
         wxID_CANCEL);
      EXPECT_EQ(chart.Margin(2), 7);
      EXPECT_EQ(Run([&](TFFTPropertiesDialog &dialog) {
         dialog.Look.MarginEdits[2]->setText("25");
         click(dialog.OkButton);
      }),
         wxID_OK);
      EXPECT_EQ(chart.Margin(2), 25);
   }

   TEST_F(FFTOptionsTest, AWallColourUnchecksUseGradientAndLeavesPanelAndLegend)
   {
      Chart::Chart &chart = TheChart();
      Run([&](TFFTPropertiesDialog &dialog) {
         dialogs.Expect(Chart::DialogKind::Colour, Colour(10, 20, 30));
         click(dialog.WallBrowseButton);
         EXPECT_FALSE(dialog.cbUseGradient->GetValue());
         EXPECT_FALSE(chart.BackWall.WallGradient.Visible.Get());
         EXPECT_TRUE(chart.PanelGradient.Visible.Get());
         EXPECT_TRUE(chart.ChartLegend.LegendGradient.Visible.Get());
         EXPECT_EQ(dialog.stWallColor->Color(), Chart::RGBColor(10, 20, 30));
         // Use Gradient moves the three together.
         Check(dialog.cbUseGradient, true);
         EXPECT_TRUE(chart.BackWall.WallGradient.Visible.Get());
         // Panel and legend were still on from the start, so this second step is the one that
         // shows them following the box.
         Check(dialog.cbUseGradient, false);
         EXPECT_FALSE(chart.PanelGradient.Visible.Get());
         EXPECT_FALSE(chart.ChartLegend.LegendGradient.Visible.Get());
         click(dialog.OkButton);
      });
   }

   TEST_F(FFTOptionsTest, HelpAndF1ShowTheContextTheWindowGave)
   {
      Run([&](TFFTPropertiesDialog &dialog) {
         EXPECT_EQ(dialog.GetHelpContextNumber(), 210);
         click(dialog.HelpButton);
         testsupport::press_hook(&dialog, WXK_F1);
         // F1 must show help without ending the dialog.
         EXPECT_TRUE(dialog.IsModal());
         click(dialog.OkButton);
      },
         210);
      Run([&](TFFTPropertiesDialog &dialog) {
         click(dialog.HelpButton);
         click(dialog.OkButton);
      });
      // The first run gives 210 twice, once for the button and once for F1; the second passes no
      // context and so gives the dialog's default.
      EXPECT_EQ(help, (std::vector<std::int32_t>{210, 210, TFFTPropertiesDialog::DefaultHelpContext}));
   }
}
