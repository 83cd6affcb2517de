/*
 * Draws a scrolling table whose contents, colours and column widths come from FModel, and turns
 * mouse, keys and observer messages into calls on FModel and FGestures. A change goes into FModel
 * first; where it affects rows or widths, UpdateUnits then tells the scrolling base class the new
 * extents and asks for a repaint. OnPaint reads the visible cells, lets their columns widen, and
 * only then draws. Scroll units are not grid indexes, because fixed rows and columns do not
 * scroll: GetTopRow, GetLeftCol and NextShownColumn convert between them. FRange, the selected
 * cells, is shared by mouse, keys and the found point.
 */
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include "plotwell/interfaces/iViewController.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/widgets/wx/FittedText.h"
#include "plotwell/widgets/wx/ScreenCursor.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // Two messages the grid subscribes to that no one in the program sends:
      // the first repaints, the second is ignored.
      constexpr std::uint32_t UnsentRedraw = 206;
      constexpr std::uint32_t UnusedNews = 207;
      // How many pixels left of a column's right edge a press still counts as taking hold of that
      // edge.
      constexpr int SizingMargin = 3;

      wxString Shown(std::string const &bytes) { return wxString::FromUTF8(ViewGridModel::DisplayText(bytes)); }

      constexpr int AdvanceScale = 64;

      // Letters that reach the font's top and bottom.
      wxString const TallText = wxString::FromUTF8("\xC3\x85Mg_|yp");

      TGridModifiers ModifiersOf(wxKeyboardState const &state)
      {
         TGridModifiers m;
         m.Shift = state.ShiftDown();
         m.Ctrl = state.ControlDown();
         m.Alt = state.AltDown();
         return m;
      }
   }

   TQelViewGrid::TQelViewGrid(wxWindow *parent, wxWindowID id)
      : wxHVScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE)
   {
      using namespace ViewMessage;
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      // A message listed here without a case of its own in ObserverNotify, such as SelectionEdited
      // or RowsArrived, falls to the default there and repaints.
      SetSubscribedMessages({SelectionEdited, SelectionRemoved, GraphModelSelected, GraphActivated,
         SelectedSelectionChanged, GraphWindowClosing, Redraw, LineCountChanged, ActiveFileChanged, MoveGridToRow,
         HolderCreated, UnsentRedraw, UnusedNews, ViewFileMessage::IndexingStarted, ViewFileMessage::RowsArrived});
      if(iViewController *const controller = ViewControl())
         FModel.SetSelectionHolder(controller->GetGraphModel());
      FModel.SetColumnCount(12, FDefaultWidth);
      FModel.SetShowHeader(false);
      // The row height must be known before UpdateUnits, since the scrolling asks OnGetRowHeight
      // for it.
      MeasureFont();
      FRowHeight = FFontRowHeight;
      UpdateUnits();
      Bind(wxEVT_PAINT, &TQelViewGrid::OnPaint, this);
      for(auto const &type: {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION})
         Bind(type, &TQelViewGrid::OnMouse, this);
      Bind(wxEVT_KEY_DOWN, &TQelViewGrid::OnKeyDown, this);
      Bind(wxEVT_KEY_UP, &TQelViewGrid::OnKeyUp, this);
   }

   // Takes the grid off the lists of the file and the controller, so that neither notifies a
   // destroyed window. The selection holder's observer is taken off the file as well.
   TQelViewGrid::~TQelViewGrid()
   {
      trace("TQELViewGrid.Destroy");
      if(iViewFile *const file = FModel.GetViewFile())
      {
         file->UnSubscribe(this);
         if(iSelectionHolder *const holder = FModel.GetSelectionHolder())
            if(iObserver *const observer = holder->GetObserver())
               file->UnSubscribe(observer);
      }
      if(iViewController *const controller = ViewControl())
         controller->UnSubscribe(this);
   }

   void TQelViewGrid::SetViewFile(iViewFile *file)
   {
      // The model gets the file before the grid subscribes, because ObserverNotify looks the file
      // up in FModel.
      FModel.SetViewFile(file);
      if(file != nullptr)
         file->Subscribe(this);
      UpdateUnits();
   }

   void TQelViewGrid::SetShowHeader(bool value)
   {
      FModel.SetShowHeader(value);
      UpdateUnits();
      Refresh(false);
   }

   void TQelViewGrid::SetRowShading(bool value)
   {
      FModel.SetRowShading(value);
      Refresh(false);
   }

   void TQelViewGrid::SetColCount(std::int32_t count)
   {
      FModel.SetColumnCount(count, FDefaultWidth);
      // Fewer columns may leave too many fixed ones. At least one column must stay free to scroll:
      // with 3 fixed, a cut to 2 columns leaves 1 fixed.
      FFixedCols = std::clamp(FFixedCols, 0, std::max(GetColCount() - 1, 0));
      UpdateUnits();
   }

   void TQelViewGrid::SetFixedCols(std::int32_t count)
   {
      FFixedCols = std::clamp(count, 0, std::max(GetColCount() - 1, 0));
      UpdateUnits();
   }

   void TQelViewGrid::SetGridColor(TColor color)
   {
      FGridColor = color;
      Refresh(false);
   }

   void TQelViewGrid::SetColWidth(std::int32_t column, std::int32_t width)
   {
      if(column < 0 || column >= GetColCount())
         return;
      FModel.SetColumnWidth(column, width);
      UpdateUnits();
   }

   void TQelViewGrid::MeasureFont()
   {
      // Measured on the font that is drawn: a face the desktop lacks is
      // measured as the one it falls back to.
      wxClientDC dc(this);
      dc.SetFont(GetFont());
      int const text = std::max(dc.GetTextExtent(TallText).GetHeight(), dc.GetCharHeight());
      // The loop below stores -1 for control characters, which makes WidthAtMost give up on a text
      // that holds one.
      FFontRowHeight = ViewGridModel::RowHeightFor(text);
      // A character's advance to a 64th of a pixel, measured over a row of
      // 64 of it, so that sums of them stay close.
      for(std::size_t c = 0; c < FAdvance.size(); ++c)
         FAdvance[c] = c < 0x20 ? -1 : dc.GetTextExtent(wxString(static_cast<wxChar>(c), AdvanceScale)).GetWidth();
   }

   // Spares OnPaint the slow measuring of whole texts. Returns -1 when a character is not ASCII or
   // has no stored advance; the caller must then measure the text itself.
   int TQelViewGrid::WidthAtMost(wxString const &text) const
   {
      // The characters' advances, each rounded up, summed: never less than
      // the text's width (the table's fonts do not space printable ASCII
      // apart).
      int width = 0;
      for(wxUniChar const c: text)
      {
         if(!c.IsAscii() || FAdvance[c.GetValue()] < 0)
            return -1;
         width += FAdvance[c.GetValue()];
      }
      // Rounds the 64ths up to whole pixels: advances of 461 and 500 add up to 961, and (961 + 63)
      // / 64 gives 16.
      return (width + AdvanceScale - 1) / AdvanceScale;
   }

   bool TQelViewGrid::SetFont(wxFont const &font)
   {
      if(!wxHVScrolledWindow::SetFont(font))
         return false;
      MeasureFont();
      // A new font drops any greater height given to SetRowHeight.
      FRowHeight = FFontRowHeight;
      UpdateUnits();
      return true;
   }

   void TQelViewGrid::SetRowHeight(std::int32_t height)
   {
      // Never lower than the font needs, so a row can't cut its text.
      FRowHeight = std::max(height, FFontRowHeight);
      UpdateUnits();
   }

   void TQelViewGrid::UpdateUnits()
   {
      // One unit per grid row: the fixed rows take the place of the first
      // units, so the last row is reached exactly. One unit per scrolled
      // column, and after them one as wide as the fixed columns, which
      // stand where the scrolling believes the first units are: so the last
      // column can still be scrolled into view whole.
      std::size_t const scrolled = static_cast<std::size_t>(GetColCount() - FFixedCols);
      // With 12 columns of which 2 are fixed, 10 scroll and there are 11 units: unit 0 is column
      // 2, unit 9 is column 11, and unit 10 is the extra one.
      std::size_t const units = scrolled + (FFixedCols > 0 && scrolled > 0 ? 1 : 0);
      SetRowColumnCount(static_cast<size_t>(std::max(FModel.RowCount(), 1)), units);
      Refresh(false);
   }

   wxCoord TQelViewGrid::OnGetRowHeight(size_t) const { return FRowHeight; }

   wxCoord TQelViewGrid::OnGetColumnWidth(size_t unit) const
   {
      // A unit counts from the first scrolled column. A result past the last column is the extra
      // unit UpdateUnits added, which takes the width of the fixed columns.
      std::size_t const column = unit + static_cast<std::size_t>(FFixedCols);
      if(column < static_cast<std::size_t>(GetColCount()))
         return FModel.ColumnWidth(static_cast<std::int32_t>(column));
      return FFixedCols > 0 ? std::max(FixedWidth(), 1) : FDefaultWidth;
   }

   std::int32_t TQelViewGrid::FixedWidth() const
   {
      std::int32_t width = 0;
      for(std::int32_t c = 0; c < FFixedCols; ++c)
         width += FModel.ColumnWidth(c);
      return width;
   }

   // Steps through the columns as they stand in the window, from left to right: the fixed ones,
   // then a jump to the leftmost scrolled one. Start it with -1. With 2 fixed columns and column 5
   // leftmost it gives 0, 1, 5, 6. It does not stop at the last column; callers check that.
   std::int32_t TQelViewGrid::NextShownColumn(std::int32_t column) const
   {
      ++column;
      if(column >= FFixedCols)
         column = std::max(column, GetLeftCol());
      return column;
   }

   // Returns -1 for a column that does not exist or is scrolled off to the left. A column beyond
   // the right edge still gets its x, which is then at least the client width; ShowCurrent relies
   // on that.
   std::int32_t TQelViewGrid::ColumnX(std::int32_t column) const
   {
      if(column < 0 || column >= GetColCount() || (column >= FFixedCols && column < GetLeftCol()))
         return -1;
      std::int32_t x = 0;
      for(std::int32_t c = NextShownColumn(-1); c < column; c = NextShownColumn(c))
         x += FModel.ColumnWidth(c);
      return x;
   }

   // Unit 0 is the first row below the fixed ones, so their count is added here and taken off
   // again in SetTopRow.
   std::int32_t TQelViewGrid::GetTopRow() const
   {
      return FModel.FixedRows() + static_cast<std::int32_t>(GetVisibleRowsBegin());
   }

   void TQelViewGrid::SetTopRow(std::int32_t row)
   {
      ScrollToRow(static_cast<size_t>(std::max(row - FModel.FixedRows(), 0)));
      Refresh(false);
   }

   std::int32_t TQelViewGrid::GetLeftCol() const
   {
      std::int32_t const left = FFixedCols + static_cast<std::int32_t>(GetVisibleColumnsBegin());
      // The scrolling can stop on the extra unit, which is no column; the limit then gives the
      // last column.
      return std::min(left, std::max(GetColCount() - 1, FFixedCols));
   }

   void TQelViewGrid::SetLeftCol(std::int32_t column)
   {
      // Leaves out the extra unit, so the target is a real column.
      std::int32_t const last_unit = std::max(GetColCount() - FFixedCols - 1, 0);
      ScrollToColumn(static_cast<size_t>(std::clamp(column - FFixedCols, 0, last_unit)));
      Refresh(false);
   }

   // Shrinks the selection to one cell in its left column, without scrolling to it.
   void TQelViewGrid::SetCurrentRow(std::int32_t row)
   {
      FRange.Top = FRange.Bottom = row;
      FRange.Right = FRange.Left;
      Refresh(false);
   }

   // Counts whole rows below the fixed ones: 310 pixels at 20 per row hold 15, so 14 with one
   // fixed row.
   std::int32_t TQelViewGrid::VisibleRowCount() const
   {
      return std::max(GetClientSize().GetHeight() / FRowHeight - FModel.FixedRows(), 0);
   }

   void TQelViewGrid::ColumnAutoSize()
   {
      struct Measure: iTextMeasure
      {
         explicit Measure(wxWindow &w_): w(w_) {}
         std::int32_t TextWidth(std::string const &text) override
         {
            return w.GetTextExtent(wxString::FromUTF8(text)).GetWidth();
         }
         wxWindow &w;
      } measure(*this);
      // The rows on screen, the one shown in part at the bottom too.
      std::uint32_t const first = FModel.RecordOfGridRow(GetTopRow());
      // A first record of 0 keeps the range at 0 to 0, so it does not grow into records that were
      // not on screen.
      std::uint32_t const last = first == 0 ? 0 : first + static_cast<std::uint32_t>(VisibleRowCount());
      FModel.AutoSizeColumns(measure, first, last);
      UpdateUnits();
   }

   void TQelViewGrid::SetFoundPoint(std::uint32_t record, std::uint32_t column)
   {
      FModel.SetFoundPoint(record, column);
      std::int64_t const row = FModel.FoundGridRow();
      FRange.Left = FRange.Right = static_cast<std::int32_t>(column);
      // The row has 64 bits and FRange 32, so it is limited to WholeColumn before it is narrowed.
      FRange.Top = FRange.Bottom = static_cast<std::int32_t>(std::min<std::int64_t>(row, ViewGridModel::WholeColumn));
   }

   // Gives the grid cell under a point, with -1 on each axis where there is none; the axes are
   // independent. With rows 20 high, one fixed row and top row 101, y = 45 is the third line on
   // screen, so the row is 101 + 2 - 1 = 102.
   wxPoint TQelViewGrid::TranslatePoint(wxPoint point) const
   {
      wxPoint cell(-1, -1);
      std::int32_t const fixed = FModel.FixedRows();
      if(point.y >= 0)
      {
         std::int64_t const q = point.y / FRowHeight;
         std::int64_t const row = q < fixed ? q : GetTopRow() + q - fixed;
         if(row < FModel.RowCount())
            cell.y = static_cast<int>(row);
      }
      if(point.x >= 0)
      {
         int x = 0;
         for(std::int32_t c = NextShownColumn(-1); c < GetColCount(); c = NextShownColumn(c))
         {
            x += FModel.ColumnWidth(c);
            if(point.x < x)
            {
               cell.x = c;
               break;
            }
         }
      }
      return cell;
   }

   void TQelViewGrid::OnPaint(wxPaintEvent &)
   {
      wxAutoBufferedPaintDC dc(this);
      wxSize const client = GetClientSize();
      dc.SetBackground(wxBrush(GetBackgroundColour()));
      dc.Clear();
      dc.SetFont(GetFont());
      iViewFile *const file = FModel.GetViewFile();
      if(file != nullptr)
         file->ResetDateTimeStrings();
      std::int32_t const top = GetTopRow();
      FModel.PushTopRow(top);
      std::int32_t const fixed = FModel.FixedRows();
      // One more than fit whole, for the row cut off at the bottom.
      std::int32_t const rows_on_screen = client.GetHeight() / FRowHeight + 1;

      // The cells on screen, each read once; their columns widen to what
      // they show before anything is drawn.
      struct TShownCell
      {
         std::int64_t Row;
         std::int32_t Line, Column;
         bool Holds;
         wxString Text;
         int TextWidth;
      };
      std::vector<TShownCell> cells;
      int const blank = dc.GetTextExtent(" ").GetWidth();
      bool widened = false;
      for(std::int32_t q = 0; q < rows_on_screen; ++q)
      {
         // Added in 64 bits, so that a top row near the 32-bit limit can't overflow.
         std::int64_t const row = q < fixed ? q : std::int64_t{top} + q - fixed;
         if(row >= FModel.ActualRowCount())
            break;
         bool const holds = file != nullptr && (q < fixed || FModel.RowHoldsRecord(row));
         int x = 0;
         for(std::int32_t c = NextShownColumn(-1); c < GetColCount() && x < client.GetWidth(); c = NextShownColumn(c))
         {
            TShownCell cell{row, q, c, holds, wxString(), 0};
            if(holds)
            {
               cell.Text = Shown(FModel.CellText(row, c));
               // A text that fits by its characters' widths is not measured
               // whole: that is most of the cells, and measuring is slow.
               int const most = WidthAtMost(cell.Text);
               // The sum is never less than the real width, so if even that fits, the text does
               // too and the column need not widen.
               if(most >= 0 && FModel.NeededWidth(row, most, blank) <= FModel.ColumnWidth(c))
                  cell.TextWidth = most;
               else
               {
                  cell.TextWidth = dc.GetTextExtent(cell.Text).GetWidth();
                  // CellShown must stay on the left of the ||: on the right it would be skipped
                  // once a column had widened, and later cells could not widen theirs.
                  widened = FModel.CellShown(row, c, cell.TextWidth, blank) || widened;
               }
            }
            x += FModel.ColumnWidth(c);
            cells.push_back(std::move(cell));
         }
      }
      if(widened)
         UpdateUnits();

      // Starts the frame that RecordFrameEdges adds to cell by cell and FrameLines turns into
      // lines at the end.
      FModel.BeginFrame(client.GetWidth(), client.GetHeight());
      FPainted.clear();
      Chart::ActiveStyleColours const style = Chart::ActiveStyle();
      wxColour const face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
      wxColour const line = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
      std::int32_t line_drawn = -1;
      int x = 0;
      for(TShownCell const &cell: cells)
      {
         // The cells are stored line by line, so a change of line means starting again at the left
         // edge.
         if(cell.Line != line_drawn)
         {
            line_drawn = cell.Line;
            x = 0;
         }
         int const w = FModel.ColumnWidth(cell.Column);
         // The cells were gathered while the columns were still widening, so some that fitted then
         // may now lie beyond the right edge.
         if(x >= client.GetWidth())
            continue;
         int const y = cell.Line * FRowHeight;
         bool const header = cell.Line < fixed;
         wxRect const rect(x, y, w, FRowHeight);
         wxColour brush = header ? face : Chart::WxColour(FGridColor);
         wxColour text = Chart::WxColour(style.GridItemText);
         if(!header && cell.Holds)
         {
            auto const colors = FModel.CellColors(cell.Row, cell.Column, FGridColor, style.GridItemText, style.HotButton);
            brush = Chart::WxColour(colors.Brush);
            text = Chart::WxColour(colors.Font);
         }
         dc.SetPen(*wxTRANSPARENT_PEN);
         dc.SetBrush(wxBrush(brush));
         dc.DrawRectangle(rect);
         if(cell.Holds)
         {
            FModel.RecordFrameEdges(cell.Row, cell.Column, {x, y, x + w, y + FRowHeight}, FRowHeight);
            // A text wider than a chosen width is cut with a sign.
            wxString const shown = FittedText(dc, cell.Text, cell.TextWidth, ViewGridModel::TextRoom(w));
            // The clipping ends with this block; the lines drawn after it are not limited by it.
            wxDCClipper clip(dc, rect);
            dc.SetTextForeground(text);
            dc.DrawText(shown, x + ViewGridModel::TextInset, y + ViewGridModel::TextInset);
            // Keeps the text as drawn, already cut if it was too wide, for PaintedText.
            FPainted.push_back({cell.Row, cell.Column, shown});
         }
         dc.SetPen(wxPen(line));
         // The line takes the last pixel column inside the cell, so neighbours do not paint over
         // each other. Only fixed rows get a line below as well.
         dc.DrawLine(x + w - 1, y, x + w - 1, y + FRowHeight);
         if(header)
            dc.DrawLine(x, y + FRowHeight - 1, x + w, y + FRowHeight - 1);
         x += w;
      }
      // Drawn after all cells, whose backgrounds would otherwise cover it.
      dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
      for(ViewGridModel::TFrameLine const &l: FModel.FrameLines(FRowHeight))
         dc.DrawLine(l.X1, l.Y1, l.X2, l.Y2);
      // The host showed the hourglass while the file loaded.
      if(file != nullptr && FFirstDraw)
      {
         FFirstDraw = false;
         SetScreenCursor(TScreenCursor::crDefault);
      }
      FModel.PaintDone();
   }

   // Answers from the last paint. A cell that was off screen or held no record then gives nullopt.
   std::optional<wxString> TQelViewGrid::PaintedText(std::int64_t row, std::int32_t column) const
   {
      for(TPaintedCell const &cell: FPainted)
         if(cell.Row == row && cell.Column == column)
            return cell.Text;
      return std::nullopt;
   }

   // A press sets the state that later motion and release events depend on: FState for sizing,
   // FGestures for the rest.
   void TQelViewGrid::OnMouse(wxMouseEvent &event)
   {
      wxPoint const cell = TranslatePoint(event.GetPosition());
      TGridModifiers const m = ModifiersOf(event);
      wxEventType const type = event.GetEventType();
      if(type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN)
      {
         SetFocus();
         TGridButton const button = type == wxEVT_LEFT_DOWN ? TGridButton::Left : TGridButton::Right;
         // A press on a column's right edge in the header sizes the column.
         if(button == TGridButton::Left && cell.y == 0 && cell.x >= 0)
         {
            // With the right edge at 150, presses at 147 to 149 take hold of it.
            int const edge = ColumnX(cell.x) + FModel.ColumnWidth(cell.x);
            if(edge - event.GetX() <= SizingMargin)
               FState = TGridState::Sizing;
         }
         // A press that FGestures turns down changes no selection, takes no capture and does not
         // reach OnMouseDownEvent.
         if(!FGestures.Press(button, m, cell.x, cell.y))
            return;
         // Pressing a fixed row or sizing a column leaves the selection as it was.
         if(cell.x >= 0 && cell.y >= FModel.FixedRows() && FState != TGridState::Sizing)
            FRange = {cell.x, cell.y, cell.x, cell.y};
         // The capture keeps a drag coming after the mouse leaves the window. The check stops a
         // second button from capturing again.
         if(!HasCapture())
            CaptureMouse();
         Refresh(false);
         if(OnMouseDownEvent)
            OnMouseDownEvent(event);
      }
      else if(type == wxEVT_MOTION)
      {
         if(FState == TGridState::Sizing && event.LeftIsDown())
         {
            // The mouse may have left the column while dragging, so the column is the one pressed,
            // not the one under the mouse.
            std::int32_t const c = static_cast<std::int32_t>(FGestures.LastClickedColumn());
            std::int32_t const start = ColumnX(c);
            if(start >= 0)
               SetColWidth(c, event.GetX() - start);
            return;
         }
         if(event.Dragging())
            FGestures.Drag(m, cell.x, cell.y);
      }
      else
      {
         TGridButton const button = type == wxEVT_LEFT_UP ? TGridButton::Left : TGridButton::Right;
         FGestures.Release(button, m, cell.x, cell.y);
         if(button == TGridButton::Left)
            FState = TGridState::Idle;
         // The capture is kept until both buttons are up, or releasing one would break off a drag
         // with the other.
         if(HasCapture() && !event.LeftIsDown() && !event.RightIsDown())
            ReleaseMouse();
      }
   }

   // With Shift the right and bottom ends move while left and top stay as the anchor; without it
   // the selection becomes one cell, counted from left and top. With rows 5 to 8 selected, Down
   // with Shift gives 5 to 9, and without it row 6.
   TGridRange TQelViewGrid::BaseKey(TGridKey key, TGridModifiers modifiers)
   {
      std::int32_t const dx = key == TGridKey::Right ? 1 : key == TGridKey::Left ? -1 : 0;
      std::int32_t const dy = key == TGridKey::Down ? 1 : key == TGridKey::Up ? -1 : 0;
      // Not below the first row under the fixed ones, even in an empty grid, since clamp needs its
      // lower bound to be no greater than its upper one.
      std::int32_t const last_row = std::max(FModel.RowCount() - 1, FModel.FixedRows());
      std::int32_t const last_col = std::max(GetColCount() - 1, 0);
      if(modifiers.Shift)
      {
         FRange.Right = std::clamp(FRange.Right + dx, 0, last_col);
         FRange.Bottom = std::clamp(FRange.Bottom + dy, FModel.FixedRows(), last_row);
      }
      else
      {
         std::int32_t const col = std::clamp(FRange.Left + dx, 0, last_col);
         std::int32_t const row = std::clamp(FRange.Top + dy, FModel.FixedRows(), last_row);
         FRange = {col, row, col, row};
      }
      ShowCurrent();
      return FRange;
   }

   // Scrolls just far enough to show the end that moves with Shift. With top row 10 and 14 rows
   // visible, row 24 is the first one out of view and makes the top row 24 - 14 + 1 = 11.
   void TQelViewGrid::ShowCurrent()
   {
      std::int32_t const top = GetTopRow(), visible = std::max(VisibleRowCount(), 1);
      if(FRange.Bottom < top)
         SetTopRow(FRange.Bottom);
      else if(FRange.Bottom >= top + visible)
         SetTopRow(FRange.Bottom - visible + 1);
      std::int32_t const left = GetLeftCol();
      // Fixed columns are not scrolled away, so there is nothing to do for them.
      if(FRange.Right < FFixedCols)
         return;
      if(FRange.Right < left)
         SetLeftCol(FRange.Right);
      else if(FRange.Right > left && ColumnX(FRange.Right) >= GetClientSize().GetWidth())
         SetLeftCol(left + 1);
   }

   void TQelViewGrid::SetHint(std::string const &text) { SetToolTip(wxString::FromUTF8(text)); }

   void TQelViewGrid::OnKeyDown(wxKeyEvent &event)
   {
      TGridKey key = TGridKey::Other;
      switch(event.GetKeyCode())
      {
      case WXK_SPACE: key = TGridKey::Space; break;
      case WXK_LEFT: key = TGridKey::Left; break;
      case WXK_RIGHT: key = TGridKey::Right; break;
      case WXK_UP: key = TGridKey::Up; break;
      case WXK_DOWN: key = TGridKey::Down; break;
      case WXK_HOME: key = TGridKey::Home; break;
      case WXK_END: key = TGridKey::End; break;
      default: break;
      }
      if(key == TGridKey::Other)
      {
         // Keys the grid does not use are passed on, so that accelerators and character events
         // still work.
         event.Skip();
         return;
      }
      FGestures.KeyDown(key, ModifiersOf(event));
      Refresh(false);
   }

   void TQelViewGrid::OnKeyUp(wxKeyEvent &event)
   {
      if(event.GetKeyCode() == WXK_SHIFT)
         FGestures.KeyUp(TGridKey::Shift);
      event.Skip();
   }

   void TQelViewGrid::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag tag)
   {
      using namespace ViewMessage;
      switch(ObsMessage)
      {
      case GraphModelSelected:
      case GraphActivated:
         FModel.GraphSelected(ObsMessage);
         Refresh(false);
         break;
      case GraphWindowClosing:
         FModel.GraphClosing(TagInterface<iBaseGraphModel>(tag));
         Refresh(false);
         break;
      case ActiveFileChanged:
         // Without the null check, a grid with no file would match a message with no file and come
         // to the front.
         if(FModel.GetViewFile() != nullptr && TagInterface<iViewFile>(tag) == FModel.GetViewFile())
            Raise();
         break;
      case HolderCreated:
         FModel.HolderCreated();
         Refresh(false);
         break;
      case LineCountChanged:
      {
         iViewFile *const file = FModel.GetViewFile();
         std::uint32_t const total = file != nullptr ? file->GetTotalLines() : 0;
         bool const size = FModel.LinesCounted(total);
         // The rows must be counted into the scrolling before ColumnAutoSize, which measures from
         // the top row on screen. The grid's own subscribers hear of it last, when the grid
         // already has its new state.
         UpdateUnits();
         if(size)
            ColumnAutoSize();
         FSubject.NotifySubscribers(this, LineCountChanged, total);
         break;
      }
      case MoveGridToRow:
      {
         // For this message the tag is the address of a position update, not a number.
         auto const *update = reinterpret_cast<TPositionUpdate const *>(tag);
         if(update == nullptr)
            break;
         // No answer means that the news does not change this grid, so it neither scrolls nor
         // passes the news on.
         auto const answer = FModel.PositionNews(*update, VisibleRowCount(), GetClientSize().GetHeight(), FRowHeight);
         if(!answer)
            break;
         if(answer->TopRow)
            SetTopRow(*answer->TopRow);
         FSubject.NotifySubscribers(this, MoveGridToRow, tag);
         break;
      }
      case UnusedNews:
      case ViewFileMessage::IndexingStarted:
         break;
      default:
         Refresh(false);
         break;
      }
   }
}
