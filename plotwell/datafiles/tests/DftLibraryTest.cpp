/*
 * Writes small TOB files, opens them through the exported C functions and compares record numbers,
 * times and formatted bytes with what the generator says it wrote. A test fills in options, lets
 * Opened write and open the file, then steps through records; the read position lives in the
 * library behind the handle, so reads, seeks and format calls depend on their order. Formatting
 * acts on the record read last and leaves its bytes in a buffer that is fetched separately. The
 * last test goes through the TQELDFTDll class instead, first with the real exports and then with
 * two of them replaced.
 */
#include "plotwell/datafiles/DftLibrary.h"
#include "plotwell/datafiles/TQELDFTDll.h"

#include "tools/datagen/TobWriter.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Plotwell;
using namespace Plotwell::Dft;

namespace
{
   // One file opened through the library.
   struct Opened
   {
      // Declared first, so it is destroyed last: the destructor body has closed the handle by the
      // time the directory object goes.
      testsupport::ScratchDir scratch;
      THandle handle = nullptr;
      TDFTOpenFileResult result = dftOpenUnknownError;

      explicit Opened(Datagen::TobOptions const &options)
      {
         std::string const path = (scratch / "f.dat").string();
         Datagen::write_tob(path, options);
         result = dft_open_file(handle, path.c_str());
      }
      explicit Opened(std::string const &bytes)
      {
         std::string const path = (scratch / "f.dat").string();
         testsupport::write_file(scratch / "f.dat", bytes);
         result = dft_open_file(handle, path.c_str());
      }
      // Runs after a refused open too, and then passes a null handle.
      ~Opened() { dft_close_file(handle); }

      // Copies the output of the last format call. The length has to be passed along, because a
      // formatted record is binary and may hold NUL bytes that would otherwise end the string
      // early.
      std::string Buffer() const
      {
         char const *buffer = nullptr;
         std::uint32_t length = 0;
         dft_get_format_buffer(handle, buffer, length);
         return std::string(buffer, length);
      }

      // Reads on; the record number and time, or false at the end.
      bool Next(std::uint32_t &number, std::int64_t &time)
      {
         std::int32_t a = 0, b = 0;
         // Any result other than dftReadSuccess gives false, so a read failure ends a loop just as
         // the end of the data does. Loops over Next therefore need a check of the count
         // afterwards.
         return dft_read_next_record(handle, a, b, time, number) == dftReadSuccess;
      }
   };

   // Record times are nanoseconds in 64 bits. The cast has to come before the multiplication: in
   // 32 bits, 5 seconds would already overflow, as 5000000000 exceeds 4294967295.
   std::int64_t ns(std::uint32_t seconds) { return std::int64_t(seconds) * 1000000000; }

   TEST(DftLibrary, Tob1HeaderAndRecords)
   {
      Datagen::TobOptions options;
      options.format = 1;
      options.frames = 3;
      options.records_per_frame = 4;
      Opened file(options);
      ASSERT_EQ(file.result, dftOpenSuccess);
      EXPECT_EQ(dft_get_file_type(file.handle), dftTypeTOB1);
      std::uint32_t header = 0;
      ASSERT_TRUE(dft_get_header_len(file.handle, header));
      EXPECT_EQ(header, Datagen::tob_header(options).size());
      // The last argument selects the leading columns: 2 gives RECORD alone, 3 puts SECONDS and
      // NANOSECONDS before it. The header names these columns and their types along with the
      // fields.
      EXPECT_EQ(dft_format_data_file_header(file.handle, dftOutputTOB1, 2), dftFormatSuccess);
      EXPECT_EQ(file.Buffer(), "\"TOB1\",\"Station\",\"CR1000X\",\"1234\",\"CR1000X.Std.06\",\"CPU:prog.CR1X\",\"4321\",\"Table1\"\r\n"
                               "\"RECORD\",\"Value1\",\"Value2\",\"Value3\"\r\n\"RN\",\"V\",\"V\",\"V\"\r\n"
                               "\"\",\"Smp\",\"Smp\",\"Smp\"\r\n\"ULONG\",\"IEEE4\",\"FP2\",\"ULONG\"\r\n");
      dft_format_data_file_header(file.handle, dftOutputTOB1, 3);
      EXPECT_NE(file.Buffer().find("\"SECONDS\",\"NANOSECONDS\",\"RECORD\""), std::string::npos);
      std::uint32_t number = 0;
      std::int64_t time = 0;
      for(std::uint32_t r = 0; r < 12; ++r)
      {
         ASSERT_TRUE(file.Next(number, time)) << r;
         EXPECT_EQ(number, r);
         EXPECT_EQ(time, ns(Datagen::tob_record_seconds(options, r)));
      }
      EXPECT_FALSE(file.Next(number, time));
      // Seek to record 5 and format it: RECORD then the value fields.
      std::int64_t const at = 5 * 22, moved_to = 0;
      // Seek offsets count from the first record, not from the start of the file. A record here
      // takes 22 bytes: 12 for seconds, nanoseconds and record number, then 4 + 2 + 4 for the
      // IEEE4, FP2 and ULONG fields. So 5 * 22 = 110 is where record 5 begins.
      std::int64_t moved = moved_to;
      ASSERT_TRUE(dft_seek_data_ex(file.handle, &at, moved));
      ASSERT_TRUE(file.Next(number, time));
      EXPECT_EQ(number, 5u);
      EXPECT_EQ(dft_format_record(file.handle, dftOutputTOB1, 2), dftFormatSuccess);
      // Record number 5 as a little-endian ULONG. The explicit length keeps the three zero bytes,
      // which a plain literal would lose.
      std::string expected("\x05\0\0\0", 4);
      for(std::size_t k = 0; k < options.types.size(); ++k)
         expected += Datagen::tob_field_bytes(options.types[k], 5, k);
      EXPECT_EQ(file.Buffer(), expected);
      // The data ends at 12 * 22 = 264, so 265 is one byte too far and the seek is refused.
      std::int64_t const beyond = 12 * 22 + 1;
      EXPECT_FALSE(dft_seek_data_ex(file.handle, &beyond, moved));
   }

   TEST(DftLibrary, Tob3FramesInTimeOrderWrappedOrNot)
   {
      // With 5 the frames do not lie in time order in the file. The same expectations hold for
      // both values, so a caller can't tell from numbers, times or offsets that the file has
      // wrapped.
      for(std::uint64_t wrapped: {0u, 5u})
      {
         Datagen::TobOptions options;
         options.wrapped = wrapped;
         Opened file(options);
         ASSERT_EQ(file.result, dftOpenSuccess);
         EXPECT_EQ(dft_get_file_type(file.handle), dftTypeTOB3);
         dft_format_data_file_header(file.handle, dftOutputTOB1, 2);
         EXPECT_NE(file.Buffer().find("\r\n\"RECORD\",\"Value1\",\"Value2\",\"Value3\"\r\n"), std::string::npos);
         std::int64_t length = 0;
         dft_get_data_len_ex(file.handle, length);
         // The data length counts whole frames, with the bytes around their records, and not just
         // the records.
         EXPECT_EQ(length, 10 * Datagen::tob_frame_size(options));
         std::uint32_t number = 0;
         std::int64_t time = 0;
         for(std::uint32_t r = 0; r < 100; ++r)
         {
            ASSERT_TRUE(file.Next(number, time)) << r << " wrapped " << wrapped;
            ASSERT_EQ(number, r);
            ASSERT_EQ(time, ns(Datagen::tob_record_seconds(options, r)));
         }
         dft_format_record(file.handle, dftOutputTOB1, 2);
         // The first 4 bytes are the record number, skipped here. Record 99 is still the one
         // formatted because this comes before the read that hits the end.
         EXPECT_EQ(file.Buffer().substr(4), Datagen::tob_field_bytes("IEEE4", 99, 0) + Datagen::tob_field_bytes("FP2", 99, 1)
                                                + Datagen::tob_field_bytes("ULONG", 99, 2));
         EXPECT_FALSE(file.Next(number, time));
         // A record's position: the frame index's rule.
         std::int64_t const at = 12 + 2 * (12 + 4) + 25 * Datagen::tob_record_size(options), moved = 0;
         // With 10 records to a frame, record 25 has two whole frames before it. Their 12 bytes in
         // front and 4 behind make 2 * 16, the third frame adds its own leading 12, and 25 records
         // lie in between. The offset follows time order, so it finds record 25 in the wrapped
         // file as well.
         std::int64_t out = moved;
         ASSERT_TRUE(dft_seek_data_ex(file.handle, &at, out));
         ASSERT_TRUE(file.Next(number, time));
         EXPECT_EQ(number, 25u);
      }
   }

   TEST(DftLibrary, MinorFramesAndSpareBytesAndTob2)
   {
      Datagen::TobOptions options;
      options.frames = 6;
      options.minor_records = {3, 2};
      options.minor_after = 2;
      Opened minor(options);
      ASSERT_EQ(minor.result, dftOpenSuccess);
      std::uint32_t number = 0;
      std::int64_t time = 0;
      std::uint32_t count = 0;
      while(minor.Next(number, time))
      {
         ASSERT_EQ(number, count);
         ASSERT_EQ(time, ns(Datagen::tob_record_seconds(options, count)));
         ++count;
      }
      // Five frames give 10 records each, and the one divided into minor frames gives 3 + 2, so 55
      // in total. The numbers run on without a gap across the minor frames.
      EXPECT_EQ(count, 5u * 10 + 5);

      Datagen::TobOptions spare;
      spare.records_per_frame = 2;
      spare.types = {"IEEE4", "IEEE4", "IEEE4", "IEEE4", "IEEE4", "IEEE4", "IEEE4", "IEEE4", "IEEE4", "IEEE4"};
      // The 30 left over are less than one record, so they must be skipped rather than read as a
      // third. Ten frames of 2 records give the 20 counted below.
      spare.spare_bytes = 30;   // a payload of 110 bytes with records of 40 holds 2
      spare.format = 2;
      Opened tob2(spare);
      ASSERT_EQ(tob2.result, dftOpenSuccess);
      count = 0;
      while(tob2.Next(number, time))
      {
         ASSERT_EQ(number, 0u);   // TOB2 frames carry no record numbers
         ASSERT_EQ(time, ns(Datagen::tob_record_seconds(spare, count)));
         ++count;
      }
      EXPECT_EQ(count, 20u);
   }

   TEST(DftLibrary, Refusals)
   {
      struct Case
      {
         Datagen::TobFlaw flaw;
         int format;
         TDFTOpenFileResult result;
      };
      for(Case const c: {Case{Datagen::TobFlaw::header_cut, 3, dftOpenFileCorrupt},
             Case{Datagen::TobFlaw::header_cut, 1, dftOpenFileCorrupt},
             Case{Datagen::TobFlaw::unknown_type, 3, dftOpenFileCorrupt},
             Case{Datagen::TobFlaw::fewer_types, 1, dftOpenFileCorrupt}})
      {
         Datagen::TobOptions options;
         options.flaw = c.flaw;
         options.format = c.format;
         Opened file(options);
         EXPECT_EQ(file.result, c.result) << static_cast<int>(c.flaw) << " TOB" << c.format;
         // A refused open must leave the handle null, since callers have nothing else to close.
         EXPECT_EQ(file.handle, nullptr);
      }
      EXPECT_EQ(Opened(std::string()).result, dftOpenUnknownFileType);
      EXPECT_EQ(Opened(std::string("\"TOA5\",\"S\"\r\n")).result, dftOpenUnknownFileType);
      EXPECT_EQ(Opened(std::string("<?xml version=\"1.0\"?>\r\n")).result, dftOpenUnknownFileType);
      std::string const header = "\"TOB3\",\"S\",\"M\",\"1\",\"OS\",\"P\",\"1\"\r\n\"T\",\"1 SEC\",\"%\",\"10\",\"7\",\"SecUsec\",\"0\",\"0\"\r\n"
                                 "\"A\"\r\n\"\"\r\n\"\"\r\n\"IEEE4\"\r\n";
      // A frame needs 12 bytes before its records and 4 after them, so 15 is one short of even an
      // empty frame. The others are zero, not a number, and negative. The % in the header marks
      // the place of the frame size.
      for(char const *frame: {"0", "15", "x", "-4"})
      {
         std::string text = header;
         text.replace(text.find('%'), 1, frame);
         EXPECT_EQ(Opened(text).result, dftOpenFileCorrupt) << frame;
      }
      std::string ascii = header;
      // A usable frame size goes in first, so that the refusal can come only from the ASCII type,
      // whose width is not a number.
      ascii.replace(ascii.find('%'), 1, "100");
      ascii.replace(ascii.find("IEEE4"), 5, "ASCII(x)");
      EXPECT_EQ(Opened(ascii).result, dftOpenFileCorrupt);
      THandle handle = nullptr;
      // A file that can't be opened gives a different result from one that opens but has an
      // unknown type.
      EXPECT_EQ(dft_open_file(handle, "/nonexistent/f.dat"), dftOpenFailed);
      EXPECT_EQ(dft_get_file_type(nullptr), dftTypeInvalidHandle);
   }

   TEST(DftLibrary, BigEndianDoublesAreFormattedLittleEndian)
   {
      Datagen::TobOptions options;
      options.format = 1;
      options.frames = 1;
      options.records_per_frame = 2;
      options.types = {"IEEE8B"};
      Opened file(options);
      ASSERT_EQ(file.result, dftOpenSuccess);
      std::uint32_t number = 0;
      std::int64_t time = 0;
      ASSERT_TRUE(file.Next(number, time));
      // The second record is the one to format, because its value is 1.0. Those bytes are 3F F0
      // and six zeros in big-endian order, so a missing swap would show.
      ASSERT_TRUE(file.Next(number, time));
      dft_format_record(file.handle, dftOutputTOB1, 2);
      std::string const bytes = file.Buffer();
      // 4 bytes of record number and 8 of the double.
      ASSERT_EQ(bytes.size(), 12u);
      double value = 0;
      std::memcpy(&value, bytes.data() + 4, 8);
      EXPECT_EQ(value, 1.0);
      dft_format_data_file_header(file.handle, dftOutputTOB1, 2);
      // The header has to name the type as it is written out, IEEE8 and not the file's IEEE8B, or
      // a reader of the output would swap the bytes again.
      EXPECT_NE(file.Buffer().find("\"ULONG\",\"IEEE8\"\r\n"), std::string::npos);
   }
}

namespace
{
   TEST(DftBinding, ValuesAndFailuresOfOurLibraryAndAStandIn)
   {
      testsupport::ScratchDir scratch;
      Datagen::TobOptions options;
      options.format = 1;
      options.frames = 2;
      std::string const path = (scratch / "b.dat").string();
      Datagen::write_tob(path, options);
      TQELDFTDll dll;
      EXPECT_TRUE(TQELDFTDll::DLL_Loaded());
      THandle handle = dll.OpenFile(path);
      ASSERT_EQ(dll.OpenFileResult, dftOpenSuccess);
      EXPECT_EQ(dll.GetFileType(handle), dftTypeTOB1);
      EXPECT_EQ(dll.GetHeaderLength(handle), Datagen::tob_header(options).size());
      EXPECT_EQ(dll.GetDataLength(handle), 20u * 22);
      // Offset 44 is the start of record 2 in records of 22 bytes. Reading it moves the offset on
      // to 66.
      EXPECT_EQ(dll.SeekDataEx(handle, 44), 44);
      std::int32_t a = 0, b = 0;
      std::int64_t time = 0;
      TRecordResult result = dftReadUnknownFailure;
      EXPECT_EQ(dll.ReadNextRecord(handle, a, b, time, result), 2u);
      EXPECT_EQ(result, dftReadSuccess);
      EXPECT_EQ(dll.GetDataOffset(handle), 66u);
      try
      {
         dll.SeekData(handle, 100000);
         ADD_FAILURE() << "no seek error";
      }
      catch(TDFTSeekException const &e)
      {
         // The message holds the offset asked for and the one the file is still at: the failed
         // seek has not moved it from 66.
         EXPECT_STREQ(e.what(), "DFT Seek Error : 100000, 66");
      }
      // The end of the data, 440, is a valid place to seek to. It is the read from there that
      // reports the end of the file, with 0 as its record number.
      dll.SeekDataEx(handle, 20 * 22);
      EXPECT_EQ(dll.ReadNextRecord(handle, a, b, time, result), 0u);
      EXPECT_EQ(result, dftReadEndOfFile);
      dll.CloseFile(handle);
      EXPECT_EQ(dll.OpenFile(path + ".none"), nullptr);
      EXPECT_EQ(dll.OpenFileResult, dftOpenFailed);

      // A stand-in whose handles turn out invalid.
      TDftExports standin = TDftExports::Ours();
      // Just these two entries are replaced. Opening and closing still go to the real library, so
      // the handle is a real one and has to be closed.
      standin.get_file_type = [](THandle) { return dftTypeInvalidHandle; };
      standin.get_header_length = [](THandle, std::uint32_t &) { return std::int32_t(0); };
      TQELDFTDll other(standin);
      handle = other.OpenFile(path);
      EXPECT_EQ(other.GetFileType(handle), dftTypeInvalidHandle);
      // The failed call, which returns 0, becomes a length of 0 instead of an exception.
      EXPECT_EQ(other.GetHeaderLength(handle), 0u);
      other.CloseFile(handle);
   }
}
