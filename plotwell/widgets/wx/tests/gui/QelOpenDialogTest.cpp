/*
 * Checks the open dialog at three levels: the filter it builds from its settings, the choice it
 * keeps after asking for a file, and what it hands to the toolkit's own file dialog. The first
 * level shows nothing on screen. The second queues answers that take the place of the desktop's
 * dialog, and the third leaves the request unanswered so that the real one appears and is closed
 * by a driver.
 */
#include "plotwell/widgets/wx/QelOpenDialog.h"

#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>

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
      // The entries run in the order DLD, all files, OBJ, and the text ends with a bar, which the
      // toolkit's form of the filter in the last test doesn't have.
      EXPECT_EQ(dialog.Filter(), "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|OBJ Files (*.obj)|*.obj|");
      dialog.SetFilterIndex(2);
      dialog.SetShowObj(false);
      EXPECT_EQ(dialog.Filter(), "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|");
      // Rebuilding the filter also resets the chosen entry, here from 2 to 0, so an index has to
      // be set after the settings that shape the filter.
      EXPECT_EQ(dialog.FilterIndex(), 0);
      dialog.SetFilter("SDF Files (*.sdf)|*.sdf|");
      // Replaces the SDF filter set just before it. A caller with a filter of its own must
      // therefore set it last, as the next test does.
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
      // Answers are used in the order they are queued: the first Execute gets the accepted path
      // and the second is cancelled.
      answers.Expect(Kind::OpenFile, chosen).Cancel(Kind::OpenFile);

      TQelOpenDialog dialog;
      dialog.SetFilter("SDF Files (*.sdf)|*.sdf|");
      dialog.Title = "Select a database file";
      dialog.InitialDir = "/data";
      dialog.Options = {true, true, true};
      EXPECT_TRUE(dialog.Execute());
      EXPECT_EQ(dialog.FileName, "/data/plant.sdf");
      EXPECT_FALSE(dialog.Execute());
      // The cancelled call returns false, but FileName still holds the earlier path, so callers
      // have to look at the return value.
      EXPECT_EQ(dialog.FileName, "/data/plant.sdf") << "a cancelled choice changes nothing";
      // Stops the test here if the count is wrong, because the lines below index into the list.
      ASSERT_EQ(answers.Asked().size(), 2u);
      EXPECT_EQ(answers.Asked()[0].Title, "Select a database file");
      EXPECT_EQ(answers.Asked()[0].Text, "/data");
   }

   // Unanswered, the desktop's own dialog shows, with the filter as the
   // toolkit takes it; the user closes it.
   TEST(QelOpenDialog, TheDesktopsFileDialogShowsTheFilter)
   {
      testsupport::ModalAnswers modal;
      modal.Expect([](wxDialog &dialog) {
         auto *files = dynamic_cast<wxFileDialog *>(&dialog);
         ASSERT_NE(files, nullptr);
         // Same entries as in the first test but without the closing bar, since the toolkit
         // expects plain pairs of description and pattern.
         EXPECT_EQ(files->GetWildcard(), "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|OBJ Files (*.obj)|*.obj");
         EXPECT_EQ(files->GetMessage(), "Open a program");
         EXPECT_EQ(files->GetFilterIndex(), 0);
         dialog.EndModal(wxID_CANCEL);
      });
      // GTK's file dialog enters the modal hook twice, as a file dialog and
      // as a dialog; the first driver has closed it by then.
      modal.Expect([](wxDialog &dialog) {
         // Ending a dialog that is no longer modal is an error in the toolkit, so the second
         // driver acts only if the first hasn't closed it.
         if(dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
      });
      TQelOpenDialog dialog;
      dialog.Title = "Open a program";
      dialog.InitialDir = "/";
      EXPECT_FALSE(dialog.Execute());
      // Both entries into the hook are counted, although the user would see a single dialog.
      EXPECT_EQ(modal.Shown(), 2);
   }
}
