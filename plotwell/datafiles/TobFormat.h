#ifndef PLOTWELL_DATAFILES_TOBFORMAT_H
#define PLOTWELL_DATAFILES_TOBFORMAT_H

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // The field data types of the binary files, by the codes their field
   // descriptors keep.
   enum TFieldDataType : std::uint8_t
   {
      dtIEEE4 = 0,
      dtIEEE4L = 1,
      dtIEEE4B = 2,
      dtFP2 = 3,
      dtShort = 4,
      dtUShort = 5,
      dtInt2 = 6,
      dtUInt2 = 7,
      dtInt4 = 8,
      dtUint4 = 9,
      dtULong = 10,
      dtLong = 11,
      dtSecNano = 12,
      dtNSec = 13,
      dtAscii = 14,
      dtBool8 = 15,
      dtBool4 = 16,
      dtBool2 = 17,
      dtBool = 18,
      dtBNSec = 19,
      dtIEEE8 = 20
   };

   // The longest "ASCII(n)" field taken.
   constexpr std::uint32_t MaxAsciiField = 0x10000;

   struct TTobTypeName
   {
      TFieldDataType Type = dtIEEE4;
      std::uint32_t Width = 0;
      bool BigEndian8 = false;   // "IEEE8B": an IEEE8 with its bytes reversed
   };

   // A data-type name of a header (any case): "IEEE4", "ASCII(12)", ...
   // False for a name outside the table or an ASCII length that is not a
   // whole number from 1 to MaxAsciiField.
   bool TobTypeFromName(std::string_view name, TTobTypeName &type) noexcept;

   // The last word of a TOB2/TOB3 frame (or minor frame).
   struct TFrameFooter
   {
      std::uint32_t FData = 0;
      std::uint32_t GetOffset() const noexcept { return FData & 0xFFF; }
      bool GetRemovalmark() const noexcept { return (FData >> 13) & 1; }
      bool GetEmpty() const noexcept { return (FData >> 14) & 1; }
      bool GetMinor() const noexcept { return (FData >> 15) & 1; }
      std::uint16_t GetValidationStamp() const noexcept { return static_cast<std::uint16_t>(FData >> 16); }
   };

   // The writer alternates a frame's stamp between V and 65535 - V on each pass over the ring.
   constexpr bool StampIsValid(std::uint16_t stamp, std::uint16_t V) noexcept
   {
      return stamp == V || stamp == 65535 - V;
   }
   constexpr bool StampsAreRelated(std::uint16_t a, std::uint16_t b) noexcept
   {
      return a == b || a + b == 65535;
   }

   // The frames of the ring among frame_count: up to its last frame related
   // to V, before a tail of zero-filled or erased frames (preallocated or
   // wiped), which holds no records; all of them when none is related.
   // Some 2 log2(n) probes of stamp_of(frame).
   std::uint64_t RingFrameCount(std::uint64_t frame_count, std::uint16_t V,
      std::function<std::uint16_t(std::uint64_t)> const &stamp_of);

   // The oldest frame of a ring of frame_count frames: frame 0 when the first
   // frame and the ring's last (RingFrameCount) carry the same stamp or the
   // first is not related to V; else the first frame of the older pass, by
   // bisection on stamp_of(frame). A probe that carries neither end's stamp
   // gives frame 0 and calls on_lost.
   std::uint64_t FindOldestFrame(std::uint64_t frame_count, std::uint16_t V,
      std::function<std::uint16_t(std::uint64_t)> const &stamp_of, std::function<void()> const &on_lost = {});

   // The minor frames of a frame slot whose last footer (last) has the
   // minor flag and an offset, found back from the slot's end by their
   // footers' offsets; footer_at(end) reads the footer that ends at that
   // offset in the slot. In time order: each one's start in the slot and
   // its records ((offset - header - 4) div record size; 0 when empty).
   struct TMinorFrame
   {
      std::uint32_t Start;
      std::uint32_t Records;
   };
   std::vector<TMinorFrame> MapMinorFrames(TFrameFooter last, std::uint32_t frame_size, std::uint32_t header_size,
      std::uint32_t record_size, std::function<TFrameFooter(std::uint32_t)> const &footer_at);

   inline std::uint32_t LoadLE32(std::uint8_t const *p) noexcept
   {
      return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
   }
   inline std::uint16_t LoadLE16(std::uint8_t const *p) noexcept
   {
      return static_cast<std::uint16_t>(p[0] | p[1] << 8);
   }
}

#endif
