/*
 * Builds the text lines that describe a selection and a data file. Two functions switch on the
 * file's type and append to one growing list, so the order of the calls is the order of the text.
 * Small converters turn a number, row or column into text; the adders take the list by reference
 * and push onto it. Station facts come from the file's reader object, counts and names from the
 * file itself. A selection without a file still gets its lines, with record numbers and headings
 * left empty.
 */
#include "plotwell/widgets/SelectionSummary.h"

#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/datafiles/TRainflowInfo.h"
#include "plotwell/datafiles/iCDFFile.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Formatter.h"

#include <algorithm>
#include <cstdint>

namespace Plotwell
{
   namespace
   {
      using TLines = std::vector<std::string>;

      std::string Number(std::int64_t value) { return IntToStr(value); }
      // Pads to at least eight characters: 1.5 becomes four spaces and 1.50. A longer number is
      // not cut, so 1234567.891 gives the ten characters 1234567.89.
      std::string Fixed2(double value) { return Format("%8.2f", {value}); }
      std::string Fixed3(double value) { return Format("%8.3f", {value}); }

      std::string RecordOf(iViewFile *file, std::uint32_t row)
      {
         return file != nullptr ? Number(file->GetRecordNumber(row)) : std::string();
      }
      std::string FieldOf(iViewFile *file, std::int32_t column)
      {
         return file != nullptr ? file->GetFieldName(column) : std::string();
      }

      // The number of columns: the file keeps the highest index.
      std::string FieldCount(iViewFile &file) { return Number(std::int64_t{file.GetMaxColumns()} + 1); }
      std::string FileSize(iViewFile &file) { return IntToStr(static_cast<std::int64_t>(file.GetFileSize())) + " bytes"; }

      // Labels of the header lines, in the order of TStationHeader.
      struct THeaderLabels
      {
         // The label sets below fill these members by position, and all have the same type, so a
         // changed order compiles but puts labels on the wrong values.
         char const *Station, *Table, *Model, *OS, *DLDName, *DLDSignature, *Serial;
      };
      constexpr THeaderLabels NarrowLabels{"Station Name:  ", "Table Name:    ", "Model Name:    ", "OS Version:    ",
         "DLD Name:      ", "DLD Signature: ", "CPU Serial Number: "};
      // Every label is padded to 19 characters, the length of the longest, so all values line up,
      // also with those of AddCounts and Labelled.
      constexpr THeaderLabels WideLabels{"Station Name:      ", "Table Name:        ", "Model Name:        ",
         "OS Version:        ", "DLD Name:          ", "DLD Signature:     ", "CPU Serial Number: "};

      // Pushes all seven lines whatever the values hold; an empty fact leaves its label standing
      // alone. The caller picks the label set, and with it the column the values start in.
      void AddHeader(TLines &lines, iViewFile &file, THeaderLabels const &labels)
      {
         TStationHeader const v = StationHeaderOf(file.FileObject());
         lines.push_back(labels.Station + v.Station);
         lines.push_back(labels.Table + v.Table);
         lines.push_back(labels.Model + v.Model);
         lines.push_back(labels.OS + v.OS);
         lines.push_back(labels.DLDName + v.DLDName);
         lines.push_back(labels.DLDSignature + v.DLDSignature);
         lines.push_back(labels.Serial + v.Serial);
      }

      // File Information starts every value in the same column, the one
      // after its widest label.
      constexpr std::size_t ValueColumn = sizeof("CPU Serial Number: ") - 1;

      std::string Labelled(std::string_view label, std::string const &value)
      {
         // max keeps resize from cutting a label longer than the column. "File Name:" has 10
         // characters and gets 9 spaces, so its value starts after 19.
         std::string line(label);
         line.resize(std::max(line.size(), ValueColumn), ' ');
         return line + value;
      }

      void AddStationAndTable(TLines &lines, iViewFile &file)
      {
         TStationHeader const v = StationHeaderOf(file.FileObject());
         lines.push_back(NarrowLabels.Station + v.Station);
         lines.push_back(NarrowLabels.Table + v.Table);
      }

      void AddCounts(TLines &lines, iViewFile &file)
      {
         lines.push_back("Record Count:      " + Number(file.GetTotalLines()));
         lines.push_back("Field Count:       " + FieldCount(file));
         lines.push_back("File Size:         " + FileSize(file));
      }

      // Any type but the first two gives TOB3, so call it just for the three TOB types, as both
      // callers do within their case labels.
      char const *TobName(TViewFileType type)
      {
         switch(type)
         {
         case ftTOB1: return "TOB1";
         case ftTOB2: return "TOB2";
         default: return "TOB3";
         }
      }

      // The option is the index into the table, so the order of the names is fixed by the option
      // numbers: 3 is Power Spectrum. From 8 on the result is null, which AddFFT replaces with the
      // number.
      char const *OptionName(std::uint8_t option)
      {
         static char const *const names[] = {"Complex", "Amplitude Spectrum", "Amplitude and Phase Spectrum",
            "Power Spectrum", "Power Spectral Density", "Inverse FFT", "RMS Amplitude", "Decibels"};
         return option < std::size(names) ? names[option] : nullptr;
      }

      void AddFFT(TLines &lines, iFFTInfo const &fft)
      {
         std::uint8_t const o = fft.GetOption();
         lines.push_back("  FFT Number of time series points: " + Number(fft.GetNumberOfPoints()));
         // These two options show half the reported count, 1024 as 512, with a remainder dropped.
         // An option outside both tests adds no bins line.
         if(o == FFTOption_FFT || o == FFTOption_AmplitudePhase)
            lines.push_back("  FFT Number of bins: " + Number(fft.GetNumberOfBins() / 2));
         else if(o >= FFTOption_AmplitudeSpectrum && o <= FFTOption_Decibels)
            lines.push_back("  FFT Number of bins: " + Number(fft.GetNumberOfBins()));
         if(fft.GetFFTType() == ftFFT)
            lines.push_back("  FFT Sample Interval: " + Fixed3(fft.GetSampleInterval()));
         else if(fft.GetFFTType() == ftFTS)
         {
            lines.push_back("  FFT Sample Interval: " + Fixed3(fft.GetSampleInterval()) + " uSec");
            lines.push_back("  ILow: " + Number(fft.GetiLow()));
            lines.push_back("  IHigh: " + Number(fft.GetiHigh()));
            lines.push_back("  FRef: " + Number(fft.GetFRef()));
            lines.push_back("  SBin: " + Number(fft.GetSBin()));
            switch(fft.GetFTSWindow())
            {
            case fwHanning: lines.push_back("Windowing function: Hanning"); break;
            case fwHamming: lines.push_back("Windowing function: Hamming"); break;
            case fwBlackmanHarris: lines.push_back("Windowing function: Blackman Harris"); break;
            case fwKaiserBessel: lines.push_back("Windowing function: KaiserBessel"); break;
            default: break;
            }
         }
         // An option without a name shows its number.
         std::uint8_t const named = o & 0x7F;
         // Names go by the low seven bits, while the bin tests above use the whole byte: 0x83 is
         // looked up as 3.
         char const *const name = OptionName(named);
         // The temporary string behind c_str lives until the end of this statement, long enough
         // for its text to be appended.
         lines.push_back(std::string("  FFT Option: ") + (name != nullptr ? name : Number(named).c_str()));
      }

      // The process type picks the case, and the cast confirms that the object offers that
      // interface. When it does not, no lines are added, as for null or for a type without a case.
      void AddProcess(TLines &lines, iProcessFieldInfo *info)
      {
         if(info == nullptr)
            return;
         switch(info->GetProcessType())
         {
         case ptHistogram:
            if(auto const *h = dynamic_cast<iHistogramInfo const *>(info))
            {
               lines.push_back("  Histogram Data Bins:   " + Number(h->GetNumberOfBins()));
               lines.push_back("  Histogram Weight:      " + Fixed2(h->GetWeightValue()));
               lines.push_back("  Histogram Upper Limit: " + Fixed2(h->GetHighLimit()));
               lines.push_back("  Histogram Lower Limit: " + Fixed2(h->GetLowLimit()));
            }
            break;
         case ptRainflowHistogram:
            if(auto const *r = dynamic_cast<iRainflowInfo const *>(info))
            {
               lines.push_back("  Mean Bins:    " + Number(r->GetMeanBins()));
               lines.push_back("  Amp Bins:     " + Number(r->GetAmpBins()));
               lines.push_back("  Low Limit:    " + Fixed2(r->GetLowLimit()));
               lines.push_back("  High Limit:   " + Fixed2(r->GetHighLimit()));
               lines.push_back("  Min Amp:      " + Fixed2(r->GetMinAmp()));
               lines.push_back("  Start Column: " + Number(r->GetStartColumn()));
               lines.push_back("  Stop Column:  " + Number(r->GetStopColumn()));
            }
            break;
         case ptFFT:
            if(auto const *f = dynamic_cast<iFFTInfo const *>(info))
               AddFFT(lines, *f);
            break;
         default:
            break;
         }
      }

      // The first entry of that name (letter case aside), or none.
      std::string const *EntryNamed(std::vector<std::string> const &entries, std::string_view name)
      {
         for(std::string const &entry: entries)
            if(DelimitedItemHasName(entry, name))
               return &entry;
         return nullptr;
      }

      // Turns the known numbers into names: DBType=2 becomes DBType=SQLServer. With another
      // number, or text that is no number, the entry returns as it came.
      std::string DatabaseTypeText(std::string const &entry)
      {
         std::int64_t value = 0;
         // Without an equals sign find gives npos, and npos + 1 wraps to 0, so the whole entry is
         // read as the number.
         if(TryStrToInt64(entry.substr(entry.find('=') + 1), value))
            switch(value)
            {
            case 1: return "DBType=MYSQL";
            case 2: return "DBType=SQLServer";
            case 3: return "DBType=SQLServer Compact";
            default: break;
            }
         return entry;
      }

      void AddTableLines(TLines &lines, iViewFile &file)
      {
         // Must outlive the pointers EntryNamed returns, since they point into this vector; it
         // stays unchanged for the whole function.
         std::vector<std::string> const entries = ConnectionEntriesWithoutPassword(file.GetFilename());
         lines.push_back("Table name: " + file.GetPlainFilename());
         // This list sets the order of the lines, whatever the order in the connection string; a
         // name without an entry is skipped.
         for(char const *name: {"Database", "Data Source"})
            if(std::string const *entry = EntryNamed(entries, name))
               lines.push_back(*entry);
         // DBType is shown just as a prefix to the provider, after the pattern "DBType=MYSQL,
         // Provider=...", and not at all when there is no provider entry.
         if(std::string const *provider = EntryNamed(entries, "Provider"))
         {
            std::string const *type = EntryNamed(entries, "DBType");
            lines.push_back(type != nullptr ? DatabaseTypeText(*type) + ", " + *provider : *provider);
         }
         for(std::string line: SplitDelimitedItems(file.GetFileInfo(), '\n'))
         {
            // Splitting at the line feed leaves the carriage return of a CR LF pair; back() may
            // not be called on an empty string.
            if(!line.empty() && line.back() == '\r')
               line.pop_back();
            lines.push_back(std::move(line));
         }
      }

      // The name and format lines of File Information.
      void AddNameAndFormat(TLines &lines, iViewFile &file, std::string const &format)
      {
         lines.push_back(Labelled("File Name:", file.GetFilename()));
         lines.push_back(Labelled("File Format:", format));
      }

      // Shared by the three classic formats. The FSL line stands between format and counts, and
      // appears when the reader is an iCDFFile with a name to give.
      void AddArrayLines(TLines &lines, iViewFile &file, char const *format)
      {
         AddNameAndFormat(lines, file, format);
         if(auto *const cdf = dynamic_cast<iCDFFile *>(file.FileObject()))
            if(std::string const label = cdf->GetFSLFilename(); !label.empty())
               lines.push_back(Labelled("FSL File Name:", label));
         AddCounts(lines, file);
      }
   }

   std::string SummaryMeasureText(iViewFile &file)
   {
      // A table's GetFilename is its connection string, which the summaries split into entries, so
      // the plain name is measured instead.
      if(file.GetFileType() == ftTWDB)
         return "Table Name: " + file.GetPlainFilename();
      return "File Name:     " + file.GetFilename();
   }

   // The list is built in three parts: the selection's own facts, its process parameters, then the
   // file's. A kind without a case leaves just the heading in the first part.
   std::vector<std::string> SelectionSummaryLines(iViewSelection &selection)
   {
      TLines lines{"Selection:"};
      iViewFile *const file = selection.GetViewFile();
      switch(selection.GetSelectionType())
      {
      case stRow:
      {
         auto const row = static_cast<std::uint32_t>(selection.GetRowIndex());
         lines.push_back("  Record Number: " + RecordOf(file, row));
         if(file != nullptr && file->GetHasTimeStamp())
            lines.push_back("  " + file->GetTimeStampString(row));
         lines.push_back("  From Column " + Number(selection.GetStartColumn()));
         lines.push_back("  To Column " + Number(selection.GetStopColumn()));
         break;
      }
      case stColumn:
         lines.push_back("  Column Heading: " + FieldOf(file, selection.GetColumnIndex()));
         lines.push_back("  Column Number: " + Number(selection.GetColumnIndex()));
         break;
      case stColumnSegment:
      case stBlock:
         lines.push_back("  Starting Record Number: " + RecordOf(file, selection.GetStartRow()));
         lines.push_back("  Ending Record Number:   " + RecordOf(file, selection.GetStopRow()));
         lines.push_back("  Column Number:  " + Number(selection.GetColumnIndex()));
         lines.push_back("  Column Heading: " + FieldOf(file, selection.GetColumnIndex()));
         // The last of the four ended with its own line break.
         lines.emplace_back();
         break;
      }
      // Comes before the file test, so a selection without a file still shows its process
      // parameters.
      AddProcess(lines, selection.GetProcessInfo());
      if(file == nullptr)
         return lines;
      // Fewer types have a case here than in FileSummaryLines; the others end after the selection
      // and process lines.
      switch(file->GetFileType())
      {
      case ftTOACI1:
         lines.push_back("File Name:     " + file->GetFilename());
         lines.push_back("File Format:   TOACI1");
         AddStationAndTable(lines, *file);
         break;
      case ftTOA5:
         lines.push_back("File Name: " + file->GetFilename());
         lines.push_back("File Format:   TOA5");
         AddHeader(lines, *file, NarrowLabels);
         lines.push_back("Record Count: " + Number(file->GetTotalLines()));
         lines.push_back("Field Count: " + FieldCount(*file));
         lines.push_back("File Size: " + FileSize(*file));
         break;
      case ftTOB1:
      case ftTOB2:
      case ftTOB3:
         lines.push_back("File Name:     " + file->GetFilename());
         lines.push_back(std::string("File Format:   ") + TobName(file->GetFileType()));
         AddHeader(lines, *file, WideLabels);
         AddCounts(lines, *file);
         break;
      case ftTWDB:
         for(std::string &entry: ConnectionEntriesWithoutPassword(file->GetFilename()))
            lines.push_back(std::move(entry));
         break;
      default:
         break;
      }
      return lines;
   }

   // Unlike the selection's summary, whose label widths vary by type, this one starts values after
   // 19 characters, except for database tables. A type without a case gives an empty list.
   std::vector<std::string> FileSummaryLines(iViewFile &file)
   {
      TLines lines;
      switch(file.GetFileType())
      {
      case ftTOACI1:
      {
         AddNameAndFormat(lines, file, "TOACI1");
         TStationHeader const v = StationHeaderOf(file.FileObject());
         // WideLabels here, since the name and format lines above are padded to 19 characters;
         // AddStationAndTable would start these two values after 15.
         lines.push_back(WideLabels.Station + v.Station);
         lines.push_back(WideLabels.Table + v.Table);
         break;
      }
      case ftTOA5:
         AddNameAndFormat(lines, file, "TOA5");
         AddHeader(lines, file, WideLabels);
         AddCounts(lines, file);
         break;
      case ftTOB1:
      case ftTOB2:
      case ftTOB3:
         AddNameAndFormat(lines, file, TobName(file.GetFileType()));
         AddHeader(lines, file, WideLabels);
         AddCounts(lines, file);
         break;
      case ftQELXML:
         AddNameAndFormat(lines, file, "QELXML");
         AddHeader(lines, file, WideLabels);
         AddCounts(lines, file);
         break;
      case ftCSV:
         AddNameAndFormat(lines, file, "Comma Separated Values");
         AddCounts(lines, file);
         break;
      case ftClassic:
         AddArrayLines(lines, file, "Classic Datalogger Comma Delimited Format");
         break;
      case ftFSF:
         AddArrayLines(lines, file, "Classic Datalogger Final Storage Format");
         break;
      case ftPRA:
         AddArrayLines(lines, file, "Classic Datalogger Printable ASCII Format");
         break;
      case ftTWDB:
         AddTableLines(lines, file);
         break;
      default:
         break;
      }
      return lines;
   }
}
