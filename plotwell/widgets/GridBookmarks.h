#ifndef PLOTWELL_WIDGETS_GRIDBOOKMARKS_H
#define PLOTWELL_WIDGETS_GRIDBOOKMARKS_H

#include <cstdint>
#include <vector>

namespace Plotwell
{
   enum TTrackType : std::uint8_t
   {
      ttGraphStart = 0,
      ttGraphStop = 1,
      ttBookmark = 2
   };

   // One bookmark: its grid row plus 1, the image drawn and its number.
   struct TTrackItem
   {
      std::uint32_t FRowIndex = 0;
      std::int32_t FImageIndex = 0;
      TTrackType FTrackType = ttBookmark;
      std::int32_t FBookMarkNumber = 0;
   };

   using TIntArray = std::vector<std::int32_t>;

   // The numbered bookmarks beside the data grid: at most one per number
   // and one per row, numbers 0 to 9 when chosen free. GUI thread only.
   class GridBookmarks
   {
   public:
      // Number -1 takes the next free one; nothing is added on a row that
      // has one or when all ten are used. An old bookmark of the number moves.
      void AddBookmark(std::int32_t number, std::uint32_t grid_row);
      void DeleteBookmark(std::int32_t number);
      void DeleteAllBookmarks() noexcept { FTrackItems.clear(); }
      std::int32_t GetNextBookmarkNumber() const;
      TIntArray BookmarkList() const;
      void OffsetBookmarks(std::int32_t shift_by);
      TTrackItem const *GetItem(std::int32_t number) const;
      std::vector<TTrackItem> const &Items() const noexcept { return FTrackItems; }
      // The bookmarks whose grid rows lie from the top row to the last
      // visible one, with the screen row (fixed rows counted) each sits on.
      struct TShown
      {
         std::int32_t ImageIndex;
         std::int32_t ScreenRow;
      };
      std::vector<TShown> Visible(std::int32_t top_row, std::int32_t last_row, std::int32_t fixed_rows) const;

   private:
      std::vector<TTrackItem> FTrackItems;
   };
}

#endif
