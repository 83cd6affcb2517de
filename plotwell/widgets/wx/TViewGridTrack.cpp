/*
 * Paints numbered bookmark tags beside a grid and turns clicks into record numbers. FTrackItems
 * keeps the bookmarks by row; the methods that change them end in a repaint, and OnPaint asks for
 * those in the visible range. The track subscribes to both the grid and the file, and a notice
 * from either also repaints it. Tags and clicks need both to be set.
 */
#include "plotwell/widgets/wx/TViewGridTrack.h"

#include "plotwell/widgets/wx/TQelViewGrid.h"

#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/Trace.h"

#include <wx/dcbuffer.h>

namespace Plotwell
{
   TViewGridTrack::TViewGridTrack(wxWindow *parent, wxWindowID id)
      : wxWindow(parent, id, wxDefaultPosition, wxSize(TrackWidth, -1))
   {
      SetSubscribedMessages({184, 200});
      SetMinSize(wxSize(TrackWidth, -1));
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      Bind(wxEVT_PAINT, &TViewGridTrack::OnPaint, this);
      Bind(wxEVT_LEFT_DOWN, &TViewGridTrack::OnLeftDown, this);
   }

   // Unsubscribes from both, so neither goes on notifying a destroyed track.
   TViewGridTrack::~TViewGridTrack()
   {
      trace("TViewGridTrack.destroy");
      SetViewFile(nullptr);
      SetViewGrid(nullptr);
   }

   // The weak reference turns null when the grid is destroyed first, and the unsubscribing is then
   // skipped.
   void TViewGridTrack::SetViewGrid(TQelViewGrid *grid)
   {
      if(FViewGrid)
         FViewGrid->Subject().UnSubscribe(this);
      FViewGrid = grid;
      if(grid != nullptr)
         grid->Subject().Subscribe(this);
   }

   // The file is held by a plain pointer and is called here to unsubscribe, so it must be replaced
   // or set to null while it still exists.
   void TViewGridTrack::SetViewFile(iViewFile *file)
   {
      if(FViewFile != nullptr)
         FViewFile->UnSubscribe(this);
      FViewFile = file;
      if(file != nullptr)
         file->Subscribe(this);
   }

   void TViewGridTrack::AddBookmark(std::int32_t number, std::int32_t y)
   {
      if(FViewGrid != nullptr)
      {
         std::int32_t const row = y == -1 ? FViewGrid->GetTopRow() : FViewGrid->TranslatePoint({0, y}).y;
         // A negative row is no place for a bookmark and would turn into a huge unsigned number,
         // so nothing is added.
         if(row >= 0)
            FTrackItems.AddBookmark(number, static_cast<std::uint32_t>(row));
      }
      Refresh(false);
   }

   void TViewGridTrack::JumpToBookmark(std::int32_t number)
   {
      // An unknown number leaves the grid where it is.
      if(TTrackItem const *const item = FTrackItems.GetItem(number); item != nullptr && FViewGrid != nullptr)
         FViewGrid->SetTopRow(static_cast<std::int32_t>(item->FRowIndex) - 1);
      Refresh(false);
   }

   void TViewGridTrack::DeleteBookmark(std::int32_t number)
   {
      FTrackItems.DeleteBookmark(number);
      Refresh(false);
   }

   void TViewGridTrack::DeleteAllBookmarks()
   {
      FTrackItems.DeleteAllBookmarks();
      Refresh(false);
   }

   void TViewGridTrack::OffsetBookmarks(std::int32_t shift_by)
   {
      FTrackItems.OffsetBookmarks(shift_by);
      Refresh(false);
   }

   void TViewGridTrack::ObserverNotify(TObject *, std::uint32_t, TObserverTag) { Refresh(false); }

   void TViewGridTrack::OnPaint(wxPaintEvent &)
   {
      wxAutoBufferedPaintDC dc(this);
      Chart::ActiveStyleColours const style = Chart::ActiveStyle();
      dc.GradientFillLinear(GetClientRect(), Chart::WxColour(style.ToolBarGradientBase),
         Chart::WxColour(style.ToolBarGradientEnd), wxSOUTH);
      // The gradient is already drawn, so a track without a grid or file shows as an empty strip.
      if(FViewFile == nullptr || FViewGrid == nullptr)
         return;
      std::int32_t const h = FViewGrid->GetRowHeight();
      std::int32_t const top = FViewGrid->GetTopRow();
      std::int32_t const last = top + FViewGrid->VisibleRowCount();
      wxFont font = GetFont();
      // Two points smaller than the window's font, but not below 6.
      font.SetPointSize(std::max(font.GetPointSize() - 2, 6));
      dc.SetFont(font);
      // Our own icon: the number on a small blue tag.
      for(GridBookmarks::TShown const &mark: FTrackItems.Visible(top, last, FViewGrid->Model().FixedRows()))
      {
         // With rows 20 pixels high, screen row 3 gives a tag from y 61 that is 18 high. Starting
         // at 5 and 16 wide, it leaves 5 pixels free on both sides of the 26.
         wxRect const tag(5, h * mark.ScreenRow + 1, 16, std::max(h - 2, 8));
         dc.SetPen(wxPen(wxColour(0x20, 0x40, 0x90)));
         dc.SetBrush(wxBrush(wxColour(0x40, 0x70, 0xD0)));
         dc.DrawRoundedRectangle(tag, 3);
         dc.SetTextForeground(*wxWHITE);
         dc.DrawLabel(wxString::Format("%d", mark.ImageIndex), tag, wxALIGN_CENTRE);
      }
   }

   void TViewGridTrack::OnLeftDown(wxMouseEvent &event)
   {
      // Lets the default handling of the click go on as well.
      event.Skip();
      if(!OnBorderClickEvent || FViewFile == nullptr || FViewGrid == nullptr)
         return;
      // With rows of 20 pixels and the file's top row at 100, a click at y 45 gives 2 + 100 - 1 =
      // 101, or 99 when the header is shown. Near the top the result can be negative, and it is
      // passed on as it is.
      std::int64_t record = event.GetY() / FViewGrid->GetRowHeight() + std::int64_t{FViewFile->GetTopRow()} - 1;
      if(FViewGrid->GetShowHeader())
         record -= 2;
      OnBorderClickEvent(static_cast<std::int32_t>(record));
   }
}
