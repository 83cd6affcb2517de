#ifndef PLOTWELL_GRAPHS_WINDROSECOUNTS_H
#define PLOTWELL_GRAPHS_WINDROSECOUNTS_H

#include <array>
#include <cstdint>
#include <string>

namespace Plotwell
{
   // The speed units of a wind rose's data; they choose the class rule and
   // the legend.
   enum TUnits : std::uint8_t
   {
      unMetric = 0,
      unStandard = 1,
      unKnots = 2
   };

   constexpr int WindRoseClasses = 6;
   constexpr int WindRoseSectors = 12;

   // Wind observations counted into 12 sectors of 30 degrees and 6 speed
   // classes. Count holds every observation added, so percentages of a
   // sector leave out calm ones and those that fit no cell. GUI thread only.
   class TWindRoseCounts
   {
   public:
      TUnits GetUnits() const noexcept { return FUnits; }
      // Changing the units discards the counts.
      void SetUnits(TUnits value) noexcept;
      void Clear() noexcept;

      // Counts one observation. A speed or direction that is not a finite
      // number (knots speeds excepted, which follow their comparisons) only
      // adds to Count.
      void AddWindVector(double speed, double direction) noexcept;

      // The cell of class 1..6 and sector 1..12 (0 outside).
      std::int32_t Cell(int speed_class, int sector) const noexcept;
      std::int32_t Calm() const noexcept { return FCalm; }
      std::int32_t Count() const noexcept { return FCount; }
      // The share of all observations in a sector, calm left out.
      double SectorFraction(int sector) const noexcept;

      // The class of a speed in the units (0: calm or no class), and the
      // sector of a direction (0: none), as AddWindVector counts them.
      static int SpeedClass(TUnits units, double speed) noexcept;
      static int Sector(double direction) noexcept;

   private:
      std::array<std::array<std::int32_t, WindRoseSectors>, WindRoseClasses> FSpeedGrid{};
      std::int32_t FCalm = 0;
      std::int32_t FCount = 0;
      TUnits FUnits = unMetric;
   };

   // The percentage scale: its maximum M, the ring step and ring count.
   struct TWindRoseScale
   {
      int Maximum = 25;
      int Step = 5;
      int Rings = 6;
   };
   TWindRoseScale WindRoseScale(TWindRoseCounts const &counts) noexcept;

   // "n% calm" in the centre ("100% calm" without observations).
   std::string WindRoseCalmText(TWindRoseCounts const &counts);
}

#endif
