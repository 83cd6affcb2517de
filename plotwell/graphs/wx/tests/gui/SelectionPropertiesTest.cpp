/*
 * Works the selection properties dialogs of FFT, histogram and rainflow plots against a chart on
 * the screen, and checks that edits reach the selection, its series and the axes while the dialog
 * is still open. OK must then keep the edits and report them to the observers, while Cancel must
 * put the old values back. The base fixture holds the window, file, model and recorders, and the
 * two derived ones draw a plot and keep pointers into it. A test hands its dialog the selection,
 * then Run shows it modally and lets a driver work the controls. Expected help contexts and
 * messages pile up in the fixture in the order they were caused.
 */
#include "plotwell/graphs/wx/FFTSelectionForm.h"
#include "plotwell/graphs/wx/RainflowSelectionForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/TRainflowAxis.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/plotwell/MessageRecorder.h"
#include "testsupport/plotwell/OutputColumns.h"
#include "testsupport/plotwell/SpectrumPlots.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::click;
   using testsupport::plotwell::MemoryViewFile;

   // A graph window on the screen: a frame with a chart, the model's
   // window for the controller; the desktop's dialogs, the program's modal
   // forms, the help and the plain messages answered or kept.
   struct PropertiesTest: ::testing::Test
   {
      testsupport::ModalAnswers modal;
      testsupport::DialogAnswers dialogs;
      testsupport::plotwell::ControllerStandIn controller;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{
         new wxFrame(nullptr, wxID_ANY, "FFT1", wxDefaultPosition, wxSize(640, 400))};
      // A raw pointer is enough: the chart is a child of the frame, and wx destroys children with
      // their parent.
      Chart::ChartWindow *chart = new Chart::ChartWindow(frame.get());
      MemoryViewFile file{"/data/spectra.dat"};
      testsupport::plotwell::GraphFormStandIn form;
      // Holds one reference, given back with Release in the destructor; it stays null until
      // MakeModel runs.
      TBaseGraphModel *model = nullptr;
      testsupport::plotwell::MessageRecorder heard;
      std::vector<std::int32_t> help;
      std::vector<std::string> messages;

      PropertiesTest()
      {
         RefillSelectionColors();
         auto *sizer = new wxBoxSizer(wxVERTICAL);
         sizer->Add(chart, 1, wxEXPAND);
         frame->SetSizer(sizer);
         frame->Show();
         // Show only asks for the window, which may reach the screen later, so events are pumped
         // until it is there.
         testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); });
         form.shown = &chart->GetChart();
         form.handle = frame.get();
         // Both hooks are set through free functions and outlive the test unless they are taken
         // out. They capture this, so the destructor must empty them or a later call would write
         // into a destroyed fixture.
         SetHelpViewer([this](THelpCommand, std::int32_t context, std::string const &) { help.push_back(context); });
         SetPlainMessageBox([this](std::string const &text) { messages.push_back(text); });
      }
      // The controller lets go of the model and the recorder leaves its observers before Release,
      // so nothing here points at a model that may be gone. The recorder is a member and is
      // destroyed right after this body.
      ~PropertiesTest() override
      {
         SetHelpViewer({});
         SetPlainMessageBox({});
         controller.graph_model = nullptr;
         if(model != nullptr)
         {
            model->UnSubscribe(&heard);
            model->Release();
         }
      }

      Chart::Chart &TheChart() { return chart->GetChart(); }

      // The recorder subscribes only once the model is built, so messages sent while building it
      // are not kept. Those sent by later preparations are, and a test that counts messages may
      // have to clear them first.
      void MakeModel(TProcessType type, testsupport::plotwell::OutputColumns const &output)
      {
         model = testsupport::plotwell::MakeSpectrumModel(file, form, type, output);
         controller.files = {&file};
         model->Subscribe(&heard);
         controller.graph_model = model;
      }

      // The dialog on the screen, worked by the driver, until it closes.
      template<class Dialog>
      int Run(Dialog &dialog, std::function<void(Dialog &)> const &driver)
      {
         // The driver is queued before ShowModal because that call blocks until the dialog closes.
         // Each driver therefore ends by clicking OK or Cancel, and that button's id becomes the
         // result of Run.
         modal.Expect([&](wxDialog &shown) {
            // Makes sure the answer went to this very dialog and not to another one opened in
            // between.
            EXPECT_EQ(&shown, &dialog);
            testsupport::pump_wx_until([&] { return dialog.IsShownOnScreen(); });
            // Lets events still waiting after the dialog appears, such as sizing and painting, be
            // handled before the driver measures or photographs it.
            testsupport::pump_wx();
            driver(dialog);
         });
         return dialog.ShowModal();
      }

      // Prepares the answer of a user who picked this colour and accepted; it is queued before the
      // button that opens the colour dialog is clicked.
      static Chart::DialogAnswer Colour(unsigned char red, unsigned char green, unsigned char blue)
      {
         Chart::DialogAnswer answer;
         answer.Accepted = true;
         answer.Colour = wxColour(red, green, blue);
         return answer;
      }
      static void Check(wxCheckBox *box, bool value)
      {
         // SetValue changes the box without sending an event, so the event is sent separately;
         // without it the dialog would not learn of the change.
         box->SetValue(value);
         click(box, wxEVT_CHECKBOX);
      }
      static void Select(wxRadioButton *button)
      {
         // As with the check box, wx sends no event for a value set from code.
         button->SetValue(true);
         click(button, wxEVT_RADIOBUTTON);
      }
      // Types both limits and then applies them together. The maximum comes first in the
      // arguments, as in the dialog's edits: "3", "1" asks for an axis from 1 to 3.
      static void Limits(TQelNumberEdit *maximum, TQelNumberEdit *minimum, wxButton *apply, char const *max_text,
         char const *min_text)
      {
         maximum->setText(max_text);
         minimum->setText(min_text);
         click(apply);
      }
      static void ExpectFits(wxWindow &dialog, int width, int height)
      {
         // The client area must hold both the design size and what the sizer needs for its
         // controls, whichever is larger. Design sizes are in DPI-independent pixels: where wx
         // scales by 150 %, a width of 400 has to become at least 600.
         wxSize const client = dialog.GetClientSize();
         wxSize const best = dialog.GetSizer()->GetMinSize();
         EXPECT_GE(client.GetWidth(), std::max(dialog.FromDIP(width), best.GetWidth()));
         EXPECT_GE(client.GetHeight(), std::max(dialog.FromDIP(height), best.GetHeight()));
      }
      static void Shot(wxWindow &window, std::string const &name)
      {
         testsupport::save_picture(window, GRAPHS_SCREENSHOT_DIR, name);
      }
   };

   // A complex FFT output of six columns drawn as the FFT window draws it:
   // the real parts on one pair of axes, the imaginary on another, and a
   // third series of the selection (a record of the 3-D view).
   struct FFTPropertiesTest: PropertiesTest
   {
      // Null until Draw fills them. The tests look at these series and axes directly, so they see
      // what the dialog did to the chart and not only what its controls show.
      iViewSelection *selection = nullptr;
      Chart::Series *real = nullptr;
      Chart::Series *imaginary = nullptr;
      Chart::Series *record = nullptr;
      Chart::Axis *value_axis = nullptr;
      Chart::Axis *phase_axis = nullptr;
      Chart::Axis *bin_axis = nullptr;
      Chart::Axis *phase_bin_axis = nullptr;

      // The option matters only for an FFT, where it ends the output's text; for any other type
      // the histogram text is used and the option is ignored.
      void Draw(TFFTOption option = FFTOption_FFT, TProcessType type = ptFFT)
      {
         std::string const text = type == ptFFT ? "FFT,4,0.01," + IntToStr(option) : "Hst,6,1,0,60";
         MakeModel(type, {"Band", text, 6});
         selection = testsupport::plotwell::AddOutputSelection(*model, file, 3);
         testsupport::plotwell::FFTPlot const plot = testsupport::plotwell::DrawFFTPlot(TheChart(), selection, type == ptFFT);
         real = plot.real;
         imaginary = plot.imaginary;
         record = plot.record;
         value_axis = plot.value_axis;
         phase_axis = plot.phase_axis;
         bin_axis = plot.bin_axis;
         phase_bin_axis = plot.phase_bin_axis;
      }
   };

   TEST_F(FFTPropertiesTest, AComplexOutputNamesItsPagesAndApplyRefusesAMaximumNotAboveTheMinimum)
   {
      Draw();
      TFFTSelectionForm dialog;
      // Each FFT test gives the dialog its type and model before the selection, because taking the
      // selection already fills the pages and may change the selection's flags.
      dialog.SetGraphType(ptFFT);
      dialog.SetGraphModel(model);
      dialog.SetViewSelection(selection);
      // Drops what the preparations sent, so the counts after Run cover only the dialog's own
      // messages.
      heard.heard.clear();
      int const result = Run<TFFTSelectionForm>(dialog, [&](TFFTSelectionForm &shown) {
         EXPECT_EQ(shown.GetTitle(), "Selection Properties");
         EXPECT_EQ(shown.GetParent(), frame.get()) << "stands over the graph";
         ExpectFits(shown, TFFTSelectionForm::DesignWidth, TFFTSelectionForm::DesignHeight);
         ASSERT_EQ(shown.PageControl->GetPageCount(), 4u);
         EXPECT_EQ(shown.PageControl->GetPageText(1), "Real");
         EXPECT_EQ(shown.PageControl->GetPageText(2), "Imaginary");
         EXPECT_EQ(shown.PageControl->GetPageText(3), "X Axis");
         EXPECT_EQ(shown.SelectionNameEdit->GetValue(), "Band");
         EXPECT_FALSE(shown.RandomRowColorRadioButton->IsEnabled()) << "a flat chart draws one plot";
         EXPECT_EQ(shown.Y.MaxValueNumberEdit->Value(), 20);
         // The bin axis itself runs from 0 to 2, and the dialog shows each limit one higher, as 1
         // to 3.
         EXPECT_EQ(shown.X.MinValueNumberEdit->Value(), 1) << "bins counted from 1";
         EXPECT_EQ(shown.X.MaxValueNumberEdit->Value(), 3);
         Shot(shown, "fft-selection-properties.png");
         shown.PageControl->SetSelection(1);
         Shot(shown, "fft-selection-properties-axis.png");
         // Help depends on the page in front: F1 on the first axis page gives 621, the button on
         // the X axis page 622 and on the first page 620. The list is compared in that order after
         // Run.
         testsupport::press_hook(&shown, WXK_F1);
         shown.PageControl->SetSelection(3);
         click(shown.HelpButton);
         shown.PageControl->SetSelection(0);
         click(shown.HelpButton);

         // Min 5, max 5: refused, nothing changes.
         Limits(shown.Y.MaxValueNumberEdit, shown.Y.MinValueNumberEdit, shown.Y.ApplyButton, "5", "5");
         // Equal limits count as refused too, since the maximum must be strictly above the
         // minimum.
         EXPECT_EQ(messages, std::vector<std::string>{"The maximum axis value must be greater than the minimum axis value"});
         EXPECT_EQ(value_axis->Minimum(), 10);
         EXPECT_EQ(value_axis->Maximum(), 20);
         EXPECT_EQ(shown.Y.MaxValueNumberEdit->Value(), 20) << "the edits show the axis again";
         // Max 3, min 1 on an axis of 10 to 20.
         Limits(shown.Y.MaxValueNumberEdit, shown.Y.MinValueNumberEdit, shown.Y.ApplyButton, "3", "1");
         // The new maximum of 3 lies below the old minimum of 10, so the limits have to be judged
         // against each other and not against the axis as it stands. A setter that moved one end
         // first and checked it against the other would fail here.
         EXPECT_EQ(value_axis->Minimum(), 1);
         EXPECT_EQ(value_axis->Maximum(), 3);
         // Still the one message from the refusal, so these limits were taken without complaint.
         EXPECT_EQ(messages.size(), 1u);
         // An X minimum of 1 is the bin axis's 0, on both plots' bin axes.
         Limits(shown.X.MaxValueNumberEdit, shown.X.MinValueNumberEdit, shown.X.ApplyButton, "3", "1");
         // Typed 1 and 3 become 0 and 2, the reverse of the shift used for showing them. The
         // second plot has a bin axis of its own, which must follow or the two plots would cover
         // different bins.
         EXPECT_EQ(bin_axis->Minimum(), 0);
         EXPECT_EQ(bin_axis->Maximum(), 2);
         EXPECT_EQ(phase_bin_axis->Minimum(), 0);
         EXPECT_EQ(phase_bin_axis->Maximum(), 2);
         // A negative maximum clears the logarithmic scale.
         value_axis->Logarithmic = true;
         // The dialog filled its box before the axis was made logarithmic, so the box is brought
         // into line by hand.
         shown.Y.LogarithmicCheckbox->SetValue(true);
         Limits(shown.Y.MaxValueNumberEdit, shown.Y.MinValueNumberEdit, shown.Y.ApplyButton, "-2", "-8");
         EXPECT_FALSE(value_axis->Logarithmic.Get());
         EXPECT_FALSE(shown.Y.LogarithmicCheckbox->GetValue());
         // A range of -8 to -2 has no logarithm, so the box must also be locked, or the user could
         // tick it again.
         EXPECT_FALSE(shown.Y.LogarithmicCheckbox->IsEnabled());
         EXPECT_EQ(value_axis->Minimum(), -8);
         click(shown.OkButton);
      });
      EXPECT_EQ(result, wxID_OK);
      EXPECT_EQ(help, (std::vector<std::int32_t>{621, 622, 620}));
      // However many limits were applied, the observers hear of one edit, tagged with this
      // selection, and of one redraw.
      EXPECT_EQ(heard.TagsOf(ViewMessage::SelectionEdited), std::vector<TObserverTag>{InterfaceTag(selection)});
      EXPECT_EQ(heard.TagsOf(ViewMessage::Redraw).size(), 1u);
   }

   TEST_F(FFTPropertiesTest, DrawEveryIsHeldToItsRangeAndMarksReachEverySeriesOfTheSelection)
   {
      Draw();
      TFFTSelectionForm dialog;
      dialog.SetGraphType(ptFFT);
      dialog.SetGraphModel(model);
      dialog.SetViewSelection(selection);
      int const result = Run<TFFTSelectionForm>(dialog, [&](TFFTSelectionForm &shown) {
         struct Case
         {
            char const *typed;
            int every;
         };
         // The value is held to 1 to 500: 0 is raised to 1, 900 is cut to 500 and 7 passes
         // unchanged. The edit's text must be corrected as well, so the user sees the number in
         // force.
         for(Case const &each: {Case{"0", 1}, Case{"900", 500}, Case{"7", 7}})
         {
            // Only the text is set, with no click and no change of focus after it, so the value
            // has to be limited and passed on as it is typed.
            shown.seDrawEvery->Edit()->SetValue(each.typed);
            EXPECT_EQ(shown.seDrawEvery->GetValue(), each.every) << each.typed;
            EXPECT_EQ(shown.seDrawEvery->GetText(), IntToStr(each.every)) << each.typed;
            EXPECT_EQ(real->Marks.DrawEvery.Get(), each.every) << each.typed;
            EXPECT_EQ(imaginary->Marks.DrawEvery.Get(), each.every) << each.typed;
            EXPECT_EQ(selection->GetMarksDrawEvery(), each.every) << each.typed;
         }
         // The third series belongs to neither of the two flat plots, so checking it shows that
         // marks go to the whole selection and not just to the real and imaginary parts.
         Check(shown.cbShowMarks, true);
         for(Chart::Series *series: {real, imaginary, record})
            EXPECT_TRUE(series->Marks.Visible.Get());
         // The position in the list stands for the style: entry 2 must arrive as LabelValue in the
         // chart's own enumeration and as smsLabelValue in the selection's.
         shown.cbMarkStyle->SetSelection(2);
         click(shown.cbMarkStyle, wxEVT_CHOICE);
         EXPECT_EQ(record->Marks.Style.Get(), Chart::MarksStyle::LabelValue);
         EXPECT_EQ(selection->GetMarksStyle(), smsLabelValue);
         click(shown.OkButton);
      });
      EXPECT_EQ(result, wxID_OK);
   }

   TEST_F(FFTPropertiesTest, CancelPutsBackNameColourLimitsAndTheMarksOfEveryPlot)
   {
      Draw();
      std::string const name = selection->GetName();
      TColor const color = selection->GetSeriesColor();
      // Starts the series in the selection's colour, so that one saved value serves to check both
      // after Cancel.
      real->Color = color;
      TFFTSelectionForm dialog;
      dialog.SetGraphType(ptFFT);
      dialog.SetGraphModel(model);
      dialog.SetViewSelection(selection);
      int const result = Run<TFFTSelectionForm>(dialog, [&](TFFTSelectionForm &shown) {
         shown.SelectionNameEdit->SetValue("Renamed");
         // The colour dialog is modal as well, so its answer must be waiting before the button is
         // clicked.
         dialogs.Expect(Chart::DialogKind::Colour, Colour(0, 0, 255));
         click(shown.ColorDialogButton);
         EXPECT_EQ(selection->GetSeriesColor(), Chart::RGBColor(0, 0, 255));
         EXPECT_EQ(real->Color.Get(), Chart::RGBColor(0, 0, 255));
         Select(shown.Y.CustomScalingRadioButton);
         Limits(shown.Y.MaxValueNumberEdit, shown.Y.MinValueNumberEdit, shown.Y.ApplyButton, "15", "12");
         // The axis has already moved while the dialog is open. Cancel therefore cannot simply
         // drop the edits; it has to restore values saved beforehand.
         EXPECT_EQ(value_axis->Minimum(), 12);
         Check(shown.cbShowMarks, true);
         EXPECT_TRUE(imaginary->Marks.Visible.Get()) << "the phase plot shows marks too";
         click(shown.CancelButton);
      });
      EXPECT_EQ(result, wxID_CANCEL);
      EXPECT_EQ(selection->GetName(), name);
      EXPECT_EQ(selection->GetSeriesColor(), color);
      EXPECT_EQ(real->Color.Get(), color);
      EXPECT_EQ(value_axis->Minimum(), 10);
      EXPECT_EQ(value_axis->Maximum(), 20);
      for(Chart::Series *series: {real, imaginary, record})
         EXPECT_FALSE(series->Marks.Visible.Get());
      // The selection keeps its own flag beside those of the series, and both must return, or a
      // later redraw from the selection could bring the marks back.
      EXPECT_FALSE(selection->GetShowMarks());
   }

   TEST_F(FFTPropertiesTest, ColouringEachPlotOnAFlatChartComesBackAsColouringEachBin)
   {
      Draw(FFTOption_AmplitudeSpectrum, ptHistogram);
      // Starts with a setting that makes no sense on a flat chart, which draws a single plot:
      // colour by row on, colour by point off.
      selection->SetColorEachRow(true);
      selection->SetColorEachPoint(false);
      TFFTSelectionForm dialog;
      dialog.SetGraphType(ptHistogram);
      dialog.SetGraphModel(model);
      dialog.SetViewSelection(selection);
      // Checked before the dialog is shown, because the switch from rows to points happens when
      // the selection is handed over, not on OK.
      EXPECT_FALSE(selection->GetColorEachRow());
      EXPECT_TRUE(selection->GetColorEachPoint());
      int const result = Run<TFFTSelectionForm>(dialog, [&](TFFTSelectionForm &shown) {
         EXPECT_EQ(shown.PageControl->GetPageCount(), 3u) << "no second plot, no second value axis";
         EXPECT_EQ(shown.PageControl->GetPageText(1), "Y Axis");
         EXPECT_TRUE(shown.RandomColorRadioButton->GetValue());
         click(shown.HelpButton);
         Select(shown.UseSelectionColorRadioButton);
         // Choosing the selection's own colour ends the colouring by point at once, before OK is
         // clicked.
         EXPECT_FALSE(selection->GetColorEachPoint());
         click(shown.OkButton);
      });
      EXPECT_EQ(result, wxID_OK);
      // The first page has a different help context for a histogram, 220 where an FFT gives 620.
      EXPECT_EQ(help, std::vector<std::int32_t>{220});
   }

   // A rainflow plot as the rainflow window draws it.
   struct RainflowPropertiesTest: PropertiesTest
   {
      iViewSelection *selection = nullptr;
      std::unique_ptr<TRainflowAxis> plot;

      RainflowPropertiesTest()
      {
         MakeModel(ptRainflowHistogram, {"Cycles", "RFH,2,3,0,10,0.5", 6});
         selection = testsupport::plotwell::AddOutputSelection(*model, file, 4);
         plot = testsupport::plotwell::DrawRainflowPlot(file, TheChart(), selection);
      }
      // The plot goes first, while the chart, file and model it was drawn from still stand: they
      // belong to the base, whose destructor runs after this one.
      ~RainflowPropertiesTest() override { plot.reset(); }
   };

   TEST_F(RainflowPropertiesTest, ApplyRefusesEqualLimitsAndLowersTheAxisBelowItself)
   {
      Chart::Axis &z = *plot->VerticalAxis();
      // Unlike the FFT dialog, this one is told neither a graph type nor a model; the selection
      // alone is enough.
      TRainflowSelectionForm dialog;
      dialog.SetViewSelection(selection);
      int const result = Run<TRainflowSelectionForm>(dialog, [&](TRainflowSelectionForm &shown) {
         EXPECT_EQ(shown.GetTitle(), "Selection Properties");
         ExpectFits(shown, TRainflowSelectionForm::DesignWidth, TRainflowSelectionForm::DesignHeight);
         EXPECT_EQ(shown.PageControl1->GetPageText(1), "Axes");
         EXPECT_EQ(shown.cbMarkStyle->GetString(2), "Y and Z Value");
         EXPECT_EQ(shown.AxisTitleEdit->GetValue(), "Cycle Count");
         EXPECT_EQ(shown.XAxisTitleEdit->GetValue(), "Amp Bins");
         EXPECT_TRUE(shown.CustomScalingRadioButton->GetValue());
         Shot(shown, "rainflow-selection-properties.png");
         shown.PageControl1->SetSelection(1);
         Shot(shown, "rainflow-selection-properties-axes.png");
         testsupport::press_hook(&shown, WXK_F1);
         Limits(shown.MaxValueNumberEdit, shown.MinValueNumberEdit, shown.ApplyButton, "0", "0");
         EXPECT_EQ(messages, std::vector<std::string>{"The maximum axis value must be greater than the minimum axis value"});
         // After the refusal the edits drop the typed zeros and show the axis's 80 and 100 again.
         EXPECT_EQ(shown.MinValueNumberEdit->Value(), 80) << "the edits show the axis again";
         EXPECT_EQ(shown.MaxValueNumberEdit->Value(), 100);
         EXPECT_EQ(z.Minimum(), 80);
         // The whole new range of 0 to 50 lies below the old one of 80 to 100, so its maximum is
         // under the old minimum. Both ends must still arrive exactly, whichever the dialog sets
         // first.
         Limits(shown.MaxValueNumberEdit, shown.MinValueNumberEdit, shown.ApplyButton, "50", "0");
         EXPECT_EQ(z.Minimum(), 0);
         EXPECT_EQ(z.Maximum(), 50);
         shown.AxisTitleEdit->SetValue("Cycles");
         shown.SelectionNameEdit->SetValue("Strain cycles");
         click(shown.OkButton);
      });
      EXPECT_EQ(result, wxID_OK);
      // Title and name were only typed, never applied with a button, and must be in place once OK
      // has closed the dialog. The name goes to two places, the selection and the title of its
      // series.
      EXPECT_EQ(z.Title.Text.Get(), "Cycles");
      EXPECT_EQ(selection->GetName(), "Strain cycles");
      EXPECT_EQ(selection->GetSeries()->Title.Get(), "Strain cycles");
      EXPECT_EQ(help, std::vector<std::int32_t>{421});
      // The redraw is looked for at the controller here, while the FFT test finds it among the
      // model's observers; the edit message reaches the observers in both.
      EXPECT_EQ(controller.TagsOf(ViewMessage::Redraw).size(), 1u);
      EXPECT_EQ(heard.TagsOf(ViewMessage::SelectionEdited), std::vector<TObserverTag>{InterfaceTag(selection)});
   }

   TEST_F(RainflowPropertiesTest, CancelAfterAColourPutsBackTheSelectionsAndTheTowersColour)
   {
      TColor const color = selection->GetSeriesColor();
      Chart::Series &towers = *selection->GetSeries();
      TRainflowSelectionForm dialog;
      dialog.SetViewSelection(selection);
      int const result = Run<TRainflowSelectionForm>(dialog, [&](TRainflowSelectionForm &shown) {
         dialogs.Expect(Chart::DialogKind::Colour, Colour(200, 0, 0));
         click(shown.ColorDialogButton);
         EXPECT_EQ(towers.Color.Get(), Chart::RGBColor(200, 0, 0));
         // The towers hold the colour twice, as series colour and as the start of their palette,
         // and both have to follow the choice and later the Cancel.
         EXPECT_EQ(towers.PaletteStartColor.Get(), Chart::RGBColor(200, 0, 0));
         EXPECT_EQ(selection->GetSeriesColor(), Chart::RGBColor(200, 0, 0));
         shown.seDrawEvery->Edit()->SetValue("900");
         // The same upper bound of 500 as in the FFT dialog, and again in force as soon as the
         // text changes.
         EXPECT_EQ(towers.Marks.DrawEvery.Get(), 500);
         Check(shown.cbShowMarks, true);
         click(shown.HelpButton);
         click(shown.CancelButton);
      });
      EXPECT_EQ(result, wxID_CANCEL);
      EXPECT_EQ(selection->GetSeriesColor(), color);
      EXPECT_EQ(towers.Color.Get(), color);
      EXPECT_EQ(towers.PaletteStartColor.Get(), color);
      EXPECT_FALSE(towers.Marks.Visible.Get());
      EXPECT_EQ(towers.Marks.DrawEvery.Get(), 5) << "as the selection gave it";
      // No page was chosen in this test, so the button asks for the first page's help, 420; the
      // Axes page gives 421.
      EXPECT_EQ(help, std::vector<std::int32_t>{420});
   }
}
