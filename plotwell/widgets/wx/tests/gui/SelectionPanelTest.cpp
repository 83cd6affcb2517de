#include "plotwell/widgets/wx/SelectionPanel.h"
#include "plotwell/widgets/wx/FittedText.h"

#include "plotwell/graphs/chart/Series.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/widgets/SelectionSummary.h"
#include "plotwell/widgets/wx/SelectionForm.h"
#include "plotwell/widgets/wx/TSelectionSummaryForm.h"

#include "EditWidgetsShots.h"
#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   // Keeps the message and tag of what it hears, in order of arrival. It subscribes to the
   // visibility message alone, so a test can compare exact counts while the same clicks also
   // change the selected selection.
   struct Heard: TObserver
   {
      Heard() { SetSubscribedMessages({ViewMessage::SelectionVisibilityChanged}); }
      void ObserverNotify(TObject *, std::uint32_t message, TObserverTag tag) override
      {
         heard.push_back({message, tag});
      }
      std::vector<testsupport::plotwell::Sent> heard;
   };

   // A graph window on the screen: the panel beside the stand-in's chart.
   struct SelectionPanelTest: ::testing::Test
   {
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{
         new wxFrame(nullptr, wxID_ANY, "Graph1", wxDefaultPosition, wxSize(720, 420))};
      TSelectionPanel *panel = new TSelectionPanel(frame.get());
      Chart::ChartWindow *chart = new Chart::ChartWindow(frame.get());
      testsupport::plotwell::LineGraphStandIn graph{50, &chart->GetChart(), frame.get()};
      // Selections a test wants to find again by index. The pointers are not owned here.
      std::vector<iViewSelection *> shown;

      SelectionPanelTest()
      {
         auto *sizer = new wxBoxSizer(wxHORIZONTAL);
         sizer->Add(panel, 0, wxEXPAND);
         sizer->Add(chart, 1, wxEXPAND);
         frame->SetSizer(sizer);
         panel->SetGraphModel(graph.model);
         // The tests add their selections after this constructor has run, so the panel must
         // already be listening to the model to get rows for them.
         graph.model->Subscribe(panel);
         frame->Layout();
      }
      ~SelectionPanelTest() override
      {
         // The destructor body runs before the members are destroyed, so the panel leaves a model
         // that still exists. A summary window opened by a double click is closed first, so that
         // it does not outlive the selection it describes.
         CloseSelectionSummary();
         panel->LeaveModel();
      }

      // Sends a mouse event straight to the panel's handler, with no real pointer involved. The
      // button state is filled in to match the event type, a double click counting as left button
      // down, and the position is in the panel's own coordinates.
      void Press(wxEventType type, wxPoint at)
      {
         wxMouseEvent event(type);
         event.SetEventObject(panel);
         event.SetPosition(at);
         event.m_rightDown = type == wxEVT_RIGHT_DOWN;
         event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
         panel->GetEventHandler()->ProcessEvent(event);
      }

      // Reads the geometry at the time of the call, so after scrolling the point follows the row.
      // The 20 pixels past the text's left edge put it on the row's name; the height is halfway
      // between the row's top and bottom.
      wxPoint MiddleOfRow(std::size_t row)
      {
         TSelectionPanelGeometry const &g = panel->Geometry();
         return {g.TextLeft() + 20, (g.RowTop(row) + g.RowBottom(row)) / 2};
      }
   };

   TEST_F(SelectionPanelTest, ATimeStampSelectionKeepsItsPlaceBlankAndWithoutACheckBox)
   {
      graph.file.cell = [](std::uint32_t row, std::int32_t column) {
         return column == 2 ? std::string("3.14159") : std::to_string(row);
      };
      shown.push_back(graph.Add(2, 1, 50, "Temperature"));
      shown.push_back(graph.Add(3, 1, 50, "Humidity"));
      // Added third, so it must turn up at index 2 of the rows. It is left out of the shown list
      // on purpose: the loop below gives cursor values to the other four only.
      iViewSelection *const stamps = graph.Add(0, 1, 50, "TIMESTAMP");
      shown.push_back(graph.Add(2, 5, 40, "Temperature 2"));
      shown.push_back(graph.Add(3, 5, 40, "Humidity 2"));
      graph.model->SetSelectedSelection(shown[1]);
      // Row 7 lies inside both ranges used here, 1 to 50 and 5 to 40. Column 2 yields 3.14159
      // there and column 3 yields 7.
      for(iViewSelection *const selection: shown)
         selection->SetCursorValue(graph.file.GetElementDouble(7, selection->GetColumnIndex()));
      edit_widgets::show(*frame);

      TSelectionList const rows = panel->Rows();
      // An assertion that ends the test, because the lines below index into the rows up to 4.
      ASSERT_EQ(rows.size(), 5u);
      EXPECT_EQ(rows[2].get(), stamps);
      EXPECT_EQ(panel->CheckboxCount(), 4u);
      EXPECT_EQ(panel->CheckboxOf(stamps), nullptr);
      TSelectionPanelGeometry const &g = panel->Geometry();
      // Index 2, the time stamps' row, is skipped; the other rows keep their own index, so their
      // boxes must leave a gap where that row stands.
      for(std::size_t i: {0u, 1u, 3u, 4u})
      {
         wxCheckBox *const box = panel->CheckboxOf(rows[i].get());
         ASSERT_NE(box, nullptr) << i;
         EXPECT_TRUE(box->IsShown()) << i;
         EXPECT_EQ(box->GetPosition().y, g.CheckboxTop(i)) << i;
         EXPECT_TRUE(box->GetValue()) << i;
         // A box stays inside its row's pitch: no two overlap.
         EXPECT_LE(box->GetSize().GetHeight(), g.RowHeight + g.RowMargin) << i;
      }
      // The rows of values show their boxes filled with the window colour;
      // the time stamps' row shows none.
      edit_widgets::save_shot(*panel, "selection-panel.png");
      wxImage const picture = testsupport::client_picture(*panel);
      auto white_at = [&](std::size_t row) {
         // Two pixels in from the left edge and two up from the bottom of the value box, a corner
         // where its fill shows. The test takes the window colour to be pure white, 255 in each
         // channel, so a desktop theme with another colour would fail it.
         wxPoint const at(g.ValueLeft() + 2, g.RowBottom(row) - 2);
         return picture.GetRed(at.x, at.y) == 255 && picture.GetGreen(at.x, at.y) == 255
            && picture.GetBlue(at.x, at.y) == 255;
      };
      EXPECT_TRUE(white_at(0));
      EXPECT_FALSE(white_at(2)) << "the time stamps' row is left blank";
      EXPECT_TRUE(white_at(3));
   }

   TEST_F(SelectionPanelTest, ANameOrValueWiderThanItsBoxEndsInAnEllipsis)
   {
      graph.file.cell = [](std::uint32_t row, std::int32_t) { return std::to_string(row) + ".123456"; };
      std::string const long_name = "Signal_gpy at the north mast, two metres up";
      shown.push_back(graph.Add(2, 1, 50, long_name));
      shown.push_back(graph.Add(3, 1, 50, "RH"));
      shown[0]->SetCursorValue(-1.23456789e-300);
      shown[1]->SetCursorValue(7.5);
      edit_widgets::show(*frame);
      // The refresh marks the panel as stale and the update paints it at once, so the painted rows
      // read below belong to the cursor values just set.
      panel->Refresh();
      panel->Update();
      testsupport::pump_wx();
      edit_widgets::save_shot(*panel, "selection-panel-long-name.png");
      auto const &rows = panel->PaintedRows();
      ASSERT_EQ(rows.size(), 2u);
      TSelectionPanelGeometry const &g = panel->Geometry();
      // The name's space runs from the text's left edge to the value box, less one pixel.
      int const name_room = g.ValueLeft() - g.TextLeft() - 1;
      EXPECT_TRUE(rows[0].first.EndsWith("...")) << rows[0].first;
      // With the three dots taken off, what remains must be the beginning of the full name, so the
      // cut falls at the end and not in the middle.
      EXPECT_TRUE(wxString::FromUTF8(long_name).StartsWith(rows[0].first.Left(rows[0].first.size() - 3)));
      EXPECT_LE(panel->GetTextExtent(rows[0].first).GetWidth(), name_room);
      EXPECT_EQ(rows[1].first, "RH");
      EXPECT_EQ(rows[1].second, "7.5");
      // The value's space is the box width less the width of one letter "o".
      int const value_room = g.RowRight() - g.ValueLeft() - panel->GetTextExtent("o").GetWidth();
      for(auto const &row: rows)
         EXPECT_LE(panel->GetTextExtent(row.second).GetWidth(), value_room) << row.second;
      // Six significant digits turn -1.23456789e-300 into -1.23457e-300. Whether that fits depends
      // on the desktop's font, so both the whole figure and a shortened one pass.
      EXPECT_TRUE(rows[0].second == "-1.23457e-300" || rows[0].second.EndsWith("...")) << rows[0].second;
   }

   TEST(FittedText, AWholeTextOrItsStartAndAnEllipsis)
   {
      wxBitmap bitmap(10, 10);
      // A memory device context needs a bitmap selected into it before it can be used; the size
      // does not matter, as text is measured here and not drawn.
      wxMemoryDC dc(bitmap);
      dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
      wxString const text = "0.9605001";
      int const width = dc.GetTextExtent(text).GetWidth();
      // The exact width is the boundary: at that width the text stays whole, and one pixel less,
      // tested below, forces the ellipsis.
      EXPECT_EQ(FittedText(dc, text, width), text);
      EXPECT_EQ(FittedText(dc, text, width + 20), text);
      wxString const cut = FittedText(dc, text, width - 1);
      EXPECT_TRUE(cut.EndsWith("...")) << cut;
      EXPECT_LE(dc.GetTextExtent(cut).GetWidth(), width - 1);
      EXPECT_TRUE(text.StartsWith(cut.Left(cut.size() - 3))) << cut;
      EXPECT_FALSE(FittedText(dc, text, 1).empty()) << "a sign even where nothing fits";
      // Empty text stays empty even with no room, unlike the text above, which must leave some
      // sign at a width of one pixel.
      EXPECT_EQ(FittedText(dc, "", 0), "");
   }

   TEST_F(SelectionPanelTest, UncheckingHidesTheSeriesAndTellsTheModel)
   {
      iViewSelection *const first = graph.Add(2, 1, 50);
      iViewSelection *const second = graph.Add(3, 1, 50);
      edit_widgets::show(*frame);
      Heard heard;
      graph.model->Subscribe(&heard);
      wxCheckBox *const box = panel->CheckboxOf(first);
      ASSERT_NE(box, nullptr);
      // Setting the value in code raises no event in wxWidgets, so the click on the next line has
      // to send the check box event itself.
      box->SetValue(false);
      testsupport::click(box, wxEVT_CHECKBOX);
      EXPECT_FALSE(first->GetSeries()->Active.Get());
      EXPECT_TRUE(second->GetSeries()->Active.Get());
      // Touching a row's box also makes that row's selection the selected one.
      EXPECT_EQ(graph.model->GetSelectedSelection(), first);
      ASSERT_EQ(heard.heard.size(), 1u);
      EXPECT_EQ(heard.heard[0].message, ViewMessage::SelectionVisibilityChanged);
      EXPECT_EQ(heard.heard[0].tag, InterfaceTag(first));

      // The first series is already hidden, so only the second changes and sends a message: one
      // from the click plus one from here makes two.
      panel->UncheckAllSelections();
      EXPECT_FALSE(second->GetSeries()->Active.Get());
      EXPECT_EQ(heard.heard.size(), 2u) << "only the box that changed";
      panel->CheckAllSelections();
      EXPECT_TRUE(first->GetSeries()->Active.Get());
      EXPECT_TRUE(second->GetSeries()->Active.Get());
      // The observer is a local and dies with the test body, before the fixture's destructor uses
      // the model again, so it must be taken off the subscriber list here.
      graph.model->UnSubscribe(&heard);
   }

   TEST_F(SelectionPanelTest, AScrolledListIsClickedWhereItIsDrawn)
   {
      // Columns alternate between 2 and 3 and each range starts one row later, so neighbours
      // differ: i = 0 is column 2 from row 1, i = 1 is column 3 from row 2.
      for(std::uint32_t i = 0; i < 30; ++i)
         shown.push_back(graph.Add(2 + i % 2, 1 + i, 50));
      edit_widgets::show(*frame);
      // Moving the thumb in code sends no scroll event, so one is built by hand with the same
      // position and given to the scroll bar's handler.
      panel->Scrollbar->SetThumbPosition(50);
      wxScrollEvent scrolled(wxEVT_SCROLL_CHANGED, panel->Scrollbar->GetId(), 50, wxVERTICAL);
      scrolled.SetEventObject(panel->Scrollbar);
      panel->Scrollbar->GetEventHandler()->ProcessEvent(scrolled);
      testsupport::pump_wx();
      TSelectionPanelGeometry const &g = panel->Geometry();
      ASSERT_GT(g.ScrollPos, 0);
      // The first row inside the frame.
      std::size_t row = 0;
      // Rows scrolled above the frame have a top smaller than the margins; the loop steps over
      // them to a row that begins inside the frame, where a click can land.
      while(g.RowTop(row) < g.TopMargin + g.RowMargin)
         ++row;
      ASSERT_LT(row, shown.size());
      Press(wxEVT_LEFT_DOWN, MiddleOfRow(row));
      EXPECT_EQ(graph.model->GetSelectedSelection(), shown[row]);
      // The double click opens the summary of the row under the pointer, so its text shows which
      // selection the panel took the point to mean.
      Press(wxEVT_LEFT_DCLICK, MiddleOfRow(row));
      TSelectionSummaryForm *const summary = HeldSelectionSummary();
      ASSERT_NE(summary, nullptr);
      wxString const text = summary->SummaryText->GetValue();
      for(std::string const &line: SelectionSummaryLines(*shown[row]))
         EXPECT_TRUE(text.Contains(wxString::FromUTF8(line))) << line;
      // Guards the check above: if neighbouring rows had equal summaries, a click off by one row
      // would go unnoticed.
      EXPECT_NE(SelectionSummaryLines(*shown[row]), SelectionSummaryLines(*shown[row + 1])) << "rows tell apart";
      // The boxes scrolled with the rows.
      wxCheckBox *const box = panel->CheckboxOf(shown[row]);
      EXPECT_EQ(box->GetPosition().y, g.CheckboxTop(row));
      EXPECT_TRUE(box->IsShown());
      EXPECT_FALSE(panel->CheckboxOf(shown[0])->IsShown()) << "scrolled out of the frame";
   }

   TEST_F(SelectionPanelTest, ARowsMenuActsOnItsSelection)
   {
      iViewSelection *const first = graph.Add(2, 1, 50);
      iViewSelection *const second = graph.Add(3, 1, 50);
      edit_widgets::show(*frame);
      testsupport::DialogAnswers answers;
      // Answers are used in the order queued: the first menu opened gets Uncheck All, the second
      // gets Delete Selection.
      answers.Choose(TSelectionPanel::spUncheckAll).Choose(TSelectionPanel::spDeleteSelection);
      // The right press first selects the row it hits, then runs the chosen command. Uncheck All
      // still covers both rows, not just the one that was pressed.
      Press(wxEVT_RIGHT_DOWN, MiddleOfRow(1));
      EXPECT_EQ(graph.model->GetSelectedSelection(), second);
      EXPECT_FALSE(first->GetSeries()->Active.Get());
      EXPECT_FALSE(second->GetSeries()->Active.Get());
      ASSERT_EQ(answers.Asked().size(), 1u);
      EXPECT_EQ(answers.Asked()[0].Text, "Edit Selection\nDelete Selection\nSelection Summary\nAssign to Left Axis\n"
                                         "Assign to Right Axis\nCheck All\nUncheck All\n");
      // Takes the second queued answer, which deletes the selection of row 0; its check box and
      // row must go with it.
      Press(wxEVT_RIGHT_DOWN, MiddleOfRow(0));
      EXPECT_FALSE(graph.model->ContainsSelection(first));
      EXPECT_EQ(panel->CheckboxCount(), 1u);
      EXPECT_EQ(panel->Rows().size(), 1u);
      // Beside the rows nothing opens.
      Press(wxEVT_RIGHT_DOWN, wxPoint(panel->Geometry().TextLeft() + 20, panel->Geometry().RowTop(5)));
      EXPECT_EQ(answers.Asked().size(), 2u);
   }

   TEST_F(SelectionPanelTest, EditOpensTheSelectionsProperties)
   {
      graph.Add(2, 1, 50);
      iViewSelection *const second = graph.Add(3, 1, 50);
      edit_widgets::show(*frame);
      graph.controller.stay_on_top = true;
      testsupport::ModalAnswers modal;
      // Runs while the dialog is modal. It has to end the dialog itself, or the click on the Edit
      // button below would not return.
      modal.Expect([&](wxDialog &dialog) {
         auto *const form = dynamic_cast<TSelectionForm *>(&dialog);
         ASSERT_NE(form, nullptr);
         EXPECT_EQ(form->GetViewSelection(), second);
         dialog.EndModal(wxID_CANCEL);
      });
      // The Edit button acts on the model's selected selection, so the second one is selected
      // before the click and must be the one in the form.
      graph.model->SetSelectedSelection(second);
      testsupport::click(panel->EditButton);
      EXPECT_EQ(modal.Shown(), 1);

      // The time stamps' selection has no properties to edit.
      iViewSelection *const stamps = graph.Add(0, 1, 50);
      // Goes through the row command directly, without a menu. The count of dialogs stays at one,
      // so none opened for the time stamps.
      panel->RowCommand(TSelectionPanel::spEditSelection, stamps);
      EXPECT_EQ(modal.Shown(), 1);
   }

   TEST_F(SelectionPanelTest, FoldingLeavesAStripAndUnfoldingGivesTheWidthBack)
   {
      graph.Add(2, 1, 50);
      edit_widgets::show(*frame);
      int const width = panel->GetSize().GetWidth();
      ASSERT_GT(width, TSelectionPanelFold::FoldedWidth);
      // Taken before the click, so the wait below can tell a paint caused by folding from the
      // earlier ones.
      std::size_t const painted = chart->PaintCount();
      testsupport::click(panel->HideButton);
      // The chart takes the room and is painted there.
      testsupport::pump_wx_until([&] { return chart->PaintCount() > painted; });
      testsupport::pump_wx();
      EXPECT_TRUE(panel->Hidden());
      // The sizer puts the chart right after the panel with no border, so the chart's left edge
      // equals the folded panel's width.
      EXPECT_EQ(chart->GetPosition().x, 15);
      EXPECT_EQ(panel->GetSize().GetWidth(), 15);
      EXPECT_FALSE(panel->CheckboxOf(graph.model->GetSelections()[0].get())->IsShown());
      EXPECT_FALSE(panel->EditButton->IsShown());
      EXPECT_TRUE(panel->HideButton->IsShown()) << "the strip can be unfolded";
      EXPECT_LE(panel->HideButton->GetRect().GetRight(), 15);
      edit_widgets::save_shot(*frame, "selection-panel-folded.png");
      // The same button folds and unfolds. The width measured before folding has to come back
      // exactly.
      testsupport::click(panel->HideButton);
      testsupport::pump_wx();
      EXPECT_FALSE(panel->Hidden());
      EXPECT_EQ(panel->GetSize().GetWidth(), width);
      EXPECT_TRUE(panel->CheckboxOf(graph.model->GetSelections()[0].get())->IsShown());
   }

   TEST_F(SelectionPanelTest, TheButtonsShowTheirCaptionsWhole)
   {
      edit_widgets::show(*frame);
      for(wxButton *const button: {panel->EditButton, panel->DeleteButton})
      {
         // The best size is what a button needs for its label, so anything smaller would clip the
         // caption.
         EXPECT_GE(button->GetSize().GetWidth(), button->GetBestSize().GetWidth()) << button->GetLabel();
         EXPECT_GE(button->GetSize().GetHeight(), button->GetBestSize().GetHeight()) << button->GetLabel();
      }
      // The last button ends before the scroll bar begins, and below the list must stop above the
      // buttons.
      EXPECT_LE(panel->DeleteButton->GetRect().GetRight(), panel->Scrollbar->GetPosition().x);
      EXPECT_GE(panel->GetSize().GetWidth(), panel->GetBestSize().GetWidth());
      EXPECT_LT(panel->Geometry().ListBottom(), panel->EditButton->GetPosition().y);
   }
}
