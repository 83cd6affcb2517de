/*
 * Turns the processing strings of a file's fields into infos that say which run of columns forms
 * one rainflow matrix, histogram, spectrum or wind vector. Recognize takes one field at a time in
 * rising column order, cuts the string at its commas, reads the numbers by position and derives
 * the group's last column from its bin count. The last_ pointers keep the newest info of a kind,
 * whose stop column tells whether the next field still belongs to it. Clip then trims the listed
 * groups, and Clear readies the list for another header.
 */
#include "plotwell/datafiles/TProcessFieldList.h"

#include "plotwell/runtime/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Plotwell
{
   namespace
   {
      // The comma-separated parts of the text without its double quotes.
      std::vector<std::string> parts_of(std::string_view text)
      {
         // Begins with one empty part, so a value left out still holds its place: a,,b gives three
         // parts.
         std::vector<std::string> parts(1);
         for(char c: text)
         {
            // Quotes are dropped wherever they stand and do not shield a comma between them.
            if(c == '"')
               continue;
            if(c == ',')
               parts.emplace_back();
            else
               parts.back() += c;
         }
         return parts;
      }

      // A missing part gives 0. Text that is no whole number is read as a real and cut towards
      // zero, so 12.7 gives 12.
      std::int32_t integer(std::vector<std::string> const &parts, std::size_t index)
      {
         std::int32_t value = 0;
         if(index < parts.size() && !TryStrToInt(Trim(parts[index]), value))
         {
            double real = 0;
            // The bound lies below 2147483647, the largest 32-bit integer, so the cast cannot
            // overflow; infinities and NaN have no integer value and are refused.
            if(TryStrToFloat(parts[index], real) && std::isfinite(real) && std::fabs(real) < 2e9)
               value = static_cast<std::int32_t>(real);
         }
         return value;
      }

      // Gives 0 for a missing or unreadable part, whatever a failed parse leaves in value.
      double real(std::vector<std::string> const &parts, std::size_t index)
      {
         double value = 0;
         if(index < parts.size() && !TryStrToFloat(parts[index], value))
            value = 0;
         return value;
      }

      // start + count - 1, held within the column numbers.
      std::uint32_t stop_of(std::uint32_t start, std::int64_t count)
      {
         // Start 5 with 10 columns stops at 14. A count of 0 stops one before the start, or at 0
         // when the start is 0.
         std::int64_t const stop = static_cast<std::int64_t>(start) + count - 1;
         return static_cast<std::uint32_t>(std::clamp<std::int64_t>(stop, 0, std::numeric_limits<std::uint32_t>::max()));
      }

      // True when there is no group of this kind yet or the last one stopped left of q. After a
      // group over columns 3 to 12, fields 4 to 12 are passed over and 13 may begin the next.
      template <class Info>
      bool wants_new(IntfPtr<Info> const &last, std::uint32_t q)
      {
         return !last || last->GetStopColumn() < q;
      }

      // Follows the current rounding mode, which by default sends ties to the even neighbour: 2.5
      // gives 2 and 3.5 gives 4.
      std::int32_t round_half_even(double value)
      {
         return static_cast<std::int32_t>(std::nearbyint(value));
      }
   }

   void TProcessFieldList::Recognize(std::string_view processing, std::uint32_t q, bool binary_file, bool rfs_rainflow)
   {
      // Serves the FTS test alone; the other tags must match in case. The first tag that matches
      // decides, so the order of the tests counts.
      std::string const upper = UpperCase(processing);
      auto const contains = [&](char const *tag) { return processing.find(tag) != std::string_view::npos; };
      if(contains("RFH,") || (rfs_rainflow && contains("RFs,")))
      {
         if(!wants_new(last_rainflow, q))
            return;
         last_rainflow = new TRainflowInfo;
         std::vector<std::string> const parts = parts_of(processing);
         // Five values must follow the first part; with fewer, the info is not listed.
         if(parts.size() > 5)
         {
            last_rainflow->SetMeanBins(integer(parts, 1));
            last_rainflow->SetAmpBins(integer(parts, 2));
            last_rainflow->SetLowLimit(real(parts, 3));
            last_rainflow->SetHighLimit(real(parts, 4));
            last_rainflow->SetMinAmp(real(parts, 5));
            last_rainflow->SetStartColumn(q);
            // The matrix takes one column per cell: 10 mean by 20 amplitude bins from column 5
            // stop at 204. The product is formed in 64 bits, as two 32-bit counts can overflow.
            last_rainflow->SetStopColumn(stop_of(q,
               static_cast<std::int64_t>(last_rainflow->GetMeanBins()) * last_rainflow->GetAmpBins()));
            items.emplace_back(last_rainflow.get());
         }
      }
      else if(contains("Hst"))
      {
         if(!wants_new(last_histogram, q))
            return;
         last_histogram = new THistogramInfo;
         std::vector<std::string> const parts = parts_of(processing);
         if(parts.size() > 4)
         {
            last_histogram->SetNumberOfBins(integer(parts, 1));
            last_histogram->SetWeightValue(real(parts, 2));
            last_histogram->SetLowLimit(real(parts, 3));
            last_histogram->SetHighLimit(real(parts, 4));
            last_histogram->SetStartColumn(q);
            last_histogram->SetStopColumn(stop_of(q, last_histogram->GetNumberOfBins()));
         }
         // Listed even when the string has too few parts; the info then keeps its initial values.
         items.emplace_back(last_histogram.get());
      }
      else if(contains("FFT"))
      {
         // FFT and FTS share last_fft, so an open group of either kind also holds off the other.
         if(!wants_new(last_fft, q))
            return;
         last_fft = new TFFTInfo;
         last_fft->SetFFTType(ftFFT);
         std::vector<std::string> const parts = parts_of(processing);
         if(parts.size() > 3)
         {
            std::int32_t const points = integer(parts, 1);
            last_fft->SetNumberOfPoints(points);
            last_fft->SetSampleInterval(real(parts, 2));
            std::int32_t const option = binary_file ? integer(parts, 3) % 10 : integer(parts, 3);
            last_fft->SetOptions(static_cast<TFFTOption>(option & 0xFF));
            // With 1024 points, options 0 and 2 take 2 x 513 = 1026 columns, and options 1, 3, 4
            // and 5 take 513. Any other option leaves 0.
            std::int64_t bins = 0;
            if(option == 0 || option == 2)
               bins = 2 * (static_cast<std::int64_t>(points) / 2 + 1);
            else if(option == 1 || option == 3 || option == 4 || option == 5)
               bins = static_cast<std::int64_t>(points) / 2 + 1;
            // The doubled count for 2147483647 points is 2147483648, one too many for 32 bits,
            // hence the clamp.
            last_fft->SetNumberOfBins(static_cast<std::int32_t>(std::clamp<std::int64_t>(bins, INT32_MIN, INT32_MAX)));
            last_fft->SetStartColumn(q);
            last_fft->SetStopColumn(stop_of(q, bins));
            if(!binary_file)
               last_fft->SetiHigh(round_half_even(points / 2.0));
            items.emplace_back(last_fft.get());
         }
      }
      else if(upper.find("FTS") != std::string::npos)
      {
         if(!wants_new(last_fft, q))
            return;
         last_fft = new TFFTInfo;
         last_fft->SetFFTType(ftFTS);
         std::vector<std::string> const parts = parts_of(processing);
         // Four parts are enough, though up to nine are read; the integers among the missing ones
         // count as 0.
         if(parts.size() > 3)
         {
            last_fft->SetSampleInterval(real(parts, 1));
            std::int32_t const points = integer(parts, 2);
            last_fft->SetNumberOfPoints(points);
            last_fft->SetFTSWindow(static_cast<TFTSWindow>(integer(parts, 3) & 0xFF));
            // Outside binary files, an option whose low seven bits exceed 7 is cut to their last
            // decimal digit, so 12 becomes 2.
            std::int32_t option = integer(parts, 4);
            if(binary_file)
            {
               // An x of 123 gives option 3, spectrum option 1 and weighting function 2.
               std::int32_t const x = option;
               option = x % 10;
               last_fft->SetSpecOption(x > 99 ? 1 : 0);
               last_fft->SetWeightingFunction(static_cast<std::uint8_t>((x % 100) / 10));
            }
            else if((option & 0x7F) > 7)
               option = (option & 0x7F) % 10;
            last_fft->SetOptions(static_cast<TFFTOption>(option & 0xFF));
            // The reference keeps its initial value when the part is missing, unreadable or too
            // large for the 32-bit result.
            double reference = 0;
            if(parts.size() > 5 && TryStrToFloat(parts[5], reference) && std::fabs(reference) < 2e9)
               last_fft->SetFRef(round_half_even(reference));
            last_fft->SetSBin(integer(parts, 6));
            last_fft->SetiLow(integer(parts, 7));
            last_fft->SetiHigh(integer(parts, 8));
            // Both ends count: low 10 and high 20 span 11, which makes 22 columns for options 0
            // and 2. Option 5 goes by the points instead.
            std::int64_t const span = static_cast<std::int64_t>(last_fft->GetiHigh()) - last_fft->GetiLow() + 1;
            std::int64_t bins = 0;
            if(option == 0 || option == 2)
               bins = 2 * span;
            else if(option == 5)
               bins = static_cast<std::int64_t>(points) + 1;
            else if(option == 1 || option == 3 || option == 4 || option == 6 || option == 7)
               bins = span;
            last_fft->SetNumberOfBins(static_cast<std::int32_t>(std::clamp<std::int64_t>(bins, INT32_MIN, INT32_MAX)));
            last_fft->SetStartColumn(q);
            last_fft->SetStopColumn(stop_of(q, bins));
            items.emplace_back(last_fft.get());
         }
      }
      else if(contains("LCr"))
      {
         // Level crossings have no graph.
      }
      else if(contains("WVc"))
      {
         // One info serves until Clear and is stretched to the newest field: fields 4, 5 and 9
         // give columns 4 to 9.
         if(last_wind_vector)
            last_wind_vector->SetStopColumn(q);
         else
         {
            last_wind_vector = new TWindVectorInfo;
            last_wind_vector->SetStartColumn(q);
            last_wind_vector->SetStopColumn(q);
            items.emplace_back(last_wind_vector.get());
         }
      }
   }

   // Belongs after the last Recognize: the last_ pointers refer to the same infos, so a trimmed
   // stop column would let later fields begin new groups.
   void TProcessFieldList::Clip(std::uint32_t max_columns)
   {
      for(auto const &item: items)
      {
         if(item->GetStopColumn() <= max_columns)
            continue;
         item->SetStopColumn(max_columns);
         // Start 10 and a limit of 15 give 5. The absolute value keeps the count from going
         // negative when a group starts beyond the limit.
         std::int64_t const distance = std::llabs(static_cast<std::int64_t>(max_columns) - item->GetStartColumn());
         auto const clipped = static_cast<std::int32_t>(std::min<std::int64_t>(distance, INT32_MAX));
         if(auto *histogram = dynamic_cast<iHistogramInfo *>(item.get()))
            histogram->SetNumberOfBins(clipped);
         else if(auto *fft = dynamic_cast<iFFTInfo *>(item.get()))
            fft->SetNumberOfPoints(clipped);
      }
   }

   // The last_ pointers must go with the items: an old histogram stopping at column 40 would
   // otherwise swallow a new one at column 3, and a new wind vector would stretch an info no
   // longer listed.
   void TProcessFieldList::Clear()
   {
      items.clear();
      last_rainflow.reset();
      last_histogram.reset();
      last_fft.reset();
      last_wind_vector.reset();
   }
}
