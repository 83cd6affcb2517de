#include "plotwell/app/TViewController.h"

#include "plotwell/app/tests/ControllerFakes.h"
#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/PlainMessage.h"

#include "platform/MessageLoop.h"

#include "testsupport/ConfigHome.h"

#include "tools/datagen/Options.h"
#include "tools/datagen/Shapes.h"
#include "tools/datagen/TobWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Plotwell;

namespace
{
   // Every file shape the generator makes, at a size (QEL_SHAPE_BYTES, a
   // megabyte unless set; scripts/large-shapes sets gigabytes), opened as
   // the program opens a file: the reader counts as many records as the
   // file holds and its last one reads. The display matrix checks each
   // shape's cells on small files; this checks what only size shows
   // (blocks, counts told on the way, a ring of many frames).
   std::uint64_t ShapeBytes()
   {
      char const *const text = std::getenv("QEL_SHAPE_BYTES");
      return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : 1u << 20;
   }

   std::vector<Datagen::Shape> FileShapes()
   {
      std::vector<Datagen::Shape> shapes;
      for(Datagen::Shape const &shape: Datagen::shapes())
         if(std::string(shape.format) != "twdb")
            shapes.push_back(shape);
      return shapes;
   }

   // The data lines of a text file: its line ends, and a last line
   // without one, less the header lines.
   std::uint64_t TextRecords(std::string const &path, std::uint64_t header_lines)
   {
      std::ifstream in(path, std::ios::binary);
      std::string const bytes{std::istreambuf_iterator<char>(in), {}};
      std::uint64_t lines = 0;
      for(char c: bytes)
         lines += c == '\n';
      if(!bytes.empty() && bytes.back() != '\n')
         ++lines;
      return lines > header_lines ? lines - header_lines : 0;
   }

   struct ShapeSizesTest: ::testing::TestWithParam<Datagen::Shape>
   {
      ShapeSizesTest()
      {
         SetPlainMessageBox([this](std::string const &text) { said.push_back(text); });
         vc = IntfPtr<TViewController>(new TViewController(factory, (home.path() / "plotwell.ini").string()));
      }
      ~ShapeSizesTest() override
      {
         vc.reset();
         SetPlainMessageBox({});
      }

      testsupport::ScopedConfigHome home;
      std::vector<std::string> said;
      FakeFactory factory;
      IntfPtr<TViewController> vc;
   };

   TEST_P(ShapeSizesTest, ReadsAsManyRecordsAsTheFileHolds)
   {
      Datagen::Shape const &shape = GetParam();
      std::string const path = (home.path() / "shape.dat").string();
      std::vector<std::string> args{shape.format, "--shape", shape.name, "--bytes", std::to_string(ShapeBytes()), path};
      std::string error;
      ASSERT_TRUE(Datagen::expand_shapes(args, error)) << error;
      Datagen::Request request;
      ASSERT_TRUE(Datagen::parse_arguments(args, request, error)) << error;
      std::uint64_t const written = Datagen::write_request(request);

      std::string const format = shape.format;
      std::int32_t id = 0;
      std::uint64_t expected = 0;
      if(format == "toa5")
         expected = TextRecords(path, 4);
      else if(format == "toaci1")
         expected = TextRecords(path, 2);
      else if(format == "csv")
         expected = TextRecords(path, 0);
      else if(format == "fsf" || format == "cdf" || format == "pra")
      {
         // The first id's window: the ids' records come in turn.
         std::size_t const ids = format == "fsf" ? request.fsf.ids.size() : format == "cdf" ? request.cdf.ids.size() : request.pra.ids.size();
         id = static_cast<std::int32_t>(format == "fsf" ? request.fsf.ids.front() : format == "cdf" ? request.cdf.ids.front() : request.pra.ids.front());
         expected = (written + ids - 1) / ids;
      }
      else if(request.tob.flaw == Datagen::TobFlaw::bad_stamps)
         expected = 2ull * request.tob.records_per_frame;   // the walk ends at frames of another table
      else
         expected = written;

      if(GetFileType(path) == ftUnknown)
      {
         // Another maker's file: the command line shows it as text.
         EXPECT_STREQ(shape.name, "csv-other-maker");
         return;
      }
      iViewFile *const file = vc->OpenFile(path, "", id, ftUnknown, ',', 0, "", 1);
      ASSERT_NE(file, nullptr) << (said.empty() ? "" : said.front());
      ASSERT_TRUE(platform::pump_until([file] { return !file->GetLoading(); }, std::chrono::minutes(10)));
      EXPECT_EQ(file->GetTotalLines(), expected) << written << " written";
      if(expected > 0)
      {
         std::string const last = file->GetElement(static_cast<std::uint32_t>(expected), 0);
         EXPECT_FALSE(last.empty() && file->GetElement(static_cast<std::uint32_t>(expected), 1).empty())
            << "the last record reads";
         EXPECT_EQ(file->GetElement(static_cast<std::uint32_t>(expected) + 1, 1), "") << "no record after the last";
      }
   }

   INSTANTIATE_TEST_SUITE_P(EveryFileShape, ShapeSizesTest, ::testing::ValuesIn(FileShapes()),
      [](::testing::TestParamInfo<Datagen::Shape> const &info) {
         std::string name = info.param.name;
         for(char &c: name)
            if(!std::isalnum(static_cast<unsigned char>(c)))
               c = '_';
         return name;
      });
}
