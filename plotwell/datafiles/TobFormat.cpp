/*
 * Interprets the parts of TOB files that need more than a plain read: field type names, the minor
 * frames inside a frame, and where the data of a ring of frames ends and begins. The frame
 * functions read nothing themselves but ask callbacks for footers and stamps. FindOldestFrame
 * first has RingFrameCount cut off an unrelated tail, then searches what is left.
 */
#include "plotwell/datafiles/TobFormat.h"

#include "plotwell/runtime/AsciiText.h"

#include <string>

namespace Plotwell
{
   // Fails on an unknown name, leaving type at its defaults. IEEE8B stands apart from the table
   // because it shares dtIEEE8 and differs only in the last member.
   bool TobTypeFromName(std::string_view name, TTobTypeName &type) noexcept
   {
      struct Entry
      {
         char const *name;
         TFieldDataType type;
         std::uint32_t width;
      };
      static constexpr Entry table[] = {{"IEEE4", dtIEEE4, 4}, {"IEEE4L", dtIEEE4, 4}, {"IEEE4B", dtIEEE4B, 4},
         {"FP2", dtFP2, 2}, {"SHORT", dtShort, 2}, {"USHORT", dtUShort, 2}, {"INT2", dtInt2, 2},
         {"UINT2", dtUInt2, 2}, {"INT4", dtInt4, 4}, {"UINT4", dtUint4, 4}, {"ULONG", dtULong, 4},
         {"LONG", dtLong, 4}, {"SecNano", dtSecNano, 8}, {"NSec", dtNSec, 8}, {"ASCII", dtAscii, 1},
         {"BOOL8", dtBool8, 1}, {"BOOL4", dtBool4, 4}, {"BOOL2", dtBool2, 2}, {"BOOL", dtBool, 1},
         {"IEEE8", dtIEEE8, 8}};
      name = Trim(name);
      type = TTobTypeName{};
      if(SameText(name, "IEEE8B"))
      {
         type = TTobTypeName{dtIEEE8, 8, true};
         return true;
      }
      for(Entry const &entry: table)
         if(SameText(name, entry.name))
         {
            type = TTobTypeName{entry.type, entry.width, false};
            return true;
         }
      // More than 7 characters means at least one digit between the brackets. "ASCII(16)" has 9,
      // so two digits from index 6 give a width of 16.
      if(name.size() > 7 && SameText(name.substr(0, 6), "ASCII(") && name.back() == ')')
      {
         std::string_view const digits = name.substr(6, name.size() - 7);
         std::uint32_t n = 0;
         for(char c: digits)
         {
            // Checking n before each multiplication keeps a long run of digits from overflowing; a
            // width of 0 is refused below.
            if(!IsAsciiDigit(c) || n > MaxAsciiField)
               return false;
            n = n * 10 + static_cast<std::uint32_t>(c - '0');
         }
         if(n == 0 || n > MaxAsciiField)
            return false;
         type = TTobTypeName{dtAscii, n, false};
         return true;
      }
      return false;
   }

   // Walks back from the frame's end, each footer's offset leading to its part's start. With a
   // 1024-byte frame, 12-byte header and 20-byte records, offset 256 gives start 768 and (256 - 12
   // - 4) / 20 = 12 records; a minor footer before it with offset 768 gives start 0 and 37.
   std::vector<TMinorFrame> MapMinorFrames(TFrameFooter last, std::uint32_t frame_size, std::uint32_t header_size,
      std::uint32_t record_size, std::function<TFrameFooter(std::uint32_t)> const &footer_at)
   {
      std::vector<TMinorFrame> minors;
      std::uint32_t end = frame_size;
      TFrameFooter footer = last;
      std::size_t const most = frame_size / (header_size + 4) + 1;
      // An offset beyond the end would wrap the start, and 0 would never move; either stops the
      // walk.
      while(footer.GetOffset() != 0 && footer.GetOffset() <= end && minors.size() < most)
      {
         std::uint32_t const start = end - footer.GetOffset();
         std::uint32_t records = 0;
         if(footer.GetOffset() > header_size + 4 && !footer.GetEmpty() && record_size > 0)
            records = (footer.GetOffset() - header_size - 4) / record_size;
         minors.push_back(TMinorFrame{start, records});
         if(start < header_size + 4)
            break;
         end = start;
         footer = footer_at(end);
         if(!footer.GetMinor())
            break;
      }
      // Collected from the back, returned in file order.
      return std::vector<TMinorFrame>(minors.rbegin(), minors.rend());
   }

   // Counts the frames up to the last related one, provided all unrelated ones lie at the tail.
   // With 100 frames and junk from 90, the steps reach 91 (junk) and 83 (related), and halving
   // ends at 89, so the count is 90.
   std::uint64_t RingFrameCount(std::uint64_t frame_count, std::uint16_t V, std::function<std::uint16_t(std::uint64_t)> const &stamp_of)
   {
      if(frame_count == 0)
         return 0;
      std::uint64_t const end = frame_count - 1;
      if(StampsAreRelated(stamp_of(end), V))
         return frame_count;
      // Steps that double, then halve: a tail may be most of a large file.
      std::uint64_t related = 0, junk = end;
      bool found = false;
      for(std::uint64_t step = 1; step <= end; step *= 2)
      {
         if(StampsAreRelated(stamp_of(end - step), V))
         {
            related = end - step;
            found = true;
            break;
         }
         junk = end - step;
      }
      if(!found)
      {
         if(!StampsAreRelated(stamp_of(0), V))
            return frame_count;   // no frame of the table: the walk says where it stopped
         related = 0;
      }
      // Throughout, the frame at related has a related stamp and the one at junk has not.
      while(junk - related > 1)
      {
         std::uint64_t const mid = related + (junk - related) / 2;
         if(StampsAreRelated(stamp_of(mid), V))
            related = mid;
         else
            junk = mid;
      }
      return related + 1;
   }

   // Stamps 5 5 5 4 4 4 4 4, all related to V, give 3, the first frame of the older pass. Returns
   // 0 when the first and last stamps agree, as the ring then has no seam to find.
   std::uint64_t FindOldestFrame(std::uint64_t frame_count, std::uint16_t V,
      std::function<std::uint16_t(std::uint64_t)> const &stamp_of, std::function<void()> const &on_lost)
   {
      if(frame_count < 2)
         return 0;
      std::uint16_t const first = stamp_of(0);
      if(!StampsAreRelated(first, V))
         return 0;
      std::uint64_t const end = RingFrameCount(frame_count, V, stamp_of) - 1;
      std::uint16_t const last = stamp_of(end);
      if(end == 0 || first == last)
         return 0;
      // Frames [0, lo] carry the first stamp, [hi, end] the last; the older pass starts at hi.
      std::uint64_t lo = 0, hi = end;
      int probes = 0;
      // One probe per binary digit of the count, 4 for 8 frames, which is enough for the halving.
      for(std::uint64_t n = end + 1; n > 0; n >>= 1)
         ++probes;
      while(hi - lo > 1)
      {
         if(probes-- == 0)
            break;
         std::uint64_t const mid = lo + (hi - lo) / 2;
         std::uint16_t const s = stamp_of(mid);
         if(s == first)
            lo = mid;
         else if(s == last)
            hi = mid;
         else
         {
            // A third stamp means there are not just two passes, so the halving cannot be relied
            // on.
            if(on_lost)
               on_lost();
            return 0;
         }
      }
      if(hi - lo > 1)
      {
         if(on_lost)
            on_lost();
         return 0;
      }
      return hi;
   }
}
