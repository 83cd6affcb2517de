#include "plotwell/graphs/chart/wx/ChartClipboard.h"
#include "plotwell/graphs/chart/wx/ChartPicture.h"

#include "plotwell/graphs/chart/ChartDrawer.h"

#include "testsupport/SaveFaults.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>

using namespace Plotwell;
using namespace Plotwell::Chart;

namespace
{
   bool is_red(wxImage const &image, int x, int y)
   {
      return image.GetRed(x, y) > 160 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100;
   }

   bool is_blue(wxImage const &image, int x, int y)
   {
      return image.GetBlue(x, y) > 160 && image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100;
   }

   template<class Test>
   bool within_one_pixel(wxImage const &image, double x, double y, Test test)
   {
      int const cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
      for(int dy = -1; dy <= 1; ++dy)
         for(int dx = -1; dx <= 1; ++dx)
         {
            int const px = cx + dx, py = cy + dy;
            if(px >= 0 && py >= 0 && px < image.GetWidth() && py < image.GetHeight() && test(image, px, py))
               return true;
         }
      return false;
   }

   // The largest difference of one colour channel between the two pictures,
   // and how many pixels differ at all.
   struct Difference
   {
      int largest = 0;
      long pixels = 0;
   };
   Difference compare(wxImage const &a, wxImage const &b)
   {
      Difference result;
      unsigned char const *p = a.GetData(), *q = b.GetData();
      long const count = static_cast<long>(a.GetWidth()) * a.GetHeight();
      for(long i = 0; i < count; ++i)
      {
         int worst = 0;
         for(int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(p[3 * i + c] - q[3 * i + c]));
         result.largest = std::max(result.largest, worst);
         result.pixels += worst > 0 ? 1 : 0;
      }
      return result;
   }

   void save_screenshot(wxImage const &image, std::string const &name)
   {
      std::filesystem::create_directories(CHART_SCREENSHOT_DIR);
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      image.SaveFile(std::string(CHART_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
   }

   TEST(ChartPicture, TwoBandsKeepEachSeriesOnItsPlaceAndInsideItsBand)
   {
      Chart::Chart chart;
      chart.SetSize(640, 480);
      chart.SetMargins(9, 6, 3, 9);
      chart.Title.Text = "Two bands";
      chart.BottomAxis().Title.Text = "Time";
      chart.LeftAxis().Title.Text = "Upper";
      Axis &upper = chart.LeftAxis();
      upper.StartPosition = 0;
      upper.EndPosition = 50;
      upper.SetMinMax(0, 10);
      Axis &lower = chart.AddCustomAxis(false);
      lower.StartPosition = 54;
      lower.EndPosition = 100;
      lower.SetMinMax(0, 10);
      chart.BottomAxis().SetMinMax(0, 20);
      Series &red = chart.AddSeries(SeriesKind::Line);
      red.Color = clRed;
      red.LinePen.Width = 2;
      Series &blue = chart.AddSeries(SeriesKind::Line);
      blue.Color = clBlue;
      blue.LinePen.Width = 2;
      blue.SetCustomVertAxis(&lower);
      for(int i = 0; i <= 200; ++i)
      {
         double const x = i / 10.0;
         // Half of it far below its own band: only the clip keeps it out of
         // the lower one.
         red.AddXY(x, 5 + 12 * std::sin(x / 2));
         blue.AddXY(x, 5 + 4 * std::cos(x));
      }

      PictureOptions options;
      options.Width = 640;
      options.Height = 480;
      wxImage const image = ChartBitmap(chart, options).ConvertToImage();
      ASSERT_EQ(image.GetWidth(), 640);
      save_screenshot(image, "chart-two-bands.png");

      int checked_red = 0;
      for(int i = 0; i <= 200 && checked_red < 5; i += 7)
      {
         double const y = red.YValue(static_cast<std::size_t>(i));
         if(y < 0.5 || y > 9.5)
            continue;
         double const px = chart.BottomAxis().ValueToPixel(red.XValue(static_cast<std::size_t>(i)));
         double const py = upper.ValueToPixel(y);
         EXPECT_TRUE(within_one_pixel(image, px, py, is_red)) << "red point " << i << " at " << px << "," << py;
         ++checked_red;
      }
      EXPECT_EQ(checked_red, 5);
      for(int i = 10; i < 200; i += 40)
      {
         double const px = chart.BottomAxis().ValueToPixel(blue.XValue(static_cast<std::size_t>(i)));
         double const py = lower.ValueToPixel(blue.YValue(static_cast<std::size_t>(i)));
         EXPECT_TRUE(within_one_pixel(image, px, py, is_blue)) << "blue point " << i << " at " << px << "," << py;
      }

      RectI const band = SeriesBand(blue);
      int red_below = 0;
      for(int y = band.Top; y < 480; ++y)
         for(int x = 0; x < 640; ++x)
            red_below += is_red(image, x, y) ? 1 : 0;
      EXPECT_EQ(red_below, 0);
      EXPECT_EQ(chart.Width(), 640) << "the chart keeps its own size";
   }

   struct SamePictureCase
   {
      SeriesKind kind;
      int pen_width;
      NullTreatment nulls;
   };

   class SamePicture: public ::testing::TestWithParam<SamePictureCase>
   {
   };

   TEST_P(SamePicture, DecimationDrawsThePixelsEveryPointDraws)
   {
      SamePictureCase const c = GetParam();
      Chart::Chart chart;
      chart.ChartLegend.Visible = false;
      Series &series = chart.AddSeries(c.kind);
      series.Color = clNavy;
      series.LinePen.Width = c.pen_width;
      series.TreatNulls = c.nulls;
      series.Pointer.Style = PointerStyle::SmallDot;
      std::mt19937 random(11);
      std::normal_distribution<double> step(0, 1);
      std::uniform_int_distribution<int> rare(0, 4999);
      double y = 0;
      for(int i = 0; i < 200'000; ++i)
      {
         y += step(random);
         int const event = rare(random);
         if(event == 0)
            series.AddNullXY(i, y);
         else if(event == 1)
            series.AddXY(i, y + 400);   // a spike
         else
            series.AddXY(i, y);
      }
      chart.AdjustAxes();

      for(bool antialias: {false, true})
      {
         PictureOptions options;
         options.Width = 1000;
         options.Height = 600;
         options.Antialias = antialias;
         wxImage const decimated = ChartBitmap(chart, options).ConvertToImage();
         options.Decimation = false;
         wxImage const every = ChartBitmap(chart, options).ConvertToImage();
         Difference const difference = compare(decimated, every);
         if(antialias)
            EXPECT_LE(difference.largest, 1) << difference.pixels << " pixels differ";
         else
            EXPECT_EQ(difference.pixels, 0) << "largest difference " << difference.largest;
      }
   }

   INSTANTIATE_TEST_SUITE_P(Lines, SamePicture,
      ::testing::Values(SamePictureCase{SeriesKind::FastLine, 1, NullTreatment::DontPaint},
         SamePictureCase{SeriesKind::FastLine, 3, NullTreatment::DontPaint},
         SamePictureCase{SeriesKind::FastLine, 1, NullTreatment::Skip},
         SamePictureCase{SeriesKind::FastLine, 3, NullTreatment::Skip},
         SamePictureCase{SeriesKind::Point, 1, NullTreatment::DontPaint}));

   class PictureFiles: public ::testing::Test
   {
   protected:
      PictureFiles()
      {
         chart.SetSize(300, 200);
         Series &series = chart.AddSeries(SeriesKind::FastLine);
         series.Color = clRed;
         series.LinePen.Width = 3;
         for(int i = 0; i < 50; ++i)
            series.AddXY(i, i % 9);
         chart.AdjustAxes();
      }

      Chart::Chart chart;
      testsupport::ScratchDir scratch;
   };

   TEST_F(PictureFiles, BitmapsLoadBackAtTheAskedSize)
   {
      struct Case
      {
         char const *name;
         PictureFormat format;
         wxBitmapType type;
      };
      Case const cases[] = {
         {"chart.png", PictureFormat::Png, wxBITMAP_TYPE_PNG},
         {"chart.jpg", PictureFormat::Jpeg, wxBITMAP_TYPE_JPEG},
         {"chart.bmp", PictureFormat::Bmp, wxBITMAP_TYPE_BMP},
      };
      for(Case const &c: cases)
      {
         std::string const file = (scratch / c.name).string();
         PictureOptions options;
         options.Width = 517;
         options.Height = 233;
         options.JpegQuality = 80;
         SaveChartPicture(chart, file, c.format, options);
         wxImage loaded;
         ASSERT_TRUE(loaded.LoadFile(file, c.type)) << c.name;
         EXPECT_EQ(loaded.GetWidth(), 517) << c.name;
         EXPECT_EQ(loaded.GetHeight(), 233) << c.name;
         EXPECT_EQ(PictureFormatOf(c.name), c.format);
      }
      EXPECT_EQ(chart.Width(), 300);
   }

   TEST_F(PictureFiles, TheSvgParsesAndHoldsTheSeriesColour)
   {
      std::string const file = (scratch / "chart.svg").string();
      PictureOptions options;
      options.Width = 400;
      options.Height = 300;
      SaveChartPicture(chart, file, PictureFormat::Svg, options);
      pugi::xml_document document;
      pugi::xml_parse_result const parsed = document.load_file(file.c_str());
      ASSERT_TRUE(parsed) << parsed.description();
      EXPECT_STREQ(document.document_element().name(), "svg");
      bool red_found = false;
      for(pugi::xpath_node const &node: document.select_nodes("//*[@style]"))
      {
         std::string const style = node.node().attribute("style").value();
         if(style.find("stroke:#FF0000") != std::string::npos || style.find("stroke:#ff0000") != std::string::npos)
            red_found = true;
      }
      EXPECT_TRUE(red_found);
   }

   TEST_F(PictureFiles, APictureThatFailsToSaveLeavesTheEarlierFileAndSaysWhy)
   {
      for(char const *name: {"chart.png", "chart.jpg", "chart.bmp", "chart.svg"})
      {
         auto const file = scratch / name;
         testsupport::write_file(file, "an earlier picture");
         PictureOptions options;
         options.Width = 120;
         options.Height = 90;
         testsupport::expect_save_survives_faults(
            file,
            [&] {
               try
               {
                  SaveChartPicture(chart, file.string(), *PictureFormatOf(name), options);
               }
               catch(EPictureError const &error)
               {
                  return std::string(error.what());
               }
               return std::string();
            },
            name);
      }
   }

   TEST_F(PictureFiles, ASizeOutOfRangeOrAFileThatCannotBeWrittenIsAnError)
   {
      struct Case
      {
         int width, height;
         std::string file;
         PictureFormat format;
      };
      std::string const fine = (scratch / "x.png").string();
      std::string const nowhere = (scratch / "missing" / "x").string();
      Case const cases[] = {
         {0, 100, fine, PictureFormat::Png},
         {100, -3, fine, PictureFormat::Png},
         {MaxPictureSide + 1, 10, fine, PictureFormat::Png},
         {100, 100, nowhere + ".png", PictureFormat::Png},
         {100, 100, nowhere + ".bmp", PictureFormat::Bmp},
         {100, 100, nowhere + ".svg", PictureFormat::Svg},
      };
      for(Case const &c: cases)
      {
         PictureOptions options;
         options.Width = c.width;
         options.Height = c.height;
         EXPECT_THROW(SaveChartPicture(chart, c.file, c.format, options), EPictureError) << c.file << " " << c.width;
      }
      EXPECT_FALSE(std::filesystem::exists(fine));
   }

   TEST(PictureFormat, ComesFromTheExtensionInAnyCase)
   {
      EXPECT_EQ(PictureFormatOf("/a/b.PNG"), PictureFormat::Png);
      EXPECT_EQ(PictureFormatOf("b.JpEg"), PictureFormat::Jpeg);
      EXPECT_EQ(PictureFormatOf("b.jpg"), PictureFormat::Jpeg);
      EXPECT_EQ(PictureFormatOf("b.Svg"), PictureFormat::Svg);
      EXPECT_EQ(PictureFormatOf("b.bmp"), PictureFormat::Bmp);
      EXPECT_EQ(PictureFormatOf("b.wmf"), std::nullopt);
      EXPECT_EQ(PictureFormatOf("dir.png/b"), std::nullopt);
      EXPECT_EQ(PictureFormatOf("png"), std::nullopt);
   }

   TEST_F(PictureFiles, TheClipboardHoldsABitmapAndText)
   {
      ASSERT_TRUE(CopyChartToClipboard(chart, 120, 80));
      {
         wxClipboardLocker locker;
         ASSERT_FALSE(!locker);
         ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
         wxBitmapDataObject data;
         ASSERT_TRUE(wxTheClipboard->GetData(data));
         EXPECT_EQ(data.GetBitmap().GetWidth(), 120);
         EXPECT_EQ(data.GetBitmap().GetHeight(), 80);
      }
      WxTextClipboard text;
      text.SetText("1\t2\r\n");
      wxClipboardLocker locker;
      ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_UNICODETEXT));
      wxTextDataObject data;
      ASSERT_TRUE(wxTheClipboard->GetData(data));
      EXPECT_EQ(data.GetText().utf8_string(), "1\t2\r\n");
   }
}
