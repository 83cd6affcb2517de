#ifndef TESTSUPPORT_PLOTWELL_MEMORYVIEWFILE_H
#define TESTSUPPORT_PLOTWELL_MEMORYVIEWFILE_H

#include "plotwell/datafiles/TColumnSettingsObject.h"
#include "plotwell/datafiles/TViewFile.h"
#include "plotwell/runtime/AsciiText.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport::plotwell
{
   // An open data file held in memory, for tests of what reads files. Its
   // rows are those set in rows, then what cell makes (by default the row's
   // number in every column); rows 1 to lines exist. Time stamps run from
   // first_time in steps of time_step days; record numbers are row - 1
   // unless record says otherwise. Reads are counted. It sends 70 as it
   // goes, whether a test keeps it in place or releases it.
   class MemoryViewFile: public Plotwell::TViewFile
   {
   public:
      explicit MemoryViewFile(std::string const &name = "/data/memory.dat",
         Plotwell::TViewFileType type = Plotwell::ftTOA5)
      {
         FFilename = name;
         FFileType = type;
      }
      ~MemoryViewFile() override { BeginDestroy(); }

      // The header texts by column; the highest column is the last name's.
      void SetFields(std::vector<std::string> names, std::vector<std::string> units = {},
         std::vector<std::string> processing = {})
      {
         FFieldNames = std::move(names);
         FFieldUnits = std::move(units);
         FProcessStrings = std::move(processing);
         FMaxColumns = FFieldNames.empty() ? 0 : static_cast<std::uint32_t>(FFieldNames.size() - 1);
         FProcessFieldList.Clear();
         for(std::size_t q = 0; q < FProcessStrings.size(); ++q)
            FProcessFieldList.Recognize(FProcessStrings[q], static_cast<std::uint32_t>(q));
         FProcessFieldList.Clip(FMaxColumns);
      }

      // How a column is shown; a column without a setting reads as date-time.
      void SetColumnFormat(std::int32_t column, Plotwell::TColumnFormatType type)
      {
         auto *settings = static_cast<Plotwell::TColumnSettingsObject *>(FColumnSettings.GetObjectById(column));
         if(settings == nullptr)
         {
            settings = new Plotwell::TColumnSettingsObject;
            FColumnSettings.AddObject(column, settings);
         }
         settings->FFormatType = type;
      }

      // The line count, quietly.
      void SetLines(std::uint32_t count) { FTotalLines = count; }
      std::uint32_t Lines() const noexcept { return FTotalLines; }

      // More lines, told as a reader tells them: 195 with the new total.
      void grow(std::uint32_t count)
      {
         FTotalLines += count;
         NotifySubscribers(this, Plotwell::ViewFileMessage::LinesCounted, FTotalLines);
      }

      void SetHasTimeStamp(bool value) { FHasTimeStamp = value; }
      // The record interval a reader finds, nanoseconds.
      void SetRecordInterval(std::int64_t nanoseconds) { SetInterval(nanoseconds); }

      void IndexFile(std::string const &) override {}

      std::string GetElement(std::uint32_t row, std::int32_t column) override
      {
         ++element_reads;
         return CellText(row, column);
      }

      Plotwell::TRowState RowState(std::uint32_t row) override
      {
         return state ? state(row) : Plotwell::TRowState::Ready;
      }

      double GetElementDouble(std::uint32_t row, std::int32_t column) override
      {
         ++double_reads;
         double value = 0;
         return Plotwell::TryStrToFloat(CellText(row, column), value) ? value : std::nan("");
      }

      Plotwell::TDateTime GetTimeStamp(std::uint32_t row) override
      {
         ++time_reads;
         return first_time + (static_cast<double>(row) - 1) * time_step;
      }

      std::string GetTimeStampString(std::uint32_t row) override
      {
         return row == 0 || row > FTotalLines ? std::string() : Plotwell::IntToStr(row);
      }

      std::uint32_t GetRecordNumber(std::uint32_t row) override { return record ? record(row) : row - 1; }
      std::uint32_t GetRowIndex(std::uint32_t record_number) override { return RowOfRecord(record_number); }
      std::uint32_t GetRowIndex(Plotwell::TDateTime time) override { return RowOfTime(time, true); }

      std::vector<std::vector<std::string>> rows;
      std::function<std::string(std::uint32_t row, std::int32_t column)> cell;
      std::function<std::uint32_t(std::uint32_t row)> record;
      // Whether a row can be read at once; Ready without it.
      std::function<Plotwell::TRowState(std::uint32_t row)> state;
      Plotwell::TDateTime first_time = 0;
      Plotwell::TDateTime time_step = 1.0 / 86400;
      std::size_t element_reads = 0;
      std::size_t double_reads = 0;
      std::size_t time_reads = 0;

   private:
      std::string CellText(std::uint32_t row, std::int32_t column) const
      {
         if(row == 0 || row > FTotalLines || column < 0)
            return std::string();
         if(row <= rows.size())
         {
            auto const &cells = rows[row - 1];
            return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                                   : std::string();
         }
         return cell ? cell(row, column) : Plotwell::IntToStr(row);
      }
   };
}

#endif
