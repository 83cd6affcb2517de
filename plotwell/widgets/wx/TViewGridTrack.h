#ifndef PLOTWELL_WIDGETS_WX_TVIEWGRIDTRACK_H
#define PLOTWELL_WIDGETS_WX_TVIEWGRIDTRACK_H

#include "plotwell/widgets/GridBookmarks.h"

#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/TObserver.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>

namespace Plotwell
{
   class TQelViewGrid;

   // The 26-pixel strip left of the data grid with the numbered bookmarks,
   // each level with its row. GUI thread only.
   class TViewGridTrack: public wxWindow, public TObserver
   {
   public:
      static constexpr int TrackWidth = 26;

      explicit TViewGridTrack(wxWindow *parent, wxWindowID id = wxID_ANY);
      ~TViewGridTrack() override;

      void SetViewFile(iViewFile *file);
      iViewFile *GetViewFile() const noexcept { return FViewFile; }
      // The grid beside it; the track hears the news the grid relays.
      void SetViewGrid(TQelViewGrid *grid);

      // Y -1 puts it at the grid's top row, else at the row beside Y.
      void AddBookmark(std::int32_t number, std::int32_t y);
      void JumpToBookmark(std::int32_t number);
      void DeleteBookmark(std::int32_t number);
      void DeleteAllBookmarks();
      std::int32_t GetNextBookmarkNumber() const { return FTrackItems.GetNextBookmarkNumber(); }
      TIntArray BookmarkList() const { return FTrackItems.BookmarkList(); }
      void OffsetBookmarks(std::int32_t shift_by);
      TTrackItem const *GetItem(std::int32_t number) const { return FTrackItems.GetItem(number); }

      // Called with the record beside a click, when set.
      std::function<void(std::int32_t)> OnBorderClickEvent;

      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;

   private:
      void OnPaint(wxPaintEvent &event);
      void OnLeftDown(wxMouseEvent &event);

      iViewFile *FViewFile = nullptr;
      GridBookmarks FTrackItems;
      wxWeakRef<TQelViewGrid> FViewGrid;
   };
}

#endif
