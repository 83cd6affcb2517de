// Arbitrary file names (a database table's connection text among them),
// header texts and output parameters through the selection and file
// summaries, and typed numbers through the selection definition rules. No
// summary line made of a table's connection text may hold a password entry; a number typed in its
// own decimal form reads back as itself; the rules keep the working copy's
// rows within 32 bits whatever is typed.
#include "fuzz/ByteSource.h"
#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/datafiles/TRainflowInfo.h"
#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/widgets/SelectionRangeRules.h"
#include "plotwell/widgets/SelectionSummary.h"
#include "testsupport/plotwell/HeaderedViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   // The input as bytes, words, doubles and short texts.
   struct Bytes: fuzzing::ByteSource
   {
      std::uint8_t next() { return byte(); }
      std::uint32_t word()
      {
         std::uint32_t w = 0;
         // The first byte read becomes the highest: 1, 0, 0, 0 gives 16777216.
         for(int i = 0; i < 4; ++i)
            w = w << 8 | byte();
         return w;
      }
      double real()
      {
         // Fills the number's memory directly, so NaN, infinities and denormal values all occur,
         // not just ordinary numbers.
         double value = 0;
         for(std::size_t b = 0; b < sizeof value; ++b)
            reinterpret_cast<unsigned char *>(&value)[b] = byte();
         return value;
      }
      std::string text()
      {
         std::vector<std::uint8_t> const b = bytes();
         // Built from a range, so zero bytes stay inside the text instead of ending it.
         return std::string(b.begin(), b.end());
      }
   };

   bool names_password(std::string const &line)
   {
      // Only the part before the first equals sign counts as the name. " PWD = x" matches after
      // trimming, while "Server=a;PWD=b" does not, since its name is Server. A line without the
      // sign never matches.
      std::size_t const equals = line.find('=');
      if(equals == std::string::npos)
         return false;
      std::string_view const name = Trim(std::string_view(line).substr(0, equals));
      return SameText(name, "Password") || SameText(name, "PWD");
   }

   IntfPtr<iProcessFieldInfo> output(Bytes &in)
   {
      // A remainder of 0 yields an empty pointer, a selection without output processing. The
      // setters take the raw input values, so a word of 4294967295 becomes a bin count of -1.
      switch(in.next() % 4)
      {
      case 1:
      {
         IntfPtr<THistogramInfo> h(new THistogramInfo);
         h->SetNumberOfBins(static_cast<std::int32_t>(in.word()));
         h->SetWeightValue(in.real());
         h->SetHighLimit(in.real());
         h->SetLowLimit(in.real());
         // The returned pointer is made from the raw one before the local pointer is destroyed, so
         // the object is held throughout.
         return h.get();
      }
      case 2:
      {
         IntfPtr<TRainflowInfo> r(new TRainflowInfo);
         r->SetMeanBins(static_cast<std::int32_t>(in.word()));
         r->SetMinAmp(in.real());
         return r.get();
      }
      case 3:
      {
         IntfPtr<TFFTInfo> f(new TFFTInfo);
         f->SetOptions(static_cast<TFFTOption>(in.next()));
         f->SetFFTType(static_cast<TFFTType>(in.next() % 3));
         f->SetFTSWindow(static_cast<TFTSWindow>(in.next()));
         f->SetNumberOfBins(static_cast<std::int32_t>(in.word()));
         f->SetSampleInterval(in.real());
         return f.get();
      }
      default:
         return {};
      }
   }

   void summaries(Bytes &in)
   {
      auto const type = static_cast<TViewFileType>(in.next() % 12);
      std::string const name = in.text();
      // Elements of a braced list are evaluated from left to right, so the header texts take the
      // input in a fixed order. The same holds for the fields below.
      testsupport::plotwell::HeaderedViewFile file(name, type, {in.text(), in.text(), in.text(), in.text(), in.text(),
                                                            in.text(), in.text()});
      file.SetFields({in.text(), in.text(), in.text()});
      file.SetLines(in.word());
      std::string const info = in.text();
      file.AddFileInfoLine(info);
      testsupport::plotwell::SelectionStandIn selection(&file);
      selection.selection_type = static_cast<TSelectionType>(in.next() % 4);
      // Column and row may turn out negative, and the start row may lie after the stop row or
      // beyond the file's lines; the summaries must cope with all of these.
      selection.column_index = static_cast<std::int32_t>(in.word());
      selection.row_index = static_cast<std::int32_t>(in.word());
      selection.start_row = in.word();
      selection.stop_row = in.word();
      selection.process_info = output(in);
      std::vector<std::string> lines = SelectionSummaryLines(selection);
      std::vector<std::string> const file_lines = FileSummaryLines(file);
      SummaryMeasureText(file);
      // The summaries run for every file type, but the password check applies to database tables
      // alone, where the name is a connection text.
      if(type != ftTWDB)
         return;
      // The file's own information lines close the file summary as they are.
      std::size_t const own = Plotwell::SplitDelimitedItems(info, '\n').size();
      // Without this test, the end iterator below could be moved back past the beginning of the
      // lines.
      if(own > file_lines.size())
         std::abort();
      // The information lines come from the input and may themselves read "PWD=x", so they are
      // left out of the check. With ten file lines and the information "a" and "b" on two lines,
      // the first eight are checked along with the selection's lines.
      lines.insert(lines.end(), file_lines.begin(), file_lines.end() - static_cast<std::ptrdiff_t>(own));
      for(std::string const &line: lines)
         if(names_password(line))
            std::abort();
   }

   void typed(Bytes &in)
   {
      std::string const text = in.text();
      // The round trip starts from the number, not the typed text, so other spellings of the same
      // number are allowed. The largest 32-bit value is exempt.
      if(std::optional<std::uint32_t> const number = ReadTypedNumber(text))
         if(*number < 4294967295u && ReadTypedNumber(IntToStr(*number)) != number)
            std::abort();

      testsupport::plotwell::MemoryViewFile file("/fuzz/a.dat", ftTOA5);
      file.SetLines(in.next() % 200);
      // One second, as a fraction of a day.
      file.time_step = 1.0 / 86400;
      TViewSelection copy;
      copy.SetViewFile(&file);
      copy.SetStartRow(in.word());
      copy.SetStopRow(in.word());
      SelectionRangeRules rules;
      // The rules work on the copy by pointer; it is declared before them and so outlives them.
      rules.SetCopy(&copy);
      // The word is taken as signed before widening, so 4294967295 arrives as -1 and the rules see
      // negative numbers as well as large ones.
      std::int64_t const value = static_cast<std::int32_t>(in.word());
      // Runs up to seven rules on the same copy, so each one meets the rows left by those before
      // it. The typed text and value stay the same throughout.
      for(std::size_t step = in.next() % 8; step > 0; --step)
         switch(in.next() % 7)
         {
         case 0: rules.BeginRecord(in.next() % 3, value, text); break;
         case 1: rules.EndRecord(in.next() % 3, value, text); break;
         case 2: rules.RecordSpan(in.next() % 3, value, text); break;
         case 3: rules.InitialDateTime(in.real()); break;
         case 4: rules.EndingDate(in.real()); break;
         case 5: rules.EndingTime(in.real()); break;
         // Widened before multiplying: the largest product, 4294967295 times 255, fits easily in
         // 64 bits.
         default: rules.TimeSpan(static_cast<std::int64_t>(in.word()) * in.next()); break;
         }
      rules.SpanMilliseconds();
      rules.RecordText(value);
      TViewSelection selection;
      ApplySelectionRange(copy, selection, nullptr, {});
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   Bytes in{{data, size}};
   // The parity of the first byte picks the half to run, and the rest of the input feeds it.
   if(in.next() % 2 == 0)
      summaries(in);
   else
      typed(in);
   return 0;
}
