#include "plotwell/runtime/wx/QelForm.h"

#include "plotwell/runtime/TMemIniFile.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
   using Form = Plotwell::TQelForm<wxFrame>;

   TEST(QelForm, AfterFormShowRunsOnceThoughShownAgain)
   {
      std::unique_ptr<Form, testsupport::WindowCloser> form(new Form(nullptr, wxID_ANY, "After show"));
      int fired = 0;
      form->OnAfterFormShow = [&](wxObject *sender) {
         EXPECT_EQ(sender, form.get());
         EXPECT_TRUE(form->IsShown());
         ++fired;
      };
      form->Show(true);
      EXPECT_EQ(fired, 0) << "posted, not called during the show";
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return fired == 1; }));
      form->Hide();
      form->Show(true);
      testsupport::pump_wx();
      testsupport::pump_wx();
      EXPECT_EQ(fired, 1);
      EXPECT_TRUE(form->SizeState().AfterFormShowFired());
   }

   TEST(QelForm, OnlyTheFirstFormIsTheMainForm)
   {
      // Whether an earlier test of this process made a form or not, the mark
      // is taken now: no form made after it is the main form.
      Plotwell::TQelFormState::ClaimMainForm();
      std::unique_ptr<Form, testsupport::WindowCloser> first(new Form(nullptr, wxID_ANY, "a"));
      std::unique_ptr<Plotwell::TQelForm<wxDialog>, testsupport::WindowCloser> second(
         new Plotwell::TQelForm<wxDialog>(nullptr, wxID_ANY, "b"));
      EXPECT_FALSE(first->isMainform);
      EXPECT_FALSE(second->isMainform);
   }

   TEST(QelForm, MinimizeOnFirstShowIsUsedUpByTheFirstShow)
   {
      std::unique_ptr<Form, testsupport::WindowCloser> form(new Form(nullptr, wxID_ANY, "Minimised"));
      form->minimizeOnFirstShow = true;
      form->Show(true);
      // Whether the desktop iconises it is the window manager's affair.
      EXPECT_FALSE(form->minimizeOnFirstShow);
   }

   TEST(QelForm, MdiParentAndChildFramesAreForms)
   {
      using Parent = Plotwell::TQelForm<wxAuiMDIParentFrame>;
      using Child = Plotwell::TQelForm<wxAuiMDIChildFrame>;
      std::unique_ptr<Parent, testsupport::WindowCloser> parent(new Parent(nullptr, wxID_ANY, "Main"));
      parent->Show(true);
      auto *child = new Child(parent.get(), wxID_ANY, "Table");
      int fired = 0;
      child->OnAfterFormShow = [&](wxObject *) { ++fired; };
      child->Show(true);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return fired == 1; }));
      // The child leaves its notebook before the parent goes.
      child->Destroy();
      testsupport::pump_wx();
   }

   // The toolkit tells of no size or place a window had from the start.
   TEST(QelForm, AFormNeverMovedSavesWhereItStands)
   {
      std::unique_ptr<Form, testsupport::WindowCloser> form(
         new Form(nullptr, wxID_ANY, "Still", wxPoint(30, 40), wxSize(400, 300)));
      form->Show(true);
      Plotwell::TMemIniFile ini;
      form->SaveSizeInfo(&ini, "Still");
      EXPECT_EQ(ini.ReadInteger("Still", "left", -1), 30);
      EXPECT_EQ(ini.ReadInteger("Still", "top", -1), 40);
      EXPECT_EQ(ini.ReadInteger("Still", "width", -1), 400);
      EXPECT_EQ(ini.ReadInteger("Still", "height", -1), 300);
   }
}
