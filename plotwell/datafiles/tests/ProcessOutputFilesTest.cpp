// The files datagen writes of process outputs, as the readers see them: each
// output recognised over its own columns, with values that make a picture.
#include "plotwell/datafiles/TDFTFile.h"
#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/datafiles/TRainflowInfo.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "tools/datagen/ProcessOutputs.h"
#include "tools/datagen/Toa5Writer.h"
#include "tools/datagen/TobWriter.h"

#include "testsupport/plotwell/ReaderFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Plotwell;

namespace
{
   // Value columns start after the time stamp (column 0) and RECORD.
   constexpr std::uint32_t FirstValue = 2;

   // The range is half open: end is the first column after the output, so the stop column in the
   // file is FirstValue + end - 1.
   struct Output
   {
      TProcessType type;
      std::size_t first, end;   // among the value columns
   };

   // The outputs lie side by side, so each one ends where the next begins. The order is that of
   // the columns, and ExpectOutputs relies on it when it picks entries by index. The level
   // crossings only mark the end of the spectrum and get no entry of their own.
   std::vector<Output> Expected()
   {
      Datagen::OutputLayout const &at = Datagen::output_layout();
      return {{ptWindVector, at.wind, at.histogram}, {ptHistogram, at.histogram, at.histogram_4d},
         {ptHistogram, at.histogram_4d, at.rainflow}, {ptRainflowHistogram, at.rainflow, at.fft},
         {ptFFT, at.fft, at.level_crossing}};
   }

   // Holds the checks common to both file formats, first the recognised outputs and then the
   // values in their columns. The file must already be indexed and have 144 rows. A failed ASSERT
   // returns from here only, so callers' later checks still run.
   template<class File>
   void ExpectOutputs(File &file)
   {
      TProcessFieldList &fields = file.GetProcessFieldList();
      std::vector<Output> const expected = Expected();
      // Has to stop the check on a wrong count, since the loop and the casts below fetch entries
      // by fixed index.
      ASSERT_EQ(fields.Count(), expected.size()) << "level crossings make no output";
      for(std::size_t k = 0; k < expected.size(); ++k)
      {
         SCOPED_TRACE(k);
         iProcessFieldInfo *const info = fields.Get(k);
         EXPECT_EQ(info->GetProcessType(), expected[k].type);
         EXPECT_EQ(info->GetStartColumn(), FirstValue + expected[k].first);
         EXPECT_EQ(info->GetStopColumn(), FirstValue + expected[k].end - 1);
      }
      auto *const histogram = dynamic_cast<iHistogramInfo *>(fields.Get(1));
      ASSERT_NE(histogram, nullptr);
      EXPECT_EQ(histogram->GetNumberOfBins(), 20);
      auto *const rainflow = dynamic_cast<iRainflowInfo *>(fields.Get(3));
      ASSERT_NE(rainflow, nullptr);
      EXPECT_EQ(rainflow->GetMeanBins() * rainflow->GetAmpBins(), 48);
      auto *const fft = dynamic_cast<iFFTInfo *>(fields.Get(4));
      ASSERT_NE(fft, nullptr);
      EXPECT_EQ(fft->GetNumberOfBins(), 33);

      // What makes the pictures: the histogram peaks where the wind blows,
      // the spectrum at one frequency, the wind mostly from the south-west.
      Datagen::OutputLayout const &at = Datagen::output_layout();
      int south_west = 0;
      std::uint32_t const rows = file.GetTotalLines();
      ASSERT_EQ(rows, 144u);
      for(std::uint32_t row = 1; row <= rows; ++row)
      {
         // Takes an index among the value columns, as the layout gives it, and adds FirstValue to
         // skip the time stamp and RECORD.
         auto value = [&](std::size_t column) {
            return file.GetElementDouble(row, static_cast<std::int32_t>(FirstValue + column));
         };
         double const speed = value(at.wind);
         std::size_t fullest = at.histogram;
         for(std::size_t c = at.histogram; c < at.histogram_4d; ++c)
            if(value(c) > value(fullest))
               fullest = c;
         // Bin n stands for the speeds from n to n + 1, so its middle is n + 0.5. At a speed of
         // 6.2 the fullest bin may be 5, 6 or 7, with the middles 5.5, 6.5 and 7.5 all within 1.5.
         EXPECT_NEAR(static_cast<double>(fullest - at.histogram) + 0.5, speed, 1.5) << row;
         std::size_t loudest = at.fft;
         for(std::size_t c = at.fft; c < at.level_crossing; ++c)
            if(value(c) > value(loudest))
               loudest = c;
         // The peak must be in the same bin in each row, counted from 0 at the first spectrum
         // column.
         EXPECT_EQ(loudest - at.fft, 8u) << row;
         double const direction = value(at.wind + 2);
         // The comparison adds 1 or 0, so this counts the rows with a direction from 180 to 270
         // degrees; more than 72 of the 144 are needed below.
         south_west += direction >= 180 && direction <= 270;
      }
      EXPECT_GT(south_west, static_cast<int>(rows) / 2);
   }

   // 144 lines at 600 seconds span one day. Column 2 is the first value column, the wind speed
   // that ExpectOutputs compares with the histogram.
   TEST(ProcessOutputFiles, Toa5HoldsEachOutputOverItsColumns)
   {
      readertest::Reader<TTOA5File> reader;
      Datagen::Toa5Options options;
      options.process_outputs = true;
      options.lines = 144;
      options.interval_seconds = 600;
      std::string const path = reader.path("outputs.dat");
      Datagen::write_toa5(path, options);
      reader.file->IndexFile(path);
      ASSERT_TRUE(reader.loaded());
      ExpectOutputs(*reader.file);
      EXPECT_EQ(reader.file->GetFieldName(2), "WS_ms_S_WVT");
      EXPECT_EQ(reader.file->GetFieldUnits(2), "m/s");
   }

   TEST(ProcessOutputFiles, Tob1HoldsTheSameOutputsAsIEEE4)
   {
      readertest::Reader<TDFTFile> reader;
      Datagen::TobOptions options;
      options.format = 1;
      options.process_outputs = true;
      // One type is needed for each output column, so the list is sized from the generator's own
      // columns and follows when they change.
      options.types.assign(Datagen::output_columns().size(), "IEEE4");
      options.frames = 144;
      // With one record in each frame, 144 frames give the 144 rows that ExpectOutputs demands.
      options.records_per_frame = 1;
      options.interval_seconds = 600;
      std::string const path = reader.path("outputs.tob1");
      Datagen::write_tob(path, options);
      reader.file->IndexFile(path);
      ASSERT_TRUE(reader.loaded());
      ExpectOutputs(*reader.file);
      EXPECT_EQ(reader.file->GetFieldName(2), "WS_ms_S_WVT");
   }
}
