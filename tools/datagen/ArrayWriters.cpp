/*
 * Builds test data in memory and hands it to a FileSink: binary records of 16-bit words, and label
 * text for the same kind of ids. The helpers compute each word or its text from id, index and
 * value with no stored state, so equal arguments give equal data on every run. append_fsf_record
 * and fsf_value_text follow the same five-step cycle, one giving bytes and the other the expected
 * text, so a change to one needs the matching change in the other. The flaw options spoil the
 * output on purpose.
 */
#include "tools/datagen/ArrayWriters.h"

#include "tools/datagen/FileSink.h"

#include <algorithm>

namespace Datagen
{
   namespace
   {
      void word(std::string &out, std::uint16_t w)
      {
         out += static_cast<char>(w >> 8);
         out += static_cast<char>(w & 0xFF);
      }

      // The remainder stays below 7168 (0x1C00), so bits 10 to 12 are never all set, as they are
      // in the id, high-id, run and 0x3C00/0x1C00 words; a value cannot be taken for one of those.
      // Magnitude 5 with 2 places gives 0x4005.
      std::uint16_t low_res(std::uint32_t magnitude, std::uint32_t places)
      {
         return static_cast<std::uint16_t>((places & 3) << 13 | (magnitude % 7168));
      }

      std::string low_res_text(std::uint32_t magnitude, std::uint32_t places)
      {
         std::string text = std::to_string(magnitude % 7168);
         places &= 3;
         // Padding reaches just the number of places, so a small value has no digit before its
         // point: 5 with 2 places becomes 05, then .05, while 1234 becomes 12.34.
         if(text.size() < places)
            text.insert(0, places - text.size(), '0');
         if(places > 0)
            text.insert(text.size() - places, 1, '.');
         return text;
      }

      bool run_record(FsfOptions const &options, std::uint64_t index)
      {
         return options.text_runs && index % 7 == 0;
      }

      // The run's bytes after its word, up to and with the 0xFF, fill whole
      // words (a blank pads the text), so the words after it stay on word
      // boundaries, where the id scan reads them.
      std::string run_text(std::uint64_t index)
      {
         std::string text = "R" + std::to_string(index);
         // R7 gets a blank and R14 none; with the 0xFF both fill 4 bytes.
         if(text.size() % 2 == 0)
            text += ' ';
         return text;
      }

      std::uint16_t high_id(std::uint8_t id, std::uint64_t index, int value)
      {
         auto const x = static_cast<std::uint32_t>(index + static_cast<std::uint64_t>(value) + id);
         // The high byte is 0xFD to 0xFF, never the 0xFC that opens a record. Id 101, index 0,
         // value 2 make x 103 and the word 0xFE67.
         return static_cast<std::uint16_t>((0xFD + x % 3) << 8 | (x & 0xFF));
      }

      std::uint32_t mixed(std::uint8_t id, std::uint64_t index, int value)
      {
         return static_cast<std::uint32_t>((index * 7 + static_cast<std::uint64_t>(value) * 13 + id) % 7168);
      }
   }

   int fsf_values(FsfOptions const &options, std::uint8_t id, std::uint64_t index)
   {
      // With values at 6, id 101 gets 8 values at index 0, 6 at index 1 and 7 at index 2.
      return options.values + static_cast<int>((index + id) % 3);
   }

   void append_fsf_record(std::string &out, FsfOptions const &options, std::uint8_t id, std::uint64_t index)
   {
      word(out, static_cast<std::uint16_t>(0xFC00 | id));
      int const count = fsf_values(options, id, index);
      // The count is of values, not words: a text run or the last kind takes several words for one
      // value.
      for(int v = 0; v < count; ++v)
         switch(v % 5)
         {
         case 0: word(out, low_res(mixed(id, index, v), static_cast<std::uint32_t>(index + v))); break;
         case 1: word(out, low_res(static_cast<std::uint32_t>(index % 7168), 0)); break;
         case 2: word(out, high_id(id, index, v)); break;
         case 3:
            if(run_record(options, index))
            {
               word(out, 0x7D00);
               out += run_text(index);
               out += '\xFF';
            }
            else
               word(out, low_res(mixed(id, index, v), 1));
            break;
         default:
            // These three words are one value; its text comes from the third alone.
            word(out, 0x3C00);
            word(out, 0x1C00);
            word(out, low_res(static_cast<std::uint32_t>(index % 100), 0));
            break;
         }
   }

   std::string fsf_value_text(FsfOptions const &options, std::uint8_t id, std::uint64_t index, int value)
   {
      switch(value % 5)
      {
      case 0: return low_res_text(mixed(id, index, value), static_cast<std::uint32_t>(index + value));
      case 1: return low_res_text(static_cast<std::uint32_t>(index % 7168), 0);
      // The low ten bits are shown, followed by a blank: 0xFE67 gives 615.
      case 2: return std::to_string(high_id(id, index, value) & 0x3FF) + " ";
      case 3: return run_record(options, index) ? run_text(index) : low_res_text(mixed(id, index, value), 1);
      default: return std::to_string(index % 100);
      }
   }

   std::uint64_t write_fsf(std::string const &path, FsfOptions const &options)
   {
      FileSink sink(path);
      if(options.flaw == FsfFlaw::empty || options.ids.empty())
         return 0;
      std::string record;
      std::uint64_t written = 0;
      // The size is tested between rounds, so each id gets the same number of records and the file
      // may pass the wanted bytes.
      for(std::uint64_t index = 0; options.records > 0 ? index < options.records : sink.size() < options.bytes; ++index)
         for(std::uint8_t id: options.ids)
         {
            record.clear();
            append_fsf_record(record, options, id, index);
            sink.append(record);
            ++written;
         }
      if(options.flaw == FsfFlaw::long_record)
      {
         record.clear();
         word(record, static_cast<std::uint16_t>(0xFC00 | options.ids.front()));
         // The length is fixed before the append changes the sink's size: 600 bytes so far give
         // 1202 words, 2404 bytes, after the id word.
         for(std::uint64_t w = 0, n = 2 * sink.size() + 2; w < n; ++w)
            word(record, low_res(static_cast<std::uint32_t>(w), 0));
         sink.append(record);
         ++written;
      }
      else if(options.flaw == FsfFlaw::cut_word)
      {
         // A lone byte is no record, so it is left out of the returned count.
         record.assign(1, '\x00');
         sink.append(record);
      }
      else if(options.flaw == FsfFlaw::open_run)
      {
         record.clear();
         word(record, static_cast<std::uint16_t>(0xFC00 | options.ids.front()));
         word(record, 0x7D00);
         record += "OPEN";
         sink.append(record);
         ++written;
      }
      sink.flush();
      return written;
   }

   bool fsf_flaw_from_name(std::string const &name, FsfFlaw &flaw)
   {
      static std::pair<char const *, FsfFlaw> const flaws[] = {{"none", FsfFlaw::none},
         {"long_record", FsfFlaw::long_record}, {"cut_word", FsfFlaw::cut_word}, {"open_run", FsfFlaw::open_run},
         {"empty", FsfFlaw::empty}};
      // The match is exact, case included; an unknown name leaves flaw untouched.
      for(auto const &[text, value]: flaws)
         if(name == text)
         {
            flaw = value;
            return true;
         }
      return false;
   }

   std::string fsl_label(FslOptions const &options, std::uint8_t id, int value)
   {
      static char const *const real_time[] = {"Year_RTM", "Day_RTM", "Hour_Minute_RTM", "Seconds_RTM"};
      // Asking for real-time labels needs a non-empty id list, which holds when fsl_text calls
      // this from its loop over the ids.
      if(options.real_time && id == options.ids.front() && value < 4)
         return real_time[value];
      return "V" + std::to_string(id) + "_" + std::to_string(value + 1);
   }

   std::string fsl_text(FslOptions const &options)
   {
      std::string text = options.flaw == FslFlaw::bad_header ? "Final storage labels for: GEN.CSI\r\n"
                                                             : "Final Storage Label File for: GEN.CSI\r\n";
      text += "Generated by datagen\r\n\r\n";
      std::string interval = std::to_string(options.interval);
      // The point stops the stripping, so whole numbers keep their own zeros: 60.000000 becomes
      // 60. and then 60, while 0.500000 becomes 0.5.
      while(interval.size() > 1 && interval.back() == '0')
         interval.pop_back();
      if(interval.back() == '.')
         interval.pop_back();
      for(std::size_t i = 0; i < options.ids.size(); ++i)
      {
         std::uint8_t const id = options.ids[i];
         if(i == 0 && options.flaw == FslFlaw::missing_first)
            continue;
         text += std::to_string(id) + " Table" + std::to_string(id) + " " + interval + " " + options.units + "\r\n";
         text += " 1 " + std::to_string(id) + "_ID 1\r\n";
         // Element 1 is the id itself, so value 0 is numbered 2.
         for(int v = 0; v < options.values; ++v)
            text += " " + std::to_string(v + 2) + " " + fsl_label(options, id, v) + " FP2\r\n";
         // At least one blank line ends each block, the last included, even when blank_lines is 0.
         for(int b = 0; b < std::max(options.blank_lines, 1); ++b)
            text += "\r\n";
      }
      return text;
   }

   void write_fsl(std::string const &path, FslOptions const &options)
   {
      FileSink sink(path);
      sink.append(fsl_text(options));
      sink.flush();
   }

   bool fsl_flaw_from_name(std::string const &name, FslFlaw &flaw)
   {
      static std::pair<char const *, FslFlaw> const flaws[] = {{"none", FslFlaw::none},
         {"bad_header", FslFlaw::bad_header}, {"missing_first", FslFlaw::missing_first}};
      for(auto const &[text, value]: flaws)
         if(name == text)
         {
            flaw = value;
            return true;
         }
      return false;
   }
}
