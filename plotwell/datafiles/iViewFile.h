#ifndef PLOTWELL_DATAFILES_IVIEWFILE_H
#define PLOTWELL_DATAFILES_IVIEWFILE_H

#include "plotwell/datafiles/TProcessFieldList.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TDateTime.h"
#include "plotwell/runtime/TQelIntList.h"
#include "plotwell/runtime/TextEncoding.h"
#include "plotwell/runtime/iSubject.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace Plotwell
{
   class iViewFile;

   // Data of notification 200; lives only during the call.
   struct TPositionUpdate
   {
      iViewFile *ViewFile = nullptr;
      std::uint32_t Position = 0;
   };

   // A graph axis asking a file for a range of lines.
   struct TLineRequestInfo
   {
      IntfPtr<iAxisModel> FClientAxisModel;
      std::int32_t FColumn = 0;
      iViewFile *FViewFile = nullptr;
      std::uint32_t FFirstLine = 0;
      std::uint32_t FLastLine = 0;
      TObject *FSeries = nullptr;   // the chart series to fill
   };

   // The open data file as everything that shows one sees it. Rows are
   // numbered from 1; texts are UTF-8. Every operation belongs to the GUI
   // thread.
   class iViewFile: public virtual iSubject
   {
   public:
      virtual TObject *FileObject() = 0;
      virtual void IndexFile(std::string const &FileName) = 0;
      virtual TViewFileType GetFileType() = 0;
      virtual void SetFileType(TViewFileType type) = 0;
      virtual void OpenFile(std::string const &FileName) = 0;
      virtual void CloseFile() = 0;
      virtual std::string GetElement(std::uint32_t row, std::int32_t column) = 0;
      // No more than max_bytes of the cell (whole UTF-8 sequences), cut
      // saying whether it holds more: what a view shows, without reading a
      // giant cell whole. Readers whose cells are small cut GetElement.
      virtual std::string GetElementPart(std::uint32_t row, std::int32_t column, std::size_t max_bytes, bool &cut)
      {
         std::string text = GetElement(row, column);
         cut = text.size() > max_bytes;
         if(cut)
            text.resize(Utf8CutPoint(text, max_bytes));
         return text;
      }
      // Never waits; a view that shows rows asks it first and reads only a
      // Ready row. Readers that read in the calling thread are always Ready.
      virtual TRowState RowState(std::uint32_t) { return TRowState::Ready; }
      virtual double GetElementDouble(std::uint32_t row, std::int32_t column) = 0;
      virtual std::vector<double> GetElementArray(std::uint32_t first, std::uint32_t last, std::int32_t column) = 0;
      virtual std::uint32_t GetRowIndex(std::uint32_t record_number) = 0;
      virtual std::uint32_t GetRowIndex(TDateTime time) = 0;
      virtual std::string GetLine(std::uint32_t row) = 0;
      virtual TDateTime GetTimeStamp(std::uint32_t row) = 0;
      virtual std::uint32_t GetRecordNumber(std::uint32_t row) = 0;
      virtual std::string GetTimeStampString(std::uint32_t row) = 0;
      virtual std::uint32_t GetTotalLines() = 0;
      virtual std::uint32_t GetMaxColumns() = 0;
      virtual std::string GetFieldName(std::int32_t index) = 0;
      virtual std::string GetFieldUnits(std::int32_t index) = 0;
      virtual std::string GetProcessString(std::int32_t index) = 0;
      virtual TQelIntList &GetColumnSettings() = 0;
      virtual std::int64_t GetInterval() = 0;
      virtual TViewAxisType GetAxisType() = 0;
      virtual void SetAxisType(TViewAxisType type) = 0;
      virtual std::uint32_t GetDataLength() = 0;
      virtual std::uint64_t GetFileSize() = 0;
      virtual double GetLoadElapsedTime() = 0;
      virtual void Reload() = 0;
      virtual void IndexNewRecords() = 0;
      virtual void ReloadIfChanged() = 0;
      virtual void RecordNumberTest() = 0;
      virtual std::uint32_t GetTopRow() = 0;
      virtual void SetTopRow(std::uint32_t row) = 0;
      virtual double GetPosition() = 0;
      virtual void SetPosition(double value) = 0;
      virtual TProcessFieldList &GetProcessFieldList() = 0;
      virtual std::string GetFilename() = 0;
      virtual std::string GetPlainFilename() = 0;
      virtual iViewSelection *GetSelectedSelection() = 0;
      virtual void SetSelectedSelection(iViewSelection *selection) = 0;
      virtual iViewSelection *GetStoredSelectedSelection() = 0;
      virtual void SetStoredSelectedSelection(iViewSelection *selection) = 0;
      virtual std::uint32_t GetAxisField() = 0;
      virtual void SetAxisField(std::uint32_t field) = 0;
      virtual bool GetHasTimeStamp() = 0;
      virtual bool GetRecordsWrap() = 0;
      virtual TColumnFormatType GetFieldType(std::int32_t index) = 0;
      virtual void ResetDateTimeStrings() = 0;
      virtual void RequestLines(TLineRequestInfo const &info) = 0;
      virtual void Release() = 0;
      virtual bool GetLoading() = 0;
      virtual bool GetGraphable() = 0;
      virtual std::string GetFileInfo() = 0;
      virtual void AddFileInfoLine(std::string const &line) = 0;
      virtual std::string GetDateTimeString() = 0;
      virtual void SetDateTimeString(std::string const &format) = 0;

      // Hands take each row of first to last (within the file) with the
      // column's value as GetElementDouble reads it, in order; stops, with
      // false, when take says so. Readers that can walk a column faster
      // than a cell at a time do.
      using TColumnTake = std::function<bool(std::uint32_t row, double value)>;
      virtual bool ReadColumn(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnTake const &take)
      {
         last = std::min(last, GetTotalLines());
         for(std::uint64_t row = std::max(first, 1u); row <= last; ++row)
            if(!take(static_cast<std::uint32_t>(row), GetElementDouble(static_cast<std::uint32_t>(row), column)))
               return false;
         return true;
      }
      // The same, a run of consecutive rows at a time: take(row, values,
      // count) for the rows row to row + count - 1; stops, with false, when
      // take says so. Readers that hold a column's values in runs hand them
      // so, without a call a value; the others in runs of ReadColumn's.
      using TColumnRunTake = std::function<bool(std::uint32_t row, double const *values, std::size_t count)>;
      virtual bool ReadColumnRuns(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnRunTake const &take)
      {
         double values[256];
         std::size_t held = 0;
         std::uint32_t from = 0;
         bool const whole = ReadColumn(first, last, column, [&](std::uint32_t row, double value) {
            if(held == std::size(values) || (held > 0 && row != from + held))
            {
               if(!take(from, values, held))
                  return false;
               held = 0;
            }
            if(held == 0)
               from = row;
            values[held++] = value;
            return true;
         });
         return whole && (held == 0 || take(from, values, held));
      }
      // The time stamps of the rows, as GetTimeStamp gives them one by one.
      virtual std::vector<TDateTime> GetTimeStamps(std::vector<std::uint32_t> const &rows)
      {
         std::vector<TDateTime> stamps;
         stamps.reserve(rows.size());
         for(std::uint32_t const row: rows)
            stamps.push_back(GetTimeStamp(row));
         return stamps;
      }

   protected:
      ~iViewFile() = default;
   };
}

#endif
