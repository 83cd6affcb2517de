/*
 * Selects a German language file, has readers refuse a file that is not theirs and compares the
 * text their listener heard. One translation takes the path as %s and comes out in German; the
 * other has %d where the argument is a string, and the English default comes out instead. The
 * language is a member of the fixture, so it is in force before a test's body creates its reader.
 */
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/datafiles/TTOACI1File.h"

#include "testsupport/plotwell/ReaderFixture.h"
#include "plotwell/runtime/LanguageTags.h"

#include "testsupport/plotwell/ScopedLanguage.h"

#include <gtest/gtest.h>

#include <string>

using namespace Plotwell;

namespace
{
   // A German language file of the readers' texts, selected.
   struct ReaderTexts: ::testing::Test
   {
      testsupport::plotwell::ScopedLanguage const german{MAKELANGID(7, 1),
         "<group name='TTOA5File'>"
         "<string name='STR_NotTOA5File'><english>%s is not a TOA5 file.</english><translated>%s ist keine TOA5-Datei.</translated></string>"
         "</group><group name='TTOACI1File'>"
         "<string name='STR_NotTOACI1File'><english>%s is not a TOACI1 file.</english><translated>%d falsch</translated></string>"
         "</group>"};
   };
}

TEST_F(ReaderTexts, ARefusalTextComesFromTheLanguageFile)
{
   readertest::Reader<TTOA5File> reader;
   std::string const path = reader.write("odd.dat", "not a data file");
   reader.file->IndexFile(path);
   ASSERT_EQ(reader.listener.texts.size(), 1u);
   EXPECT_EQ(reader.listener.texts[0], path + " ist keine TOA5-Datei.");
}

TEST_F(ReaderTexts, ATranslationThatDoesNotFitItsArgumentsGivesTheDefault)
{
   readertest::Reader<TTOACI1File> reader;
   std::string const path = reader.write("odd.dat", "not a data file");
   reader.file->IndexFile(path);
   // Requires at least one text before the first is read; how many there are is left open here.
   ASSERT_FALSE(reader.listener.texts.empty());
   EXPECT_EQ(reader.listener.texts[0], path + " is not a TOACI1 file.");
}
