#ifndef PLOTWELL_DATAFILES_ARRAYDEFINITIONRULES_H
#define PLOTWELL_DATAFILES_ARRAYDEFINITIONRULES_H

#include "plotwell/datafiles/iArrayTimeOptions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Plotwell
{
   class TMemIniFile;
   class TObject;
   class iCDFFile;
   class iViewFile;

   // The rules of the array definition dialog, without its window.

   // The rows of the real-time fields, in the dialog's order.
   enum class TArrayTimeRow : std::uint8_t
   {
      Year,
      Day,
      Time,
      Seconds
   };

   // "Use Fixed Value", "Missing", then the field names: of columns 1 on when
   // column 0 is the time stamp (any method but dtmNone), else of columns 0
   // on; only the two fixed items for a file of at most one column.
   std::vector<std::string> ArrayDefinitionItems(std::int32_t max_columns, TDateTimeMethod method,
      std::function<std::string(std::int32_t column)> const &field_name);

   // A list's item to the column reference it stores, and back. The year
   // takes 0 for its fixed value and -1 for missing; the others the reverse.
   std::int32_t ArrayItemReference(TArrayTimeRow row, std::int32_t item) noexcept;
   std::int32_t ArrayReferenceItem(TArrayTimeRow row, std::int32_t reference) noexcept;

   // Which controls the method and the lists' items enable.
   struct TArrayDefinitionEnables
   {
      bool Lists = false;
      std::array<bool, 4> Fixed{};   // by TArrayTimeRow
      bool Pickers = false;
   };
   TArrayDefinitionEnables EnableControls(TDateTimeMethod method, std::array<std::int32_t, 4> const &items) noexcept;

   // The pickers hold milliseconds, the file days.
   std::int64_t DaysToMilliseconds(double days) noexcept;
   double MillisecondsToDays(std::int64_t milliseconds) noexcept;

   // The date picker shows the first time's day at noon and the time picker
   // its time of day on day 30, so that neither holds the zero date; the
   // first time is the one's day and the other's time of day.
   TDateTime InitialDateValue(TDateTime first) noexcept;
   TDateTime InitialTimeValue(TDateTime first) noexcept;
   TDateTime FirstTimeFromPickers(TDateTime date, TDateTime time) noexcept;

   constexpr char const *FSLAssociationsSection = "FSLAssociations";
   constexpr std::size_t MaxFSLAssociations = 20;

   // Remembers the label file of a data file: more than 20 entries lose the
   // first; the rest are written back in order, then this file's entry (in
   // its place when it was there). Clearing drops the file's entry first and
   // writes it empty at the end.
   void UpdateFSLAssociations(TMemIniFile &ini, std::string const &data_file, std::string const &label_file, bool clear);

   // "..." confirmed: gives the array file (file and cdf are one object) the
   // label file, remembers it in the controller's settings file and tells
   // the controller's observers (95) and the file's (222). A label file that
   // does not exist changes nothing: false.
   bool TakeFSLFile(iViewFile &file, iCDFFile &cdf, std::string const &label_file, TObject *sender);
   // "Clear": no label file, no time stamps, the association emptied.
   void ClearFSLFile(iViewFile &file, iCDFFile &cdf, iArrayTimeOptions &options, TObject *sender);
}

#endif
