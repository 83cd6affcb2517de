/*
 * Keeps the bookmarks in one vector in the order they were added, and finds them by linear search.
 * Rows are stored plus 1 and turned back into grid rows only when the visible ones are listed.
 * Adding goes through the free-number search and the deletion, which together keep numbers and
 * rows unique.
 */
#include "plotwell/widgets/GridBookmarks.h"

#include <algorithm>

namespace Plotwell
{
   void GridBookmarks::AddBookmark(std::int32_t number, std::uint32_t grid_row)
   {
      if(number == -1)
         number = GetNextBookmarkNumber();
      // This also catches the -1 that the search returns when 0 to 9 are all taken.
      if(number < 0)
         return;
      std::uint64_t const index = std::uint64_t{grid_row} + 1;
      // The row is checked before the old bookmark is deleted, so a refused call leaves that
      // bookmark where it was.
      if(std::any_of(FTrackItems.begin(), FTrackItems.end(),
            [index](TTrackItem const &item) { return item.FRowIndex == index; }))
         return;
      DeleteBookmark(number);
      // The number also serves as the image index.
      FTrackItems.push_back({static_cast<std::uint32_t>(index), number, ttBookmark, number});
   }

   void GridBookmarks::DeleteBookmark(std::int32_t number)
   {
      std::erase_if(FTrackItems, [number](TTrackItem const &item) { return item.FBookMarkNumber == number; });
   }

   std::int32_t GridBookmarks::GetNextBookmarkNumber() const
   {
      // The lowest gap is taken: with 0, 1 and 3 in use the answer is 2.
      for(std::int32_t n = 0; n <= 9; ++n)
         if(GetItem(n) == nullptr)
            return n;
      return -1;
   }

   TIntArray GridBookmarks::BookmarkList() const
   {
      TIntArray numbers;
      for(TTrackItem const &item: FTrackItems)
         numbers.push_back(item.FBookMarkNumber);
      return numbers;
   }

   void GridBookmarks::OffsetBookmarks(std::int32_t shift_by)
   {
      for(TTrackItem &item: FTrackItems)
         item.FRowIndex = static_cast<std::uint32_t>(static_cast<std::int64_t>(item.FRowIndex) + shift_by);
   }

   TTrackItem const *GridBookmarks::GetItem(std::int32_t number) const
   {
      auto const at = std::find_if(FTrackItems.begin(), FTrackItems.end(),
         [number](TTrackItem const &item) { return item.FBookMarkNumber == number; });
      // The pointer leads into the vector, so adding or deleting bookmarks can invalidate it.
      return at == FTrackItems.end() ? nullptr : &*at;
   }

   std::vector<GridBookmarks::TShown> GridBookmarks::Visible(std::int32_t top_row, std::int32_t last_row,
      std::int32_t fixed_rows) const
   {
      std::vector<TShown> shown;
      for(TTrackItem const &item: FTrackItems)
      {
         std::int64_t const row = std::int64_t{item.FRowIndex} - 1;
         // With top row 10 and one fixed row, a stored index of 13 is grid row 12 and sits on
         // screen row 3.
         if(row >= top_row && row <= last_row)
            shown.push_back({item.FImageIndex, static_cast<std::int32_t>(fixed_rows + row - top_row)});
      }
      return shown;
   }
}
