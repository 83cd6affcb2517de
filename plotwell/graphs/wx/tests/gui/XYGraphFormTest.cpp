/*
 * Tests the XY graph window, its series panel and its two dialogs against a real model and chart.
 * The fixture opens the window over a file in memory whose cells follow known formulas, so a test
 * can work out where a point must lie. Add puts a selection into the model; the subscribed form
 * answers by pairing selections into holders and plotting them, and the tests read the result from
 * holders, panel, chart or pixels. The dialogs are made directly on the form and not run modally,
 * so the tests call their handlers and go on. XYOptionsTest extends the fixture with a plotted
 * pair and a record of messages.
 */
#include "plotwell/graphs/wx/XYGraphForm.h"
#include "plotwell/graphs/wx/XYGraphPropertiesForm.h"
#include "plotwell/graphs/wx/XYSeriesDialogForm.h"
#include "plotwell/graphs/wx/XYSeriesPanel.h"

#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"

#include "testsupport/plotwell/ChartPicture.h"
#include "testsupport/plotwell/MessageRecorder.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::MemoryViewFile;

   // The largest signed 32-bit number, used as a stop row that means the end of the file: a
   // selection up to it plots 200 points in a file of 200 lines.
   constexpr std::uint32_t WholeColumn = 2147483647;

   double XOf(std::uint32_t row) { return static_cast<double>(row); }
   // A wave of height 50 on a rising line: row 20 gives sin(2.5) * 50 + 20, about 49.9. The file's
   // cells and the expected pixels both come from here, so they cannot drift apart.
   double YOf(std::uint32_t row) { return std::sin(static_cast<double>(row) / 8.0) * 50.0 + row; }

   // An XY window as the controller opens one, over a file of 200 rows
   // whose column 2 ("Speed") holds the row and column 3 ("Power") a wave
   // over it.
   struct XYGraphFormTest: testsupport::plotwell::MessageServicesFixture
   {
      testsupport::plotwell::ControllerStandIn controller;
      MemoryViewFile file{"/data/turbine.dat"};
      // Null once the window is gone, so the destructor can delete it even after a test has done
      // so.
      wxWeakRef<TXYGraphForm> form;
      iBaseGraphModel *model = nullptr;

      XYGraphFormTest()
      {
         RefillSelectionColors();
         file.SetFields({"TIMESTAMP", "RECORD", "Speed", "Power", "Gust"});
         file.SetLines(200);
         // Cells are handed over as text. Columns other than 2 and 3 hold twice the row, the first
         // two included.
         file.cell = [](std::uint32_t row, std::int32_t column) {
            return FormatFloat("", column == 2 ? XOf(row) : column == 3 ? YOf(row) : 2.0 * row);
         };
         controller.files = {&file};
         controller.active = &file;
         form = new TXYGraphForm(nullptr);
         model = GraphModelCreate("XY1", form.get(), &file);
         model->SetGraphType(ptXYGraph);
         // Subscribed before any selection is added, so that Add alone is enough to make the form
         // plot.
         model->Subscribe(form.get());
         controller.graph_model = model;
         form->SetCaption(model->GetName());
         form->SetChartTitle(file.GetPlainFilename());
         form->SetGraphModel(model);
      }
      ~XYGraphFormTest() override
      {
         // The form goes first, while the file and the controller it was opened with still exist.
         delete form.get();
         controller.graph_model = nullptr;
      }

      iViewSelection *Add(std::int32_t column, std::uint32_t start = 1, std::uint32_t stop = WholeColumn)
      {
         iViewSelection *const selection = model->NewSelection(&file, static_cast<std::uint32_t>(column), start, stop);
         // The type changes only for a given stop row; a whole column keeps the type the model
         // gave it. This precedes AddSelection, since adding is what sets off the plot.
         if(stop != WholeColumn)
            selection->SetSelectionType(stColumnSegment);
         model->AddSelection(selection);
         return selection;
      }
      // Apart from the constructor, because tests of pairs and messages alone need no visible
      // window.
      void Show()
      {
         form->Show(true);
         testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); });
         testsupport::pump_wx();
      }
      wxImage ChartPicture() { return testsupport::plotwell::chart_picture(form->ChartView()); }
      // Hands the event straight to the chart's handlers, so no real pointer moves. The position
      // is in the chart's client coordinates, and right_held is the state of the button during the
      // event: true for a press or a drag, false for the release.
      void Mouse(wxEventType type, int x, int y, bool right_held)
      {
         Chart::ChartWindow &chart = form->ChartView();
         wxMouseEvent event(type);
         event.SetEventObject(&chart);
         event.SetPosition(wxPoint(x, y));
         event.m_rightDown = right_held;
         chart.GetEventHandler()->ProcessEvent(event);
      }
      TXYSeriesPanel &Panel() { return *form->XYSeriesPanel; }
      TXYSeriesList &Holders() { return form->Logic().SeriesList(); }
      // The toolbar lies outside the frame's client area, so the two are pictured apart and put
      // together, toolbar on top.
      void SaveShot(std::string const &name)
      {
         (void)ChartPicture();
         form->Refresh();
         form->Update();
         testsupport::pump_wx();
         wxImage const tools = testsupport::client_picture(*form->GraphToolBar);
         wxImage const client = testsupport::client_picture(*form);
         // As wide as the wider part and as high as both: 600 x 30 over 580 x 400 would make 600 x
         // 430.
         wxImage whole(std::max(tools.GetWidth(), client.GetWidth()), tools.GetHeight() + client.GetHeight());
         whole.Paste(tools, 0, 0);
         whole.Paste(client, 0, tools.GetHeight());
         // PNG can be saved only with its handler registered. The check keeps a second one from
         // being added, and wxImage owns the one it is given.
         if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
         std::filesystem::create_directories(GRAPHS_SCREENSHOT_DIR);
         whole.SaveFile(std::string(GRAPHS_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
      }
   };

   // The first selection becomes X and the second Y. The third makes no pair of its own; it is
   // only offered in the two lists.
   TEST_F(XYGraphFormTest, TwoColumnSelectionsPlotOnePairWhereItsPointsLie)
   {
      iViewSelection *const speed = Add(2);
      iViewSelection *const power = Add(3);
      Add(4);
      Show();
      Chart::Chart &chart = form->TeeChart();
      ASSERT_EQ(chart.SeriesCount(), 1u);
      ASSERT_EQ(Holders().size(), 1u);
      EXPECT_EQ(Holders()[0]->XSelection(), speed);
      EXPECT_EQ(Holders()[0]->YSelection(), power);
      // Asserted first, since the next line reads through the pointer.
      ASSERT_NE(Panel().CheckboxOfHolder(Holders()[0].get()), nullptr);
      EXPECT_TRUE(Panel().CheckboxOfHolder(Holders()[0].get())->GetValue());
      ASSERT_EQ(form->XMarginComboBox->GetCount(), 3u);
      EXPECT_EQ(form->XMarginComboBox->GetString(2), "Gust");
      EXPECT_EQ(form->XMarginComboBox->GetSelection(), 0);
      EXPECT_EQ(form->YMarginComboBox->GetSelection(), 1);

      Chart::Series const &series = chart.SeriesAt(0);
      ASSERT_EQ(series.Count(), 200u);
      wxImage const picture = ChartPicture();
      // The series colour in the form the picture's pixels are compared in.
      wxColour const colour = Chart::WxColour(Chart::ColorToRGB(series.Color.Get()));
      // Each row is taken through the series' own axes to a pixel, which must have exactly the
      // series colour. The three rows are spread over the file, so a wrong scale or offset would
      // show at one of them.
      for(std::uint32_t row: {20u, 90u, 170u})
      {
         int const x = static_cast<int>(std::lround(series.HorizAxis().ValueToPixel(XOf(row))));
         int const y = static_cast<int>(std::lround(series.VertAxis().ValueToPixel(YOf(row))));
         // Stops before a pixel outside the picture is read.
         ASSERT_TRUE(x >= 0 && y >= 0 && x < picture.GetWidth() && y < picture.GetHeight()) << row;
         EXPECT_EQ(wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)), colour)
            << "row " << row << " at " << x << "," << y;
      }
      SaveShot("xy.png");
   }

   TEST_F(XYGraphFormTest, TheWindowIsAtLeastAsLargeAsItsControlsNeed)
   {
      Show();
      wxSize const best = form->GetSizer()->GetMinSize();
      EXPECT_GE(form->GetClientSize().GetWidth(), best.GetWidth());
      EXPECT_GE(form->GetClientSize().GetHeight(), best.GetHeight());
      // The list type is spelled out because the controls have different classes, from which none
      // could be deduced.
      for(wxWindow *const field: std::initializer_list<wxWindow *>{form->XMarginComboBox, form->YMarginComboBox,
             form->OptionsButton, form->Button2, Panel().NewButton, Panel().DeleteButton, Panel().EditButton})
         EXPECT_GE(field->GetSize().GetWidth(), field->GetBestSize().GetWidth()) << field->GetName();
   }

   TEST_F(XYGraphFormTest, APairOfMoreThan100000RowsAsksOnceAndCancelLeavesItEmpty)
   {
      // One row over the limit of 100000. Set before the selections are added, because their open
      // end runs to the file's last line.
      file.SetLines(100001);
      testsupport::DialogAnswers answers;
      // The answer must be waiting before the pair is complete, as the question comes up inside
      // Add.
      answers.Button(wxCANCEL);
      Add(2);
      Add(3);
      ASSERT_EQ(answers.Asked().size(), 1u);
      EXPECT_EQ(answers.Asked()[0].Title, "WARNING");
      EXPECT_EQ(answers.Asked()[0].Text, "Plotting 100001 records will take a long time, do you want to continue?");
      // Cancel keeps the pair and leaves only its series without points.
      EXPECT_EQ(Holders()[0]->Series()->Count(), 0u);
   }

   TEST_F(XYGraphFormTest, ARightClickOpensTheMenuOnlyWhereItWasPressed)
   {
      Add(2);
      Add(3);
      Show();
      testsupport::DialogAnswers answers;
      // Closes the menu with nothing chosen.
      answers.Choose(wxID_NONE);
      Mouse(wxEVT_RIGHT_DOWN, 200, 150, true);
      // The menu comes up on release, at the point of the press.
      Mouse(wxEVT_RIGHT_UP, 200, 150, false);
      ASSERT_EQ(answers.Asked().size(), 1u);
      EXPECT_EQ(answers.Asked()[0].Text, "Export\nCopy to Clipboard\nPrint\nOptions\n");
      Mouse(wxEVT_RIGHT_DOWN, 200, 150, true);
      Mouse(wxEVT_MOTION, 202, 150, true);
      Mouse(wxEVT_RIGHT_UP, 202, 150, false);
      // Still the one menu from before, so the drag asked for none.
      EXPECT_EQ(answers.Asked().size(), 1u) << "a 2-pixel move opens no menu";
   }

   TEST_F(XYGraphFormTest, APressOnTheCheckBoxColumnSelectsNothingAndStillTells231)
   {
      Add(2);
      Add(3);
      Show();
      // Records this one message, so others sent by the model do not disturb the counts.
      testsupport::plotwell::MessageRecorder heard({ViewMessage::XYPairSelected});
      model->Subscribe(&heard);
      // x = 2 lies in the check box column and 3 pixels below the row's top is inside row 0. The
      // message goes out all the same, with tag 0 for no pair.
      Panel().MousePress(wxPoint(2, Panel().Geometry().RowTop(0) + 3), false);
      ASSERT_EQ(heard.heard.size(), 1u);
      EXPECT_EQ(heard.heard[0].tag, 0u);
      // Right of TextLeft the press hits the name, and the tag is now the address of the pair's
      // holder.
      Panel().MousePress(wxPoint(Panel().Geometry().TextLeft() + 20, Panel().Geometry().RowTop(0) + 3), false);
      ASSERT_EQ(heard.heard.size(), 2u);
      EXPECT_EQ(heard.heard[1].tag, reinterpret_cast<TObserverTag>(Holders()[0].get()));
      // heard ends with this test while the model goes on, so it must leave the list of observers.
      model->UnSubscribe(&heard);
   }

   TEST_F(XYGraphFormTest, NewWithOneSelectionPairsItWithItselfAndDeleteSelectsTheOneBefore)
   {
      iViewSelection *const speed = Add(2);
      Show();
      // Replaces the random choice with the first candidate, which makes the colour of a new pair
      // predictable.
      Panel().SetRandom([](std::size_t) { return std::size_t{0}; });
      Panel().NewButtonClick();
      Panel().NewButtonClick();
      // The lone selection had already made one pair with itself; the two clicks add two more.
      ASSERT_EQ(Holders().size(), 3u);
      for(auto const &holder: Holders())
      {
         EXPECT_EQ(holder->XSelection(), speed);
         EXPECT_EQ(holder->YSelection(), speed);
      }
      EXPECT_EQ(Holders()[2]->Series()->Color.Get(), Chart::RGBColor(0, 0, 128));
      EXPECT_EQ(Panel().CheckboxCount() + 0, 0u) << "the pairs' boxes are the panel's own";
      // The addresses are taken while all three exist. After its deletion, first serves only as a
      // key for the check box lookup.
      TXYSeriesHolder *const first = Holders()[0].get();
      TXYSeriesHolder *const second = Holders()[1].get();
      TXYSeriesHolder *const third = Holders()[2].get();
      Panel().SetSelectedSeries(first);
      Panel().DeleteButtonClick();
      // Nothing stood before the first, so the selection moves to the pair that takes its place.
      EXPECT_EQ(Panel().GetSelectedSeriesHolder(), second) << "the new first";
      EXPECT_EQ(Panel().CheckboxOfHolder(first), nullptr);
      Panel().SetSelectedSeries(third);
      Panel().DeleteButtonClick();
      // With the last one deleted, the selection falls back to the pair before it.
      EXPECT_EQ(Panel().GetSelectedSeriesHolder(), second);
      // Three pairs less two leave one series in the chart.
      EXPECT_EQ(form->TeeChart().SeriesCount(), 1u);
      EXPECT_EQ(model->GetSelections().size(), 1u) << "the selections stay";
   }

   TEST_F(XYGraphFormTest, ClosingTellsTheControllerAndReleasesTheModel)
   {
      Add(2);
      Add(3);
      testsupport::plotwell::MessageRecorder heard({ViewMessage::GraphWindowClosing, ViewMessage::GraphWindowDestroyed});
      form->Subscribe(&heard);
      // Taken before the delete, which empties form; the expected tag of the second message is
      // made from this pointer.
      iGraphForm *const as_form = form.get();
      delete form.get();
      ASSERT_EQ(heard.heard.size(), 2u);
      // The order matters: closing is told first and names the model, destroyed comes after it and
      // names the form.
      EXPECT_EQ(heard.heard[0], (testsupport::plotwell::Sent{ViewMessage::GraphWindowClosing, InterfaceTag(model)}));
      EXPECT_EQ(heard.heard[1], (testsupport::plotwell::Sent{ViewMessage::GraphWindowDestroyed, InterfaceTag(as_form)}));
   }

   // ---- the series dialog

   TEST_F(XYGraphFormTest, CancelInTheSeriesDialogPutsBackAllEightValues)
   {
      Add(2);
      Add(3);
      Chart::Series &series = *Holders()[0]->Series();
      // A value other than the one chosen later, so that Cancel has something to put back.
      series.Marks.Color = Chart::clYellow;
      TXYSeriesDialogForm dialog(form.get());
      dialog.SetSeries(&series);
      // The test's own copy, taken before the first change and compared as a whole after Cancel.
      TStoredSeriesSettings const before = XYSeries::StoreSettings(series);
      EXPECT_EQ(dialog.SymbolComboBox->GetStringSelection(), "Rectangle");
      testsupport::plotwell::MessageRecorder heard({ViewMessage::SelectionEdited});
      dialog.Subscribe(&heard);
      dialog.SymbolColorChosen(Chart::clRed);
      EXPECT_EQ(heard.heard.size(), 1u) << "181 with no data";
      // heard was declared after dialog and is destroyed before it, so it has to leave the
      // dialog's observers in time.
      dialog.UnSubscribe(&heard);
      dialog.MarkColorChosen(Chart::clGreen);
      auto choose = [](wxChoice *list, int item) {
         list->SetSelection(item);
         wxCommandEvent event(wxEVT_CHOICE, list->GetId());
         event.SetEventObject(list);
         event.SetInt(item);
         list->GetEventHandler()->ProcessEvent(event);
      };
      // Turns the box over and sends the event by hand, since SetValue alone reaches no handler.
      auto tick = [](wxCheckBox *box) {
         box->SetValue(!box->GetValue());
         wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
         event.SetEventObject(box);
         event.SetInt(box->GetValue());
         box->GetEventHandler()->ProcessEvent(event);
      };
      choose(dialog.SymbolComboBox, 11);
      choose(dialog.cbMarkStyle, 2);
      tick(dialog.cbShowMarks);
      tick(dialog.cbRoundFrame);
      tick(dialog.cbTransparent);
      // Changed on the series itself, past the dialog's controls; Cancel has to put this back as
      // well.
      series.Marks.DrawEvery = 7;
      // The dialog writes each choice to the series at once: item 11 is the hexagon and mark style
      // 2 is XY. Cancel therefore has to undo real changes, not just drop pending ones.
      EXPECT_EQ(series.Pointer.Style.Get(), Chart::PointerStyle::Hexagon);
      EXPECT_EQ(series.Marks.Style.Get(), Chart::MarksStyle::XY);
      EXPECT_TRUE(series.Marks.Visible.Get());
      EXPECT_EQ(series.Color.Get(), Chart::clRed);
      dialog.CancelButtonClick();
      EXPECT_EQ(XYSeries::StoreSettings(series), before);
   }

   // ---- the options dialog

   struct XYOptionsTest: XYGraphFormTest
   {
      std::vector<std::string> shown;
      XYOptionsTest()
      {
         // Installed before the selections are added, so a message raised by plotting them would
         // be recorded too.
         SetPlainMessageBox([this](std::string const &text) { shown.push_back(text); });
         Add(2);
         Add(3);
      }
      // Runs before the shown list is destroyed and before the base destructor deletes the form,
      // so no later message can reach the list.
      ~XYOptionsTest() override { SetPlainMessageBox(nullptr); }
      Chart::Axis &YAxis() { return form->TeeChart().LeftAxis(); }
   };

   TEST_F(XYOptionsTest, ApplyRefusesAMaximumNotAboveTheMinimumAndSwitchesLogarithmicOffBelowZero)
   {
      // Off in these tests, so that the limits set by hand stay in force.
      YAxis().Automatic = false;
      YAxis().SetMinMax(1, 100);
      YAxis().Logarithmic = true;
      TXYGraphPropertiesForm dialog(form.get());
      dialog.SetGraphModel(model);
      dialog.SetSeries(form->Logic().GetSelectedSeries());
      EXPECT_TRUE(dialog.Y.Logarithmic->GetValue());
      // Equal limits are the edge of the rule: the maximum has to be strictly greater, so 10 and
      // 10 are refused and the axis keeps 1 to 100.
      dialog.Y.Max->setValue(10);
      dialog.Y.Min->setValue(10);
      dialog.ApplyClick(true);
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], "The maximum axis value must be greater than the minimum axis value");
      EXPECT_EQ(YAxis().Maximum(), 100);
      EXPECT_EQ(YAxis().Minimum(), 1);

      // -5 is above -20, so the range itself is valid. A logarithmic axis cannot hold it, and
      // Apply turns the option off on the axis and in the dialog instead of refusing the numbers.
      dialog.Y.Max->setValue(-5);
      dialog.Y.Min->setValue(-20);
      dialog.ApplyClick(true);
      EXPECT_FALSE(YAxis().Logarithmic.Get());
      EXPECT_FALSE(dialog.Y.Logarithmic->GetValue());
      EXPECT_EQ(YAxis().Maximum(), -5);
      EXPECT_EQ(YAxis().Minimum(), -20);
   }

   TEST_F(XYOptionsTest, ApplyBelowTheAxisKeepsTheTypedMinimum)
   {
      YAxis().Automatic = false;
      YAxis().SetMinMax(500, 600);
      TXYGraphPropertiesForm dialog(form.get());
      dialog.SetGraphModel(model);
      dialog.SetSeries(form->Logic().GetSelectedSeries());
      // The new range lies wholly below the old one. Written alone, the maximum 300 would fall
      // under the old minimum 500, and an axis or dialog that corrected itself at that moment
      // could lose the typed 200.
      dialog.Y.Max->setValue(300);
      dialog.Y.Min->setValue(200);
      dialog.ApplyClick(true);
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(YAxis().Maximum(), 300);
      EXPECT_EQ(YAxis().Minimum(), 200);
   }

   TEST_F(XYOptionsTest, LogarithmicNeedsAnAxisOfNoNegativeValues)
   {
      YAxis().Automatic = false;
      YAxis().SetMinMax(-3, 10);
      TXYGraphPropertiesForm dialog(form.get());
      dialog.SetGraphModel(model);
      dialog.SetSeries(form->Logic().GetSelectedSeries());
      // SetValue sends no event, so the click handler is called by hand with the box already
      // ticked.
      dialog.Y.Logarithmic->SetValue(true);
      dialog.LogarithmicClick(true);
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], "All values must be greater than zero to use Logarithmic axes.");
      EXPECT_FALSE(YAxis().Logarithmic.Get());
      // A refusal also takes the tick out again, so the box agrees with the axis.
      EXPECT_FALSE(dialog.Y.Logarithmic->GetValue());

      // A minimum of exactly 0 is accepted: the option goes on and the count of messages stays at
      // 1.
      YAxis().SetMinMax(0, 10);
      dialog.Y.Logarithmic->SetValue(true);
      dialog.LogarithmicClick(true);
      EXPECT_EQ(shown.size(), 1u);
      EXPECT_TRUE(YAxis().Logarithmic.Get());
   }

   TEST_F(XYOptionsTest, EveryCloseButOkPutsTheChartBack)
   {
      Chart::Chart &chart = form->TeeChart();
      chart.BackWall.Color = Chart::clWhite;
      chart.Title.Text = "turbine.dat";
      double const left = chart.Margin(0);
      {
         TXYGraphPropertiesForm dialog(form.get());
         dialog.SetGraphModel(model);
         dialog.SetSeries(form->Logic().GetSelectedSeries());
         // Changed behind the dialog's back once it has its model and series, so RestoreSettings
         // can get the old values only from what the dialog kept.
         chart.BackWall.Color = Chart::clNavy;
         chart.Title.Text = "changed";
         chart.SetMargin(0, 20);
         dialog.RestoreSettings();
      }
      EXPECT_EQ(chart.BackWall.Color.Get(), Chart::clWhite);
      EXPECT_EQ(chart.Title.Text.Get(), "turbine.dat");
      // The margin comes back as a whole number, so the value noted before is rounded for the
      // comparison.
      EXPECT_EQ(chart.Margin(0), std::lround(left));
   }

   TEST_F(XYOptionsTest, TheDialogShowsItsPagesAndLeavesAPicture)
   {
      Show();
      TXYGraphPropertiesForm dialog(form.get());
      dialog.SetGraphModel(model);
      dialog.SetSeries(form->Logic().GetSelectedSeries());
      EXPECT_EQ(dialog.PageControl->GetPageCount(), 3u);
      EXPECT_EQ(dialog.PageHelpContext(), 310);
      // Shown without a modal loop, so the test itself can turn the pages.
      dialog.Show();
      testsupport::pump_wx_until([&] { return dialog.IsShownOnScreen(); });
      for(std::size_t page: {std::size_t{0}, std::size_t{1}})
      {
         // ChangeSelection sends no page events, so the help context has to follow from the page
         // in front and not from a handler: 310 for the first page, 312 for the second.
         dialog.PageControl->ChangeSelection(page);
         dialog.Refresh();
         dialog.Update();
         testsupport::pump_wx();
         EXPECT_EQ(dialog.PageHelpContext(), page == 0 ? 310 : 312);
         wxImage const picture = testsupport::client_picture(dialog);
         if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
         std::filesystem::create_directories(GRAPHS_SCREENSHOT_DIR);
         picture.SaveFile(std::string(GRAPHS_SCREENSHOT_DIR) + (page == 0 ? "/xy-options.png" : "/xy-options-axis.png"),
            wxBITMAP_TYPE_PNG);
      }
      // Checked after the pages were shown, when the layout is done.
      wxSize const best = dialog.GetSizer()->GetMinSize();
      EXPECT_GE(dialog.GetClientSize().GetWidth(), best.GetWidth());
      EXPECT_GE(dialog.GetClientSize().GetHeight(), best.GetHeight());
      dialog.Hide();
   }

   TEST_F(XYGraphFormTest, TheSeriesDialogLeavesAPicture)
   {
      Add(2);
      Add(3);
      Show();
      TXYSeriesDialogForm dialog(form.get());
      // Given before the dialog is shown, so the picture has the settings of a real series.
      dialog.SetSeries(Holders()[0]->Series());
      dialog.Show();
      testsupport::pump_wx_until([&] { return dialog.IsShownOnScreen(); });
      // The repaint is forced and its events handled first, so the picture holds a finished
      // drawing.
      dialog.Refresh();
      dialog.Update();
      testsupport::pump_wx();
      wxSize const best = dialog.GetSizer()->GetMinSize();
      EXPECT_GE(dialog.GetClientSize().GetWidth(), best.GetWidth());
      EXPECT_GE(dialog.GetClientSize().GetHeight(), best.GetHeight());
      wxImage const picture = testsupport::client_picture(dialog);
      if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
         wxImage::AddHandler(new wxPNGHandler);
      std::filesystem::create_directories(GRAPHS_SCREENSHOT_DIR);
      picture.SaveFile(std::string(GRAPHS_SCREENSHOT_DIR) + "/xy-series-options.png", wxBITMAP_TYPE_PNG);
      dialog.Hide();
   }
}
