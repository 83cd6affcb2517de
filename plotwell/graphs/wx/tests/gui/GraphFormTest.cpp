#include "plotwell/graphs/wx/GraphForm.h"

#include "plotwell/graphs/wx/ViewChartExportForm.h"
#include "plotwell/widgets/wx/GraphPropertiesForm.h"

#include "plotwell/interfaces/iSelectionStatistics.h"
#include "plotwell/datafiles/TCDFFile.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TAxisModel.h"
#include "plotwell/graphs/TGraphModel.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/GradientPanel.h"
#include "plotwell/widgets/wx/SelectionPanel.h"
#include "plotwell/widgets/wx/TQelIntervalPicker.h"

#include "testsupport/BuildScale.h"
#include "testsupport/plotwell/ChartPicture.h"
#include "testsupport/plotwell/FieldShapeFiles.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ReaderFixture.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include "tools/datagen/Toa5Writer.h"

#include "platform/wx/WxMessagePump.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::ControllerStandIn;
   using testsupport::plotwell::MemoryViewFile;
   using testsupport::plotwell::RealTimeArrayLabels;
   using testsupport::plotwell::RealTimeArrayText;
   using testsupport::plotwell::Toa5ShapeText;

   // Level runs from 10 to 14.95 and repeats every 100 rows, while Flow falls from 90 to 87.05
   // every 60, so the two curves stay far apart. Row 333 gives 10 + 33 / 20 = 11.65 and 90 - 33 /
   // 20 = 88.35.
   double Level(std::uint32_t row) { return 10 + (row % 100) / 20.0; }
   double Flow(std::uint32_t row) { return 90 - (row % 60) / 20.0; }

   // Keeps each message it is told with its tag, in order of arrival, so a test can check the
   // count as well as the sequence. The constructor's set names the messages it asks for.
   struct Heard: TObserver
   {
      explicit Heard(TMessageSet set) { SetSubscribedMessages(set); }
      void ObserverNotify(TObject *, std::uint32_t message, TObserverTag tag) override
      {
         heard.push_back({message, tag});
      }
      std::vector<testsupport::plotwell::Sent> heard;
   };

   // The whole window, tool bar and status bar too, each read through its
   // own window once the chart has been painted again (the screen may
   // still hold an earlier window where the toolkit thinks this one lies).
   void save_shot(TGraphForm &window, std::string const &name)
   {
      Chart::ChartWindow &chart = window.ChartView();
      // Taken before the repaint is asked for. Read after Update, it could already include the new
      // paint, and the wait below would look for one more.
      std::size_t const painted = chart.PaintCount();
      window.Refresh();
      window.Update();
      // The bar shows where its thumb is now, not where it was.
      window.ScrollBar->Refresh();
      window.ScrollBar->Update();
      testsupport::pump_wx_until([&] { return chart.PaintCount() > painted; });
      testsupport::pump_wx();
      wxImage const tools = testsupport::client_picture(*window.GraphToolBar);
      wxImage const client = testsupport::client_picture(window);
      wxImage const status = testsupport::client_picture(*window.GetStatusBar());
      // The three pictures are stacked from the top: tool bar, client area, status bar. The widest
      // sets the width, and a narrower one leaves black at its right, the colour a new wxImage
      // starts with.
      int const width = std::max({tools.GetWidth(), client.GetWidth(), status.GetWidth()});
      wxImage whole(width, tools.GetHeight() + client.GetHeight() + status.GetHeight());
      whole.Paste(tools, 0, 0);
      whole.Paste(client, 0, tools.GetHeight());
      whole.Paste(status, 0, tools.GetHeight() + client.GetHeight());
      // SaveFile needs a handler for the format. The search keeps a second one from being added on
      // later calls; wxImage owns the handler once it is added.
      if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
         wxImage::AddHandler(new wxPNGHandler);
      std::filesystem::create_directories(GRAPHS_SCREENSHOT_DIR);
      whole.SaveFile(std::string(GRAPHS_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
   }

   // A pixel within reach of (x, y) in about the colour.
   bool Near(wxImage const &picture, int x, int y, wxColour const &colour, int reach)
   {
      // Looks through a square of 2 * reach + 1 pixels a side: 9 pixels for a reach of 1, 25 for a
      // reach of 2.
      for(int dx = -reach; dx <= reach; ++dx)
         for(int dy = -reach; dy <= reach; ++dy)
         {
            int const px = x + dx, py = y + dy;
            // Pixels outside the picture are skipped, so a point at its border is judged by the
            // neighbours that exist.
            if(px < 0 || py < 0 || px >= picture.GetWidth() || py >= picture.GetHeight())
               continue;
            // All three channels must be less than 48 away, so a line blended a little with its
            // background still counts. A red of 200 matches 153 but not 152.
            if(std::abs(picture.GetRed(px, py) - colour.Red()) < 48 && std::abs(picture.GetGreen(px, py) - colour.Green()) < 48
               && std::abs(picture.GetBlue(px, py) - colour.Blue()) < 48)
               return true;
         }
      return false;
   }

   // Dark pixels (text) in the rectangle.
   int Ink(wxImage const &picture, wxRect const &area)
   {
      int dark = 0;
      // GetRight and GetBottom of a wxRect are the last pixels inside it, hence the <=. The area
      // is cut to the picture first, so one that lies wholly outside gives 0. A pixel counts when
      // its channels add up to less than 200: a grey of 60 does with 180, a grey of 70 does not
      // with 210.
      for(int x = std::max(area.GetLeft(), 0); x <= std::min(area.GetRight(), picture.GetWidth() - 1); ++x)
         for(int y = std::max(area.GetTop(), 0); y <= std::min(area.GetBottom(), picture.GetHeight() - 1); ++y)
            if(picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) < 200)
               ++dark;
      return dark;
   }

   // A line graph window over an in-memory file of 10,000 rows, one a
   // second, with two columns of numbers, as the controller opens one.
   struct GraphFormTest: ::testing::Test
   {
      ControllerStandIn controller;
      MemoryViewFile file{"/data/tower.dat"};
      MemoryViewFile other{"/data/mast.dat"};
      // Becomes null when the window is destroyed, so a test can see that it closed, and the
      // destructor can delete whatever is left.
      wxWeakRef<TGraphForm> form;
      iGraphModel *model = nullptr;

      GraphFormTest()
      {
         // Selection colours and formats are shared by the process, so they are put back first and
         // no test depends on the one before it.
         RefillSelectionColors();
         ResetFormatSettings();
         for(MemoryViewFile *each: {&file, &other})
         {
            // Columns count from 0, so Level is column 2 and Flow column 3, the numbers that the
            // tests pass to Add.
            each->SetFields({"TIMESTAMP", "RECORD", "Level", "Flow"});
            each->SetColumnFormat(1, cfInt);
            each->SetColumnFormat(2, cfFloat);
            each->SetColumnFormat(3, cfFloat);
            each->SetLines(10000);
            each->first_time = 40000;
            // Times are in days, so this step is one second and the 10,000 rows span 9,999
            // seconds, or 2:46:39.
            each->time_step = 1.0 / 86400;
            each->cell = [](std::uint32_t row, std::int32_t column) {
               // Every column but 2 answers with Flow. The six decimals of to_string hold these
               // values, which are multiples of 0.05, in full.
               return std::to_string(column == 2 ? Level(row) : Flow(row));
            };
            each->SetTopRow(1);
         }
         controller.files = {&file, &other};
         form = new TGraphForm(nullptr);
         form->SetTitle("Graph1");
         // The model takes the form, so the form has to exist first; the form and the controller
         // are then given the finished model.
         model = LineGraphModelCreate("Graph1", form.get(), &file);
         controller.graph_model = model;
         form->SetGraphModel(model);
      }
      ~GraphFormTest() override
      {
         // Does nothing if the test has already closed the window, since the weak reference is
         // null by then.
         delete form.get();
         controller.graph_model = nullptr;
         ResetFormatSettings();
      }

      // Adds rows 1 to 10,000 of one column to the graph. A selection from the second file brings
      // a second band, and that file needs the form as a subscriber first.
      iViewSelection *Add(MemoryViewFile &of, std::int32_t column, std::string const &name)
      {
         if(&of != &file)
            of.Subscribe(form.get());
         iViewSelection *const selection = model->NewSelection(&of, static_cast<std::uint32_t>(column), 1, 10000);
         // Type and name are set before the selection joins the model, so whatever is built on
         // joining finds it complete.
         selection->SetSelectionType(stColumn);
         selection->SetName(name);
         model->AddSelection(selection);
         return selection;
      }

      void Show()
      {
         form->Show(true);
         // Showing a window takes effect through the event loop. The second pump works off what is
         // still waiting after it has appeared.
         testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); });
         testsupport::pump_wx();
      }

      // What the chart shows after a repaint that came after every change.
      wxImage ChartPicture() { return testsupport::plotwell::chart_picture(form->ChartView()); }

      // Sends a mouse event straight to the chart's handler, without moving the real pointer. The
      // right button counts as down in a press, in a move only while right_held is set, and in a
      // release not at all.
      void Mouse(wxEventType type, int x, int y)
      {
         Chart::ChartWindow &chart = form->ChartView();
         wxMouseEvent event(type);
         event.SetEventObject(&chart);
         event.SetPosition(wxPoint(x, y));
         event.m_rightDown = type == wxEVT_RIGHT_DOWN || (type == wxEVT_MOTION && right_held);
         chart.GetEventHandler()->ProcessEvent(event);
      }
      // Tests set this around a press and its moves, because a move event cannot tell by itself
      // whether the button is held.
      bool right_held = false;
   };

   TEST_F(GraphFormTest, TwoColumnsGiveTwoSeriesDrawnWhereTheModelPutsTheirPoints)
   {
      iViewSelection *const level = Add(file, 2, "Level");
      iViewSelection *const flow = Add(file, 3, "Flow");
      Show();
      Chart::Chart &chart = form->ChartView().GetChart();
      ASSERT_EQ(chart.SeriesCount(), 2u);
      EXPECT_EQ(form->SelectionPanel->CheckboxCount(), 2u);
      EXPECT_NE(form->SelectionPanel->CheckboxOf(level), nullptr);
      EXPECT_NE(form->SelectionPanel->CheckboxOf(flow), nullptr);

      wxImage const picture = ChartPicture();
      for(iViewSelection *const selection: {level, flow})
      {
         Chart::Series const &series = *selection->GetSeries();
         wxColour const colour = Chart::WxColour(Chart::ColorToRGB(series.Color.Get()));
         // Asks for enough points that the rows checked below, up to 777, are among those loaded.
         ASSERT_GT(series.Count(), 800u);
         for(std::uint32_t row: {50u, 333u, 777u})
         {
            double const value = selection == level ? Level(row) : Flow(row);
            // The expected pixel comes from the axes as they were last painted, so the picture has
            // to be taken first. Rounding can be a pixel off, which the reach of 1 allows for.
            int const x = static_cast<int>(std::lround(series.HorizAxis().ValueToPixel(file.GetTimeStamp(row))));
            int const y = static_cast<int>(std::lround(series.VertAxis().ValueToPixel(value)));
            EXPECT_TRUE(Near(picture, x, y, colour, 1)) << selection->GetName() << " row " << row << " at " << x << "," << y;
         }
      }
      save_shot(*form, "line-graph.png");
   }

   TEST_F(GraphFormTest, TheWindowIsAtLeastAsLargeAsItsControlsNeed)
   {
      Add(file, 2, "Level");
      Show();
      wxSize const best = form->GetSizer()->GetMinSize();
      EXPECT_GE(form->GetClientSize().GetWidth(), best.GetWidth());
      EXPECT_GE(form->GetClientSize().GetHeight(), best.GetHeight());
      for(wxWindow *const field: std::initializer_list<wxWindow *>{form->NumberComboBox, form->GraphIntervalPicker,
             form->ApplyButton, form->OptionsButton, form->Button2})
      {
         EXPECT_GE(field->GetSize().GetWidth(), field->GetBestSize().GetWidth()) << field->GetName();
         EXPECT_GE(field->GetSize().GetHeight(), field->GetBestSize().GetHeight()) << field->GetName();
      }
      // The rows of the graph width never overlap.
      EXPECT_LE(form->Label1->GetRect().GetBottom(), form->GraphIntervalPicker->GetPosition().y);
      EXPECT_LE(form->GraphIntervalPicker->GetRect().GetBottom(), form->Label2->GetPosition().y);
      EXPECT_LE(form->Label2->GetRect().GetBottom(), form->NumberComboBox->GetPosition().y);
      EXPECT_EQ(form->ApplyButton->GetPosition().y, form->NumberComboBox->GetPosition().y);
      EXPECT_FALSE(form->AxisComboBox->IsShown()) << "one band";
      EXPECT_EQ(form->NumberComboBox->GetCount(), 14u);
      // The last of the 14 entries, at index 13.
      EXPECT_EQ(form->NumberComboBox->GetString(13), "50000");
      ASSERT_EQ(form->GraphToolBar->GetToolsCount(), 12u);
      EXPECT_EQ(form->GraphToolBar->GetToolShortHelp(TGraphForm::CursorButton), "Show/Hide Graph Cursor");
      EXPECT_EQ(form->GetStatusBar()->GetFieldsCount(), 1);
   }

   TEST_F(GraphFormTest, TwoBandsListTheirAxesAndAStatusPanelEach)
   {
      Add(file, 2, "Level");
      Add(other, 3, "Flow");
      Show();
      EXPECT_TRUE(form->AxisComboBox->IsShown());
      EXPECT_EQ(form->AxisComboBox->GetCount(), 2u);
      EXPECT_EQ(form->AxisComboBox->GetString(1), "mast.dat");
      EXPECT_LE(form->AxisComboBox->GetRect().GetBottom(), form->Label1->GetPosition().y);
      // The grown group is shown whole.
      wxWindow *const group = form->HelpButton->GetParent();
      // A control's rectangle is relative to its parent, so the button is measured against its
      // group; the next line does the same one level up, for the group's own parent.
      EXPECT_LE(form->HelpButton->GetRect().GetBottom(), group->GetClientSize().GetHeight());
      EXPECT_LE(group->GetParent()->GetRect().GetBottom(), group->GetParent()->GetParent()->GetClientSize().GetHeight());
      wxStatusBar *const status = form->GetStatusBar();
      ASSERT_EQ(status->GetFieldsCount(), 2);
      wxRect field;
      ASSERT_TRUE(status->GetFieldRect(0, field));
      // The panel is 150 device-independent pixels wide, scaled to the screen; the 4 pixels leave
      // room for borders.
      EXPECT_NEAR(field.GetWidth(), form->FromDIP(150), 4);

      // The cursor's rows show in each band's panel.
      wxCommandEvent cursor(wxEVT_TOOL, TGraphForm::CursorButton);
      // ProcessEvent returns after the handlers have run, so the cursor and the status text can be
      // read at once.
      form->GetEventHandler()->ProcessEvent(cursor);
      EXPECT_TRUE(form->ChartView().Cursor().Active.Get());
      EXPECT_FALSE(status->GetStatusText(0).empty());
      save_shot(*form, "line-graph-two-bands.png");
   }

   TEST_F(GraphFormTest, ARightClickOpensTheMenuWhereItWasPressedOnly)
   {
      Add(file, 2, "Level");
      Add(other, 3, "Flow");   // two bands: the chart does not pan
      Show();
      testsupport::DialogAnswers answers;
      // Answers the menu as if the user had left it without choosing, so no command follows.
      answers.Choose(wxID_NONE);
      right_held = true;
      Mouse(wxEVT_RIGHT_DOWN, 200, 150);
      right_held = false;
      Mouse(wxEVT_RIGHT_UP, 200, 150);
      // An ASSERT, because the next line reads the first entry and needs it to exist.
      ASSERT_EQ(answers.Asked().size(), 1u);
      EXPECT_EQ(answers.Asked()[0].Text, "Export\nCopy to Clipboard\nPrint\nOptions\n");
      right_held = true;
      Mouse(wxEVT_RIGHT_DOWN, 200, 150);
      Mouse(wxEVT_MOTION, 202, 150);
      right_held = false;
      Mouse(wxEVT_RIGHT_UP, 202, 150);
      // The count is still the 1 of the first click: this release came at x 202 after a press at
      // 200.
      EXPECT_EQ(answers.Asked().size(), 1u) << "a 2-pixel move opens no menu";
   }

   TEST_F(GraphFormTest, TheWheelMovesNothing)
   {
      Add(file, 2, "Level");
      Show();
      Chart::Axis const &horizontal = *model->GetDefaultAxis()->GetAxis();
      double const minimum = horizontal.Minimum();
      wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
      // A rotation equal to the delta is one notch of the wheel.
      wheel.m_wheelRotation = 120;
      wheel.m_wheelDelta = 120;
      wheel.SetPosition(wxPoint(200, 150));
      wheel.SetEventObject(&form->ChartView());
      form->ChartView().GetEventHandler()->ProcessEvent(wheel);
      EXPECT_FALSE(wheel.GetSkipped()) << "taken, not passed on";
      EXPECT_DOUBLE_EQ(horizontal.Minimum(), minimum);
   }

   TEST_F(GraphFormTest, PageKeysAreTakenEvenWithoutAScrollingAxis)
   {
      Show();
      for(int key: {WXK_PAGEUP, WXK_PAGEDOWN})
      {
         wxKeyEvent event(wxEVT_CHAR_HOOK);
         event.m_keyCode = key;
         event.SetEventObject(form.get());
         form->ProcessWindowEvent(event);
         // A handler that passes a key on calls Skip, and one that takes it leaves the flag clear.
         // No selection was added here, so the keys are taken with nothing to scroll.
         EXPECT_FALSE(event.GetSkipped()) << key;
      }
      wxKeyEvent left(wxEVT_CHAR_HOOK);
      left.m_keyCode = WXK_LEFT;
      left.SetEventObject(form.get());
      form->ProcessWindowEvent(left);
      EXPECT_TRUE(left.GetSkipped()) << "no cursor: the key goes on";
   }

   TEST_F(GraphFormTest, TheRecordListTakesDigitsAndApplyUsesThem)
   {
      iViewSelection *const level = Add(file, 2, "Level");
      Show();
      // The digit alone is passed on to the field. The letter, the minus sign, backspace (8) and
      // return (13) are all taken by the handler.
      for(int key: {int('a'), int('-'), 8, 13, int('5')})
      {
         wxKeyEvent event(wxEVT_CHAR);
         event.m_keyCode = key;
         event.m_uniChar = key;
         event.SetEventObject(form->NumberComboBox);
         form->NumberComboBox->GetEventHandler()->ProcessEvent(event);
         EXPECT_EQ(event.GetSkipped(), key == '5') << key;
      }
      // SetValue goes round the key filter, so Apply meets a text with a letter in it. It drops
      // the letter, uses 250 and writes that back to the field.
      form->NumberComboBox->SetValue("2x50");
      testsupport::click(form->ApplyButton);
      EXPECT_EQ(level->GetAxisModel()->GetGraphNumberOfRecords(), 250u);
      EXPECT_EQ(form->NumberComboBox->GetValue(), "250");

      // No number: the conversion error is told and nothing applied.
      std::vector<std::string> told;
      SetPlainMessageBox([&](std::string const &text) { told.push_back(text); });
      form->NumberComboBox->SetValue("");
      testsupport::click(form->ApplyButton);
      // Put back before the ASSERT below: a failing ASSERT leaves the test at once, and the box
      // would then still refer to the local list.
      SetPlainMessageBox({});
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0], "'' is not a valid integer value");
      EXPECT_EQ(level->GetAxisModel()->GetGraphNumberOfRecords(), 250u);
   }

   TEST_F(GraphFormTest, TheStatisticsWindowOpensOnTheModel)
   {
      Add(file, 2, "Level");
      Show();
      testsupport::ModalAnswers modal;
      modal.Expect([](wxDialog &dialog) {
         EXPECT_EQ(dialog.GetTitle(), "Graph1 Statistics");
         dialog.EndModal(wxID_CLOSE);
      });
      wxCommandEvent event(wxEVT_TOOL, TGraphForm::StatisticsButton);
      form->GetEventHandler()->ProcessEvent(event);
      // Without this count the test would pass even if no dialog had opened, because the title is
      // only checked inside the answer.
      EXPECT_EQ(modal.Shown(), 1);
   }

   TEST_F(GraphFormTest, OptionsOpenTheLineGraphOptionsAndChangedPlottingRebuilds)
   {
      iViewSelection *const level = Add(file, 2, "Level");
      Show();
      Heard heard({ViewMessage::GraphPropertiesApplied});
      model->Subscribe(&heard);
      testsupport::ModalAnswers modal;
      // The answers are used in order: the button's dialog is cancelled, the menu's is accepted.
      modal.Expect([](wxDialog &dialog) {
         EXPECT_EQ(dialog.GetTitle(), "Line Graph Options - Graph1");
         dialog.EndModal(wxID_CANCEL);
      });
      modal.Expect([&](wxDialog &dialog) {
         auto *const options = dynamic_cast<TGraphPropertiesForm *>(&dialog);
         ASSERT_NE(options, nullptr);
         EXPECT_EQ(options->GetGraphModel(), model);
         // Stands in for an edit of a plotting option; together with OK it makes the window
         // rebuild its series.
         options->FPlottingOptionsChanged = true;
         dialog.EndModal(wxID_OK);
      });
      testsupport::click(form->OptionsButton);
      EXPECT_TRUE(heard.heard.empty()) << "nothing changed";
      wxCommandEvent menu(wxEVT_MENU, TGraphForm::PopupOptions);
      form->GetEventHandler()->ProcessEvent(menu);
      EXPECT_EQ(modal.Shown(), 2);
      // One message from two dialogs: the cancelled one sent none.
      ASSERT_EQ(heard.heard.size(), 1u);
      EXPECT_NE(level->GetSeries(), nullptr) << "rebuilt";
      EXPECT_EQ(form->ChartView().GetChart().SeriesCount(), 1u);
      // The model outlives this local observer, so it has to be taken off the list before it goes.
      model->UnSubscribe(&heard);
   }

   TEST_F(GraphFormTest, ExportOpensTheExportDialogOnTheChart)
   {
      Add(file, 2, "Level");
      Show();
      testsupport::ModalAnswers modal;
      modal.Expect([&](wxDialog &dialog) {
         auto *const export_form = dynamic_cast<TViewChartExportForm *>(&dialog);
         ASSERT_NE(export_form, nullptr);
         // Compares addresses: the dialog works on the window's own chart and not on a copy.
         EXPECT_EQ(export_form->ExportPanel, &form->ChartView().GetChart());
         // The dialog keeps the base interface, so the model is cast to it to compare like with
         // like.
         EXPECT_EQ(export_form->FGraphModel, static_cast<iBaseGraphModel *>(model));
         dialog.EndModal(wxID_CLOSE);
      });
      wxCommandEvent event(wxEVT_TOOL, TGraphForm::SaveDataButton);
      form->GetEventHandler()->ProcessEvent(event);
      EXPECT_EQ(modal.Shown(), 1);
   }

   TEST_F(GraphFormTest, MessagesOfTheModelHideShowAndCloseTheWindow)
   {
      Add(file, 2, "Level");
      Show();
      Heard heard({ViewMessage::GraphActivated, ViewMessage::GraphWindowClosing, ViewMessage::FileClosing});
      form->Subscribe(&heard);
      model->NotifySubscribers(nullptr, ViewMessage::HideGraphs, 0);
      EXPECT_FALSE(form->IsShown());
      model->NotifySubscribers(nullptr, ViewMessage::ShowGraphs, 0);
      EXPECT_TRUE(form->IsShown());
      form->Hide();
      PostGraphActivate(form.get());
      // The activation is posted and not handled in the call, so the window appears only once the
      // event loop has run.
      testsupport::pump_wx_until([&] { return form->IsShown(); });
      EXPECT_TRUE(form->IsShown()) << "message 1998 shows the window";

      model->NotifySubscribers(nullptr, ViewMessage::CloseGraphs, 0);
      // The window is destroyed from the event loop, after the message has been handled; the weak
      // reference turning null is the sign that it is gone.
      testsupport::pump_wx_until([&] { return !form; });
      ASSERT_FALSE(form) << "224 closed and destroyed it";
      ASSERT_GE(heard.heard.size(), 2u);
      // Counted from the end, because GraphActivated is in the set too and may have come any
      // number of times before. The closing of the window must be told before that of the file.
      EXPECT_EQ(heard.heard[heard.heard.size() - 2].message, ViewMessage::GraphWindowClosing);
      EXPECT_EQ(heard.heard.back().message, ViewMessage::FileClosing);
   }

   TEST_F(GraphFormTest, PrintOpensThePreviewOfTheChart)
   {
      Add(file, 2, "Level");
      Show();
      wxCommandEvent event(wxEVT_TOOL, TGraphForm::PrintPreviewButton);
      form->GetEventHandler()->ProcessEvent(event);
      wxTopLevelWindow *preview = nullptr;
      // The command hands back no pointer, so the preview is found by its title among the open
      // top-level windows, leaving out the graph itself.
      for(wxWindow *const window: wxTopLevelWindows)
         if(window != form.get() && window->GetLabel() == "Print Preview")
            preview = dynamic_cast<wxTopLevelWindow *>(window);
      ASSERT_NE(preview, nullptr);
      wxWeakRef<wxTopLevelWindow> gone(preview);
      // A forced close cannot be refused. The destruction follows from the event loop, hence the
      // wait.
      preview->Close(true);
      testsupport::pump_wx_until([&] { return !gone; });
      EXPECT_FALSE(gone);
   }

   TEST_F(GraphFormTest, HelpAndActivationReachTheirListeners)
   {
      Add(file, 2, "Level");
      Show();
      std::vector<std::int32_t> contexts;
      SetHelpViewer([&](THelpCommand, std::int32_t context, std::string const &) { contexts.push_back(context); });
      testsupport::click(form->HelpButton);
      // The viewer writes into a local list, so it is removed as soon as the click has been
      // handled.
      SetHelpViewer({});
      EXPECT_EQ(contexts, std::vector<std::int32_t>{TGraphForm::HelpContextNumber});

      Heard heard({ViewMessage::GraphActivated});
      form->Subscribe(&heard);
      wxActivateEvent activate(wxEVT_ACTIVATE, true, form->GetId());
      activate.SetEventObject(form.get());
      form->GetEventHandler()->ProcessEvent(activate);
      ASSERT_EQ(heard.heard.size(), 1u);
      // The tag carries the model as its base interface, so listeners learn which graph was
      // activated.
      EXPECT_EQ(heard.heard[0].tag, InterfaceTag(static_cast<iBaseGraphModel *>(model)));
      form->UnSubscribe(&heard);
   }

   TEST_F(GraphFormTest, TheGradientChoiceIsTheControllers)
   {
      Show();
      bool const before = form->GradientVisible();
      wxCommandEvent event(wxEVT_TOOL, TGraphForm::GradientButton);
      form->GetEventHandler()->ProcessEvent(event);
      // Compared with the state before, so the test holds whichever way the gradient starts.
      // Controller, panel, wall, legend and button image must then all agree with the window.
      EXPECT_NE(form->GradientVisible(), before);
      EXPECT_EQ(controller.GetGraphGradientEnabled(), form->GradientVisible());
      Chart::Chart &chart = form->ChartView().GetChart();
      EXPECT_EQ(chart.PanelGradient.Visible.Get(), form->GradientVisible());
      EXPECT_EQ(chart.BackWall.WallGradient.Visible.Get(), form->GradientVisible());
      EXPECT_EQ(chart.ChartLegend.LegendGradient.Visible.Get(), form->GradientVisible());
      EXPECT_EQ(form->Logic().Image(TGraphCommand::Gradient),
         form->GradientVisible() ? GraphImage::GradientShown : GraphImage::GradientHidden);
   }

   TEST_F(GraphFormTest, CopyPutsTheChartOnTheClipboardAsABitmap)
   {
      Add(file, 2, "Level");
      Show();
      wxCommandEvent event(wxEVT_TOOL, TGraphForm::CopyToClipboard);
      form->GetEventHandler()->ProcessEvent(event);
      ASSERT_TRUE(wxTheClipboard->Open());
      bool const bitmap = wxTheClipboard->IsSupported(wxDF_BITMAP);
      // The clipboard is closed before the result is judged, so a failure does not leave it open.
      wxTheClipboard->Close();
      EXPECT_TRUE(bitmap);
   }

   // ---- the graph's ends and labels, over files read by their own readers

   // A line graph window over one column of a data file that its own
   // reader reads, scrolling in time as the program starts.
   struct GraphFormEndTest: ::testing::Test
   {
      testsupport::plotwell::ControllerStandIn controller;
      // Made when the file opens, after the formats were reset: a reader
      // sets the process-wide date formats as it is made.
      std::unique_ptr<readertest::Reader<TTOA5File>> toa5;
      std::unique_ptr<readertest::Reader<TCDFFile>> array;
      // Borrowed from whichever reader is open, so it must not be used after that reader is reset.
      iViewFile *file = nullptr;
      wxWeakRef<TGraphForm> form;
      iGraphModel *model = nullptr;
      iViewSelection *selection = nullptr;

      GraphFormEndTest()
      {
         RefillSelectionColors();
         ResetFormatSettings();
         // The form is made later, in Graph, so it finds scrolling in time already chosen.
         controller.time_scrolling = true;
      }
      ~GraphFormEndTest() override
      {
         // The window goes first, while the reader that its graph draws from still exists. The
         // formats are reset last, because making a reader changes them.
         delete form.get();
         controller.graph_model = nullptr;
         toa5.reset();
         array.reset();
         ResetFormatSettings();
      }

      void OpenToa5(std::uint32_t records, std::int64_t step_ms)
      {
         toa5 = std::make_unique<readertest::Reader<TTOA5File>>();
         toa5->file->IndexFile(toa5->write("tower.dat", Toa5ShapeText(records, step_ms)));
         ASSERT_TRUE(toa5->loaded());
         Graph(toa5->file, 2, "Temp");
      }

      void OpenArray(std::uint32_t records)
      {
         array = std::make_unique<readertest::Reader<TCDFFile>>();
         readertest::open_array(*array, RealTimeArrayText(records), 101, RealTimeArrayLabels(), "tower.dat");
         // The axis labels depend on the times, so the file has to be known as one with real times
         // before it is graphed.
         ASSERT_EQ(array->file->GetDateTimeMethod(), dtmRealTime);
         Graph(array->file, 4, "AirT_Avg");
      }

      // Builds the window over a file that is already loaded and waits until it is on the screen.
      // The file is borrowed and has to outlive the form.
      void Graph(iViewFile *of, std::int32_t column, std::string const &name)
      {
         file = of;
         file->SetTopRow(1);   // as the table shows an open file
         controller.files = {file};
         form = new TGraphForm(nullptr);
         form->SetTitle("Graph1");
         model = LineGraphModelCreate("Graph1", form.get(), file);
         controller.graph_model = model;
         form->SetGraphModel(model);
         // The last row is the largest signed 32-bit number, beyond the end of the files used
         // here, so the selection reaches the last record whatever the count.
         selection = model->NewSelection(file, static_cast<std::uint32_t>(column), 1, 2147483647);
         selection->SetSelectionType(stColumn);
         selection->SetName(name);
         model->AddSelection(selection);
         form->Show(true);
         testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); });
         testsupport::pump_wx();
      }

      // The user drags the thumb from where it is to the bar's end.
      void DragToEnd()
      {
         wxScrollBar &bar = *form->ScrollBar;
         // The furthest position of a thumb is the range less the thumb's own length.
         int const end = bar.GetRange() - bar.GetThumbSize();
         for(int step = 1; step <= 4; ++step)
         {
            // Each step covers step / 4 of what is left, and the fourth covers all of it. From 0
            // to an end of 100, with whole numbers, that gives 25, 62, 90 and 100, provided the
            // window leaves the thumb where it was put.
            int const position = bar.GetThumbPosition() + (end - bar.GetThumbPosition()) * step / 4;
            bar.SetThumbPosition(position);
            wxScrollEvent track(wxEVT_SCROLL_THUMBTRACK, bar.GetId(), position, wxHORIZONTAL);
            track.SetEventObject(&bar);
            bar.GetEventHandler()->ProcessEvent(track);
         }
         // Ends the drag, as the toolkit does once the thumb is let go; the track events alone
         // would look like a drag still going on.
         wxScrollEvent changed(wxEVT_SCROLL_CHANGED, bar.GetId(), end, wxHORIZONTAL);
         changed.SetEventObject(&bar);
         bar.GetEventHandler()->ProcessEvent(changed);
      }

      // Sends the key as a char hook to the form and returns true if the form took it, false if it
      // was passed on.
      bool Key(int code)
      {
         wxKeyEvent event(wxEVT_CHAR_HOOK);
         event.m_keyCode = code;
         event.SetEventObject(form.get());
         form->ProcessWindowEvent(event);
         return !event.GetSkipped();
      }

      double Position(std::uint32_t row) { return selection->GetAxisModel()->RowToPosition(selection, row); }

      // After the repaint: the row is the series' point at that end of the
      // window, where the plot's edge is, and the line is drawn up to that
      // edge (an empty stretch would leave the plot's side blank).
      void ExpectRowAtTheEdge(wxImage const &picture, std::uint32_t row, bool right)
      {
         Chart::Series const &series = *selection->GetSeries();
         Chart::Axis const &x = series.HorizAxis();
         Chart::Axis const &y = series.VertAxis();
         // Has to stop here on an empty series: Count() - 1 is unsigned and would wrap to a huge
         // index.
         ASSERT_GT(series.Count(), 0u);
         // Checked in the data first: the last point, or the first one for the left edge, must be
         // this very row.
         EXPECT_DOUBLE_EQ(series.XValue(right ? series.Count() - 1 : 0), Position(row)) << "row " << row;
         double const px = x.ValueToPixel(Position(row));
         double const edge = right ? x.IEndPos() : x.IStartPos();
         EXPECT_LE(std::fabs(px - edge), 2.0) << "row " << row << " stands at the plot's edge, no empty stretch beside it";
         wxColour const colour = Chart::WxColour(Chart::ColorToRGB(series.Color.Get()));
         // Looks 3 pixels inside the plot, clear of the frame at its edge.
         int const inside = right ? x.IEndPos() - 3 : x.IStartPos() + 3;
         bool drawn = false;
         // Steps of 2 leave no gap, since Near looks 2 pixels up and down from each place and so
         // covers 5 rows.
         for(int py = y.IStartPos(); py <= y.IEndPos() && !drawn; py += 2)
            drawn = Near(picture, inside, py, colour, 2);
         EXPECT_TRUE(drawn) << "the line reaches the plot's " << (right ? "right" : "left") << " edge at x " << inside;
      }
   };

   // One size of file for the end tests: its name, the number of records and the milliseconds
   // between two of them.
   struct Toa5Shape
   {
      char const *name;
      std::uint32_t records;
      std::int64_t step_ms;
   };

   // GoogleTest prints a parameter through this operator; without it a failure would show the raw
   // bytes of the struct.
   std::ostream &operator<<(std::ostream &out, Toa5Shape const &shape)
   {
      return out << shape.name;
   }

   // The fixture is already a Test, so only the parameter interface is added; TestWithParam would
   // bring in a second Test base.
   struct GraphFormEndOfToa5: GraphFormEndTest, ::testing::WithParamInterface<Toa5Shape>
   {
   };

   TEST_P(GraphFormEndOfToa5, TheBarDraggedToItsEndShowsTheLastRecordsAndHomeAndEndGoToTheEnds)
   {
      OpenToa5(GetParam().records, GetParam().step_ms);
      ASSERT_NE(selection->GetSeries(), nullptr);
      std::uint32_t const last = file->GetTotalLines();
      ASSERT_EQ(last, GetParam().records);
      std::string const name = GetParam().name;

      DragToEnd();
      // Dragging only asks for the new position. The picture forces a repaint, after which the
      // series and the axis ends can be read.
      wxImage picture = testsupport::plotwell::chart_picture(form->ChartView());
      ExpectRowAtTheEdge(picture, last, true);
      EXPECT_EQ(form->ScrollBar->GetThumbPosition(), form->ScrollBar->GetRange() - form->ScrollBar->GetThumbSize())
         << "the thumb stays at the end";
      save_shot(*form, "line-graph-end-" + name + ".png");

      EXPECT_TRUE(Key(WXK_HOME));
      picture = testsupport::plotwell::chart_picture(form->ChartView());
      ExpectRowAtTheEdge(picture, 1, false);
      EXPECT_EQ(form->ScrollBar->GetThumbPosition(), 0);
      EXPECT_EQ(file->GetTopRow(), 1u) << "the table follows";
      save_shot(*form, "line-graph-home-" + name + ".png");

      // End has to give the same view as the drag did, now starting from the first record.
      EXPECT_TRUE(Key(WXK_END));
      picture = testsupport::plotwell::chart_picture(form->ChartView());
      ExpectRowAtTheEdge(picture, last, true);
      EXPECT_EQ(form->ScrollBar->GetThumbPosition(), form->ScrollBar->GetRange() - form->ScrollBar->GetThumbSize());
   }

   // The shapes cover an hour at ten records a second, 2,000 hours or about 83 days, and one day
   // in 96 quarters of an hour. Test names may hold only letters, digits and underscores, so the
   // shape names must keep to these.
   INSTANTIATE_TEST_SUITE_P(Shapes, GraphFormEndOfToa5,
      ::testing::Values(Toa5Shape{"10hz", 36000, 100}, Toa5Shape{"hourly", 2000, 3600000}, Toa5Shape{"96", 96, 900000}),
      [](::testing::TestParamInfo<Toa5Shape> const &info) { return std::string("TOA5_") + info.param.name; });

   // A line graph of one column of a generated file of millions of records
   // (a tenth under the sanitizers), the window as wide as the file, with
   // the one-shot timers run by the toolkit's loop as in the program.
   struct GraphEnvelope: GraphFormEndTest
   {
      // Declared before the services, so it exists when they start and is still there when they
      // stop.
      platform::WxMessagePump pump;
      // Ties the start and stop of the message services to the life of the fixture, even when a
      // test ends early.
      struct Services
      {
         Services() { StartQelMessageServices(); }
         ~Services() { StopQelMessageServices(); }
      } services;
      Datagen::Toa5Options options;
      std::uint32_t records = testsupport::long_file_lines;

      GraphEnvelope()
      {
         toa5 = std::make_unique<readertest::Reader<TTOA5File>>();
         // Value computes the expected numbers from these same options, so they must not change
         // once the file is written.
         options.lines = records;
         options.fields = 2;
         Datagen::write_toa5(toa5->path("long.dat"), options);
         toa5->file->IndexFile(toa5->path("long.dat"));
         // The window shows as many records as the file has, so the whole file has to fit into one
         // view.
         controller.default_records = records;
      }

      double Value(std::uint32_t row) const { return std::stod(Datagen::toa5_value(options, row - 1, 2)); }
   };

   TEST_F(GraphEnvelope, AWholeFileOpensAsItsEnvelopeWithExactCursorAndStatistics)
   {
      // Indexing was started in the constructor and is waited for here, with up to ten minutes
      // allowed for a long file.
      ASSERT_TRUE(toa5->loaded(std::chrono::minutes(10)));
      ASSERT_EQ(toa5->file->GetTotalLines(), records);
      Graph(toa5->file, 2, "Value");
      ASSERT_NE(selection->GetSeries(), nullptr);
      Chart::Series const &series = *selection->GetSeries();
      Chart::Chart const &chart = form->ChartView().GetChart();
      // Drawn at another width than it was loaded for (the legend and the
      // axes take their room as the chart is drawn), it is loaded anew.
      auto const fits = [&] {
         return TAxisModel::EnvelopeColumnsOf(series) == static_cast<std::uint32_t>(chart.PlotRect().Width());
      };
      wxImage picture = testsupport::plotwell::chart_picture(form->ChartView());
      // A paint can change the plot's width, which calls for another load, which calls for another
      // paint. Each round waits for the load and paints again; five rounds bound the loop, and the
      // ASSERT on fits() below catches a width that did not settle.
      for(int again = 0; again < 5 && !fits(); ++again)
      {
         testsupport::pump_wx_until(fits);
         picture = testsupport::plotwell::chart_picture(form->ChartView());
      }

      // What the repaint showed: the envelope of every record, no more
      // points than four a pixel column, and nothing kept of the lines.
      int const columns = chart.PlotRect().Width();
      ASSERT_GT(columns, 100);
      ASSERT_TRUE(fits());
      EXPECT_TRUE(TAxisModel::IsEnvelope(series));
      // With 500 columns the series may have at most 2,000 points, and by the next check it must
      // have more than 500.
      EXPECT_LE(series.Count(), 4u * static_cast<std::size_t>(columns));
      EXPECT_GT(series.Count(), static_cast<std::size_t>(columns));
      EXPECT_EQ(selection->GetFirstRowDisplayed(), 1u);
      EXPECT_EQ(selection->GetLastRowDisplayed(), records);
      // A point is counted as two doubles and one byte, 17 bytes. For 500 columns the limit below
      // is 2,000 * 17 = 34,000 bytes.
      std::size_t const series_bytes = series.Count() * (2 * sizeof(double) + 1);
      EXPECT_LE(series_bytes, 4u * static_cast<std::size_t>(columns) * 17);
      // The limit is 16 MiB whatever the number of records.
      EXPECT_LE(toa5->file->IndexInfo()->LineIndexBytes(), std::size_t(16) << 20) << "the pass keeps no parsed lines";
      // All the reader and the graph hold within the share of 200 MB that
      // this file's records are of 24 million.
      std::shared_ptr<TIndexInfo> const info = toa5->file->IndexInfo();
      // The indexer may be gone once the file is loaded, and then its job counts as 0 bytes.
      std::size_t const held = series_bytes + info->RunBytes() + info->LineIndexBytes()
         + (toa5->file->Indexer() != nullptr ? toa5->file->Indexer()->JobBytes() : 0);
      // The limit grows with the file: 2.4 million records may hold 20 MB.
      EXPECT_LE(static_cast<double>(held), 200e6 * records / 24e6) << held << " bytes held";

      // The extremes of all records are points of the series, and drawn.
      double low = std::numeric_limits<double>::infinity(), high = -low;
      std::uint32_t low_row = 0, high_row = 0;
      long double sum = 0;
      // Goes over every record from the generator, apart from reader and graph, to get the
      // expected extremes and sum. On a tie the first row is kept.
      for(std::uint32_t row = 1; row <= records; ++row)
      {
         double const value = Value(row);
         sum += value;
         if(value < low)
            low = value, low_row = row;
         if(value > high)
            high = value, high_row = row;
      }
      double y_low = 0, y_high = 0;
      ASSERT_TRUE(series.YRange(y_low, y_high));
      // Exact equality is right here: the envelope keeps values of real records and does not
      // average them.
      EXPECT_EQ(y_low, low);
      EXPECT_EQ(y_high, high);
      iAxisModel *const axis = selection->GetAxisModel();
      wxColour const colour = Chart::WxColour(Chart::ColorToRGB(series.Color.Get()));
      for(std::uint32_t row: {low_row, high_row})
      {
         int const x = static_cast<int>(std::lround(series.HorizAxis().ValueToPixel(axis->RowToPosition(selection, row))));
         int const y = static_cast<int>(std::lround(series.VertAxis().ValueToPixel(Value(row))));
         bool near = false;
         for(int dx = -1; dx <= 1 && !near; ++dx)
            for(int dy = -1; dy <= 1 && !near; ++dy)
            {
               int const px = x + dx, py = y + dy;
               // The same test as in Near with a reach of 1: inside the picture, and each channel
               // less than 48 away.
               near = px >= 0 && py >= 0 && px < picture.GetWidth() && py < picture.GetHeight()
                  && std::abs(picture.GetRed(px, py) - colour.Red()) < 48 && std::abs(picture.GetGreen(px, py) - colour.Green()) < 48
                  && std::abs(picture.GetBlue(px, py) - colour.Blue()) < 48;
            }
         EXPECT_TRUE(near) << "row " << row << " at " << x << "," << y;
      }

      // The cursor reads the record under it, which need not be a point.
      for(std::uint32_t row: {records / 3 + 1, records - 7})
      {
         // Calls the cursor's handler with the position of the row, so the row it finds does not
         // depend on how exactly a pixel could be hit.
         form->Logic().CursorChange(0, 0, axis->RowToPosition(selection, row), 0, selection->GetSeries(), 0);
         EXPECT_EQ(selection->GetCursorRow(), row);
         EXPECT_EQ(selection->GetCursorValue(), Value(row)) << "row " << row;
      }

      // The statistics are those of the records.
      IntfPtr<iSelectionStatistics> const statistics = selection->GetSelectionStatistics();
      ASSERT_TRUE(statistics);
      // The results are read only after this call, which works them out.
      statistics->CalculateStats();
      EXPECT_EQ(statistics->GetStartRow(), 1u);
      EXPECT_EQ(statistics->GetStopRow(), records);
      // The statistics hold their extremes in single precision, so the expected value is rounded
      // to a float in the same way before the exact comparison.
      EXPECT_EQ(statistics->GetMinimum(), static_cast<double>(static_cast<float>(low)));
      EXPECT_EQ(statistics->GetMaximum(), static_cast<double>(static_cast<float>(high)));
      // The average may be off by a thousandth of the largest value, which leaves room for
      // rounding in a sum over so many records.
      EXPECT_NEAR(static_cast<double>(statistics->GetAverage()), static_cast<double>(sum / records), 1e-3 * std::fabs(high));
      EXPECT_FALSE(statistics->GetNanDetected());
   }

   TEST_F(GraphFormEndTest, InTheRecordFieldHomeAndEndAreTheCarets)
   {
      OpenToa5(2000, 3600000);
      form->NumberComboBox->SetFocus();
      ASSERT_TRUE(testsupport::pump_wx_until([&] {
         // The focus may rest on a child window inside the combo box, so the parents are followed
         // upwards until the box itself is found.
         for(wxWindow *focus = wxWindow::FindFocus(); focus != nullptr; focus = focus->GetParent())
            if(focus == form->NumberComboBox)
               return true;
         return false;
      }));
      double const start = selection->GetSeries()->HorizAxis().Minimum();
      // With the focus in the field the form passes the key on, so the caret can move; the axis
      // must stay where it was.
      EXPECT_FALSE(Key(WXK_END));
      EXPECT_DOUBLE_EQ(selection->GetSeries()->HorizAxis().Minimum(), start);
   }

   TEST_F(GraphFormEndTest, AnArrayFilesLabelsShowOneTimeEach)
   {
      // 200 hourly records: a window of eight days, labelled with dates.
      OpenArray(200);
      ASSERT_NE(selection->GetSeries(), nullptr);
      wxImage const picture = testsupport::plotwell::chart_picture(form->ChartView());
      Chart::Axis const &x = *selection->GetAxisModel()->GetAxis();
      std::vector<Chart::AxisLabel> const labels = x.VisibleLabels();
      ASSERT_FALSE(labels.empty());
      std::regex const time("[0-9][0-9]:[0-9][0-9]");
      std::regex const label("2024-12-[0-9][0-9] [0-9][0-9]:[0-9][0-9]");
      int inked = 0;
      for(Chart::AxisLabel const &each: labels)
      {
         // Counts the times in the label. Two of them would mean that the time was written twice,
         // once with the date and once more after it.
         auto const times = std::distance(std::sregex_iterator(each.Text.begin(), each.Text.end(), time), std::sregex_iterator());
         EXPECT_EQ(times, 1) << each.Text;
         EXPECT_TRUE(std::regex_match(each.Text, label)) << each.Text;
         int const px = static_cast<int>(std::lround(each.Pixel));
         // Looks at a box 80 pixels wide centred on the label and starting 2 pixels below the
         // axis; more than 20 dark pixels count as text.
         if(Ink(picture, wxRect(px - 40, x.PosAxis() + 2, 80, 30)) > 20)
            ++inked;
      }
      // One inked label is enough, since a label at the edge of the plot may be cut off.
      EXPECT_GT(inked, 0) << "the labels are drawn under the axis";
      // The records' own stamps read as the table shows them.
      EXPECT_EQ(file->GetTimeStampString(1), "2024-12-10 00:00");
      save_shot(*form, "array-graph-labels.png");

      // Scrolled to its end, the last day reads the same way.
      DragToEnd();
      wxImage const end = testsupport::plotwell::chart_picture(form->ChartView());
      ExpectRowAtTheEdge(end, file->GetTotalLines(), true);
      // The axis is held by reference, so this asks for the labels as they are after the scroll,
      // not for the list read before.
      for(Chart::AxisLabel const &each: x.VisibleLabels())
         EXPECT_TRUE(std::regex_match(each.Text, label)) << each.Text;
      save_shot(*form, "array-graph-end.png");
   }
}
