/*
 * Feeds process texts, each with the column it stands at, to a TProcessFieldList and checks which
 * outputs the list makes of them. An output covers a run of columns worked out from the numbers in
 * its text, and further fields inside that run add no new entry. The optional third argument
 * selects the option coding of the binary files.
 */
#include "plotwell/datafiles/TProcessFieldList.h"

#include <gtest/gtest.h>

using namespace Plotwell;

namespace
{
   TEST(ProcessFields, AHistogramTakesItsFieldsOnce)
   {
      TProcessFieldList list;
      // The count of 10 in the text makes the first call cover columns 5 to 14, so the other nine
      // calls fall inside that output.
      for(std::uint32_t q = 5; q <= 14; ++q)
         list.Recognize("Hst,10,1.0,0.0,100.0", q);
      ASSERT_EQ(list.Count(), 1u);
      auto *histogram = dynamic_cast<iHistogramInfo *>(list.Get(0));
      ASSERT_NE(histogram, nullptr);
      EXPECT_EQ(histogram->GetStartColumn(), 5u);
      EXPECT_EQ(histogram->GetStopColumn(), 14u);
      EXPECT_EQ(histogram->GetNumberOfBins(), 10);
      EXPECT_EQ(histogram->GetHighLimit(), 100.0);
      EXPECT_EQ(histogram->GetProcessType(), ptHistogram);
      // Clip changes the entry in place, so the pointer taken above sees the new stop column; the
      // bin count expected with it is 12 - 5 = 7.
      list.Clip(12);
      EXPECT_EQ(histogram->GetStopColumn(), 12u);
      EXPECT_EQ(histogram->GetNumberOfBins(), 7);
   }

   TEST(ProcessFields, SpectraRainflowAndWindVectors)
   {
      TProcessFieldList list;
      // 1024 points give 1024 / 2 + 1 = 513 columns, 3 to 515. The outputs below start beyond them
      // so that they count as new ones.
      list.Recognize("FFT,1024,0.01,1", 3);
      ASSERT_EQ(list.Count(), 1u);
      auto *fft = dynamic_cast<iFFTInfo *>(list.Get(0));
      ASSERT_NE(fft, nullptr);
      EXPECT_EQ(fft->GetStopColumn() - fft->GetStartColumn() + 1, 513u);
      EXPECT_EQ(fft->GetiHigh(), 512);
      EXPECT_EQ(fft->GetFFTType(), ftFFT);

      list.Recognize("RFH,1,2,3,4", 600);   // five parts: nothing
      EXPECT_EQ(list.Count(), 1u);
      // Six parts are accepted, quotes included: 4 times 5 bins take the 20 columns 700 to 719.
      list.Recognize("\"RFH,4,5,0,10,1\"", 700);
      ASSERT_EQ(list.Count(), 2u);
      EXPECT_EQ(list.Get(1)->GetStopColumn(), 719u);

      // This text has no count, so the output grows as the neighbouring column brings the same
      // text.
      list.Recognize("WVc", 800);
      list.Recognize("WVc", 801);
      ASSERT_EQ(list.Count(), 3u);
      EXPECT_EQ(list.Get(2)->GetStartColumn(), 800u);
      EXPECT_EQ(list.Get(2)->GetStopColumn(), 801u);

      // Lower case is recognised too, 50.4 is read as 50, and the range 10 to 20 gives 11 columns,
      // 900 to 910.
      list.Recognize("fts,0.1,256,1,3,50.4,2,10,20", 900);
      ASSERT_EQ(list.Count(), 4u);
      auto *fts = dynamic_cast<iFFTInfo *>(list.Get(3));
      EXPECT_EQ(fts->GetFFTType(), ftFTS);
      EXPECT_EQ(fts->GetFRef(), 50);
      EXPECT_EQ(fts->GetStopColumn(), 910u);
      list.Recognize("LCr,1,2", 950);
      EXPECT_EQ(list.Count(), 4u);
      list.Recognize("Hst,2000000000,1,0,1", 960);   // an absurd count stays within the columns
      EXPECT_EQ(list.Get(4)->GetStopColumn(), 2000000959u);
   }

   TEST(ProcessFields, TheBinaryFilesCodeTheSpectraOptionsOtherwise)
   {
      TProcessFieldList list;
      list.Recognize("FFT,1024,0.01,13", 3, true);   // option 13 mod 10 = 3: half the points + 1 bins
      ASSERT_EQ(list.Count(), 1u);
      auto *fft = dynamic_cast<iFFTInfo *>(list.Get(0));
      EXPECT_EQ(fft->GetOption(), 3);
      EXPECT_EQ(fft->GetStopColumn() - fft->GetStartColumn() + 1, 513u);
      EXPECT_EQ(fft->GetiHigh(), 0);
      // The digits of the option are read apart: 123 gives spec option 1, weighting function 2 and
      // option 3, while 42 below gives 0, 4 and 2.
      list.Recognize("FTS,0.1,256,1,123,50,2,10,20", 900, true);
      auto *fts = dynamic_cast<iFFTInfo *>(list.Get(1));
      EXPECT_EQ(fts->GetOption(), 3);
      EXPECT_EQ(fts->GetSpecOption(), 1);
      EXPECT_EQ(fts->GetWeightingFunction(), 2);
      EXPECT_EQ(fts->GetStopColumn() - fts->GetStartColumn() + 1, 11u);
      list.Recognize("FTS,0.1,256,1,42,50,2,10,20", 1000, true);
      auto *small = dynamic_cast<iFFTInfo *>(list.Get(2));
      EXPECT_EQ(small->GetOption(), 2);
      EXPECT_EQ(small->GetSpecOption(), 0);
      EXPECT_EQ(small->GetWeightingFunction(), 4);
   }
}
