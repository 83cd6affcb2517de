/*
 * Drives the FFT and histogram window through real control events and checks what the model, the
 * axes, the chart's pixels and the selection panel then hold. Each test calls Open for one graph
 * type, adds selections to the model over a file held in memory, and then clicks, types, scrolls
 * or sends tool events. The window and its model share that file, and cell values follow a
 * formula, so an expected bar height can be worked out from row and column. Time comes from the
 * fixture's clock where a delay is tested. Dialogs, menus and help are answered by handlers that
 * must be in place before the action that opens them.
 */
#include "plotwell/graphs/wx/FFTForm.h"

#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/SelectionDialogs.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/TCombinedAxis.h"
#include "plotwell/graphs/THistogramAxis.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/graphs/wx/FFTPropertiesDialog.h"
#include "plotwell/graphs/wx/FFTSelectionPanel.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include "testsupport/plotwell/ChartPicture.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/ProcessInfos.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::click;
   using testsupport::plotwell::ControllerStandIn;
   using testsupport::plotwell::MemoryViewFile;

   // Keeps each message it is told with its tag, in order of arrival, so a test can compare both
   // the count and the sequence. The sender is not kept.
   struct Heard: TObserver
   {
      Heard() { SetSubscribedMessages(TMessageSet::All()); }
      void ObserverNotify(TObject *, std::uint32_t message, TObserverTag tag) override { heard.push_back({message, tag}); }
      std::vector<testsupport::plotwell::Sent> heard;
   };

   // The cell of a histogram-like record: bin k of row r holds 10 r + 5 k.
   double Cell(std::uint32_t row, std::int32_t column) { return 10.0 * row + 5.0 * (column - 1); }

   // An FFT or histogram window as the controller opens one, over a file
   // of 40 records numbered from 100 whose columns 2 to 21 hold an output.
   struct FFTFormTest: testsupport::plotwell::MessageServicesFixture
   {
      // The window is held by a weak reference because a test may delete it itself: the reference
      // then turns null and the destructor's delete does nothing. The file and the controller are
      // members of the fixture and so outlive the window.
      ControllerStandIn controller;
      MemoryViewFile file{"/data/spectra.dat"};
      wxWeakRef<TFFTForm> form;
      iBaseGraphModel *model = nullptr;
      testsupport::plotwell::ProcessInfos infos;

      FFTFormTest()
      {
         RefillSelectionColors();
         std::vector<std::string> names{"TIMESTAMP", "RECORD"};
         // Two leading names put Amp(1) at index 2 and Amp(20) at index 21, which is why Cell
         // subtracts one from the column: column 2 is bin 1.
         for(int k = 1; k <= 20; ++k)
            names.push_back("Amp(" + std::to_string(k) + ")");
         file.SetFields(names);
         file.SetLines(40);
         // Rows count from 1, so row 1 is record 100, row 18 is record 117 and row 40 is record
         // 139. Row and record differ on purpose: a test that mixed them up would fail.
         file.record = [](std::uint32_t row) { return row + 99; };
         file.cell = [](std::uint32_t row, std::int32_t column) { return FormatFloat("", Cell(row, column)); };
         // The row that a copy made by the panel's New button is expected to land on.
         file.SetTopRow(3);
         controller.files = {&file};
      }
      ~FFTFormTest() override
      {
         // The window goes while the controller still points to its model; only then is that
         // pointer cleared. Swapping the two would let the window close with no model at the
         // controller.
         delete form.get();
         controller.graph_model = nullptr;
      }

      // Opens the window and leaves it painted. The graph type is set on the form before the model
      // is created, and the form is subscribed before it is handed the file and the model, so it
      // hears what they cause. The wait for the screen matters because later checks read pixel
      // positions and pictures.
      void Open(TProcessType type)
      {
         form = new TFFTForm(nullptr);
         form->SetGraphType(type);
         model = GraphModelCreate(type == ptHistogram ? "Histogram1" : "FFT1", form.get(), &file);
         model->SetGraphType(type);
         model->SetSeriesType(type == ptHistogram ? stHistogram : stBar);
         model->Subscribe(form.get());
         controller.graph_model = model;
         form->SetViewFile(&file);
         form->GetChart()->Title.Text = file.GetPlainFilename();
         form->SetGraphModel(model);
         form->Show(true);
         testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); });
         testsupport::pump_wx();
      }
      // Adds a selection over one row, spanning the columns the process info names. The info is
      // set before the selection joins the model, so observers meet it complete. Tests rely on the
      // newest selection becoming the selected one.
      iViewSelection *Add(iProcessFieldInfo *info, std::uint32_t row = 5)
      {
         iViewSelection *selection = model->NewRowSelection(&file, row, info->GetStartColumn(), info->GetStopColumn());
         selection->SetProcessInfo(info);
         model->AddSelection(selection);
         return selection;
      }
      // The default range gives ten bins a width of (110 - 10) / 10 = 10, so the first bin runs
      // from 10 to 20.
      iProcessFieldInfo *Histogram(std::int32_t bins, double low = 10, double high = 110)
      {
         return infos.Histogram(bins, low, high);
      }
      iProcessFieldInfo *FFT(TFFTOption option, std::int32_t bins) { return infos.FFT(option, bins); }

      // What the chart shows after a repaint that came after every change.
      wxImage ChartPicture() { return testsupport::plotwell::chart_picture(form->ChartView()); }
      // The whole window with its tool bar, read after the chart painted again.
      void SaveShot(std::string const &name)
      {
         // Called for its repaint alone; the picture itself is not needed.
         wxImage const chart = ChartPicture();
         (void)chart;
         // The option controls drawn in their state now: the desktop's
         // theme fades a control into a new state over a moment. Only the
         // picture waits for it; no test asserts on what it shows.
         form->Refresh();
         // Refresh only marks the window as dirty; Update paints it at once, so the fade starts
         // before the wait below.
         form->Update();
         // Measured on the real clock, not the fixture's, because the desktop draws the fade.
         // Events are pumped meanwhile, as a plain sleep would hold back the paints.
         auto const settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
         testsupport::pump_wx_until([&] { return std::chrono::steady_clock::now() > settled; });
         wxImage const tools = testsupport::client_picture(*form->GraphToolBar);
         wxImage const client = testsupport::client_picture(*form);
         // The tool bar is pasted above the client area, so the picture takes the larger width and
         // the sum of the heights.
         wxImage whole(std::max(tools.GetWidth(), client.GetWidth()), tools.GetHeight() + client.GetHeight());
         whole.Paste(tools, 0, 0);
         whole.Paste(client, 0, tools.GetHeight());
         // Handlers stay registered for the whole process, so PNG is added only if an earlier test
         // has not done so. wxImage owns the handler from then on.
         if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
         std::filesystem::create_directories(GRAPHS_SCREENSHOT_DIR);
         whole.SaveFile(std::string(GRAPHS_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
      }
      // The fractions of the position are cut off, not rounded. The point must lie within the
      // image.
      static Chart::TColor Pixel(wxImage const &image, double x, double y)
      {
         int const px = static_cast<int>(x), py = static_cast<int>(y);
         return Chart::RGBColor(image.GetRed(px, py), image.GetGreen(px, py), image.GetBlue(px, py));
      }
   };

   // Checks the starting state before any selection exists, then that no control is squeezed below
   // the size it asks for.
   TEST_F(FFTFormTest, AHistogramWindowStartsAsDesignedAndFitsItsControls)
   {
      Open(ptHistogram);
      EXPECT_EQ(form->GetTitle(), "Histogram");
      EXPECT_EQ(form->HelpContextNumber(), TFFTForm::HistogramHelpContext);
      EXPECT_TRUE(form->CombinedAxisCheckBox->IsShown());
      Chart::Chart &chart = *form->GetChart();
      EXPECT_EQ(chart.Margin(0), 13);
      EXPECT_EQ(chart.Margin(1), 7);
      EXPECT_FALSE(chart.View3D.View3D.Get());
      EXPECT_FALSE(chart.ChartLegend.Visible.Get());
      EXPECT_EQ(chart.LeftAxis().ValueFormat.Get(), "#,##0.00;(#,##0.00)");
      EXPECT_EQ(chart.View3D.Zoom.Get(), 83);
      EXPECT_EQ(chart.View3D.Perspective.Get(), 50);
      EXPECT_EQ(chart.View3D.Elevation.Get(), 360);
      // The bars hold the angle less an offset: 180 here stands for a rotation of 360, and 90 on
      // the vertical bar for the elevation of 360 checked above. The 3-D test moves both and shows
      // the same offsets.
      EXPECT_EQ(form->RotationScrollBar->GetThumbPosition(), 180);
      EXPECT_EQ(form->VerticalRotationScrollBar->GetThumbPosition(), 90);
      EXPECT_FALSE(form->GraphToolBar->GetToolEnabled(TFFTForm::UndoZoomButton));
      EXPECT_EQ(form->GraphToolBar->GetToolShortHelp(TFFTForm::GraphSettings), "Histogram Options");
      EXPECT_EQ(form->SeriesTypeComboBox->GetCount(), 4u);
      EXPECT_EQ(form->SeriesTypeComboBox->GetString(1), "Histogram");
      // The client area must hold at least the sizer's minimum, or controls would be cut off at
      // the edge.
      wxSize const best = form->GetSizer()->GetMinSize();
      EXPECT_GE(form->GetClientSize().GetWidth(), best.GetWidth());
      EXPECT_GE(form->GetClientSize().GetHeight(), best.GetHeight());
      for(wxWindow *control: std::initializer_list<wxWindow *>{form->RecordNumberEdit1, form->SeriesTypeComboBox,
             form->OptionsButton, form->CombinedAxisCheckBox, form->ShowValuesRadioButton})
         EXPECT_GE(control->GetSize().GetWidth(), control->GetBestSize().GetWidth()) << control->GetName();
      EXPECT_FALSE(form->RotationScrollBar->IsShown()) << "only in 3-D view";
   }

   TEST_F(FFTFormTest, HistogramBarsStandInTheirColoursWithTheirRangesAsLabels)
   {
      Open(ptHistogram);
      iViewSelection *selection = Add(Histogram(10));
      // The click sends the event that changes the model. SetValue sends none; it only brings the
      // button's own state in line, so the flag checked next comes from the click.
      click(form->ShowValuesRadioButton, wxEVT_RADIOBUTTON);
      form->ShowValuesRadioButton->SetValue(true);
      EXPECT_TRUE(model->GetShowValues());
      Chart::Series &series = *selection->GetSeries();
      // The first bin of the default range, 10 to 20, in exponent form with a line break between
      // its bounds.
      EXPECT_EQ(series.Label(0), "1.00E+001 \rto 2.00E+001");
      wxImage picture = ChartPicture();
      // Kept by reference: the pixel positions are asked for after each picture, so they follow
      // the scale the chart was last painted with.
      Chart::Axis const &h = series.HorizAxis(), &v = series.VertAxis();
      // Colouring each bin: the palette; a bar's middle at half its height.
      for(std::size_t k: {0u, 4u, 9u})
         EXPECT_EQ(Pixel(picture, h.ValueToPixel(static_cast<double>(k)), v.ValueToPixel(series.YValue(k) / 2)),
            Chart::PaletteColor(k))
            << k;
      EXPECT_TRUE(form->OptionsButton->IsEnabled());
      EXPECT_TRUE(form->SeriesTypeComboBox->IsEnabled());
      EXPECT_TRUE(form->RecordNumberEdit1->IsEnabled());
      SaveShot("histogram.png");
      // In the selection's colour when it colours no bin of its own.
      selection->SetColorEachPoint(false);
      // The change is announced through SelectionChanged before the next picture. Bin 3 is then
      // checked because with palette colouring it would show a colour of its own.
      selection->SetSeriesColor(Chart::RGBColor(0, 128, 64));
      model->SelectionChanged(selection);
      picture = ChartPicture();
      EXPECT_EQ(Pixel(picture, h.ValueToPixel(3), v.ValueToPixel(series.YValue(3) / 2)), Chart::RGBColor(0, 128, 64));
   }

   // A complex output gets two axis pairs, real above and imaginary below. The test checks their
   // positions in pixels, then switches to 3-D and turns the view.
   TEST_F(FFTFormTest, AComplexOutputStandsInTwoBandsTheImaginaryBelowWithTheBinLabels)
   {
      Open(ptFFT);
      EXPECT_EQ(form->GetTitle(), "FFT");
      EXPECT_FALSE(form->CombinedAxisCheckBox->IsShown());
      iViewSelection *selection = Add(FFT(FFTOption_FFT, 12));
      THistogramAxis *primary = form->Logic().GetAxisFor(selection);
      THistogramAxis *phase = form->Logic().GetSecondaryAxisFor(selection);
      ASSERT_NE(primary, nullptr);
      ASSERT_NE(phase, nullptr);
      Chart::Chart &chart = *form->GetChart();
      Chart::PlotRectangle const plot = chart.PlotRect();
      EXPECT_EQ(primary->VerticalAxis()->Title.Text.Get(), "Real");
      EXPECT_EQ(phase->VerticalAxis()->Title.Text.Get(), "Imaginary");
      EXPECT_EQ(primary->VerticalAxis()->IStartPos(), plot.Top);
      // Turns a percentage of the plot's height into pixels. With a height of 300, 50 gives 150
      // and 54 gives 162, so the bands stand 12 pixels apart. nearbyint rounds halves to even by
      // default: a height of 301 gives 150.5 and so 150.
      auto percent = [&](double p) { return static_cast<int>(std::nearbyint(p / 100 * plot.Height())); };
      EXPECT_EQ(primary->VerticalAxis()->IEndPos(), plot.Top + percent(50));
      // A vertical axis is measured down from the plot's top, but the horizontal one up from its
      // bottom, hence the subtraction. At an odd height the two can differ by a pixel.
      EXPECT_EQ(primary->HorizontalAxis()->PosAxis(), plot.Bottom - percent(50));
      EXPECT_EQ(phase->VerticalAxis()->IStartPos(), plot.Top + percent(54));
      EXPECT_EQ(phase->HorizontalAxis()->PosAxis(), plot.Bottom);
      // Both bands share the bins, so only the lower one carries the labels.
      EXPECT_FALSE(primary->HorizontalAxis()->Labels.Get());
      EXPECT_TRUE(phase->HorizontalAxis()->Labels.Get());
      EXPECT_EQ(chart.Panning.Get(), Chart::PanningMode::None);
      EXPECT_EQ(form->SeriesTypeComboBox->GetSelection(), 3) << "FFT bars";

      // The 3-D view of the last five records, turned by its bars.
      form->ThreeDViewCheckbox->SetValue(true);
      click(form->ThreeDViewCheckbox, wxEVT_CHECKBOX);
      EXPECT_TRUE(chart.View3D.View3D.Get());
      EXPECT_EQ(primary->ThreeDSeries().size(), 5u);
      EXPECT_TRUE(form->RotationScrollBar->IsShown());
      EXPECT_TRUE(form->NumberOfPlotsNumberEdit->IsEnabled());
      form->RotationScrollBar->SetThumbPosition(164);
      // SetThumbPosition sends no event, so the scroll is made by hand with the same position as
      // the thumb.
      wxScrollEvent turn(wxEVT_SCROLL_THUMBTRACK, form->RotationScrollBar->GetId(), 164, wxHORIZONTAL);
      turn.SetEventObject(form->RotationScrollBar);
      form->RotationScrollBar->GetEventHandler()->ProcessEvent(turn);
      // The thumb's 164 plus 180 gives 344.
      EXPECT_EQ(chart.View3D.Rotation.Get(), 344);
      wxScrollEvent tilt(wxEVT_SCROLL_THUMBTRACK, form->VerticalRotationScrollBar->GetId(), 75, wxVERTICAL);
      tilt.SetEventObject(form->VerticalRotationScrollBar);
      form->VerticalRotationScrollBar->GetEventHandler()->ProcessEvent(tilt);
      // The thumb's 75 plus 270 gives 345; the starting 90 gives 360 in the same way.
      EXPECT_EQ(chart.View3D.Elevation.Get(), 345);
      SaveShot("fft-3d.png");
   }

   // Without the combined axis one histogram shows at a time. Both the axis and the series of the
   // first must be off, and the second takes the plot's full height, to 100 percent.
   TEST_F(FFTFormTest, ASecondHistogramHidesTheFirst)
   {
      Open(ptHistogram);
      iViewSelection *first = Add(Histogram(10));
      iViewSelection *second = Add(Histogram(5, 0, 50));
      EXPECT_FALSE(form->Logic().GetAxisFor(first)->GetVisible());
      EXPECT_FALSE(first->GetSeries()->Active.Get());
      EXPECT_TRUE(form->Logic().GetAxisFor(second)->GetVisible());
      EXPECT_DOUBLE_EQ(form->Logic().GetAxisFor(second)->VerticalAxis()->EndPosition.Get(), 100);
   }

   // Separates two effects of typing: the selection moves at once, while the spin edit's own value
   // follows after a delay.
   TEST_F(FFTFormTest, ATypedRecordMovesTheSelectionAndTheSpinEditShowsItTwentyMillisecondsLater)
   {
      Open(ptFFT);
      iViewSelection *selection = Add(FFT(FFTOption_AmplitudeSpectrum, 8), 5);
      TWinSpinEdit &spin = *form->RecordNumberEdit1;
      // The range and the value are row numbers, 1 to 40; only the text shows record numbers. Row
      // 5 therefore reads 104.
      EXPECT_EQ(spin.GetMin(), 1);
      EXPECT_EQ(spin.GetMax(), 40);
      EXPECT_EQ(spin.GetValue(), 5);
      EXPECT_EQ(spin.GetText(), "104") << "the row's record number";
      // Record 117 is row 18.
      spin.Edit()->SetValue("117");
      // Checked before the clock moves, so the selection does not wait for the timer. The first
      // bar is then 10 * 18 + 5 = 185.
      EXPECT_EQ(selection->GetRowIndex(), 18);
      EXPECT_EQ(selection->GetSeries()->YValue(0), Cell(18, 2));
      // One millisecond short of the delay. The timers are run and must change nothing, then the
      // last millisecond makes the value due.
      clock.advance(FFTView::BacksetDelay - 1);
      TimerPass();
      EXPECT_NE(spin.GetValue(), 18) << "not before 20 ms";
      clock.advance(1);
      TimerPass();
      EXPECT_EQ(spin.GetValue(), 18);
      EXPECT_EQ(spin.GetText(), "117");
      // A step of the arrows.
      spin.doIncrement();
      // A step goes by row, from 18 to 19, and the first bar becomes 195.
      EXPECT_EQ(selection->GetRowIndex(), 19);
      EXPECT_EQ(selection->GetSeries()->YValue(0), Cell(19, 2));
   }

   // One undo must skip the range left by the first zoom and go back to the one before it.
   TEST_F(FFTFormTest, TwoZoomsAndAnUndoRestoreTheRangesBeforeTheFirst)
   {
      Open(ptHistogram);
      iViewSelection *selection = Add(Histogram(10));
      Chart::Axis &v = selection->GetSeries()->VertAxis();
      Chart::Axis &h = selection->GetSeries()->HorizAxis();
      // Copied as numbers before any zoom, since the axes are references and change with the
      // drags.
      double const low = v.Minimum(), high = v.Maximum(), from = h.Minimum(), to = h.Maximum();
      Chart::ZoomPanTool &zoom = form->ChartView().Zooming();
      // Each pair is one drag from upper left to lower right, given in pixels of the chart.
      zoom.LeftDown(120, 60);
      zoom.LeftUp(500, 300);
      zoom.LeftDown(150, 80);
      zoom.LeftUp(300, 200);
      EXPECT_TRUE(form->GraphToolBar->GetToolEnabled(TFFTForm::UndoZoomButton));
      // Shows that the drags really zoomed; otherwise the comparisons after the undo could pass
      // with nothing undone.
      EXPECT_NE(v.Minimum(), low);
      wxCommandEvent undo(wxEVT_TOOL, TFFTForm::UndoZoomButton);
      form->GetEventHandler()->ProcessEvent(undo);
      EXPECT_FALSE(form->GraphToolBar->GetToolEnabled(TFFTForm::UndoZoomButton));
      EXPECT_DOUBLE_EQ(v.Minimum(), low);
      EXPECT_DOUBLE_EQ(v.Maximum(), high);
      EXPECT_DOUBLE_EQ(h.Minimum(), from);
      EXPECT_DOUBLE_EQ(h.Maximum(), to);
   }

   // Page Down takes the starting zoom of 83 to 84. At 40, the lower bound, Page Up leaves it as
   // it is.
   TEST_F(FFTFormTest, PageKeysZoomTheThreeDViewWithinItsBoundsAndAreTaken)
   {
      Open(ptFFT);
      Chart::Chart &chart = *form->GetChart();
      testsupport::press_hook(form.get(), WXK_PAGEDOWN);
      EXPECT_EQ(chart.View3D.Zoom.Get(), 84);
      chart.View3D.Zoom = 40;
      testsupport::press_hook(form.get(), WXK_PAGEUP);
      EXPECT_EQ(chart.View3D.Zoom.Get(), 40);
   }

   TEST_F(FFTFormTest, OptionsOpenTheHistogramOptionsOnTheSelectedSelectionsAxis)
   {
      Open(ptHistogram);
      testsupport::ModalAnswers modal;
      std::vector<std::int32_t> help;
      // The handler captures a local vector by reference, so it must be taken out again before the
      // test ends.
      SetHelpViewer([&](THelpCommand, std::int32_t context, std::string const &) { help.push_back(context); });
      click(form->OptionsButton);
      EXPECT_EQ(modal.Shown(), 0) << "no selection, no axis: nothing opens";
      iViewSelection *selection = Add(Histogram(10));
      // Queued before the click, because the click returns only once the modal dialog has closed.
      // The cast to a reference throws if some other dialog opens, which fails the test. OK comes
      // last as it ends the dialog.
      modal.Expect([&](wxDialog &shown) {
         auto &dialog = dynamic_cast<TFFTPropertiesDialog &>(shown);
         EXPECT_EQ(dialog.GetTitle(), "Histogram Options - Histogram");
         EXPECT_EQ(dialog.GetHelpContextNumber(), 210);
         EXPECT_EQ(dialog.GetHistogramAxis(), form->Logic().GetAxisFor(selection));
         click(dialog.HelpButton);
         click(dialog.OkButton);
      });
      click(form->OptionsButton);
      EXPECT_EQ(help, (std::vector<std::int32_t>{210}));
      SetHelpViewer({});
   }

   TEST_F(FFTFormTest, ModifySelectionOpensTheSetupOfTheGraphTypeAndClosingTellsTheController)
   {
      Open(ptFFT);
      std::vector<iBaseGraphModel *> asked;
      // The registration is shared beyond this test and the handler holds a reference to a local,
      // so it is replaced with nullptr as soon as the event has been processed.
      RegisterSelectionDialog(ptFFT, TSelectionDialog::Setup,
         [&](TSelectionDialogRequest const &request) { asked.push_back(request.Model); });
      wxCommandEvent modify(wxEVT_TOOL, TFFTForm::FFTInfoButton);
      form->GetEventHandler()->ProcessEvent(modify);
      RegisterSelectionDialog(ptFFT, TSelectionDialog::Setup, nullptr);
      EXPECT_EQ(asked, (std::vector<iBaseGraphModel *>{model}));

      Heard heard;
      form->Subscribe(&heard);
      // Taken before the delete, since the weak reference is null afterwards. It serves below as
      // the expected tag.
      iGraphForm *const as_form = form.get();
      delete form.get();
      // The count is checked with ASSERT because the next lines index the vector. The closing
      // message carries the model and must come before the destroyed message, which carries the
      // form.
      ASSERT_EQ(heard.heard.size(), 2u);
      EXPECT_EQ(heard.heard[0], (testsupport::plotwell::Sent{ViewMessage::GraphWindowClosing, InterfaceTag(model)}));
      EXPECT_EQ(heard.heard[1], (testsupport::plotwell::Sent{ViewMessage::GraphWindowDestroyed, InterfaceTag(as_form)}));
   }

   // ---- the selection panel

   struct FFTPanelTest: FFTFormTest
   {
      TFFTSelectionPanel &Panel() { return *form->FFTSelectionPanel1; }
      // Hands a press straight to the panel's event handler, so neither the real pointer nor the
      // window's place on the screen matters. The button flags are set to agree with the event's
      // type.
      void Press(wxEventType type, wxPoint at)
      {
         wxMouseEvent event(type);
         event.SetEventObject(&Panel());
         event.SetPosition(at);
         event.m_rightDown = type == wxEVT_RIGHT_DOWN;
         event.m_leftDown = type == wxEVT_LEFT_DOWN;
         Panel().GetEventHandler()->ProcessEvent(event);
      }
   };

   // Starts with the second selection chosen, so a press that wrongly reached the first row would
   // show.
   TEST_F(FFTPanelTest, ClicksBesideTheRowsChangeNothingAndAboveTheFirstSelectIt)
   {
      Open(ptHistogram);
      iViewSelection *first = Add(Histogram(10));
      iViewSelection *second = Add(Histogram(5));
      model->SetSelectedSelection(second);
      TSelectionPanelGeometry const &g = Panel().Geometry();
      // A point 20 pixels beyond the check boxes' column, where a press counts for the row's text.
      int const text_x = g.LeftMargin + 2 * g.RowMargin + g.CheckboxWidth + 20;
      // The check boxes' column.
      Press(wxEVT_LEFT_DOWN, {g.LeftMargin + 2, (g.RowTop(0) + g.RowBottom(0)) / 2});
      EXPECT_EQ(model->GetSelectedSelection(), second);
      // Below the last row.
      Press(wxEVT_LEFT_DOWN, {text_x, g.RowBottom(1) + g.RowHeight + g.RowMargin + 2});
      EXPECT_EQ(model->GetSelectedSelection(), second);
      // In the top margin, above the first row.
      Press(wxEVT_LEFT_DOWN, {text_x, g.TopMargin + 1});
      EXPECT_EQ(model->GetSelectedSelection(), first);
      EXPECT_TRUE(form->Logic().GetAxisFor(first)->GetVisible());
      EXPECT_FALSE(form->Logic().GetAxisFor(second)->GetVisible());
      // A right click selects and opens the row's menu.
      testsupport::DialogAnswers answers;
      // The answer must be waiting before the press, because the menu opens while the press is
      // handled. wxID_NONE closes it without a command, so the selections stay as they are.
      answers.Choose(wxID_NONE);
      Press(wxEVT_RIGHT_DOWN, {text_x, (g.RowTop(1) + g.RowBottom(1)) / 2});
      EXPECT_EQ(model->GetSelectedSelection(), second);
      ASSERT_EQ(answers.Asked().size(), 1u);
      EXPECT_EQ(answers.Asked()[0].Text, "Edit Selection\nDelete Selection\nSelection Summary\n");
   }

   // The boxes exist from the moment a selection is added, but stay hidden until the combined axis
   // is switched on.
   TEST_F(FFTPanelTest, CheckBoxesShowOnlyCombinedAndALowPanelKeepsThemWhereTheyWere)
   {
      Open(ptHistogram);
      iViewSelection *first = Add(Histogram(10));
      Add(Histogram(5));
      EXPECT_EQ(Panel().CheckboxCount(), 2u);
      wxCheckBox *box = Panel().CheckboxOf(first);
      ASSERT_NE(box, nullptr);
      EXPECT_FALSE(box->IsShown());
      form->CombinedAxisCheckBox->SetValue(true);
      click(form->CombinedAxisCheckBox, wxEVT_CHECKBOX);
      EXPECT_TRUE(Panel().UsingCombinedAxis());
      EXPECT_TRUE(box->IsShown());
      wxPoint const placed = box->GetPosition();
      // Hiding a selection through its box takes it off the combined axis.
      box->SetValue(false);
      // Setting the box's value sends no event; the click is what hides the selection.
      click(box, wxEVT_CHECKBOX);
      EXPECT_FALSE(first->GetVisible());
      EXPECT_EQ(form->Logic().CombinedAxis()->GetSeriesFor(first), nullptr);
      // Lower than 200 pixels the boxes stay put.
      Panel().SetSize(Panel().GetSize().GetWidth(), 200);
      Panel().Scrollbar->SetThumbPosition(50);
      wxScrollEvent scrolled(wxEVT_SCROLL_CHANGED, Panel().Scrollbar->GetId(), 50, wxVERTICAL);
      scrolled.SetEventObject(Panel().Scrollbar);
      Panel().Scrollbar->GetEventHandler()->ProcessEvent(scrolled);
      // The place noted when the boxes first appeared must survive both the resizing and the
      // scroll.
      EXPECT_EQ(box->GetPosition(), placed);
   }

   TEST_F(FFTPanelTest, NewCopiesTheSelectedSelectionAtTheGridsRowAndOpensTheSetup)
   {
      Open(ptFFT);
      std::vector<bool> naming;
      // Notes for each opening whether the setup was asked to name the selection. The handler
      // refers to a local and is unregistered below, once the second New is done.
      RegisterSelectionDialog(ptFFT, TSelectionDialog::Setup,
         [&](TSelectionDialogRequest const &request) { naming.push_back(request.NameSelection); });
      // Without a selected selection: no copy, the setup alone.
      click(Panel().NewButton);
      EXPECT_TRUE(model->GetSelections().empty());
      EXPECT_EQ(naming, (std::vector<bool>{true}));
      // Stands on row 9 while the grid's top row is 3, so the copy's row tells which of the two
      // was used.
      iViewSelection *source = Add(FFT(FFTOption_PowerSpectrum, 6), 9);
      click(Panel().NewButton);
      RegisterSelectionDialog(ptFFT, TSelectionDialog::Setup, nullptr);
      ASSERT_EQ(model->GetSelections().size(), 2u);
      iViewSelection *copy = model->GetSelectedSelection();
      EXPECT_NE(copy, source);
      EXPECT_EQ(copy->GetStartRow(), 3u) << "the grid's top row";
      EXPECT_EQ(copy->GetRowIndex(), 3);
      // The copy takes its settings from the source but not its colour, so the two can be told
      // apart in the chart.
      EXPECT_NE(copy->GetSeriesColor(), source->GetSeriesColor());
      EXPECT_EQ(naming.size(), 2u);
      // Edit without a properties dialog registered does nothing; Delete removes.
      click(Panel().EditButton);
      click(Panel().DeleteButton);
      // Of source and copy one is left: the copy was the selected selection when Delete was
      // clicked.
      EXPECT_EQ(model->GetSelections().size(), 1u);
   }

   TEST_F(FFTPanelTest, FoldingAndUnfoldingGiveTheWidthBack)
   {
      Open(ptHistogram);
      Add(Histogram(10));
      // Read before folding, as the panel's size is overwritten by the folded width.
      int const width = Panel().GetSize().GetWidth();
      Panel().SetHidden(true);
      EXPECT_EQ(Panel().GetSize().GetWidth(), TSelectionPanelFold::FoldedWidth);
      EXPECT_FALSE(Panel().NewButton->IsShown());
      Panel().SetHidden(false);
      EXPECT_EQ(Panel().GetSize().GetWidth(), width);
      EXPECT_TRUE(Panel().NewButton->IsShown());
   }
}

namespace
{
   // Moving the cursor puts values in the rows in place of titles, and a change of the selection
   // brings the titles back.
   TEST_F(FFTPanelTest, CursorValuesShowUntilTheNextRepaintAndEditWaitsForItsDialog)
   {
      Open(ptFFT);
      iViewSelection *selection = Add(FFT(FFTOption_AmplitudeSpectrum, 6));
      selection->SetCursorValue(12.345);
      // The value is stored on the selection first; the message only tells the panel to show it.
      model->NotifySubscribers(nullptr, ViewMessage::CursorMoved, 2);
      EXPECT_TRUE(Panel().CursorValuesShown());
      model->SelectionChanged(selection);
      EXPECT_FALSE(Panel().CursorValuesShown()) << "the titles again";

      std::vector<iViewSelection *> edited;
      RegisterSelectionDialog(ptFFT, TSelectionDialog::Properties,
         [&](TSelectionDialogRequest const &request) { edited.push_back(request.Selection); });
      click(Panel().EditButton);
      RegisterSelectionDialog(ptFFT, TSelectionDialog::Properties, nullptr);
      // Edit must ask for the properties dialog exactly once, with the selected selection.
      EXPECT_EQ(edited, (std::vector<iViewSelection *>{selection}));
   }
}
