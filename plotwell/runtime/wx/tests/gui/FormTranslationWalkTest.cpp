/*
 * Checks how a loaded string file changes the texts of wx forms. The fixture writes a small German
 * file into a scratch config home and loads it; a test then makes a form whose window names match
 * the groups and entries of that file, shows it and reads the controls back. The texts change at
 * the first show, not in the constructor, so the tests look at the controls after Show. Some
 * entries are meant to be refused, and those controls must keep what their constructors set.
 */
#include "plotwell/runtime/wx/WxFormWalker.h"

#include "plotwell/runtime/FormTranslation.h"
#include "plotwell/runtime/TStringLoader.h"
#include "plotwell/runtime/wx/QelForm.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   // A form as the viewer's forms are made: controls in the derived
   // constructor, each named as the language files know it.
   class TTestForm: public TQelForm<wxDialog>
   {
   public:
      // The last argument is the window name, which has to equal the group name in the string file
      // or no entry is found for the form.
      TTestForm(): TQelForm<wxDialog>(nullptr, wxID_ANY, "Test form", wxDefaultPosition, wxDefaultSize,
                      wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "TTestForm")
      {
         auto *sizer = new wxBoxSizer(wxVERTICAL);
         label = new wxStaticText(this, wxID_ANY, "File name:", wxDefaultPosition, wxDefaultSize, 0, "Label1");
         check = new wxCheckBox(this, wxID_ANY, "Read only", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "CheckBox1");
         items = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, "ListBox1");
         items->Append("one");
         // Both lists get the same four columns, so a difference between them can come only from
         // their entries in the string file.
         for(char const *name: {"ListView1", "ListView2"})
         {
            auto *list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(360, 80), wxLC_REPORT, wxDefaultValidator, name);
            for(char const *c: {"A", "B", "C", "D"})
               list->AppendColumn(c);
            lists.push_back(list);
         }
         ok = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "Button1");
         for(wxWindow *w: std::vector<wxWindow *>{label, check, items, lists[0], lists[1], ok})
            sizer->Add(w, 0, wxALL | wxEXPAND, 6);
         SetSizerAndFit(sizer);
      }
      wxStaticText *label;
      wxCheckBox *check;
      wxListBox *items;
      // In creation order: index 0 is ListView1, index 1 is ListView2.
      std::vector<wxListCtrl *> lists;
      wxButton *ok;
   };

   // Reads a header text back from the control itself. The mask has to be set first, as it tells
   // wx which fields of the item to fill.
   std::string Column(wxListCtrl *list, int c)
   {
      wxListItem item;
      item.SetMask(wxLIST_MASK_TEXT);
      list->GetColumn(c, item);
      return item.GetText().utf8_string();
   }

   struct Translation: ::testing::Test
   {
      testsupport::ScopedConfigHome home;
      // Null once a test has freed the loader itself; the destructor relies on that.
      TStringLoader *loader = nullptr;

      Translation()
      {
         UseWxFormWalker();
         loader = TStringLoader::Create();
         std::string const file = (home.path() / "de.STR").string();
         // The stream is a temporary, so the file is flushed and closed at the end of this
         // statement, before it is loaded below.
         std::ofstream(file) << "<?xml version=\"1.0\"?>\n<stringfile product=\"Plotwell\" version=\"4.2\" "
                                "languageid=\"1031\" CharSet=\"1\">\n<group name=\"TTestForm\">"
            + Str("TTestForm.Caption", "Testformular") + Str("Label1.Caption", "Dateiname:")
            + Str("CheckBox1.Caption", "Schreibgesch\xC3\xBCtzt") + Str("CheckBox1.Hint", "Nur lesen")
            + Str("ListBox1.Strings.Text", "eins\nzwei") + Str("Button1.Caption", "Gut")
            + Str("ListView1.Columns.Captions", "X\nY\nZ") + Str("ListView2.Strings.Text", "a")
            + Str("ListView2.Columns.Captions", "W\nX\nY\nZ") + "</group>\n<group name=\"TGridForm\">"
            + Str("Grid1.Hint", "Werte") + Str("Grid1.Caption", "Gitter") + Str("Grid1.Text", "Text")
            + Str("Grid1.Strings.Text", "a\nb") + Str("Grid1.Columns.Captions", "X\nY") + "</group>\n</stringfile>\n";
         EXPECT_TRUE(loader->loadAppStrings(file));
      }
      ~Translation() override
      {
         if(loader != nullptr)
            loader->Free();
      }
      // One entry of the string file. The text goes in unescaped, so it must not hold characters
      // that XML reserves.
      static std::string Str(std::string const &id, std::string const &text)
      {
         return "<string name=\"" + id + "\"><english>e</english><translated>" + text + "</translated></string>";
      }
   };

   TEST_F(Translation, AFormIsTranslatedOnItsFirstShow)
   {
      std::unique_ptr<TTestForm, testsupport::WindowCloser> form(new TTestForm);
      // Still the constructor's text: making the form translates nothing.
      EXPECT_EQ(form->label->GetLabel(), "File name:");
      form->Show(true);
      EXPECT_EQ(form->GetTitle(), "Testformular");
      EXPECT_EQ(form->label->GetLabel(), "Dateiname:");
      EXPECT_EQ(form->check->GetLabel(), wxString::FromUTF8("Schreibgesch\xC3\xBCtzt"));
      ASSERT_NE(form->check->GetToolTip(), nullptr);
      EXPECT_EQ(form->check->GetToolTip()->GetTip(), "Nur lesen");
      // The constructor added one item and the entry has two lines, so a count of 2 shows that the
      // lines replace the list and are not appended to it.
      EXPECT_EQ(form->items->GetCount(), 2u);
      EXPECT_EQ(form->items->GetString(1), "zwei");
      EXPECT_EQ(form->ok->GetLabel(), "Gut");
      // Three lines for four columns: the captions stay.
      EXPECT_EQ(Column(form->lists[0], 0), "A");
      EXPECT_EQ(Column(form->lists[0], 3), "D");
      // The item lines win over the column captions.
      EXPECT_EQ(Column(form->lists[1], 0), "A");

      form->Layout();
      form->Fit();
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); }));
      // The German texts differ in length from the ones the form was first fitted to. After the
      // new layout no control may be narrower than its text needs.
      for(wxWindow *child: form->GetChildren())
         EXPECT_GE(child->GetSize().GetWidth(), child->GetBestSize().GetWidth()) << child->GetName();
      form->Refresh();
      form->Update();
      // The condition never holds, so this simply runs the event loop for 300 ms to let the form
      // paint before its picture is taken.
      testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(300));
      wxInitAllImageHandlers();
      wxFileName::Mkdir(RUNTIME_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      EXPECT_TRUE(testsupport::client_picture(*form).SaveFile(
         wxString(RUNTIME_SCREENSHOT_DIR) + "/translated-form.png", wxBITMAP_TYPE_PNG));
   }

   TEST_F(Translation, AFormMadeWithoutLoaderKeepsItsTexts)
   {
      loader->Free();
      // Keeps the fixture's destructor from freeing the loader a second time.
      loader = nullptr;
      std::unique_ptr<TTestForm, testsupport::WindowCloser> form(new TTestForm);
      form->Show(true);
      EXPECT_EQ(form->GetTitle(), "Test form");
      EXPECT_EQ(form->label->GetLabel(), "File name:");
      EXPECT_EQ(form->items->GetCount(), 1u);
   }

   class TGridForm: public TQelForm<wxDialog>
   {
   public:
      TGridForm(): TQelForm<wxDialog>(nullptr, wxID_ANY, "Grid form", wxDefaultPosition, wxDefaultSize,
                      wxDEFAULT_DIALOG_STYLE, "TGridForm")
      {
         grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(300, 120), wxWANTS_CHARS, "Grid1");
         grid->CreateGrid(2, 2);
         // Column 0 alone gets a label of its own; column 1 and the rows keep the wx defaults, so
         // the test covers both kinds.
         grid->SetColLabelValue(0, "Time");
         grid->SetCellValue(0, 0, "12:00");
         auto *sizer = new wxBoxSizer(wxVERTICAL);
         sizer->Add(grid, 1, wxALL | wxEXPAND, 6);
         SetSizerAndFit(sizer);
      }
      wxGrid *grid;
   };

   TEST_F(Translation, AGridKeepsItsLabelsAndCells)
   {
      // What reaches the chart's translation: a grid never does, nor do
      // the grid's own windows.
      std::vector<TComponentKind> offered;
      // Records the kind of each component offered to the chart hook, in order.
      SetFillTChartComponent([&](iTranslatableComponent &c, std::string const &, std::uint8_t, bool &) {
         offered.push_back(c.Kind());
      });
      std::unique_ptr<TGridForm, testsupport::WindowCloser> form(new TGridForm);
      form->Show(true);
      // The hook refers to the local vector, so it is taken out before the vector goes away.
      SetFillTChartComponent({});

      // The file has caption, text, strings and column entries for Grid1. None may take effect,
      // and the form is the one component the hook sees.
      EXPECT_EQ(offered, std::vector<TComponentKind>{TComponentKind::Form});
      EXPECT_EQ(form->grid->GetColLabelValue(0), "Time");
      EXPECT_EQ(form->grid->GetColLabelValue(1), "B");
      EXPECT_EQ(form->grid->GetRowLabelValue(1), "2");
      EXPECT_EQ(form->grid->GetCellValue(0, 0), "12:00");
      EXPECT_EQ(form->grid->GetLabel(), "");
      // The hint is every control's.
      ASSERT_NE(form->grid->GetToolTip(), nullptr);
      EXPECT_EQ(form->grid->GetToolTip()->GetTip(), "Werte");
   }
}
