/*
 * Counts wind observations by speed class and direction sector, and turns the counts into the
 * scale and centre text of a wind rose. AddWindVector finds the cell through SpeedClass and
 * Sector, which number from 1 and use 0 for none, while the grid is indexed from 0. Set the units
 * before adding observations, because SetUnits clears the counts even when the units stay the
 * same.
 */
#include "plotwell/graphs/WindRoseCounts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotwell
{
   namespace
   {
      // Counts stop at the top rather than wrap to negative shares.
      void Increment(std::int32_t &value) noexcept
      {
         if(value < std::numeric_limits<std::int32_t>::max())
            ++value;
      }
   }

   void TWindRoseCounts::SetUnits(TUnits value) noexcept
   {
      FUnits = value;
      Clear();
   }

   void TWindRoseCounts::Clear() noexcept
   {
      for(auto &row: FSpeedGrid)
         row.fill(0);
      FCalm = 0;
      FCount = 0;
   }

   int TWindRoseCounts::SpeedClass(TUnits units, double speed) noexcept
   {
      int k = 0;
      if(units == unKnots)
      {
         // As compared on the double value: a NaN fails every "less than".
         if(speed < 1)
            return 0;
         // Each limit belongs to the class above it: 7 knots is class 3, and 6.9 is class 2.
         k = speed < 3 ? 1 : speed < 7 ? 2 : speed < 11 ? 3 : speed < 17 ? 4 : speed < 21 ? 5 : 6;
         return k;
      }
      if(!std::isfinite(speed))
         return 0;
      double const width = units == unStandard ? 5 : 2;
      // Truncation and division toward zero, in doubles so that no speed
      // overflows an integer.
      double const q = std::trunc(std::trunc(speed) / width) + 1;
      if(q >= WindRoseClasses)
         return WindRoseClasses;
      return q <= 0 ? 0 : static_cast<int>(q);
   }

   int TWindRoseCounts::Sector(double direction) noexcept
   {
      if(!std::isfinite(direction))
         return 0;
      // Above -30 and below 0 truncates into sector 1 as it stands.
      if(direction >= 360 || direction <= -30)
      {
         // The remainder keeps the sign of the direction: -405 gives -45, then 315, which is
         // sector 11.
         direction = std::fmod(direction, 360);
         if(direction < 0)
            direction += 360;
         // Adding 360 to a tiny negative remainder can round to exactly 360, which belongs in
         // sector 1.
         if(direction >= 360)
            direction = 0;
      }
      int const s = static_cast<int>(std::trunc(direction)) / 30 + 1;
      return std::clamp(s, 1, WindRoseSectors);
   }

   void TWindRoseCounts::AddWindVector(double speed, double direction) noexcept
   {
      Increment(FCount);
      // Calm is counted for knots only; in the other units a speed of 0 falls in class 1.
      if(FUnits == unKnots && speed < 1)
      {
         Increment(FCalm);
         return;
      }
      int const k = SpeedClass(FUnits, speed);
      int const s = Sector(direction);
      if(k > 0 && s > 0)
         Increment(FSpeedGrid[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(s - 1)]);
   }

   std::int32_t TWindRoseCounts::Cell(int speed_class, int sector) const noexcept
   {
      if(speed_class < 1 || speed_class > WindRoseClasses || sector < 1 || sector > WindRoseSectors)
         return 0;
      return FSpeedGrid[static_cast<std::size_t>(speed_class - 1)][static_cast<std::size_t>(sector - 1)];
   }

   double TWindRoseCounts::SectorFraction(int sector) const noexcept
   {
      if(FCount <= 0)
         return 0;
      double sum = 0;
      for(int k = 1; k <= WindRoseClasses; ++k)
         sum += Cell(k, sector);
      return sum / FCount;
   }

   TWindRoseScale WindRoseScale(TWindRoseCounts const &counts) noexcept
   {
      int m = 25;
      if(counts.Count() > 0)
         for(int s = 1; s <= WindRoseSectors; ++s)
            m = std::max(m, static_cast<int>(std::trunc(counts.SectorFraction(s) * 100)));
      // Up to 40 the maximum rises to a multiple of 5, above that to a multiple of 10: 27 becomes
      // 30 and 43 becomes 50.
      if(m % 10 > 0 && m > 40)
         m += 10 - m % 10;
      else if(m % 5 > 0)
         m += 5 - m % 5;
      // 90 is not a multiple of the step of 20 used from 80 up, so it moves to 100.
      if(m == 90 || m > 100)
         m = 100;
      TWindRoseScale scale;
      scale.Maximum = m;
      scale.Step = m <= 40 ? 5 : m < 80 ? 10 : 20;
      // The extra one counts the ring at zero: 25 in steps of 5 gives 6.
      scale.Rings = m / scale.Step + 1;
      return scale;
   }

   std::string WindRoseCalmText(TWindRoseCounts const &counts)
   {
      if(counts.Count() < 1)
         return "100% calm";
      // Halves to even, as the platform rounds.
      double const share = std::nearbyint(static_cast<double>(counts.Calm()) / counts.Count() * 100);
      return std::to_string(static_cast<int>(share)) + "% calm";
   }
}
