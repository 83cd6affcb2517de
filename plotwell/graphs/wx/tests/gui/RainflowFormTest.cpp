/*
 * Opens a rainflow window over a file in memory and checks its picture, its record edit, its keys,
 * the dialogs it opens and the messages it sends when it is destroyed. Open comes first in each
 * test, as it creates the form and the model; Add then gives the model a selection for the window
 * to draw. Typing and the setup dialog change that same selection, so the tests read the outcome
 * through the pointer Add returned. The spin edit's delay follows the fixture's clock, moved by
 * After, while the wait before a screenshot takes real time.
 */
#include "plotwell/graphs/wx/RainflowForm.h"

#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/TRainflowAxis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Projection3D.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/graphs/wx/FFTSelectionPanel.h"
#include "plotwell/graphs/wx/ProcessSelectorForm.h"
#include "plotwell/graphs/wx/RainflowSelectionForm.h"
#include "plotwell/graphs/wx/SelectionDialogOpeners.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/GraphPropertiesDialog.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include "testsupport/plotwell/ChartPicture.h"
#include "testsupport/plotwell/MessageRecorder.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/OutputColumns.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::click;
   using testsupport::plotwell::MemoryViewFile;

   // A rainflow window as the controller opens one, over a file of 40
   // records numbered from 0 whose columns 10 to 15 hold a rainflow of 2
   // mean by 3 amplitude bins and 16 to 19 one of 1 by 4. A cell holds
   // 10 + its column's place in the output.
   struct RainflowFormTest: testsupport::plotwell::MessageServicesFixture
   {
      testsupport::ModalAnswers modal;
      testsupport::plotwell::ControllerStandIn controller;
      MemoryViewFile file{"/data/strain.dat"};
      // Becomes null when the window is destroyed, so a test may delete the form itself and the
      // destructor's delete then does nothing.
      wxWeakRef<TRainflowForm> form;
      // Null until Open, so Add can't be called before it.
      iBaseGraphModel *model = nullptr;
      std::vector<std::int32_t> help;

      RainflowFormTest()
      {
         RefillSelectionColors();
         // The outputs lie one after the other from column 2: 8 columns take 2 to 9, the next 6
         // take 10 to 15, the last 4 take 16 to 19.
         testsupport::plotwell::SetOutputFields(file,
            {{"Other", "Smp", 8}, {"Cycles", "RFH,2,3,0,10,0.5", 6}, {"Strain", "RFH,1,4,-5,5,0.25", 4}});
         file.SetLines(40);
         file.cell = [](std::uint32_t row, std::int32_t column) {
            // Row 7 holds 10 + 2 + 2 = 14 in column 12 and 4 + 1 + 1 = 6 in column 17. The
            // remainder of the row number makes neighbouring rows differ, so a plot of the wrong
            // row has other heights.
            return IntToStr(column >= 16 ? 4 + column - 16 + row % 3 : 10 + column - 10 + row % 5);
         };
         file.SetTopRow(1);
         controller.files = {&file};
         controller.active = &file;
         SetHelpViewer([this](THelpCommand, std::int32_t context, std::string const &) { help.push_back(context); });
      }
      ~RainflowFormTest() override
      {
         // Undone after each test, whether or not it registered the dialogs, so that the next one
         // starts without them.
         UnregisterSelectionDialogs();
         SetHelpViewer({});
         delete form.get();
         controller.graph_model = nullptr;
      }

      void Open()
      {
         form = new TRainflowForm(nullptr);
         model = GraphModelCreate("Rainflow1", form.get(), &file);
         model->SetGraphType(ptRainflowHistogram);
         // The form listens before the model has any selection, so it can hear of the first one
         // Add puts in.
         model->Subscribe(form.get());
         controller.graph_model = model;
         form->SetCaption(model->GetName());
         form->SetViewFile(&file);
         form->SetChartTitle(file.GetPlainFilename());
         form->SetGraphModel(model);
         form->Show(true);
         // Show alone doesn't put the window on the screen; events have to run first, and the size
         // checks and pictures need a window that is really there.
         testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); });
         testsupport::pump_wx();
      }
      // The output is an index into the file's process field list, not a column. Rows count from 1
      // and records from 0, so the default row 5 is record 4.
      iViewSelection *Add(std::size_t output, std::uint32_t row = 5)
      {
         iProcessFieldInfo *const info = file.GetProcessFieldList().Get(output);
         iViewSelection *selection = model->NewRowSelection(&file, row, info->GetStartColumn(), info->GetStopColumn());
         // The selection has its columns and its process info before the model gets it, so whoever
         // hears of the new selection finds it complete.
         selection->SetProcessInfo(info);
         model->AddSelection(selection);
         return selection;
      }
      void After(std::uint32_t ms)
      {
         clock.advance(ms);
         TimerPass();
      }
      wxImage ChartPicture() { return testsupport::plotwell::chart_picture(form->ChartView()); }
      static Chart::TColor Pixel(wxImage const &image, Chart::PointF at)
      {
         // Rounded to the nearest pixel, so 12.4 reads pixel 12 and 12.6 reads 13. The point has
         // to lie within the image.
         int const x = static_cast<int>(std::lround(at.X)), y = static_cast<int>(std::lround(at.Y));
         return Chart::RGBColor(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
      }
      // The whole window with its tool bar and status bar, read after the chart painted again.
      void SaveShot(std::string const &name)
      {
         (void)ChartPicture();
         // The buttons drawn in their state now: the desktop's theme fades a
         // control into a new state over a moment. Only the picture waits
         // for it; no test asserts on what it shows.
         form->Refresh();
         form->Update();
         // Real time on purpose: the desktop's fading doesn't follow the fixture's clock, so After
         // couldn't bring it to an end.
         auto const settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
         testsupport::pump_wx_until([&] { return std::chrono::steady_clock::now() > settled; });
         // A frame's client area leaves out its tool bar and status bar, so the window is put
         // together from three pictures.
         wxImage const tools = testsupport::client_picture(*form->GraphToolBar);
         wxImage const client = testsupport::client_picture(*form);
         wxImage const status = testsupport::client_picture(*form->GetStatusBar());
         int const width = std::max({tools.GetWidth(), client.GetWidth(), status.GetWidth()});
         // As wide as the widest part and as high as all three: parts 30, 400 and 20 high give
         // 450, with the status bar pasted at 430.
         wxImage whole(width, tools.GetHeight() + client.GetHeight() + status.GetHeight());
         whole.Paste(tools, 0, 0);
         whole.Paste(client, 0, tools.GetHeight());
         whole.Paste(status, 0, tools.GetHeight() + client.GetHeight());
         // Image handlers are shared by the whole process, so one is added only if no earlier test
         // has done it. wxImage owns it from then on.
         if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
         // SaveFile makes no directories; a directory that is already there is no error.
         std::filesystem::create_directories(GRAPHS_SCREENSHOT_DIR);
         whole.SaveFile(std::string(GRAPHS_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
      }
   };

   TEST_F(RainflowFormTest, TheTowersOfTheRecordStandInTheSelectionsColourInTheTurnedView)
   {
      Open();
      iViewSelection *const selection = Add(0, 5);
      EXPECT_EQ(form->GetTitle(), "Rainflow1");
      wxSize const best = form->GetBestSize();
      EXPECT_GE(form->GetSize().GetWidth(), best.GetWidth());
      EXPECT_GE(form->GetSize().GetHeight(), best.GetHeight());
      for(wxWindow *field: {static_cast<wxWindow *>(form->RecordNumberEdit1), static_cast<wxWindow *>(form->OptionsButton)})
         EXPECT_GE(field->GetSize().GetWidth(), field->GetBestSize().GetWidth()) << field->GetName();
      EXPECT_EQ(form->GraphToolBar->GetToolShortHelp(TRainflowForm::GraphSettings), "Rainflow Histogram Options");
      EXPECT_EQ(form->GraphToolBar->GetToolShortHelp(TRainflowForm::RainflowInfoButton), "Modify Selection");
      // Nothing has been zoomed yet, so there is nothing to undo.
      EXPECT_FALSE(form->GraphToolBar->GetToolEnabled(TRainflowForm::UndoZoomButton));
      EXPECT_TRUE(form->OptionsButton->IsEnabled());
      EXPECT_EQ(form->RecordNumberEdit1->GetText(), "4") << "row 5's record";
      Chart::Chart &chart = form->TeeChart();
      EXPECT_EQ(chart.View3D.Rotation.Get(), 344);
      EXPECT_EQ(form->RotationScrollBar->GetThumbPosition(), RainflowView::RotationBarStart);
      EXPECT_EQ(form->VerticalRotationScrollBar->GetThumbPosition(), RainflowView::ElevationBarStart);

      TRainflowAxis &plot = *form->Logic().GetAxisFor(selection);
      Chart::Series const &towers = *selection->GetSeries();
      wxImage const picture = ChartPicture();
      Chart::Projection3D const view(chart);
      Chart::Axis const &h = *plot.HorizontalAxis(), &v = *plot.VerticalAxis(), &d = chart.DepthAxis();
      // The front of the tower of mean bin 1, amplitude bin 2, halfway up.
      double cell = 0;
      ASSERT_TRUE(towers.GridValue(2, 1, cell));
      // The difference of the two depth positions is the depth of one bin in pixels. The front
      // lies 0.4 of it before the middle of bin 1: 20 pixels for a bin 50 deep.
      double const x = h.ValueToPixel(2), front = d.ValueToPixel(1) - (d.ValueToPixel(1.5) - d.ValueToPixel(0.5)) * 0.4;
      // The foot of a tower is at zero, or at the axis minimum if that is higher: a minimum of -2
      // gives 0, one of 3 gives 3. Halfway between foot and top stays clear of both edges.
      double const y = (v.ValueToPixel(cell) + v.ValueToPixel(std::max(v.Minimum(), 0.0))) / 2;
      // An exact comparison, so the front has to be painted in the plain series colour, without
      // shading.
      EXPECT_EQ(Pixel(picture, view.ToScreen(x, y, front)), towers.Color.Get());
      SaveShot("rainflow.png");
   }

   TEST_F(RainflowFormTest, ATypedRecordMovesThePlotAndTheSpinEditShowsItHalfASecondLater)
   {
      Open();
      iViewSelection *const selection = Add(0, 3);
      form->RecordNumberEdit1->Edit()->SetValue("17");
      // Record 17 is row 18, as records count from 0.
      EXPECT_EQ(selection->GetRowIndex(), 18);
      EXPECT_EQ(form->RecordNumberEdit1->GetText(), "17");
      // Put in without an event, so the wait begun by the typed 17 goes on and ends after 499 + 1
      // ms.
      form->RecordNumberEdit1->Edit()->ChangeValue("017");
      After(499);
      EXPECT_EQ(form->RecordNumberEdit1->GetText(), "017");
      After(1);
      EXPECT_EQ(form->RecordNumberEdit1->GetText(), "17") << "the row's own record number";
      EXPECT_EQ(form->RecordNumberEdit1->GetValue(), 18);
      form->RecordNumberEdit1->Edit()->SetValue("seventeen");
      EXPECT_EQ(selection->GetRowIndex(), 18) << "text that is no number leaves it";
      // The step goes from the value, still 18, although the text in the edit is no number.
      form->RecordNumberEdit1->doIncrement();
      EXPECT_EQ(selection->GetRowIndex(), 19);
   }

   TEST_F(RainflowFormTest, PageKeysWorkTheZoomWithinItsBoundsAndAreTaken)
   {
      Open();
      Add(0);
      Chart::Chart &chart = form->TeeChart();
      // Set to the upper bound straight away: Page Down has to leave it at 160, and Page Up takes
      // it one step down to 159.
      chart.View3D.Zoom = 160;
      testsupport::press_hook(form.get(), WXK_PAGEDOWN);
      EXPECT_EQ(chart.View3D.Zoom.Get(), 160);
      testsupport::press_hook(form.get(), WXK_PAGEUP);
      EXPECT_EQ(chart.View3D.Zoom.Get(), 159);
      testsupport::press_hook(form.get(), WXK_F1);
      EXPECT_EQ(help, std::vector<std::int32_t>{400});
   }

   TEST_F(RainflowFormTest, ModifySelectionEditAndOptionsOpenTheirDialogs)
   {
      RegisterSelectionDialogs();
      Open();
      iViewSelection *const selection = Add(0);
      // Each answer is set up before the event that opens its dialog, because that event doesn't
      // return until the dialog has closed.
      modal.Expect([&](wxDialog &dialog) {
         EXPECT_EQ(dialog.GetTitle(), "Rainflow Setup");
         // A cast to a reference throws when the dialog is of another class, so a wrong dialog
         // can't pass unnoticed.
         auto &setup = dynamic_cast<TProcessSelectorForm &>(dialog);
         setup.ComboBox->SetSelection(1);
         click(setup.ComboBox, wxEVT_CHOICE);
         click(setup.OkButton);
      });
      // The tool's event goes straight to the form, so the test needs no mouse position on the
      // tool bar.
      wxCommandEvent modify(wxEVT_TOOL, TRainflowForm::RainflowInfoButton);
      form->GetEventHandler()->ProcessEvent(modify);
      // Column 16 is where the second rainflow output begins: 2 + 8 + 6.
      EXPECT_EQ(selection->GetStartColumn(), 16u);
      // The new output has 1 mean bin by 4 amplitude bins, and the amplitude bins run along the
      // horizontal axis.
      EXPECT_EQ(selection->GetSeries()->NumXValues.Get(), 4) << "the plot drawn for the new output";

      modal.Expect([&](wxDialog &dialog) {
         auto &properties = dynamic_cast<TRainflowSelectionForm &>(dialog);
         EXPECT_EQ(properties.GetViewSelection(), selection);
         click(properties.CancelButton);
      });
      click(form->FFTSelectionPanel1->EditButton);

      modal.Expect([&](wxDialog &dialog) {
         EXPECT_EQ(dialog.GetTitle(), "Rainflow Histogram Options - Rainflow1");
         EXPECT_NE(dynamic_cast<TGraphPropertiesDialog *>(&dialog), nullptr);
         dialog.EndModal(wxID_OK);
      });
      click(form->OptionsButton);
      // Counts the dialogs, as an answer that was never used would leave its checks unrun.
      EXPECT_EQ(modal.Shown(), 3);
   }

   TEST_F(RainflowFormTest, ClosingTellsTheControllerTheModelThenTheWindow)
   {
      Open();
      Add(0);
      // Declared after Open but destroyed only at the end of the test, so it outlives the form it
      // listens to.
      testsupport::plotwell::MessageRecorder heard;
      form->Subscribe(&heard);
      // Taken while the form lives, because the weak reference is null after the delete.
      // Afterwards it serves only to tell who sent the message.
      iGraphForm *const as_form = form.get();
      delete form.get();
      // Stops the test if a message is missing, as the next lines index both entries.
      ASSERT_EQ(heard.heard.size(), 2u);
      EXPECT_EQ(heard.heard[0], (testsupport::plotwell::Sent{ViewMessage::GraphWindowClosing, InterfaceTag(model)}));
      EXPECT_EQ(heard.heard[1], (testsupport::plotwell::Sent{ViewMessage::GraphWindowDestroyed, InterfaceTag(as_form)}));
   }
}
