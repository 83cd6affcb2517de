/*
 * Makes up the figures of a logger's summary table from nothing but a record number and a column
 * number. No state passes between calls: a hash of the record stands in for chance, so records can
 * be asked for in any order and the same cell gives the same figure again. The column list and the
 * table of start positions are built once, on first use, and must agree in order and width.
 * output_value picks its formula by comparing the column with those positions, and output_text
 * formats the result.
 */
#include "tools/datagen/ProcessOutputs.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace Datagen
{
   namespace
   {
      constexpr int SpeedBins = 20;
      constexpr int DirectionBins = 16;
      constexpr int MeanBins = 6, AmplitudeBins = 8;
      constexpr int FFTPoints = 64;
      constexpr int FFTBins = FFTPoints / 2 + 1;   // option 1: the power spectrum
      constexpr int PeakBin = 8;                   // 8 / (64 x 0.01 s) = 12.5 Hz
      constexpr int Levels = 8;
      constexpr double Samples = 600;              // a sample a second over ten minutes

      // A value in [0, 1) from the record and a salt, the same on every run.
      double noise(std::uint64_t record, std::uint64_t salt)
      {
         // Unsigned arithmetic wraps modulo 2^64, so overflow is well defined here. The salt
         // separates the series drawn from one record: 1 is the speed's, 2 to 4 the direction's, 5
         // the rainflow matrix's, 6 and 7 the spectrum's. A new series needs its own salt.
         std::uint64_t x = record * 0x9E3779B97F4A7C15ull ^ (salt + 0x632BE59BD9B4E019ull);
         x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
         x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
         x ^= x >> 31;
         // The top 53 bits fit a double exactly, and dividing by 2^53 keeps the result below 1.
         return static_cast<double>(x >> 11) / 9007199254740992.0;
      }

      double mean_speed(std::uint64_t record)
      {
         double const r = static_cast<double>(record);
         // Stays between 2.75 and 9.25, well inside the 20 bins of the speed histogram.
         return 6.0 + 2.5 * std::sin(r * 0.13) + 1.5 * (noise(record, 1) - 0.5);
      }

      // Mostly from 200 to 250 degrees; one period in four from anywhere.
      double direction(std::uint64_t record)
      {
         if(noise(record, 2) < 0.25)
            return std::floor(noise(record, 3) * 360.0);
         return std::floor(200.0 + 50.0 * noise(record, 4));
      }

      // count samples spread over bins as a bell around centre.
      double bell_count(int bin, double centre, double width, int bins, double count)
      {
         double total = 0, own = 0;
         for(int k = 0; k < bins; ++k)
         {
            double const d = (k + 0.5 - centre) / width;
            double const w = std::exp(-0.5 * d * d);
            total += w;
            if(k == bin)
               own = w;
         }
         // Each bin is rounded by itself, so the bins need not add up to count: 120 over 8 bins
         // with centre 4 and width 1.8 gives 4, 10, 19, 26, 26, 19, 10, 4, which is 118.
         return std::round(count * own / total);
      }

      std::vector<OutputColumn> make_columns()
      {
         std::vector<OutputColumn> columns{
            {"WS_ms_S_WVT", "m/s", "WVc"}, {"WS_ms_U_WVT", "m/s", "WVc"}, {"WindDir_D1_WVT", "Deg", "WVc"}};
         auto add = [&columns](char const *name, char const *units, std::string const &processing, int count) {
            for(int k = 1; k <= count; ++k)
               columns.push_back({std::string(name) + "(" + std::to_string(k) + ")", units, processing});
         };
         // The order and sizes of these calls must match the sums in output_layout, or values land
         // under the wrong names.
         add("WS_Hst", "", "Hst," + std::to_string(SpeedBins) + ",1.0,0,20", SpeedBins);
         add("WindDir_Hst4D", "", "Hst4D," + std::to_string(DirectionBins) + ",1.0,0,360", DirectionBins);
         add("Strain_RFH", "", "RFH," + std::to_string(MeanBins) + "," + std::to_string(AmplitudeBins) + ",-300,300,5",
            MeanBins * AmplitudeBins);
         add("Accel_FFT", "g^2", "FFT," + std::to_string(FFTPoints) + ",0.01,1", FFTBins);
         add("Level_LCr", "", "LCr," + std::to_string(Levels) + ",2", Levels);
         return columns;
      }
   }

   std::vector<OutputColumn> const &output_columns()
   {
      static std::vector<OutputColumn> const columns = make_columns();
      return columns;
   }

   OutputLayout const &output_layout()
   {
      static OutputLayout const layout = [] {
         OutputLayout l;
         l.wind = 0;
         l.histogram = 3;
         // The starts come to 3, 23, 39, 87 and 120, with the end at 128.
         l.histogram_4d = l.histogram + SpeedBins;
         l.rainflow = l.histogram_4d + DirectionBins;
         l.fft = l.rainflow + MeanBins * AmplitudeBins;
         l.level_crossing = l.fft + FFTBins;
         l.end = l.level_crossing + Levels;
         return l;
      }();
      return layout;
   }

   double output_value(std::size_t column, std::uint64_t record)
   {
      OutputLayout const &at = output_layout();
      double const speed = mean_speed(record);
      if(column == at.wind)
         return std::round(speed * 1000) / 1000;
      if(column == at.wind + 1)
         return std::round(speed * 0.92 * 1000) / 1000;
      if(column == at.wind + 2)
         return direction(record);
      // From here each test is an upper bound only, so the tests must stay in ascending order.
      // Speed serves directly as the centre because the bins are 1 m/s wide from 0.
      if(column < at.histogram_4d)
         return bell_count(static_cast<int>(column - at.histogram), speed, 1.6, SpeedBins, Samples);
      if(column < at.rainflow)
      {
         // Bins of 22.5 degrees: the south-west's (bins 8 to 10) fullest.
         double const centre = direction(record) / (360.0 / DirectionBins);
         return bell_count(static_cast<int>(column - at.histogram_4d), centre, 1.2, DirectionBins, Samples);
      }
      if(column < at.fft)
      {
         // Mean bins by amplitude bins: many small cycles about the middle
         // mean, few large ones.
         auto const cell = static_cast<int>(column - at.rainflow);
         // Amplitude runs fastest: cell 11 is mean bin 1, amplitude bin 3.
         int const mean = cell / AmplitudeBins, amplitude = cell % AmplitudeBins;
         double const d = (mean - (MeanBins - 1) / 2.0) / 1.3;
         return std::round(400.0 * std::exp(-0.65 * amplitude) * std::exp(-0.5 * d * d) * (0.8 + 0.4 * noise(record, 5)));
      }
      if(column < at.level_crossing)
      {
         auto const bin = static_cast<int>(column - at.fft);
         // There are 33 bins, fewer than 64, so no two pairs of record and bin share a noise
         // input.
         double power = 0.02 + 0.05 * noise(record * 64 + static_cast<std::uint64_t>(bin), 6);
         if(bin == PeakBin)
            power += 4.0 + 0.5 * noise(record, 7);
         else if(bin == PeakBin - 1 || bin == PeakBin + 1)
            power += 0.6;
         else if(bin == 3 * PeakBin)
            power += 0.8;
         return std::round(power * 1000) / 1000;
      }
      if(column < at.end)
      {
         // Crossings of each level: most about the middle levels.
         return bell_count(static_cast<int>(column - at.level_crossing), Levels / 2.0, 1.8, Levels, 120);
      }
      return 0;
   }

   std::string output_text(std::size_t column, std::uint64_t record)
   {
      double const value = output_value(column, record);
      char text[32];
      // The value decides, not the kind of column: 0.62 becomes 0.620, but a speed of exactly 6
      // becomes 6.
      if(value == std::floor(value) && std::fabs(value) < 1e9)
         std::snprintf(text, sizeof text, "%.0f", value);
      else
         std::snprintf(text, sizeof text, "%.3f", value);
      return text;
   }
}
