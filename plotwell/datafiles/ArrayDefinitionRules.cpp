/*
 * Converts between what the array time settings show and what is stored: list items and column
 * references, picker values and a first time, a label file and its entry in the settings. The
 * conversions keep no state, and those between item and reference must stay each other's inverse.
 * Taking or clearing a label file changes the array file first, then the remembered association,
 * and only then tells observers.
 */
#include "plotwell/datafiles/ArrayDefinitionRules.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/datafiles/iCDFFile.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/TMemIniFile.h"

#include <filesystem>
#include <system_error>

#include <cmath>
#include <utility>

namespace Plotwell
{
   // With three columns there are five items under a method other than dtmNone, and item 2 is then
   // column 1, as ArrayItemReference expects. Under dtmNone column 0 is added, which makes six.
   std::vector<std::string> ArrayDefinitionItems(std::int32_t max_columns, TDateTimeMethod method,
      std::function<std::string(std::int32_t column)> const &field_name)
   {
      std::vector<std::string> items{"Use Fixed Value", "Missing"};
      if(max_columns > 1)
         for(std::int32_t column = method != dtmNone ? 1 : 0; column <= max_columns; ++column)
            items.push_back(field_name(column));
      return items;
   }

   // From item 2 on the rows agree, because two fixed items stand before column 1: item 4 gives
   // reference 3.
   std::int32_t ArrayItemReference(TArrayTimeRow row, std::int32_t item) noexcept
   {
      bool const year = row == TArrayTimeRow::Year;
      if(item == 0)
         return year ? 0 : -1;
      if(item == 1)
         return year ? -1 : 0;
      return item - 1;
   }

   std::int32_t ArrayReferenceItem(TArrayTimeRow row, std::int32_t reference) noexcept
   {
      // Negating turns the year's 0 and -1 back into items 0 and 1. In the other rows a reference
      // of 0 falls through to the last line and gives item 1.
      if(row == TArrayTimeRow::Year && reference < 1)
         return -reference;
      if(row != TArrayTimeRow::Year && reference < 0)
         return 0;
      return reference + 1;
   }

   TArrayDefinitionEnables EnableControls(TDateTimeMethod method, std::array<std::int32_t, 4> const &items) noexcept
   {
      TArrayDefinitionEnables enables;
      enables.Lists = method == dtmRealTime;
      for(std::size_t i = 0; i < items.size(); ++i)
         enables.Fixed[i] = enables.Lists && items[i] == 0;
      enables.Pickers = method == dtmFirstAndInterval;
      return enables;
   }

   std::int64_t DaysToMilliseconds(double days) noexcept
   {
      // Rounds to the nearest millisecond, so 0.25 days gives 21600000. The range test must come
      // before the cast, which is undefined for NaN or a value too large for the integer.
      double const ms = std::round(days * 86400000.0);
      // Beyond what any picker holds: a garbled setting must not overflow.
      if(!std::isfinite(ms) || std::fabs(ms) > 9.0e15)
         return 0;
      return static_cast<std::int64_t>(ms);
   }

   double MillisecondsToDays(std::int64_t milliseconds) noexcept
   {
      return static_cast<double>(milliseconds) / 86400000.0;
   }

   namespace
   {
      constexpr std::int32_t Noon = MSecsPerDay / 2;
      constexpr std::int64_t TimePickerDay = 30;
   }

   TDateTime InitialDateValue(TDateTime first) noexcept
   {
      return TimeStampToDateTime({DateTimeToTimeStamp(first).Date, Noon});
   }

   TDateTime InitialTimeValue(TDateTime first) noexcept
   {
      return TimeStampToDateTime({TimePickerDay, DateTimeToTimeStamp(first).Time});
   }

   // Takes only the day from one picker and only the time from the other, so the noon and the day
   // 30 put in by the initial values drop out again.
   TDateTime FirstTimeFromPickers(TDateTime date, TDateTime time) noexcept
   {
      return TimeStampToDateTime({DateTimeToTimeStamp(date).Date, DateTimeToTimeStamp(time).Time});
   }

   void UpdateFSLAssociations(TMemIniFile &ini, std::string const &data_file, std::string const &label_file, bool clear)
   {
      std::vector<std::pair<std::string, std::string>> entries;
      for(std::string const &key: ini.ReadSection(FSLAssociationsSection))
         entries.emplace_back(key, ini.ReadString(FSLAssociationsSection, key, ""));
      // At most one entry goes per call, and the count is taken before the new entry is written:
      // 20 entries and a new file make 21.
      if(entries.size() > MaxFSLAssociations)
         entries.erase(entries.begin());
      if(clear)
         std::erase_if(entries, [&](auto const &entry) { return entry.first == data_file; });
      // Without emptying the section first, the entries dropped above would stay in it.
      ini.EraseSection(FSLAssociationsSection);
      for(auto const &[key, value]: entries)
         ini.WriteString(FSLAssociationsSection, key, value);
      ini.WriteString(FSLAssociationsSection, data_file, clear ? std::string() : label_file);
   }

   namespace
   {
      void Remember(iViewFile &file, std::string const &label_file, bool clear)
      {
         // Without a controller nothing is remembered, but the file itself is still changed.
         if(iViewController *controller = ViewControl())
            UpdateFSLAssociations(controller->GetIniFile(), file.GetFilename(), label_file, clear);
      }

      // Other windows on the same data file take the label file over.
      void Tell(iViewFile &file, TObject *sender)
      {
         if(iViewController *controller = ViewControl())
            controller->NotifySubscribers(sender, ViewMessage::LabelFileChanged, InterfaceTag(&file));
         file.NotifySubscribers(sender, ViewFileMessage::IndexingStarted, 0);
      }
   }

   bool TakeFSLFile(iViewFile &file, iCDFFile &cdf, std::string const &label_file, TObject *sender)
   {
      std::error_code error;
      // The error_code overload reports a failed lookup as false instead of throwing; a directory
      // is refused too.
      if(label_file.empty() || !std::filesystem::is_regular_file(label_file, error))
         return false;
      cdf.SetFSLFilename(label_file);
      Remember(file, label_file, false);
      Tell(file, sender);
      return true;
   }

   void ClearFSLFile(iViewFile &file, iCDFFile &cdf, iArrayTimeOptions &options, TObject *sender)
   {
      cdf.SetFSLFilename("");
      Remember(file, "", true);
      // Set before Tell, so that observers who read the options find the method already reset.
      options.SetDateTimeMethod(dtmNone);
      Tell(file, sender);
   }
}
