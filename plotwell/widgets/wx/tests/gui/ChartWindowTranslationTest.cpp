/*
 * Translates a small form from a string file written on the spot and checks which of its
 * components the chart hook claims. The hook wraps the real chart function and notes its answer
 * under each window's name. Two charts must be claimed, while the label must be left to the
 * ordinary rules and come out in German.
 */
#include "plotwell/widgets/wx/ChartWindowTranslation.h"

#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/runtime/FormTranslation.h"
#include "plotwell/runtime/TStringLoader.h"
#include "plotwell/runtime/wx/QelForm.h"
#include "plotwell/runtime/wx/WxFormWalker.h"
#include "plotwell/widgets/wx/GradientEditor.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/stattext.h>

#include <fstream>
#include <map>
#include <memory>

namespace
{
   using namespace Plotwell;

   TEST(ChartWindowTranslation, ChartsAreTakenAsTheyStandAndEverythingElseByTheRules)
   {
      testsupport::ScopedConfigHome home;
      UseWxFormWalker();
      TStringLoader *loader = TStringLoader::Create();
      std::string const file = (home.path() / "de.STR").string();
      // The stream is a temporary, closed at the end of this statement, so the file is complete
      // before it is loaded. The literal is split before the final e because a hex escape would
      // otherwise swallow that letter as another digit.
      std::ofstream(file) << "<?xml version=\"1.0\"?>\n<stringfile product=\"Plotwell\" version=\"4.2\" languageid=\"1031\">"
                             "<group name=\"TChartForm\"><string name=\"Label1.Caption\"><english>Size</english>"
                             "<translated>Gr\xC3\xB6\xC3\x9F" "e</translated></string></group></stringfile>\n";
      ASSERT_TRUE(loader->loadAppStrings(file));

      std::map<std::string, bool> handled;
      SetFillTChartComponent([&](iTranslatableComponent &c, std::string const &context, std::uint8_t charset, bool &took) {
         fillChartWindowComponent(c, context, charset, took);
         if(wxWindow *w = WindowOf(c))
            handled[w->GetName().utf8_string()] = took;
      });
      {
         std::unique_ptr<TQelForm<wxDialog>, testsupport::WindowCloser> form(new TQelForm<wxDialog>(
            nullptr, wxID_ANY, "Charts", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "TChartForm"));
         auto *label = new wxStaticText(form.get(), wxID_ANY, "Size", wxDefaultPosition, wxDefaultSize, 0, "Label1");
         (new Chart::ChartWindow(form.get()))->SetName("Chart1");
         (new TPreviewGradient(form.get()))->SetName("Preview");
         fillForm(form.get(), "");
         EXPECT_TRUE(handled["Chart1"]);
         EXPECT_TRUE(handled["Preview"]) << "a chart of a derived class is a chart";
         EXPECT_FALSE(handled["Label1"]);
         // The label was not claimed, so its text went from Size to the translated string.
         EXPECT_EQ(label->GetLabel().utf8_string(), "Gr\xC3\xB6\xC3\x9F" "e");
      }
      // The hook refers to the local map and must be gone before that map is.
      SetFillTChartComponent(nullptr);
      loader->Free();
   }
}
