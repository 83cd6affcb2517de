#include "plotwell/widgets/wx/QelOpenDialog.h"

#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

namespace
{
   using namespace Plotwell;
   using Kind = testsupport::DialogAnswers::Kind;

   TEST(QelOpenDialog, TheFilterFollowsItsThreeSettings)
   {
      TQelOpenDialog dialog;
      EXPECT_TRUE(dialog.ShowObj());
      EXPECT_FALSE(dialog.ShowWire());
      EXPECT_EQ(dialog.StationType(), 0);
      EXPECT_EQ(dialog.Filter(), "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|OBJ Files (*.obj)|*.obj|");
      dialog.SetFilterIndex(2);
      dialog.SetShowObj(false);
      EXPECT_EQ(dialog.Filter(), "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|");
      EXPECT_EQ(dialog.FilterIndex(), 0);
      dialog.SetFilter("SDF Files (*.sdf)|*.sdf|");
      dialog.SetShowWire(true);
      EXPECT_EQ(dialog.Filter(), "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|") << "each setter builds it again";
      dialog.SetStationType(63);
      EXPECT_EQ(dialog.StationType(), 63);
      EXPECT_EQ(dialog.Filter(), "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|");
   }

   // As the database login form uses it: its own filter, title and folder.
   TEST(QelOpenDialog, ExecuteAsksTheDesktopsDialogAndKeepsTheChoice)
   {
      testsupport::DialogAnswers answers;
      testsupport::DialogAnswers::Reply chosen;
      chosen.Accepted = true;
      chosen.Path = "/data/plant.sdf";
      answers.Expect(Kind::OpenFile, chosen).Cancel(Kind::OpenFile);

      TQelOpenDialog dialog;
      dialog.SetFilter("SDF Files (*.sdf)|*.sdf|");
      dialog.Title = "Select a database file";
      dialog.InitialDir = "/data";
      dialog.Options = {true, true, true};
      EXPECT_TRUE(dialog.Execute());
      EXPECT_EQ(dialog.FileName, "/data/plant.sdf");
      EXPECT_FALSE(dialog.Execute());
      EXPECT_EQ(dialog.FileName, "/data/plant.sdf") << "a cancelled choice changes nothing";
      ASSERT_EQ(answers.Asked().size(), 2u);
      EXPECT_EQ(answers.Asked()[0].Title, "Select a database file");
      EXPECT_EQ(answers.Asked()[0].Text, "/data");
   }
}
