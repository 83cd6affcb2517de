/*
 * Drives the grid's mouse and keyboard gestures against an in-memory file of 100 records and
 * checks which selections they leave in the holder. The fixture wires one model and a fake grid
 * window into the gesture object; a test then sends press, drag, release or key calls and reads
 * the holder's list, the file's selected selection or the host's recorded scroll position. Row 0
 * is the header row, and while the header rows are hidden a record's number is also its grid row.
 * A selection stays temporary while it is being defined, and releasing the button or the Shift key
 * commits it.
 */
#include "plotwell/widgets/ViewGridGestures.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/graphs/TSelectionHolder.h"
#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/runtime/TObserver.h"

#include "testsupport/plotwell/GraphModelFake.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <gtest/gtest.h>

using namespace Plotwell;
using testsupport::plotwell::ControllerStandIn;
using testsupport::plotwell::GraphModelFake;
using testsupport::plotwell::MemoryViewFile;

namespace
{
   constexpr TGridButton Left = TGridButton::Left, Right = TGridButton::Right;

   // The grid window as the gestures see it: a range that keys move.
   struct Host: TObject, iGridGestureHost
   {
      TGridState state = TGridState::Idle;
      TGridRange range{1, 1, 1, 1};
      std::int32_t top = 1, left = 0, repaints = 0, base_keys = 0;
      std::string hint;

      TGridState GridState() override { return state; }
      std::int32_t ColumnCount() override { return 6; }
      void Repaint() override { ++repaints; }
      void SetHint(std::string const &text) override { hint = text; }
      // Stands in for the grid's own cursor movement, so the gestures get a real range back. With
      // Shift only Right and Bottom move, so {2, 9, 2, 9} becomes {2, 9, 2, 10} on Down; without
      // Shift the range collapses to the one cell next to Left and Top. Nothing is clamped, so a
      // test must start where the step stays in the grid.
      TGridRange BaseKey(TGridKey key, TGridModifiers modifiers) override
      {
         ++base_keys;
         std::int32_t dx = key == TGridKey::Right ? 1 : key == TGridKey::Left ? -1 : 0;
         std::int32_t dy = key == TGridKey::Down ? 1 : key == TGridKey::Up ? -1 : 0;
         if(modifiers.Shift)
         {
            range.Right += dx;
            range.Bottom += dy;
         }
         else
            range = {range.Left + dx, range.Top + dy, range.Left + dx, range.Top + dy};
         return range;
      }
      TGridRange CurrentRange() override { return range; }
      void SetLeftColumn(std::int32_t column) override { left = column; }
      void SetTopRow(std::int32_t row) override { top = row; }
      TObject *GridObject() override { return this; }
   };

   // Counts the SelectionDefined messages the file sends, so that a test can tell one announcement
   // from several.
   struct Heard: TObserver
   {
      Heard() { SetSubscribedMessages(TMessageSet::All()); }
      void ObserverNotify(TObject *, std::uint32_t message, TObserverTag) override
      {
         if(message == ViewMessage::SelectionDefined)
            ++defined;
      }
      int defined = 0;
   };

   struct Gestures: testing::Test
   {
      ControllerStandIn controller;
      MemoryViewFile file{"/data/a.dat", ftTOA5};
      TSelectionHolder *holder = new TSelectionHolder;
      ViewGridModel model;
      Host host;
      // Declared after model and host because its constructor takes both, and members are built in
      // declaration order.
      ViewGridGestures gestures{model, host};
      Heard heard;

      Gestures()
      {
         // The column numbers in the tests follow from this list: 0 is the time stamp, 2 and 3 are
         // plain values, and 4 to 6 share one histogram output.
         file.SetFields({"TIMESTAMP", "RECORD", "A", "B", "H1", "H2", "H3"}, {}, {"", "", "Smp", "Smp", "Hst,3,1.0,0.0,100.0", "Hst,3,1.0,0.0,100.0", "Hst,3,1.0,0.0,100.0"});
         file.SetLines(100);
         file.SetHasTimeStamp(true);
         model.SetViewFile(&file);
         model.SetSelectionHolder(holder);
         file.Subscribe(&heard);
      }
      // The file's two references to selections are cleared first, so it points to none of them
      // once they are released. In the loop the pointer is fetched before RemoveSelection, because
      // afterwards back() no longer gives that selection.
      ~Gestures() override
      {
         file.UnSubscribe(&heard);
         file.SetSelectedSelection(nullptr);
         file.SetStoredSelectedSelection(nullptr);
         while(!holder->GetSelections().empty())
         {
            iViewSelection *const s = holder->GetSelections().back().get();
            holder->RemoveSelection(s);
            s->Release();
         }
         holder->Release();
      }

      TSelectionList &List() { return holder->GetSelections(); }
      // A press, drags through the rows given, a release at the last.
      void Gesture(std::int32_t c1, std::int64_t r1, std::int32_t c2, std::int64_t r2, TGridModifiers m = {})
      {
         gestures.Press(Left, m, c1, r1);
         gestures.Drag(m, c2, r2);
         gestures.Release(Left, m, c2, r2);
      }
   };

   TEST_F(Gestures, HeaderClickMakesAndRemovesAWholeColumnButNotTheTimeStamps)
   {
      // Pressing and releasing in row 0 is a header click, here on column 2.
      Gesture(2, 0, 2, 0);
      ASSERT_EQ(List().size(), 1u);
      iViewSelection *const s = List()[0].get();
      EXPECT_EQ(s->GetSelectionType(), stColumn);
      EXPECT_EQ(s->GetStartRow(), 1u);
      EXPECT_EQ(s->GetStopRow(), 100u);   // made to the end, read as the last line
      EXPECT_EQ(heard.defined, 1);
      // The same click on a column that is already selected takes the selection away again.
      Gesture(2, 0, 2, 0);
      EXPECT_TRUE(List().empty());

      Gesture(0, 0, 0, 0);
      EXPECT_TRUE(List().empty());
      // Column 0 is refused only while the file says it has time stamps; without them it is a
      // column like the others.
      file.SetHasTimeStamp(false);
      Gesture(0, 0, 0, 0);
      EXPECT_EQ(List().size(), 1u);
   }

   TEST_F(Gestures, DragsMakeSegmentsBlocksAndWithCtrlOnePerColumn)
   {
      // Dragged upwards from record 10 to 4: the rows are stored in ascending order whatever the
      // direction.
      Gesture(2, 10, 2, 4);
      ASSERT_EQ(List().size(), 1u);
      EXPECT_EQ(List()[0]->GetSelectionType(), stColumnSegment);
      EXPECT_EQ(List()[0]->GetStartRow(), 4u);
      EXPECT_EQ(List()[0]->GetStopRow(), 10u);

      Gesture(1, 20, 3, 30);
      ASSERT_EQ(List().size(), 2u);
      EXPECT_EQ(List()[1]->GetSelectionType(), stBlock);
      EXPECT_EQ(List()[1]->GetStartColumn(), 1u);
      EXPECT_EQ(List()[1]->GetStopColumn(), 3u);

      TGridModifiers ctrl;
      ctrl.Ctrl = true;
      Gesture(1, 40, 3, 50, ctrl);
      ASSERT_EQ(List().size(), 5u);
      // Ctrl splits columns 1 to 3 into three selections, appended in column order behind the two
      // already there, so entry 2 is column 1 and entry 4 is column 3.
      for(std::size_t q = 2; q < 5; ++q)
      {
         EXPECT_EQ(List()[q]->GetStartColumn(), q - 1);
         EXPECT_EQ(List()[q]->GetStopColumn(), q - 1);
         EXPECT_EQ(List()[q]->GetStartRow(), 40u);
         EXPECT_EQ(List()[q]->GetStopRow(), 50u);
      }
   }

   TEST_F(Gestures, APlainClickLeavesNothingAndActivatesTheFile)
   {
      Gesture(2, 12, 2, 12);
      EXPECT_TRUE(List().empty());
      EXPECT_EQ(controller.active, &file);
      EXPECT_EQ(file.GetSelectedSelection(), nullptr);

      // With a selection left, the holder's first becomes the selected one.
      Gesture(3, 5, 3, 9);
      file.SetSelectedSelection(nullptr);
      Gesture(2, 12, 2, 12);
      ASSERT_EQ(List().size(), 1u);
      EXPECT_EQ(file.GetSelectedSelection(), List()[0].get());
   }

   TEST_F(Gestures, ALineGraphDropsATwoRecordSegmentAndKeepsAThreeRecordOne)
   {
      GraphModelFake graph;
      model.SetSelectionHolder(&graph);
      // Records 10 to 11 are two and the segment is dropped at release; 10 to 12 are three and it
      // is committed.
      Gesture(0, 10, 0, 11);
      EXPECT_TRUE(graph.selections.empty());
      Gesture(0, 10, 0, 12);
      ASSERT_EQ(graph.selections.size(), 1u);
      EXPECT_FALSE(graph.selections[0]->GetTemporary());
      // The graph ends with this body while the model lives on in the fixture, so the model gets
      // the fixture's holder back first.
      model.SetSelectionHolder(holder);
   }

   TEST_F(Gestures, AltClickAndSpaceMakeTheRowSelectionOfAHistogram)
   {
      TGridModifiers alt;
      alt.Alt = true;
      Gesture(3, 7, 3, 7, alt);   // one column before the output
      ASSERT_EQ(List().size(), 1u);
      iViewSelection *const row = List()[0].get();
      EXPECT_EQ(row->GetSelectionType(), stRow);
      EXPECT_EQ(row->GetStartColumn(), 4u);
      EXPECT_EQ(row->GetStopColumn(), 6u);
      EXPECT_EQ(row->GetStartRow(), 7u);

      // Space: from the output's first column on, not the one before.
      host.range = {3, 20, 3, 20};
      gestures.KeyDown(TGridKey::Space, {});
      ASSERT_EQ(List().size(), 2u);
      EXPECT_EQ(List()[1]->GetSelectionType(), stColumn);   // the whole column 3
      host.range = {4, 30, 4, 30};
      gestures.KeyDown(TGridKey::Space, {});
      ASSERT_EQ(List().size(), 3u);
      EXPECT_EQ(List()[2]->GetSelectionType(), stRow);
      EXPECT_EQ(List()[2]->GetStartRow(), 30u);

      // Space on a selected cell removes it.
      host.range = {5, 30, 5, 30};
      // Cell (5, 30) lies inside the row selection just made over columns 4 to 6, so the key
      // removes that one and leaves two.
      gestures.KeyDown(TGridKey::Space, {});
      EXPECT_EQ(List().size(), 2u);
   }

   TEST_F(Gestures, ShiftDownWithHeaderRowsMakesTwoRecordsCommittedOnShiftRelease)
   {
      model.SetShowHeader(true);
      host.range = {2, 9, 2, 9};   // record 7
      TGridModifiers shift;
      shift.Shift = true;
      // The header rows put record 1 in grid row 3, so a record is its grid row less 2. The host's
      // range grows to rows 9 to 10, which are records 7 to 8.
      gestures.KeyDown(TGridKey::Down, shift);
      ASSERT_EQ(List().size(), 1u);
      iViewSelection *const s = List()[0].get();
      EXPECT_EQ(s->GetStartRow(), 7u);
      EXPECT_EQ(s->GetStopRow(), 8u);
      EXPECT_TRUE(s->GetTemporary());
      EXPECT_TRUE(gestures.KeyDefine());
      // A second key while Shift is held changes the same temporary selection instead of making
      // another.
      gestures.KeyDown(TGridKey::Right, shift);
      EXPECT_EQ(s->GetStopColumn(), 3u);
      gestures.KeyUp(TGridKey::Shift);
      EXPECT_FALSE(s->GetTemporary());
      EXPECT_EQ(s->GetSelectionType(), stBlock);
      EXPECT_EQ(gestures.TempSelection(), nullptr);
   }

   TEST_F(Gestures, ARightReleaseWhileTheLeftIsHeldIsIgnored)
   {
      gestures.Press(Left, {}, 2, 10);
      // Press returns false here, and the left button's selection goes on from record 10.
      EXPECT_FALSE(gestures.Press(Right, {}, 2, 20));
      gestures.Drag({}, 2, 14);
      gestures.Release(Right, {}, 2, 14);
      ASSERT_EQ(List().size(), 1u);
      EXPECT_TRUE(List()[0]->GetTemporary());   // still being defined
      gestures.Release(Left, {}, 2, 14);
      EXPECT_FALSE(List()[0]->GetTemporary());
      EXPECT_EQ(List()[0]->GetStopRow(), 14u);
      EXPECT_TRUE(gestures.Press(Right, {}, 2, 12));
      gestures.Release(Right, {}, 2, 12);
   }

   TEST_F(Gestures, PressesBeyondTheRecordsAreIgnoredAndShiftClickExtends)
   {
      // The file has 100 records, so a press at row 150 hits none, and the drag and release after
      // it must not make a selection either.
      Gesture(2, 150, 2, 160);
      EXPECT_TRUE(gestures.IgnoreClick());
      EXPECT_TRUE(List().empty());
      Gesture(2, 10, 2, 20);
      TGridModifiers shift;
      shift.Shift = true;
      // Shift with a click moves the end of the existing selection from record 20 to 40, so the
      // list still holds one.
      gestures.Press(Left, shift, 2, 40);
      gestures.Release(Left, shift, 2, 40);
      ASSERT_EQ(List().size(), 1u);
      EXPECT_EQ(List()[0]->GetStopRow(), 40u);
   }

   TEST_F(Gestures, CtrlHomeAndEnd)
   {
      TGridModifiers ctrl;
      ctrl.Ctrl = true;
      model.SetShowHeader(true);
      gestures.KeyDown(TGridKey::Home, ctrl);
      // Row 3 is the first record's row, below the three fixed rows.
      EXPECT_EQ(host.top, 3);
      EXPECT_EQ(host.left, 0);
      gestures.KeyDown(TGridKey::End, ctrl);
      EXPECT_EQ(host.top, model.RowCount());
      EXPECT_EQ(host.left, 6);
   }
}
