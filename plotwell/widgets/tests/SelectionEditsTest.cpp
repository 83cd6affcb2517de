/*
 * Drives the edit objects behind the FFT, rainflow and XY options against headless charts and
 * checks what their calls write to selections, series, axes and the page view. A fixture builds
 * the chart and hands it to the edit. A case then takes a snapshot with Start or Store, makes a
 * change, and ends with Restore or Accept. The State functions flatten the settings to text, so
 * one string comparison covers a whole chart. Refused input is seen through the recording view and
 * through a process-wide message box hook, which the fixtures set and clear again.
 */
#include "plotwell/widgets/SelectionEdits.h"

#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/TRainflowAxis.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/PlainMessage.h"

#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/plotwell/MessageRecorder.h"
#include "testsupport/plotwell/OutputColumns.h"
#include "testsupport/plotwell/SpectrumPlots.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::MemoryViewFile;

   // The axis pages as the edit leaves them: the last word it said of each.
   struct PagesSeen: iAxisEditView
   {
      // Each int has three readings: -1 means the edit said nothing about that control, 0 and 1
      // are the last false or true it sent. The cases rely on the difference between "left alone"
      // and "told to untick".
      struct Page
      {
         int logarithmic_checked = -1, logarithmic_enabled = -1, limits_enabled = -1;
         double maximum = -1;
      };
      // Read with operator[], so asking for an axis the edit did not mention creates a fresh page
      // of -1 values instead of failing.
      std::map<TEditAxis, Page> pages;
      // Counts the calls that ask for a refresh of the whole view. The limit cases expect exactly
      // one when input is refused and none when it is applied.
      int reflected = 0;

      void ReflectAll() override { ++reflected; }
      void ShowLogarithmic(TEditAxis axis, bool checked) override { pages[axis].logarithmic_checked = checked; }
      void EnableLogarithmic(TEditAxis axis, bool enabled) override { pages[axis].logarithmic_enabled = enabled; }
      void EnableLimits(TEditAxis axis, bool enabled) override { pages[axis].limits_enabled = enabled; }
      void ShowMaximum(TEditAxis axis, double value) override { pages[axis].maximum = value; }
   };

   // What Cancel is to put back, written out so that a difference shows.
   std::string AxisText(Chart::Axis const &axis)
   {
      std::ostringstream out;
      // A custom axis from 10 to 20 with a visible title "Volts" reads "custom 10..20 title[shown
      // Volts]". The log and exp marks appear just when they are set. Numbers go out in the
      // stream's default precision, so limits that differ past the sixth significant digit would
      // read the same.
      out << (axis.Automatic ? "auto " : "custom ") << axis.Minimum() << ".." << axis.Maximum()
          << (axis.Logarithmic ? " log" : "") << (axis.LabelsExponent ? " exp" : "") << " title["
          << (axis.Title.Visible ? "shown " : "") << axis.Title.Text.Get() << "]";
      return out.str();
   }

   std::string MarksText(Chart::Series const &series)
   {
      std::ostringstream out;
      out << "colour " << series.Color.Get() << " marks[" << series.Marks.Visible.Get() << " "
          << series.Marks.DrawEvery.Get() << " " << static_cast<int>(series.Marks.Shape.Get()) << " "
          << series.Marks.Transparent.Get() << " " << series.Marks.Color.Get() << " "
          << static_cast<int>(series.Marks.Style.Get()) << "]";
      return out.str();
   }

   std::string SelectionText(iViewSelection &selection)
   {
      std::ostringstream out;
      // Mark settings are read here from the selection and in MarksText from the series. An edit
      // writes through to both, and a restore that put back one side alone would still show as a
      // difference.
      out << selection.GetName() << " colour " << selection.GetSeriesColor() << " each[" << selection.GetColorEachRow()
          << selection.GetColorEachPoint() << "] marks[" << selection.GetShowMarks() << selection.GetMarksRoundFrame()
          << selection.GetMarksTransparent() << " " << selection.GetMarksDrawEvery() << " " << selection.GetMarkColor()
          << " " << static_cast<int>(selection.GetMarksStyle()) << "]";
      return out.str();
   }

   // One change between taking the snapshot and putting it back: the
   // state is to differ after it (else the case tests nothing) and be the
   // same again after the restore.
   void ExpectRestored(char const *change, std::function<std::string()> const &state, std::function<void()> const &start,
      std::function<void()> const &make, std::function<void()> const &restore)
   {
      // Read before start(), because taking the snapshot may itself change the selection. Whatever
      // start() adjusts has to be undone by the restore as well.
      std::string const before = state();
      start();
      make();
      // A non-fatal check on purpose: restore() still has to run, since callers loop over many
      // changes on the same chart and the next one starts from what this one leaves.
      EXPECT_NE(state(), before) << change << " changed nothing: the case tests nothing";
      restore();
      EXPECT_EQ(state(), before) << change;
   }

   // A graph window's model over one file of outputs, its chart headless.
   struct EditFixture: ::testing::Test
   {
      testsupport::plotwell::ControllerStandIn controller;
      MemoryViewFile file{"/data/spectra.dat"};
      testsupport::plotwell::GraphFormStandIn form;
      TBaseGraphModel *model = nullptr;
      testsupport::plotwell::MessageRecorder heard;
      std::vector<std::string> messages;
      PagesSeen view;

      EditFixture()
      {
         RefillSelectionColors();
         SetPlainMessageBox([this](std::string const &text) { messages.push_back(text); });
      }
      ~EditFixture() override
      {
         // The hook holds a lambda that captured this fixture, so it must be emptied before the
         // fixture is gone. Otherwise a later message would write into a destroyed vector.
         SetPlainMessageBox({});
         Leave();
      }

      // Takes the model apart in order: the controller forgets it, the listener is unsubscribed
      // while the model still exists, then the reference is released. Nulling the pointer makes a
      // second call harmless, which matters because both MakeModel and the destructor call this.
      void Leave()
      {
         controller.graph_model = nullptr;
         if(model != nullptr)
         {
            model->UnSubscribe(&heard);
            model->Release();
         }
         model = nullptr;
      }

      // A new model on a new chart: a case starts from nothing.
      void MakeModel(TProcessType type, testsupport::plotwell::OutputColumns const &output)
      {
         // The old model has to go first, because the next line destroys the chart it was built
         // on. The form must then show the new chart before the new model is made from that form.
         Leave();
         chart = std::make_unique<Chart::Chart>();
         form.shown = chart.get();
         model = testsupport::plotwell::MakeSpectrumModel(file, form, type, output, negative_row);
         controller.files = {&file};
         model->Subscribe(&heard);
         controller.graph_model = model;
      }

      Chart::Chart &TheChart() { return *chart; }
      std::unique_ptr<Chart::Chart> chart;
      // Handed to the model builder when MakeModel runs, so a case that wants a negative value in
      // the output has to set it before drawing. Zero is the setting for an output without one.
      std::uint32_t negative_row = 0;
   };

   // A complex FFT output drawn as the FFT window draws it: real parts on
   // one pair of axes, imaginary on another, and a third series of the
   // selection.
   struct FFTEdit: EditFixture
   {
      // Keeps the view it is given, which works because the base class, and so its view member, is
      // constructed before this member.
      TFFTSelectionEdit edit{view};
      iViewSelection *selection = nullptr;
      Chart::Series *real = nullptr;
      Chart::Series *imaginary = nullptr;
      Chart::Series *record = nullptr;
      Chart::Axis *value_axis = nullptr;
      Chart::Axis *phase_axis = nullptr;
      Chart::Axis *bin_axis = nullptr;
      Chart::Axis *phase_bin_axis = nullptr;

      // Every call builds a new model and chart, so series, axis and selection pointers kept from
      // an earlier call are no longer valid. That is why all of them are assigned again below, and
      // why a case must draw before it calls Start.
      void Draw(std::vector<double> const &phases = {-33.0, 35.0, 37.0}, bool three_d = false)
      {
         MakeModel(ptFFT, {"Band", "FFT,4,0.01," + IntToStr(FFTOption_FFT), 6});
         selection = testsupport::plotwell::AddOutputSelection(*model, file, 3);
         TheChart().View3D.View3D = three_d;
         testsupport::plotwell::FFTPlot const plot = testsupport::plotwell::DrawFFTPlot(TheChart(), selection, true, phases);
         real = plot.real;
         imaginary = plot.imaginary;
         record = plot.record;
         value_axis = plot.value_axis;
         phase_axis = plot.phase_axis;
         bin_axis = plot.bin_axis;
         phase_bin_axis = plot.phase_bin_axis;
         real->Color = selection->GetSeriesColor();
         // Fixed limits give the phase cases a known start: -40 to 40 encloses the default phases
         // of -33 to 37, and a request for -30 to 30 is then a real change.
         phase_axis->SetMinMax(-40, 40);
         phase_bin_axis->SetMinMax(0, 2);
         // Must be repeated on each draw, since MakeModel has released the model the edit was
         // given before.
         edit.SetGraphModel(model);
      }

      // Covers the imaginary and third series and the second pair of axes too, not just the ones a
      // change is aimed at. A change that spreads to them and is not undone there therefore fails
      // the comparison.
      std::string State()
      {
         std::string text = SelectionText(*selection);
         for(Chart::Series *series: {real, imaginary, record})
            text += "\n" + MarksText(*series);
         for(Chart::Axis *axis: {value_axis, phase_axis, bin_axis, phase_bin_axis})
            text += "\n" + AxisText(*axis);
         return text;
      }
   };

   TEST_F(FFTEdit, CancelPutsBackWhatEachChangeWrote)
   {
      struct Case
      {
         char const *change;
         std::function<void(TFFTSelectionEdit &)> make;
         // A colouring the change is to leave.
         bool each_point = true;
      };
      // Limits are passed maximum first: 15, 12 asks for 12 to 15, which lies inside the value
      // axis as drawn, 10 to 20. Values must differ from what Draw sets up, or ExpectRestored
      // reports the row as testing nothing.
      Case const cases[] = {
         {"colour", [](TFFTSelectionEdit &e) { e.PickColor(Chart::RGBColor(0, 0, 255)); }},
         {"colour each bin", [](TFFTSelectionEdit &e) { e.ColorEachBin(); }, false},
         {"selection colour", [](TFFTSelectionEdit &e) { e.UseSelectionColor(); }},
         {"colour each plot", [](TFFTSelectionEdit &e) { e.ColorEachPlot(true); }},
         {"show marks", [](TFFTSelectionEdit &e) { e.SetShowMarks(true); }},
         {"round frame", [](TFFTSelectionEdit &e) { e.SetRoundFrame(true); }},
         {"transparent", [](TFFTSelectionEdit &e) { e.SetTransparent(true); }},
         {"mark style", [](TFFTSelectionEdit &e) { e.SetMarkStyle(2); }},
         {"mark colour", [](TFFTSelectionEdit &e) { e.SetMarkColor(Chart::RGBColor(9, 9, 9)); }},
         {"draw every", [](TFFTSelectionEdit &e) { e.SetDrawEvery(7); }},
         {"value limits", [](TFFTSelectionEdit &e) { e.ApplyLimits(TEditAxis::Y, 15, 12); }},
         {"phase limits", [](TFFTSelectionEdit &e) { e.ApplyLimits(TEditAxis::Y2, 30, -30); }},
         {"bin limits", [](TFFTSelectionEdit &e) { e.ApplyLimits(TEditAxis::X, 3, 2); }},
         {"custom scaling", [](TFFTSelectionEdit &e) { e.CustomScaling(TEditAxis::Y, 18, 11); }},
         {"automatic scaling", [](TFFTSelectionEdit &e) { e.AutomaticScaling(TEditAxis::X, true); }},
         {"logarithmic", [](TFFTSelectionEdit &e) { e.SetLogarithmic(TEditAxis::Y, true); }},
         {"title hidden", [](TFFTSelectionEdit &e) { e.SetTitleVisible(TEditAxis::X, false); }},
         {"title text", [](TFFTSelectionEdit &e) { e.SetTitleText(TEditAxis::Y2, "Phase"); }},
         {"notation", [](TFFTSelectionEdit &e) { e.SetNotation(TEditAxis::Y, true); }},
      };
      // Drawn once for all rows, so each row starts from what the previous Restore left behind.
      Draw();
      for(Case const &c: cases)
      {
         // Set before the snapshot is taken. Just "colour each bin" starts with it off, because
         // with the colouring already on the change could have nothing left to do. The other rows
         // start with it on, so a colour change has to deal with an active per-point colouring and
         // Cancel has to bring it back.
         selection->SetColorEachPoint(c.each_point);
         ExpectRestored(c.change, [this] { return State(); }, [this] { edit.Start(selection); }, [&] { c.make(edit); },
            [this] { edit.Restore(); });
      }
   }

   TEST_F(FFTEdit, ColouringEachPlotNeedsTheThreeDimensionalView)
   {
      struct Case
      {
         bool three_d;
         bool each_row, each_point;
      };
      for(Case const c: {Case{false, false, true}, Case{true, true, false}})
      {
         Draw({-33.0, 35.0, 37.0}, c.three_d);
         selection->SetColorEachRow(true);
         selection->SetColorEachPoint(false);
         edit.Start(selection);
         // No edit method has been called yet, so Start itself makes this adjustment. On a flat
         // chart, colouring by row (true, false) becomes colouring by point (false, true); on a
         // three-dimensional chart it stays as it was.
         EXPECT_EQ(selection->GetColorEachRow(), c.each_row) << c.three_d;
         EXPECT_EQ(selection->GetColorEachPoint(), c.each_point) << c.three_d;
         // Proves that the snapshot holds the values from before Start's own adjustment. A
         // snapshot taken after it would bring back false for the flat chart.
         edit.Restore();
         EXPECT_TRUE(selection->GetColorEachRow()) << "Cancel puts back what was there";
      }
   }

   TEST_F(FFTEdit, AutomaticScalingLeavesNoLogarithmicScaleOverANegativeOutput)
   {
      struct Case
      {
         char const *name;
         TEditAxis axis;
         bool negative_output;
         std::vector<double> phases;
         bool logarithmic_after;
      };
      // Each page is judged by the data it shows. A phase of -33 leaves the logarithmic scale of
      // page Y alone but removes that of Y2, and a negative record value does the reverse. Page X
      // keeps its scale even when both outputs hold a negative value.
      Case const cases[] = {
         {"values all positive", TEditAxis::Y, false, {33, 35, 37}, true},
         {"a negative value in the record", TEditAxis::Y, true, {33, 35, 37}, false},
         {"the second plot is tested on its own values", TEditAxis::Y, false, {-33, 35, 37}, true},
         {"a negative phase", TEditAxis::Y2, false, {-33, 35, 37}, false},
         {"phases all positive", TEditAxis::Y2, true, {33, 35, 37}, true},
         {"the bin axis never", TEditAxis::X, true, {-33, 35, 37}, true},
      };
      for(Case const &c: cases)
      {
         // Has to precede Draw, which passes it on while building the model.
         negative_row = c.negative_output ? 3 : 0;
         Draw(c.phases);
         edit.Start(selection);
         std::vector<Chart::Axis *> const axes = edit.AxesOf(c.axis);
         ASSERT_FALSE(axes.empty()) << c.name;
         // Written straight to the axes instead of through SetLogarithmic, so that the scale is on
         // whatever the data are and the edit's own checks do not interfere.
         for(Chart::Axis *axis: axes)
            axis->Logarithmic = true;
         // Drops what Start told the view, so that the entries checked below come from
         // AutomaticScaling alone.
         view.pages.clear();
         edit.AutomaticScaling(c.axis, true);
         for(Chart::Axis *axis: axes)
         {
            EXPECT_TRUE(axis->Automatic.Get()) << c.name;
            EXPECT_EQ(axis->Logarithmic.Get(), c.logarithmic_after) << c.name;
         }
         EXPECT_EQ(view.pages[c.axis].limits_enabled, 0) << c.name;
         // When the scale survives, the edit is expected to say nothing about the box, hence -1.
         // When it is taken away, the box must be unticked, hence 0.
         EXPECT_EQ(view.pages[c.axis].logarithmic_checked, c.logarithmic_after ? -1 : 0) << c.name;
         edit.Restore();
      }
   }

   TEST_F(FFTEdit, LimitsAreRefusedOrAppliedToEveryAxisOfThePage)
   {
      struct Case
      {
         char const *name;
         TEditAxis axis;
         double max_edit, min_edit;
         bool refused;
         double minimum, maximum;
         int logarithmic_enabled;
      };
      // The value axis starts at 10 to 20, which refused rows must keep, with no word about the
      // logarithmic box. The range 1 to 3 lies wholly below it, so the old minimum of 10 must not
      // block the new maximum of 3. Limits of -8 to -2 are accepted but disable the logarithmic
      // box. On the bin page the typed 3 and 2 become 2 and 1 on the axis, one less each, because
      // the page counts bins from 1.
      Case const cases[] = {
         {"equal ends", TEditAxis::Y, 5, 5, true, 10, 20, -1},
         {"maximum below the minimum", TEditAxis::Y, 3, 8, true, 10, 20, -1},
         {"below the axis", TEditAxis::Y, 3, 1, false, 1, 3, 1},
         {"negative", TEditAxis::Y, -2, -8, false, -8, -2, 0},
         {"bins count from 1", TEditAxis::X, 3, 2, false, 1, 2, 1},
      };
      for(Case const &c: cases)
      {
         Draw();
         edit.Start(selection);
         // Cleared after Start, so that its calls to the view are not counted as refusals.
         view = {};
         messages.clear();
         edit.ApplyLimits(c.axis, c.max_edit, c.min_edit);
         EXPECT_EQ(view.reflected, c.refused ? 1 : 0) << c.name;
         EXPECT_EQ(messages.size(), c.refused ? 1u : 0u) << c.name;
         for(Chart::Axis *axis: edit.AxesOf(c.axis))
         {
            EXPECT_EQ(axis->Minimum(), c.minimum) << c.name;
            EXPECT_EQ(axis->Maximum(), c.maximum) << c.name;
         }
         EXPECT_EQ(view.pages[c.axis].logarithmic_enabled, c.logarithmic_enabled) << c.name;
         edit.Restore();
      }
   }

   TEST_F(FFTEdit, OkNamesTheSelectionAndItsPlotAndTellsTheModel)
   {
      Draw();
      edit.Start(selection);
      edit.PickColor(Chart::RGBColor(0, 200, 0));
      // Drops what the colour change sent, so the final check sees messages from Accept alone.
      // Comparing the whole list of tags also catches a notification sent twice.
      heard.heard.clear();
      edit.Accept("Spectrum");
      EXPECT_EQ(selection->GetName(), "Spectrum");
      EXPECT_EQ(real->Title.Get(), "Spectrum");
      EXPECT_EQ(real->Color.Get(), Chart::RGBColor(0, 200, 0));
      // The picked green belongs to the series; the value axis has black labels after OK.
      EXPECT_EQ(value_axis->LabelsFont.Color.Get(), Chart::clBlack);
      EXPECT_EQ(heard.TagsOf(ViewMessage::SelectionEdited), std::vector<TObserverTag>{InterfaceTag(selection)});
   }

   // A rainflow plot as the rainflow window draws it.
   struct RainflowEdit: EditFixture
   {
      TRainflowSelectionEdit edit{view};
      iViewSelection *selection = nullptr;
      std::unique_ptr<TRainflowAxis> plot;

      RainflowEdit()
      {
         MakeModel(ptRainflowHistogram, {"Cycles", "RFH,2,3,0,10,0.5", 6});
         selection = testsupport::plotwell::AddOutputSelection(*model, file, 4);
         plot = testsupport::plotwell::DrawRainflowPlot(file, TheChart(), selection);
      }
      // Releases the plot before the base destructor takes away the model and the chart it was
      // drawn on.
      ~RainflowEdit() override { plot.reset(); }

      // Needs a series attached to the selection, which drawing the plot in the constructor
      // provides. The palette start colour is listed separately because the towers take their
      // picked colour there, and MarksText does not report it.
      std::string State()
      {
         Chart::Series &towers = *selection->GetSeries();
         return SelectionText(*selection) + "\n" + MarksText(towers) + " palette " +
            std::to_string(towers.PaletteStartColor.Get()) + "\n" + AxisText(*selection->GetAxis()) + "\n" +
            AxisText(towers.HorizAxis());
      }
   };

   TEST_F(RainflowEdit, CancelPutsBackWhatEachChangeWrote)
   {
      struct Case
      {
         char const *change;
         std::function<void(TRainflowSelectionEdit &)> make;
      };
      // Limits, scaling and the logarithmic switch name no axis here, because the edit works on a
      // single value axis. Titles do: Y stands for the cycles and X for the bins. The limits 50, 0
      // differ from the 80 to 100 that the axis starts with.
      Case const cases[] = {
         {"colour", [](TRainflowSelectionEdit &e) { e.PickColor(Chart::RGBColor(200, 0, 0)); }},
         {"show marks", [](TRainflowSelectionEdit &e) { e.SetShowMarks(true); }},
         {"round frame", [](TRainflowSelectionEdit &e) { e.SetRoundFrame(true); }},
         {"transparent", [](TRainflowSelectionEdit &e) { e.SetTransparent(true); }},
         {"mark style", [](TRainflowSelectionEdit &e) { e.SetMarkStyle(2); }},
         {"mark colour", [](TRainflowSelectionEdit &e) { e.SetMarkColor(Chart::RGBColor(9, 9, 9)); }},
         {"draw every", [](TRainflowSelectionEdit &e) { e.SetDrawEvery(500); }},
         {"limits", [](TRainflowSelectionEdit &e) { e.ApplyLimits(50, 0); }},
         {"automatic", [](TRainflowSelectionEdit &e) { e.AutomaticScaling(true); }},
         {"logarithmic", [](TRainflowSelectionEdit &e) { e.SetLogarithmic(true); }},
         {"cycle title shown", [](TRainflowSelectionEdit &e) { e.SetTitleVisible(TEditAxis::Y, false); }},
         {"cycle title", [](TRainflowSelectionEdit &e) { e.SetTitleText(TEditAxis::Y, "Cycles"); }},
         {"bin title shown", [](TRainflowSelectionEdit &e) { e.SetTitleVisible(TEditAxis::X, false); }},
         {"bin title", [](TRainflowSelectionEdit &e) { e.SetTitleText(TEditAxis::X, "Bins"); }},
      };
      for(Case const &c: cases)
         ExpectRestored(c.change, [this] { return State(); }, [this] { edit.Start(selection); }, [&] { c.make(edit); },
            [this] { edit.Restore(); });
   }

   TEST_F(RainflowEdit, LimitsAreRefusedOrLowerTheAxisBelowItself)
   {
      struct Case
      {
         double max_edit, min_edit;
         bool refused;
         double minimum, maximum;
      };
      // The axis starts at 80 to 100. Equal ends and a maximum of 70 under a minimum of 90 are
      // refused. The two accepted ranges lie wholly below and wholly above the start: for 0 to 50
      // the minimum has to give way first, for 150 to 200 the maximum, so a fixed order of setting
      // the ends would pass through a reversed axis in one of them.
      for(Case const c: {Case{0, 0, true, 80, 100}, Case{70, 90, true, 80, 100}, Case{50, 0, false, 0, 50},
             Case{200, 150, false, 150, 200}})
      {
         edit.Start(selection);
         view = {};
         messages.clear();
         edit.ApplyLimits(c.max_edit, c.min_edit);
         Chart::Axis &z = *edit.ZAxis();
         EXPECT_EQ(view.reflected, c.refused ? 1 : 0) << c.max_edit << " " << c.min_edit;
         EXPECT_EQ(messages.size(), c.refused ? 1u : 0u) << c.max_edit << " " << c.min_edit;
         EXPECT_EQ(z.Minimum(), c.minimum) << c.max_edit << " " << c.min_edit;
         EXPECT_EQ(z.Maximum(), c.maximum) << c.max_edit << " " << c.min_edit;
         // The chart is not redrawn between rows, so this is what brings back the 80 to 100 the
         // next row counts on.
         edit.Restore();
      }
   }

   TEST_F(RainflowEdit, TheColourGoesToTheTowersAndOkNamesThem)
   {
      edit.Start(selection);
      edit.PickColor(Chart::RGBColor(200, 0, 0));
      Chart::Series &towers = *edit.Towers();
      // The colour reaches both the chart and the selection at once, before OK. The name is handed
      // over with Accept, which is why the titles are checked after it.
      EXPECT_EQ(towers.PaletteStartColor.Get(), Chart::RGBColor(200, 0, 0));
      EXPECT_EQ(selection->GetSeriesColor(), Chart::RGBColor(200, 0, 0));
      edit.Accept("Strain cycles");
      EXPECT_EQ(selection->GetName(), "Strain cycles");
      EXPECT_EQ(towers.Title.Get(), "Strain cycles");
      EXPECT_EQ(towers.Color.Get(), Chart::RGBColor(200, 0, 0));
   }

   // The XY window's chart, reached through its one series.
   struct XYOptionsEdit: ::testing::Test
   {
      PagesSeen view;
      TXYGraphOptionsEdit edit{view};
      Chart::Chart chart;
      // A reference into the chart above, so the chart has to be declared first. The edit is given
      // this series and finds the chart through it.
      Chart::Series &points = chart.AddSeries(Chart::SeriesKind::Point);
      std::vector<std::string> messages;

      XYOptionsEdit()
      {
         SetPlainMessageBox([this](std::string const &text) { messages.push_back(text); });
         for(double x: {1.0, 2.0, 3.0})
            points.AddXY(x, 10 * x);
         // Both axes start with custom limits, which gives the "automatic" row something to
         // change. The left one, 1 to 100, may carry a logarithmic scale; the bottom one, -3 to
         // 10, may not, and the cases below use that contrast.
         chart.LeftAxis().Automatic = false;
         chart.LeftAxis().SetMinMax(1, 100);
         chart.BottomAxis().Automatic = false;
         chart.BottomAxis().SetMinMax(-3, 10);
         chart.Title.Text = "turbine.dat";
         edit.SetSeries(&points);
      }
      ~XYOptionsEdit() override { SetPlainMessageBox({}); }

      std::string State()
      {
         std::ostringstream out;
         out << "wall " << chart.BackWall.Color.Get() << " gradients " << chart.PanelGradient.Visible.Get()
             << chart.BackWall.WallGradient.Visible.Get() << chart.ChartLegend.LegendGradient.Visible.Get() << " margins";
         for(int side = 0; side < 4; ++side)
            out << " " << chart.Margin(side);
         out << " title[" << chart.Title.Visible.Get() << chart.Title.Text.Get() << "] legend "
             << chart.ChartLegend.Visible.Get() << static_cast<int>(chart.ChartLegend.Alignment.Get()) << "\n"
             << AxisText(chart.LeftAxis()) << "\n" << AxisText(chart.BottomAxis());
         return out.str();
      }
   };

   TEST_F(XYOptionsEdit, RestorePutsBackWhatEachChangeWrote)
   {
      struct Case
      {
         char const *change;
         // Takes the whole fixture and not just the edit, because several rows write straight to
         // the chart. Restore must therefore put back settings that did not pass through the edit,
         // which requires Store to have recorded them up front.
         std::function<void(XYOptionsEdit &)> make;
      };
      Case const cases[] = {
         {"wall colour", [](XYOptionsEdit &t) { t.chart.BackWall.Color = Chart::clNavy; }},
         {"gradients", [](XYOptionsEdit &t) { t.edit.UseGradient(!t.chart.PanelGradient.Visible.Get()); }},
         {"a margin", [](XYOptionsEdit &t) { t.chart.SetMargin(0, 20); }},
         {"title", [](XYOptionsEdit &t) { t.chart.Title.Text = "changed"; }},
         {"legend", [](XYOptionsEdit &t) { t.chart.ChartLegend.Alignment = Chart::LegendAlignment::Bottom; }},
         {"automatic", [](XYOptionsEdit &t) { t.edit.AutomaticScaling(TEditAxis::Y, true); }},
         {"custom", [](XYOptionsEdit &t) { t.edit.CustomScaling(TEditAxis::X, true, 8, -1); }},
         {"logarithmic", [](XYOptionsEdit &t) { t.edit.SetLogarithmic(TEditAxis::Y, true); }},
         {"limits", [](XYOptionsEdit &t) { t.edit.ApplyLimits(TEditAxis::Y, 300, 200); }},
         {"negative limits", [](XYOptionsEdit &t) { t.edit.ApplyLimits(TEditAxis::Y, -5, -20); }},
         {"axis title", [](XYOptionsEdit &t) { t.chart.BottomAxis().Title.Text = "Speed"; }},
      };
      for(Case const &c: cases)
         ExpectRestored(c.change, [this] { return State(); }, [this] { edit.Store(); }, [&] { c.make(*this); },
            [this] { edit.Restore(); });
   }

   TEST_F(XYOptionsEdit, LogarithmicNeedsAnAxisOfNoNegativeEnd)
   {
      struct Case
      {
         double minimum, maximum;
         bool logarithmic, refused;
      };
      // A minimum of 0 is still accepted; it takes an end below zero to be refused. A refusal
      // shows one message, leaves the scale off and unticks the box (0), while an accepted change
      // sends no word about the box (-1).
      for(Case const c: {Case{1, 100, true, false}, Case{0, 10, true, false}, Case{-3, 10, false, true},
             Case{-30, -10, false, true}})
      {
         chart.LeftAxis().SetMinMax(c.minimum, c.maximum);
         // The accepted rows leave the scale on, so without this reset a refused row could find it
         // already set.
         chart.LeftAxis().Logarithmic = false;
         messages.clear();
         view = {};
         edit.SetLogarithmic(TEditAxis::Y, true);
         EXPECT_EQ(chart.LeftAxis().Logarithmic.Get(), c.logarithmic) << c.minimum;
         EXPECT_EQ(messages.size(), c.refused ? 1u : 0u) << c.minimum;
         EXPECT_EQ(view.pages[TEditAxis::Y].logarithmic_checked, c.refused ? 0 : -1) << "the box goes back" << c.minimum;
      }
   }

   TEST_F(XYOptionsEdit, AnAxisBelowZeroLosesItsLogarithmicScale)
   {
      chart.BottomAxis().Logarithmic = true;
      chart.LeftAxis().Logarithmic = true;
      // Goes by the current limits: the bottom axis reaches down to -3 and loses its scale, with
      // its box unticked and disabled. The left axis starts at 1, keeps the scale, and has its box
      // enabled.
      edit.EnforceLogarithmic();
      EXPECT_FALSE(chart.BottomAxis().Logarithmic.Get());
      EXPECT_EQ(view.pages[TEditAxis::X].logarithmic_enabled, 0);
      EXPECT_EQ(view.pages[TEditAxis::X].logarithmic_checked, 0);
      EXPECT_TRUE(chart.LeftAxis().Logarithmic.Get());
      EXPECT_EQ(view.pages[TEditAxis::Y].logarithmic_enabled, 1);
   }

   TEST_F(XYOptionsEdit, CustomLimitsTakeTheEditsWhereTheyFitTheAxis)
   {
      struct Case
      {
         char const *name;
         double max_edit, min_edit;
         double minimum, maximum;
      };
      // Each end is tried on its own, maximum first. From 1 to 100, a maximum of 0.5 is below 1
      // and dropped, while the minimum 0.1 is taken. With 200 and 150 the maximum goes in first,
      // so 150 fits under it; tested against the old 100 it would have been dropped. With 50 and
      // 70 the maximum is taken and 70 no longer fits.
      Case const cases[] = {
         {"inside", 50, 5, 5, 50},
         {"maximum below the minimum: the minimum alone", 0.5, 0.1, 0.1, 100},
         {"the maximum first, the minimum against it", 200, 150, 150, 200},
         {"minimum above the new maximum: the maximum alone", 50, 70, 1, 50},
      };
      for(Case const &c: cases)
      {
         chart.LeftAxis().SetMinMax(1, 100);
         edit.CustomScaling(TEditAxis::Y, true, c.max_edit, c.min_edit);
         EXPECT_FALSE(chart.LeftAxis().Automatic.Get()) << c.name;
         EXPECT_EQ(chart.LeftAxis().Minimum(), c.minimum) << c.name;
         EXPECT_EQ(chart.LeftAxis().Maximum(), c.maximum) << c.name;
         EXPECT_EQ(view.pages[TEditAxis::Y].limits_enabled, 1) << c.name;
      }
      // With the custom flag off, the axis becomes automatic and the limit edits are disabled,
      // whatever numbers come along.
      edit.CustomScaling(TEditAxis::Y, false, 7, 3);
      EXPECT_TRUE(chart.LeftAxis().Automatic.Get());
      EXPECT_EQ(view.pages[TEditAxis::Y].limits_enabled, 0);
   }
}
