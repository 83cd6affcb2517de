#include "plotwell/runtime/wx/QelHelp.h"

#include "plotwell/runtime/wx/QelForm.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <fstream>
#include <memory>
#include <vector>

namespace
{
   using namespace Plotwell;

   TEST(Help, TheHelpKeyWalksUpToTheFirstContext)
   {
      std::vector<std::int32_t> asked;
      SetHelpViewer([&](THelpCommand command, std::int32_t context) {
         EXPECT_EQ(command, THelpCommand::Context);
         asked.push_back(context);
      });
      using Form = TQelForm<wxFrame>;
      std::unique_ptr<Form, testsupport::WindowCloser> form(new Form(nullptr, wxID_ANY, "Help"));
      auto *outer = new wxPanel(form.get());
      auto *inner = new wxPanel(outer);
      auto *button = new wxButton(inner, wxID_ANY, "Go");
      SetHelpContext(outer, 120);
      SetHelpContext(inner, 0);

      ShowHelpFrom(button);
      SetHelpContext(button, 7);
      ShowHelpFrom(button);
      // No window up the chain has a context: nothing is shown.
      SetHelpContext(outer, 0);
      ShowHelpFrom(inner);
      EXPECT_EQ(asked, (std::vector<std::int32_t>{120, 7}));

      SetHelpViewer({});
   }

   TEST(Help, ACompiledHelpNameOpensTheBookBesideIt)
   {
      testsupport::ScratchDir scratch;
      std::string const chm = (scratch.path() / "Plotwell.chm").string();
      SetHelpFile(chm);
      EXPECT_EQ(HelpFile(), chm);
      EXPECT_EQ(HelpBook(), "") << "no book: nothing to open";
      // Without a book the requests do nothing, and nothing fails.
      HelpShowContext(3);
      HelpShowIndex();
      HelpShowTableOfContents();
      std::ofstream((scratch.path() / "Plotwell.htb").string()) << "";
      EXPECT_EQ(HelpBook(), (scratch.path() / "Plotwell.htb").string());
      SetHelpFile({});
   }
}
