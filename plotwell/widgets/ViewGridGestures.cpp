/*
 * Turns mouse and keyboard gestures on a data grid into column, segment, block and row selections.
 * Press puts a temporary selection into FTempSelection, Drag moves its stop row and column, and
 * Release passes it to Commit, which orders its bounds, settles its type and keeps or drops it.
 * The keyboard shares that pointer: KeyDown starts and extends a selection while FKeyDefine is
 * set, and KeyUp finishes it. FIgnoreClick, FLeftButtonDown and FCurrentButton carry the state of
 * a press over to the later mouse events. Selections live in the model's holder, and the file's
 * subscribers or the holder's observer hear of finished ones.
 */
#include "plotwell/widgets/ViewGridGestures.h"

#include "plotwell/interfaces/TProcessFieldInfo.h"
#include "plotwell/datafiles/TProcessFieldList.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>
#include <utility>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint32_t WholeColumn = ViewGridModel::WholeColumn;

      bool MakesRowSelections(TProcessType type) noexcept
      {
         // Outputs of these types are selected a row at a time across their columns, instead of by
         // column.
         return type == ptHistogram || type == ptRainflowHistogram || type == ptFFT;
      }

      iBaseGraphModel *AsBaseModel(iSelectionHolder *holder) noexcept
      {
         // A null holder or one of another class gives null, so callers need a single test.
         return dynamic_cast<iBaseGraphModel *>(holder);
      }

      iGraphModel *AsLineModel(iSelectionHolder *holder) noexcept
      {
         return dynamic_cast<iGraphModel *>(holder);
      }
   }

   std::int64_t ViewGridGestures::RecordOf(std::int64_t row) const
   {
      // With the header rows shown, grid row 3 is record 1; without them grid row 1 is. A result
      // of 0 or less means a title row, so callers must check before they cast to unsigned.
      return row - (FModel.HeaderRowsShown() ? 2 : 0);
   }

   template <class F>
   void ViewGridGestures::Bracketed(F &&call)
   {
      iViewController *const controller = ViewControl();
      // Read once before the call, so that the second toggle happens exactly when the first did
      // and the graph ends in the state it started in.
      bool const on_top = controller != nullptr && controller->GetStayOnTop();
      if(on_top)
         controller->ToggleGraphStayOnTop();
      std::forward<F>(call)();
      if(on_top)
         controller->ToggleGraphStayOnTop();
   }

   void ViewGridGestures::Discard(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      // Fetched before the selection leaves the holder, as the checks below still need the file.
      iViewFile *const file = selection->GetViewFile();
      if(iSelectionHolder *const holder = FModel.GetSelectionHolder())
         holder->RemoveSelection(selection);
      // The file holds references too; none may outlive the selection.
      if(file != nullptr && file->GetSelectedSelection() == selection)
         file->SetSelectedSelection(nullptr);
      if(file != nullptr && file->GetStoredSelectedSelection() == selection)
         file->SetStoredSelectedSelection(nullptr);
      if(FTempSelection == selection)
         FTempSelection = nullptr;
      // Comes last, after every pointer compared above has been cleared. Callers must not use the
      // selection afterwards, so they copy what they still need beforehand.
      selection->Release();
   }

   void ViewGridGestures::Defined(iViewSelection *selection)
   {
      // Sent through the model's current file, with the selection itself as the message's tag.
      if(iViewFile *const file = FModel.GetViewFile())
         file->NotifySubscribers(FHost.GridObject(), ViewMessage::SelectionDefined, InterfaceTag(selection));
   }

   iProcessFieldInfo *ViewGridGestures::RowOutputAt(std::int64_t column, bool one_before, bool last) const
   {
      iViewFile *const file = FModel.GetViewFile();
      if(file == nullptr)
         return nullptr;
      iProcessFieldInfo *found = nullptr;
      for(IntfPtr<iProcessFieldInfo> const &field: file->GetProcessFieldList().Items())
      {
         // Signed 64-bit, so that a start column of 0 less one is -1 and does not wrap. With
         // one_before, an output over columns 4 to 6 also answers for column 3.
         std::int64_t const first = static_cast<std::int64_t>(field->GetStartColumn()) - (one_before ? 1 : 0);
         if(first <= column && column <= field->GetStopColumn() && MakesRowSelections(field->GetProcessType()))
         {
            // Where outputs overlap, the search keeps the final match in the list if last is set,
            // and the first one otherwise.
            found = field.get();
            if(!last)
               break;
         }
      }
      return found;
   }

   bool ViewGridGestures::Press(TGridButton button, TGridModifiers modifiers, std::int32_t column, std::int64_t row)
   {
      // The one case that returns false: a right press while the left button is held.
      if(button == TGridButton::Right && FLeftButtonDown)
         return false;
      // A second press before the release, or one during a keyboard selection, is swallowed so
      // that it cannot replace FTempSelection.
      if(FModel.GetMouseDown() || FKeyDefine)
         return true;
      FModel.SetMouseDown(true);
      FLeftButtonDown = button == TGridButton::Left;
      iViewFile *const file = FModel.GetViewFile();
      if(column < 0 || file == nullptr)
         return true;
      // A press below the rows counts as one on the last row.
      std::int64_t const g = std::min<std::int64_t>(row, FModel.ActualRowCount());
      std::int64_t const r = RecordOf(g);
      // Title rows are remembered as record 0, because the field is unsigned.
      FLastClickedRow = r < 1 ? 0 : static_cast<std::uint32_t>(r);
      FLastClickedColumn = static_cast<std::uint32_t>(column);
      if(r > static_cast<std::int64_t>(file->GetTotalLines()) || g < 0)
      {
         // Makes Drag and Release pass over the rest of this gesture; the next press inside the
         // data clears it.
         FIgnoreClick = true;
         return true;
      }
      FIgnoreClick = false;
      FCurrentButton = button;
      TGridState const state = FHost.GridState();
      // While a column is being sized the button is noted but no selection is begun.
      if(state == TGridState::Sizing)
         return true;

      iSelectionHolder *const holder = FModel.GetSelectionHolder();
      // Shift moves the end of the selection already chosen, provided it belongs to this file and
      // column. It begins no new one, so there is nothing for Drag or Commit to work on.
      if(modifiers.Shift)
      {
         iViewSelection *const selected = file->GetSelectedSelection();
         if(selected != nullptr && selected->GetViewFile() == file && selected->GetColumnIndex() == column &&
            static_cast<std::int64_t>(selected->GetStopRow()) != r)
         {
            selected->SetStopRow(static_cast<std::uint32_t>(r));
            if(iBaseGraphModel *const model = AsBaseModel(holder))
               model->SelectionResized(selected);
         }
         return true;
      }

      TColor color = 0;
      iViewSelection *hit = nullptr;
      bool const selected = FModel.CellSelected(g, column, color, hit);
      if(button == TGridButton::Left && holder != nullptr)
      {
         if(selected)
         {
            // The title is grid row 0, or rows 0 to 2 when the header is shown.
            bool const header_row = g == 0 || (FModel.GetShowHeader() && g < 3);
            if(header_row)
            {
               // A click on the title of a selected column removes the selection. A block goes
               // only if it starts at record 1, and a segment stays.
               TSelectionType const type = hit->GetSelectionType();
               if(type == stColumn || (type == stBlock && hit->GetStartRow() == 1))
                  Discard(hit);
            }
            else
               file->SetSelectedSelection(hit);
            // A press on a selected cell never begins a new selection.
            return true;
         }
         if(modifiers.Alt)
         {
            if(iProcessFieldInfo *const field = RowOutputAt(column, true, true))
            {
               // The row selection spans all columns of the output, whichever of them was pressed;
               // the lookup also accepts the column just before the output.
               FTempSelection = holder->NewRowSelection(file, static_cast<std::uint32_t>(std::max<std::int64_t>(r, 0)),
                  field->GetStartColumn(), field->GetStopColumn());
               FTempSelection->SetProcessInfo(field);
               file->SetSelectedSelection(FTempSelection);
            }
         }
         else if(FModel.HeaderRowsShown() ? r <= 0 : r == 0)
         {
            // A press on a title takes the whole column, from record 1 to WholeColumn. Column 0 is
            // left out when the file has time stamps.
            if(column > 0 || !file->GetHasTimeStamp())
               FTempSelection = holder->NewSelection(file, static_cast<std::uint32_t>(column), 1, WholeColumn);
         }
         else
         {
            // Starts as a segment of a single record, which Drag then stretches.
            FTempSelection = holder->NewSelection(file, static_cast<std::uint32_t>(column),
               static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(r));
            FTempSelection->SetSelectionType(stColumnSegment);
         }
         if(FTempSelection != nullptr)
         {
            // Stays temporary until Commit accepts it, though the holder has it from now on.
            FTempSelection->SetTemporary(true);
            holder->AddSelection(FTempSelection);
         }
      }
      else if(button == TGridButton::Right && selected && r > 0)
      {
         file->SetSelectedSelection(hit);
         FHost.Repaint();
      }
      return true;
   }

   void ViewGridGestures::Drag(TGridModifiers modifiers, std::int32_t column, std::int64_t row)
   {
      if(FIgnoreClick || FKeyDefine || FHost.GridState() == TGridState::Sizing)
         return;
      // Limited to the actual row count, so dragging below the grid stays on its last row.
      std::int64_t const r = std::min<std::int64_t>(RecordOf(row), FModel.ActualRowCount());
      FHost.SetHint(IntToStr(r));
      iSelectionHolder *const holder = FModel.GetSelectionHolder();
      // The hint above follows the mouse in any case; from here on a left-button selection in
      // progress is required.
      if(FCurrentButton != TGridButton::Left || FTempSelection == nullptr || holder == nullptr)
         return;
      // With Shift held only the column end moves, and the holder is not told.
      if(modifiers.Shift)
      {
         if(column >= 0)
            FTempSelection->SetStopColumn(static_cast<std::uint32_t>(column));
      }
      else
      {
         if(r > 0)
         {
            // Past RowCount the stop row keeps its last value, but the holder still hears of the
            // resize. The start is not touched, so an upward drag leaves the stop before the start
            // until Commit swaps them.
            if(r <= FModel.RowCount())
               FTempSelection->SetStopRow(static_cast<std::uint32_t>(r));
            Bracketed([&] { holder->SelectionResized(FTempSelection); });
         }
         if(column >= 0 && column <= FHost.ColumnCount())
            FTempSelection->SetStopColumn(static_cast<std::uint32_t>(column));
         Bracketed([&] { holder->SelectionChanged(FTempSelection); });
      }
      FHost.Repaint();
   }

   void ViewGridGestures::Release(TGridButton button, TGridModifiers modifiers, std::int32_t column, std::int64_t)
   {
      // Cleared before any test, since Press refuses every new press while it is set.
      FModel.SetMouseDown(false);
      bool const left = button == TGridButton::Left;
      // During a keyboard selection FTempSelection belongs to KeyDown and KeyUp, so this path
      // leaves the pointer alone.
      if(FIgnoreClick || FKeyDefine || (button == TGridButton::Right && FLeftButtonDown))
      {
         if(left)
            FLeftButtonDown = false;
         FHost.Repaint();
         return;
      }
      if(left)
         FLeftButtonDown = false;
      FCurrentButton = TGridButton::None;
      if(FHost.GridState() != TGridState::Sizing && left && FModel.GetSelectionHolder() != nullptr &&
         FTempSelection != nullptr)
         Commit(button, modifiers, column);
      FHost.Repaint();
      // Whatever Commit decided, the gesture is over; a kept selection lives on in the holder.
      FTempSelection = nullptr;
   }

   // Classifies the selection a mouse gesture defined and commits or drops it.
   void ViewGridGestures::Commit(TGridButton, TGridModifiers modifiers, std::int32_t column)
   {
      iSelectionHolder *const holder = FModel.GetSelectionHolder();
      iViewFile *const file = FModel.GetViewFile();
      iBaseGraphModel *const model = AsBaseModel(holder);
      iGraphModel *const line_model = AsLineModel(holder);
      iViewSelection *s = FTempSelection;

      // Dragging up from record 20 to 12 becomes 12 to 20. The length tests further down subtract
      // unsigned rows and rely on this order.
      if(s->GetStopRow() < s->GetStartRow())
      {
         std::uint32_t const start = s->GetStartRow();
         s->SetStartRow(s->GetStopRow());
         s->SetStopRow(start);
      }
      if(s->GetStopColumn() < s->GetStartColumn())
      {
         std::uint32_t const start = s->GetStartColumn();
         s->SetStartColumn(s->GetStopColumn());
         s->SetStopColumn(start);
      }
      // A segment dragged over several columns becomes a block and takes the block branch below.
      if(s->GetSelectionType() == stColumnSegment && s->GetStartColumn() != s->GetStopColumn())
         s->SetSelectionType(stBlock);

      // A click on a single cell, outside a line graph, either selects a row of a process output
      // or drops the selection.
      if(s->GetSelectionType() == stColumnSegment && s->GetStartRow() == s->GetStopRow() && line_model == nullptr)
      {
         if(iProcessFieldInfo *const field = RowOutputAt(column, false, false))
         {
            s->SetProcessInfo(field);
            s->SetSelectionType(stRow);
            s->SetRowIndex(static_cast<std::int32_t>(s->GetStartRow()));
            s->SetTemporary(false);
            if(model != nullptr)
            {
               // Added before the news goes out, so that listeners find it in the holder.
               if(!holder->ContainsSelection(s))
                  holder->AddSelection(s);
               Defined(s);
            }
            file->SetSelectedSelection(s);
            // Widened from the clicked column to all columns of the output.
            s->SetStartColumn(field->GetStartColumn());
            s->SetStopColumn(field->GetStopColumn());
            s->SetRowIndex(static_cast<std::int32_t>(s->GetStartRow()));
         }
         else
         {
            Discard(s);
            s = nullptr;
            // With nothing selected in the file any more, the first selection left in the holder
            // takes over. The rest of Commit then works on that one.
            if(file->GetSelectedSelection() == nullptr && !holder->GetSelections().empty())
            {
               s = holder->GetSelections().front().get();
               if(iViewFile *const its = s->GetViewFile())
                  its->SetSelectedSelection(s);
            }
            if(iViewController *const controller = ViewControl())
               controller->SetActiveViewFile(file);
            // Keeps the member in step with s, as Discard has cleared it.
            FTempSelection = s;
            if(s == nullptr)
               return;
         }
      }

      // With Alt, a sideways drag is undone: the columns go back to those of the output.
      if(modifiers.Alt)
         if(iProcessFieldInfo *const field = s->GetProcessInfo())
         {
            s->SetStartColumn(field->GetStartColumn());
            s->SetStopColumn(field->GetStopColumn());
         }

      TSelectionType const type = s->GetSelectionType();
      // With Ctrl, a block is split into one selection per column: columns 2 to 4 over records 10
      // to 20 give three segments.
      if(modifiers.Ctrl && (type == stColumn || type == stBlock))
      {
         // Copied first, because s must not be touched after Discard.
         std::uint32_t const r1 = s->GetStartRow(), r2 = s->GetStopRow();
         std::uint32_t const c1 = s->GetStartColumn(), c2 = s->GetStopColumn();
         Bracketed([&] { Discard(s); });
         // The 64-bit counter ends the loop even if c2 is the largest 32-bit number.
         for(std::uint64_t c = c1; c <= c2; ++c)
         {
            iViewSelection *const each = holder->NewSelection(file, static_cast<std::uint32_t>(c), r1, r2);
            // Columns taken from the top down to WholeColumn keep the type NewSelection gave them;
            // anything shorter is a segment.
            if(!(r1 <= 1 && r2 == WholeColumn))
               each->SetSelectionType(stColumnSegment);
            Bracketed([&] { holder->AddSelection(each); });
            // The dragged selection is gone: the news names the one made.
            Bracketed([&] { Defined(each); });
         }
         return;
      }

      if(type == stColumn || type == stBlock)
      {
         if(s->GetStartColumn() != s->GetStopColumn())
            s->SetSelectionType(stBlock);
         s->SetRecycleColor(false);
         // Taken out before SelectionAllowed is asked, so the selection is not in the holder while
         // it is judged. The code goes on using s, so it depends on a reference of its own until
         // Release.
         holder->RemoveSelection(s);
         file->SetSelectedSelection(nullptr);
         if(line_model != nullptr)
         {
            if(line_model->SelectionAllowed(s))
            {
               Bracketed([&] { holder->AddSelection(s); });
               Defined(s);
            }
            else
            {
               FTempSelection = nullptr;
               s->Release();
            }
            return;
         }
         // Record 0 is a title row, so the data starts at 1.
         if(s->GetStartRow() < 1)
            s->SetStartRow(1);
         // A column or block of a single record is not added.
         bool const added = s->GetStopRow() > s->GetStartRow();
         if(added)
            Bracketed([&] { holder->AddSelection(s); });
         // Subscribers hear of it even when it was not added, and before Release, while the
         // pointer still holds.
         Defined(s);
         if(!added)
         {
            FTempSelection = nullptr;
            s->Release();
         }
         return;
      }

      if(model != nullptr)
      {
         if(holder->ContainsSelection(s))
         {
            // A temporary selection or a segment is removed, made permanent and added afresh if
            // the model allows it. Others already in the holder, such as a row, are only reported
            // as resized.
            if(s->GetTemporary() || s->GetSelectionType() == stColumnSegment)
            {
               bool allowed = false;
               // The whole exchange sits in one bracket, so stay-on-top is toggled once around it
               // and not for each step.
               Bracketed([&] {
                  s->SetRecycleColor(false);
                  holder->RemoveSelection(s);
                  s->SetTemporary(false);
                  allowed = model->SelectionAllowed(s);
                  if(allowed)
                     holder->AddSelection(s);
               });
               if(!allowed)
               {
                  // The holder has already let go of the selection, so the file's pointer must be
                  // cleared before Release.
                  if(file->GetSelectedSelection() == s)
                     file->SetSelectedSelection(nullptr);
                  FTempSelection = nullptr;
                  s->Release();
                  return;
               }
            }
            else
               model->SelectionResized(s);
         }
         else
         {
            if(s->GetStartRow() < 1)
               s->SetStartRow(1);
            if(s->GetStopRow() > s->GetStartRow())
               Bracketed([&] { holder->AddSelection(s); });
         }
      }

      // Catches selections not added so far, also when the holder is no iBaseGraphModel. A segment
      // of one record is left out.
      if(!(s->GetSelectionType() == stColumnSegment && s->GetStartRow() == s->GetStopRow()) &&
         !holder->ContainsSelection(s))
         Bracketed([&] { holder->AddSelection(s); });

      // A line graph needs a segment of at least three records: 5 to 6 differ by 1 and are
      // dropped, 5 to 7 differ by 2 and stay.
      if(line_model != nullptr &&
         ((s->GetSelectionType() == stColumnSegment && s->GetStopRow() - s->GetStartRow() < 2) ||
            !line_model->SelectionAllowed(s)))
      {
         // Dropped, so nobody hears of it.
         s->SetRecycleColor(false);
         Discard(s);
         return;
      }
      // The observer hears first and the file's subscribers second; the selection is still marked
      // temporary during both.
      if(iObserver *const observer = holder->GetObserver())
         observer->ObserverNotify(FHost.GridObject(), ViewMessage::SelectionDefined, InterfaceTag(s));
      Defined(s);
      s->SetTemporary(false);
   }

   void ViewGridGestures::KeyDown(TGridKey key, TGridModifiers modifiers)
   {
      iViewFile *const file = FModel.GetViewFile();
      iSelectionHolder *const holder = FModel.GetSelectionHolder();
      TGridRange const current = FHost.CurrentRange();
      TColor color = 0;
      iViewSelection *hit = nullptr;
      bool handled = false;
      // When the current cell lies in a selection and none is in progress, only Space has a
      // meaning of its own: it removes that selection.
      if(FTempSelection == nullptr && FModel.CellSelected(current.Top, current.Left, color, hit) &&
         FHost.GridState() != TGridState::Sizing)
      {
         if(key == TGridKey::Space)
         {
            Discard(hit);
            if(file != nullptr)
               file->SetSelectedSelection(nullptr);
            FHost.Repaint();
         }
      }
      else
      {
         // The grid handles the key first, so the range used below is the one after its move. The
         // flag keeps the key from being passed on again at the end.
         TGridRange const range = FHost.BaseKey(key, modifiers);
         handled = true;
         trace("Selection.Bottom = " + IntToStr(range.Bottom));
         trace("Selection.Right = " + IntToStr(range.Right));
         std::int64_t const t = RecordOf(range.Top), b = RecordOf(range.Bottom);
         std::int32_t const l = range.Left;
         // Title rows give 0 or less and are held at 0 before the cast to unsigned.
         auto const record = [](std::int64_t r) { return static_cast<std::uint32_t>(std::max<std::int64_t>(r, 0)); };
         if(file != nullptr && holder != nullptr)
            switch(key)
            {
            case TGridKey::Space:
            {
               FTempSelection = nullptr;
               iViewSelection *made = nullptr;
               // In a process output Space selects the row; elsewhere it selects the whole column,
               // except column 0 of a file with time stamps.
               if(iProcessFieldInfo *const field = RowOutputAt(l, false, true))
               {
                  made = holder->NewRowSelection(file, record(t), field->GetStartColumn(), field->GetStopColumn());
                  made->SetProcessInfo(field);
                  file->SetSelectedSelection(made);
               }
               else if(l >= 1 || !file->GetHasTimeStamp())
                  made = holder->NewSelection(file, static_cast<std::uint32_t>(std::max(l, 0)), 1, WholeColumn);
               if(made != nullptr)
               {
                  made->SetTemporary(false);
                  holder->AddSelection(made);
               }
               FHost.Repaint();
               break;
            }
            case TGridKey::Left:
            case TGridKey::Right:
            case TGridKey::Up:
            case TGridKey::Down:
               // Once a selection is in progress, the arrows move only its end: left and right the
               // stop column, up and down the stop row.
               if(FKeyDefine && FTempSelection != nullptr)
               {
                  if(key == TGridKey::Left || key == TGridKey::Right)
                     FTempSelection->SetStopColumn(static_cast<std::uint32_t>(std::max(range.Right, 0)));
                  else
                     FTempSelection->SetStopRow(record(b));
                  holder->SelectionChanged(FTempSelection);
               }
               else if(modifiers.Shift && !(l < 1 && file->GetHasTimeStamp()))
               {
                  // The first arrow with Shift starts a selection of two records, so at record 7
                  // it covers 7 to 8. It remains temporary until Shift is let go.
                  FTempSelection = holder->NewSelection(file, static_cast<std::uint32_t>(std::max(l, 0)), record(t),
                     record(t) + 1);
                  FTempSelection->SetTemporary(true);
                  holder->AddSelection(FTempSelection);
                  FKeyDefine = true;
               }
               break;
            default:
               break;
            }
      }
      // Home and End scroll the view sideways, also when the current cell is selected; in that
      // case the grid's own handling is not called.
      if(key == TGridKey::Home || key == TGridKey::End)
      {
         bool const home = key == TGridKey::Home;
         FHost.SetLeftColumn(home ? 0 : FHost.ColumnCount());
         // Ctrl adds the vertical move; the first data row is grid row 3 below a shown header and
         // row 1 without one.
         if(modifiers.Ctrl)
            FHost.SetTopRow(home ? (FModel.GetShowHeader() ? 3 : 1) : FModel.RowCount());
         return;
      }
      // Reached unhandled from the branch for a selected cell, which has not yet given the key to
      // the grid.
      if(!handled)
         FHost.BaseKey(key, modifiers);
   }

   void ViewGridGestures::KeyUp(TGridKey key)
   {
      // Only letting go of Shift ends a keyboard selection; other keys may come up in between.
      if(key != TGridKey::Shift || !FKeyDefine)
         return;
      FKeyDefine = false;
      if(FTempSelection != nullptr)
      {
         FTempSelection->SetTemporary(false);
         // As in Commit, more than one column makes it a block.
         if(FTempSelection->GetStartColumn() != FTempSelection->GetStopColumn())
            FTempSelection->SetSelectionType(stBlock);
         if(iSelectionHolder *const holder = FModel.GetSelectionHolder())
            if(iObserver *const observer = holder->GetObserver())
               observer->ObserverNotify(FHost.GridObject(), ViewMessage::SelectionDefined, InterfaceTag(FTempSelection));
      }
      FHost.Repaint();
      // The pointer is dropped without a Release, as KeyDown has added the selection to the holder
      // and it stays there.
      FTempSelection = nullptr;
   }
}
