/*
 * Runs the modal dialog that exports one chart as a picture or as data. DataExport makes the form,
 * lends it the chart and the graph model and shows it; ShowModal fills the controls from these
 * two, so both must be set beforehand. Copy and Save first ask which page is open. Pictures take
 * their size from the page's fields, data goes through a TSeriesData object, and saving in the TOA
 * text format draws on the model's selections instead. The work runs inside Exporting, which turns
 * a failure into a message and leaves the dialog open.
 */
#include "plotwell/graphs/wx/ViewChartExportForm.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/TMySeriesDataXLS.h"
#include "plotwell/graphs/TSeriesDataHTML.h"
#include "plotwell/graphs/TSeriesDataText.h"
#include "plotwell/graphs/TSeriesDataXML.h"
#include "plotwell/graphs/TextClipboard.h"
#include "plotwell/graphs/ToaExport.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/wx/ChartClipboard.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/ReplaceFile.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/QelUpDown.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <exception>

namespace Plotwell
{
   namespace
   {
      // One picture format as the dialog offers it. Extension goes into the filter of the save
      // dialog, and HasOptions decides whether RGFormatClick shows the quality tab.
      struct TPictureEntry
      {
         char const *Name;
         char const *Extension;
         Chart::PictureFormat Format;
         bool HasOptions;
      };
      // The row number doubles as the index in LBFormat: ShowModal appends the names in this
      // order, and the selected index is used to look the row up again. A list filled in any other
      // order would save the wrong format.
      constexpr std::array<TPictureEntry, 4> PictureFormats{{
         {"PNG", "png", Chart::PictureFormat::Png, false},
         {"JPEG", "jpg", Chart::PictureFormat::Jpeg, true},
         {"Bitmap", "bmp", Chart::PictureFormat::Bmp, false},
         {"SVG", "svg", Chart::PictureFormat::Svg, false},
      }};

      wxStaticText *Caption(wxWindow *parent, wxString const &text)
      {
         return new wxStaticText(parent, wxID_ANY, text);
      }

      wxCheckBox *Box(wxWindow *parent, wxString const &caption, wxString const &name, bool checked = false)
      {
         auto *box = new wxCheckBox(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
         box->SetValue(checked);
         return box;
      }

      wxButton *Button(wxWindow *parent, wxWindowID id, wxString const &caption, wxString const &name)
      {
         return new wxButton(parent, id, caption, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
      }

      // An untitled series is named by its place in the chart, counted from 1: index 2 gives
      // "Series3". The index counts inactive series as well, so the numbers offered in the dialog
      // may have gaps.
      std::string SeriesName(Chart::Series const &series, std::size_t index)
      {
         return series.Title.Get().empty() ? "Series" + std::to_string(index + 1) : ExportText(series.Title);
      }
   }

   TViewChartExportForm::TViewChartExportForm(wxWindow *owner)
      : TQelForm<wxDialog>(owner, wxID_ANY, "Export", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
           "ViewChartExportForm"),
        DataFilter(ExportDataFilter())
   {
      PageControl1 = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "PageControl1");
      PageControl1->AddPage(BuildPicturePage(), "Picture", true);
      PageControl1->AddPage(BuildDataPage(), "Data");

      BCopy = Button(this, wxID_COPY, "&Copy", "BCopy");
      BSave = Button(this, wxID_SAVE, "&Save...", "BSave");
      BSend = Button(this, wxID_ANY, "S&end...", "BSend");
      BClose = Button(this, wxID_CLOSE, "Close", "BClose");
      HelpButton = Button(this, wxID_HELP, "Help", "HelpButton");
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      for(wxButton *button: {BCopy, BSave, BSend})
         buttons->Add(button, 0, wxRIGHT, 6);
      buttons->AddStretchSpacer();
      buttons->Add(BClose, 0, wxRIGHT, 6);
      buttons->Add(HelpButton);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(PageControl1, 1, wxEXPAND | wxALL, 8);
      all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
      SetSizerAndFit(all);
      // The layout's least size becomes the lower bound, so shrinking the window cannot cut off
      // controls.
      SetMinClientSize(all->GetMinSize());
      Centre();

      // The button states depend on the open page. Skip passes the event on, so that the normal
      // handling of the page change still takes place.
      PageControl1->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent &event) {
         EnableButtons();
         event.Skip();
      });
      LBFormat->Bind(wxEVT_LISTBOX, [this](wxCommandEvent &) {
         RGFormatClick();
         EnableButtons();
      });
      // The flag names the side that was typed, and the other one follows. These events also come
      // when SetSize writes a field, which is why SizeChange looks at ChangingSize.
      EWidth->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { SizeChange(true); });
      EHeight->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { SizeChange(false); });
      CBDelim->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) { EnableButtons(); });
      RGText->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent &) { EnableButtons(); });
      BCopy->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CopyClick(); });
      BSave->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { SaveClick(); });
      BClose->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CLOSE); });
      HelpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { HelpShowContext(HelpContext(HelpButton)); });
   }

   TViewChartExportForm::~TViewChartExportForm() = default;

   wxPanel *TViewChartExportForm::BuildPicturePage()
   {
      TabPicture = new wxPanel(PageControl1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabPicture");
      auto *format = new wxStaticBoxSizer(wxVERTICAL, TabPicture, "&Format");
      format->GetStaticBox()->SetName("RGFormat");
      // Made empty; ShowModal adds the formats each time the dialog is shown.
      LBFormat = new wxListBox(format->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
         wxLB_SINGLE, wxDefaultValidator, "LBFormat");
      // Its first size too: the toolkit places it once at the size it was
      // made with, before the page's sizer has run, and a list smaller than
      // its scroll bars is refused.
      LBFormat->SetInitialSize(wxSize(LBFormat->GetTextExtent("Bitmap picture").GetWidth() + 32, LBFormat->GetCharHeight() * 6));
      format->Add(LBFormat, 1, wxEXPAND | wxALL, 4);

      PageOptions = new wxNotebook(TabPicture, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "PageOptions");
      TabOptions = new wxPanel(PageOptions, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabOptions");
      // The field starts at the quality a default PictureOptions carries, so leaving it alone
      // exports with that default.
      EQuality = new wxSpinCtrl(TabOptions, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100,
         Chart::PictureOptions{}.JpegQuality, "EQuality");
      auto *options = new wxBoxSizer(wxHORIZONTAL);
      options->Add(Caption(TabOptions, "&Quality:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
      options->Add(EQuality);
      auto *optionsPage = new wxBoxSizer(wxVERTICAL);
      optionsPage->Add(options, 0, wxALL, 8);
      TabOptions->SetSizer(optionsPage);

      TabSize = new wxPanel(PageOptions, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabSize");
      // The pointers are taken by reference, so that one lambda can fill both pairs of members.
      // SetSize relies on this pairing: EWidth with UDWidth, EHeight with UDHeight.
      auto side = [this](wxString const &name, wxTextCtrl *&edit, TQelUpDown *&updown, wxString const &updownName) {
         edit = new wxTextCtrl(TabSize, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
         // Wide enough for six digits in the current font.
         edit->SetMinSize(wxSize(edit->GetSizeFromTextSize(edit->GetTextExtent("000000")).GetWidth(), -1));
         updown = new TQelUpDown(TabSize, wxID_ANY);
         updown->SetName(updownName);
         updown->SetMin(Chart::MinPictureSide);
         updown->SetMax(Chart::MaxPictureSide);
         updown->SetAssociate(edit);
      };
      side("EWidth", EWidth, UDWidth, "UDWidth");
      side("EHeight", EHeight, UDHeight, "UDHeight");
      CBAspect = Box(TabSize, "&Keep aspect ratio", "CBAspect", true);
      auto *sizes = new wxFlexGridSizer(3, 6, 6);
      sizes->Add(Caption(TabSize, "&Width:"), 0, wxALIGN_CENTER_VERTICAL);
      sizes->Add(EWidth);
      sizes->Add(UDWidth, 0, wxEXPAND);
      sizes->Add(Caption(TabSize, "&Height:"), 0, wxALIGN_CENTER_VERTICAL);
      sizes->Add(EHeight);
      sizes->Add(UDHeight, 0, wxEXPAND);
      auto *sizePage = new wxBoxSizer(wxVERTICAL);
      sizePage->Add(sizes, 0, wxALL, 8);
      sizePage->Add(CBAspect, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
      TabSize->SetSizer(sizePage);
      // Options goes before Size, the same order that RGFormatClick restores when it puts the tab
      // back at position 0.
      PageOptions->AddPage(TabOptions, "Options");
      PageOptions->AddPage(TabSize, "Size", true);
      // Made empty, it would be placed first at the width of no tabs.
      PageOptions->SetInitialSize();

      auto *page = new wxBoxSizer(wxHORIZONTAL);
      page->Add(format, 0, wxEXPAND | wxALL, 6);
      page->Add(PageOptions, 1, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 6);
      TabPicture->SetSizer(page);
      return TabPicture;
   }

   wxPanel *TViewChartExportForm::BuildDataPage()
   {
      TabData = new wxPanel(PageControl1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabData");
      // DataFormat casts the index of the chosen button to TDataFormat, and SaveClick uses the
      // same index for the file filter. The captions, the enum and the filter entries must
      // therefore keep one order.
      wxString const formats[] = {"ASCII TOA File", "XML", "HTML Table", "Excel"};
      RGText = new wxRadioBox(TabData, wxID_ANY, "&Format:", wxDefaultPosition, wxDefaultSize, 4, formats, 1,
         wxRA_SPECIFY_COLS, wxDefaultValidator, "RGText");

      CBDelim = new wxChoice(TabData, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, "CBDelim");
      // The index is cast to TDelimiter, so a new caption needs its enum value at the same
      // position.
      for(char const *delimiter: {"Space", "Tab", "Comma", "Semicolon", "Custom"})
         CBDelim->Append(delimiter);
      CBDelim->SetSelection(static_cast<int>(TDelimiter::Tab));
      ECustom = new wxTextCtrl(TabData, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ECustom");
      // A separator is a single char, hence the limit of one character.
      ECustom->SetMaxLength(1);
      ECustom->SetMinSize(wxSize(ECustom->GetSizeFromTextSize(ECustom->GetTextExtent("WW")).GetWidth(), -1));
      EQuotes = new wxTextCtrl(TabData, wxID_ANY, "\"", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "EQuotes");
      EQuotes->SetMinSize(ECustom->GetMinSize());
      auto *text = new wxFlexGridSizer(3, 6, 6);
      text->Add(Caption(TabData, "&Delimiter:"), 0, wxALIGN_CENTER_VERTICAL);
      text->Add(CBDelim);
      text->Add(ECustom);
      text->Add(Caption(TabData, "Text &Quotes:"), 0, wxALIGN_CENTER_VERTICAL);
      text->Add(EQuotes);

      GroupBox1 = new wxStaticBoxSizer(wxVERTICAL, TabData, "&Include:");
      // The boxes are children of the static box itself, so disabling it takes them along,
      // whatever their own state.
      wxWindow *const include = GroupBox1->GetStaticBox();
      include->SetName("GroupBox1");
      CBLabels = Box(include, "Point &Labels", "CBLabels");
      CBIndex = Box(include, "Point &Index", "CBIndex");
      CBHeader = Box(include, "&Header", "CBHeader", true);
      CBColors = Box(include, "Series &Colors", "CBColors");
      for(wxCheckBox *box: {CBLabels, CBIndex, CBHeader, CBColors})
         GroupBox1->Add(box, 0, wxALL, 3);

      CBSeries = new wxChoice(TabData, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, "CBSeries");
      auto *series = new wxBoxSizer(wxHORIZONTAL);
      series->Add(Caption(TabData, "Se&ries:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
      series->Add(CBSeries, 1, wxEXPAND);

      auto *left = new wxBoxSizer(wxVERTICAL);
      left->Add(RGText, 0, wxEXPAND | wxBOTTOM, 6);
      left->Add(series, 0, wxEXPAND);
      auto *right = new wxBoxSizer(wxVERTICAL);
      right->Add(text, 0, wxBOTTOM, 6);
      right->Add(GroupBox1, 0, wxEXPAND);
      auto *page = new wxBoxSizer(wxHORIZONTAL);
      page->Add(left, 1, wxEXPAND | wxALL, 6);
      page->Add(right, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 6);
      TabData->SetSizer(page);
      return TabData;
   }

   // Each showing starts from the chart as it is now: sizes, aspect ratio and series are read
   // again, and the format and delimiter go back to their first settings. Without a chart the
   // sizes and the series list are left as they are.
   int TViewChartExportForm::ShowModal()
   {
      RGText->SetSelection(static_cast<int>(TDataFormat::ToaText));
      if(ExportPanel != nullptr)
      {
         // Held while both sides are written, so that they are taken as they stand and neither is
         // worked out from the other.
         ChangingSize = true;
         SetSize(EWidth, ExportPanel->Width());
         SetSize(EHeight, ExportPanel->Height());
         ChangingSize = false;
         // Width over height, with the cast keeping the fraction: 800 by 600 gives 1.333, where
         // integer division would give 1. A height of 0 gives 0, which SizeChange reads as having
         // no ratio to keep.
         IAspect = ExportPanel->Height() != 0 ? double(ExportPanel->Width()) / ExportPanel->Height() : 0;
         PrepareOnShow();
      }
      // Cleared first, or a second showing would list the formats twice.
      LBFormat->Clear();
      for(TPictureEntry const &entry: PictureFormats)
         LBFormat->Append(entry.Name);
      CBDelim->SetSelection(static_cast<int>(TDelimiter::Tab));
      LBFormat->SetSelection(0);
      // SetSelection sends no event, so the handler's work is done by hand. Row 0 is PNG, which
      // has no options, so the Options tab is taken out before the dialog appears.
      RGFormatClick();
      EnableButtons();
      // Qualified with the base class, as a plain call would come back into this override.
      return TQelForm<wxDialog>::ShowModal();
   }

   // Needs ExportPanel, which ShowModal has checked before calling.
   void TViewChartExportForm::PrepareOnShow()
   {
      CBSeries->Clear();
      // For an XY graph the single series are not offered, and "All" remains the one entry.
      // Without a model the chart's series are listed.
      if(FGraphModel == nullptr || FGraphModel->GetGraphType() != ptXYGraph)
         for(std::size_t index = 0; index < ExportPanel->SeriesCount(); ++index)
         {
            Chart::Series &series = ExportPanel->SeriesAt(index);
            // The entry carries a bare pointer to the series, which belongs to the chart. The
            // chart must therefore keep its series for as long as the dialog is open.
            if(series.Active)
               CBSeries->Append(wxString::FromUTF8(SeriesName(series, index)), &series);
         }
      // "All" takes index 0 with null client data, so an index above 0 means one particular
      // series; CreateData and SaveDataToFile both test for that. The cast picks the overload for
      // untyped client data, since a plain nullptr would also fit the wxClientData one.
      CBSeries->Insert("All", 0, static_cast<void *>(nullptr));
      CBSeries->SetSelection(0);
   }

   bool TViewChartExportForm::ExistData() const
   {
      // Inactive series count here too, although the series list leaves them out.
      return ExportPanel != nullptr && ExportPanel->SeriesCount() > 0;
   }

   TExportPage TViewChartExportForm::Page() const
   {
      // The data page was added second. Any other answer, wxNOT_FOUND included, counts as the
      // picture page.
      return PageControl1->GetSelection() == 1 ? TExportPage::Data : TExportPage::Picture;
   }

   TDataFormat TViewChartExportForm::DataFormat() const
   {
      // With no button chosen the index is -1, which is raised to 0 and so means the first format.
      return static_cast<TDataFormat>(std::max(0, RGText->GetSelection()));
   }

   // With nothing selected the index is -1 and the answer is PNG, so callers get a usable format
   // either way.
   Chart::PictureFormat TViewChartExportForm::SelectedPictureFormat() const
   {
      int const index = LBFormat->GetSelection();
      return index >= 0 && static_cast<std::size_t>(index) < PictureFormats.size()
         ? PictureFormats[static_cast<std::size_t>(index)].Format
         : Chart::PictureFormat::Png;
   }

   // Keeps the Options tab present exactly when the chosen format has options, and brings the
   // fitting tab to the front. Calling it again without a change of format alters no tabs, because
   // the present state is looked up first.
   void TViewChartExportForm::RGFormatClick()
   {
      int const index = LBFormat->GetSelection();
      bool const options = index >= 0 && static_cast<std::size_t>(index) < PictureFormats.size()
         && PictureFormats[static_cast<std::size_t>(index)].HasOptions;
      // RemovePage below detaches the panel without destroying it, unlike DeletePage. TabOptions
      // therefore stays valid and can be inserted again.
      int const shown = PageOptions->FindPage(TabOptions);
      if(options && shown == wxNOT_FOUND)
         PageOptions->InsertPage(0, TabOptions, "Options");
      else if(!options && shown != wxNOT_FOUND)
         PageOptions->RemovePage(static_cast<std::size_t>(shown));
      // The index of the Size tab has to be looked up, as it moves with the Options tab: 1 while
      // that is present, 0 once it is gone.
      PageOptions->SetSelection(options ? 0 : static_cast<std::size_t>(PageOptions->FindPage(TabSize)));
   }

   // Has to run after a change of page, format or delimiter, as all three feed the states set
   // here. Code that sets a control itself must call it too, because wx sends no event for that.
   void TViewChartExportForm::EnableButtons()
   {
      TExportButtons const states = ExportButtonStates(Page(), DataFormat(), ExistData());
      BCopy->Enable(states.Copy);
      BSave->Enable(states.Save);
      // Sending also needs a MAPI mail system on the machine, whatever the chosen format allows.
      BSend->Enable(states.Send && MapiInstalled());
      GroupBox1->GetStaticBox()->Enable(states.IncludeGroup);
      CBIndex->Enable(states.IncludeGroup);
      CBLabels->Enable(states.IncludeGroup);
      CBHeader->Enable(states.IncludeGroup);
      // The colour box has a state of its own, apart from the rest of the group.
      CBColors->Enable(states.Colors);
      bool const custom = CBDelim->GetSelection() == static_cast<int>(TDelimiter::Custom);
      ECustom->Enable(custom);
      // The focus moves to the field so that the custom character can be typed at once.
      if(custom)
         ECustom->SetFocus();
   }

   char TViewChartExportForm::GetSeparator() const
   {
      // The custom text is passed along whichever delimiter is chosen, and ExportSeparator decides
      // between them. No choice counts as index 0.
      return ExportSeparator(static_cast<TDelimiter>(std::max(0, CBDelim->GetSelection())), ECustom->GetValue().utf8_string());
   }

   // Surrounding blanks are dropped, so " 640 " reads as 640. Text that is no whole number, an
   // empty field included, reads as 0.
   int TViewChartExportForm::SizeOf(wxTextCtrl *edit) const
   {
      std::int32_t value = 0;
      return TryStrToInt(Trim(edit->GetValue().utf8_string()), value) ? value : 0;
   }

   // Any field other than EWidth is taken as the height. The field is given the value as it is,
   // and the up-down the value clamped to the picture limits.
   void TViewChartExportForm::SetSize(wxTextCtrl *edit, int value)
   {
      TQelUpDown *const updown = edit == EWidth ? UDWidth : UDHeight;
      edit->SetValue(wxString::Format("%d", value));
      // The clamp comes before the cast to 16 bits, so MaxPictureSide must not exceed 32767 or the
      // position would wrap.
      updown->SetPosition(static_cast<std::int16_t>(std::clamp(value, Chart::MinPictureSide, Chart::MaxPictureSide)));
   }

   // Works the other side out from the one just typed. IAspect stays as ShowModal set it and is
   // not taken anew from the fields, so rounding in one step does not add up over many. Changes
   // made before the window is on screen are not the user's and are passed over.
   void TViewChartExportForm::SizeChange(bool width)
   {
      if(!IsShown() || ChangingSize || !CBAspect->GetValue() || IAspect == 0)
         return;
      // SetSize raises the text event of the other field, which leads back here. Without the flag
      // that call would rewrite the field the user is still typing in.
      ChangingSize = true;
      if(width)
         SetSize(EHeight, HeightForWidth(SizeOf(EWidth), IAspect, SizeOf(EHeight)));
      else
         SetSize(EWidth, WidthForHeight(SizeOf(EHeight), IAspect, SizeOf(EWidth)));
      ChangingSize = false;
   }

   // The quality is filled in for every format, not only for JPEG. A side that cannot be read goes
   // out as 0.
   Chart::PictureOptions TViewChartExportForm::PictureSize() const
   {
      Chart::PictureOptions options;
      options.Width = SizeOf(EWidth);
      options.Height = SizeOf(EHeight);
      options.JpegQuality = EQuality->GetValue();
      return options;
   }

   // Returns null only when there is no chart. The caller owns the result, which refers to the
   // chart and possibly one of its series, so it must not outlive them.
   std::unique_ptr<TSeriesData> TViewChartExportForm::CreateData() const
   {
      if(ExportPanel == nullptr)
         return nullptr;
      int const chosen = CBSeries->GetSelection();
      // A null series stands for "All", the entry at index 0.
      auto *const series = chosen > 0 ? static_cast<Chart::Series *>(CBSeries->GetClientData(static_cast<unsigned>(chosen))) : nullptr;
      std::unique_ptr<TSeriesData> data;
      // Every TDataFormat value needs a case here: the lines after the switch use the object
      // without a check.
      switch(DataFormat())
      {
      case TDataFormat::ToaText:
         data = std::make_unique<TSeriesDataText>(*ExportPanel, series, GetSeparator(), EQuotes->GetValue().utf8_string());
         break;
      case TDataFormat::Xml:
         data = std::make_unique<TSeriesDataXML>(*ExportPanel, series);
         break;
      case TDataFormat::HtmlTable:
         data = std::make_unique<TSeriesDataHTML>(*ExportPanel, series);
         break;
      case TDataFormat::Excel:
         data = std::make_unique<TMySeriesDataXLS>(*ExportPanel, series);
         break;
      }
      // The four settings are copied whatever the format is, even from boxes that EnableButtons
      // has disabled.
      data->IncludeLabels = CBLabels->GetValue();
      data->IncludeIndex = CBIndex->GetValue();
      data->IncludeHeader = CBHeader->GetValue();
      data->IncludeColors = CBColors->GetValue();
      return data;
   }

   // The TOA text is made from the model's selections, not from the chart's series, so the
   // delimiter, the quotes and the include boxes have no effect on it. The other formats are
   // written by the object from CreateData.
   void TViewChartExportForm::SaveDataToFile(std::string const &fileName)
   {
      if(DataFormat() != TDataFormat::ToaText)
      {
         if(std::unique_ptr<TSeriesData> const data = CreateData())
            data->SaveToFile(fileName);
         return;
      }
      // Starts with all selections of the model, or with none when there is no model.
      TSelectionList selections;
      if(FGraphModel != nullptr)
         selections = FGraphModel->GetSelections();
      int const chosen = CBSeries->GetSelection();
      // A single chosen series narrows the list to one selection, found through the series' Tag,
      // which must hold an iViewSelection. If the Tag is null the full list is kept.
      if(chosen > 0)
         if(auto *const series = static_cast<Chart::Series *>(CBSeries->GetClientData(static_cast<unsigned>(chosen))))
            if(auto *const selection = static_cast<iViewSelection *>(series->Tag))
               selections = {IntfPtr<iViewSelection>(selection)};
      std::string error;
      // A failed write is thrown on as an exception, so that Exporting can show its text.
      if(!ReplaceExportedFile(fileName, ToaExportText(selections), error))
         throw EExportFileError(error);
   }

   void TViewChartExportForm::SavePictureToFile(std::string const &fileName)
   {
      if(ExportPanel == nullptr)
         return;
      // The file name outranks the list: if PNG is selected but PictureFormatOf recognises the
      // name as a JPEG one, a JPEG is written. The list decides only when the name tells nothing.
      Chart::PictureFormat format = SelectedPictureFormat();
      if(std::optional<Chart::PictureFormat> const named = Chart::PictureFormatOf(fileName))
         format = *named;
      Chart::SaveChartPicture(*ExportPanel, fileName, format, PictureSize());
   }

   // Runs one export and shows the text of a std::exception; any other exception type passes
   // through. The template is defined here, so only code in this source can use it with new
   // lambdas.
   template<class Work>
   void TViewChartExportForm::Exporting(Work work)
   {
      try
      {
         // Made inside the try block, so it is destroyed before the catch body runs and the busy
         // state is over by the time the message appears.
         TBusyScope busy("Exporting...");
         work();
      }
      catch(std::exception const &error)
      {
         // The dialog stays for another try.
         ShowPlainMessage(error.what());
      }
   }

   void TViewChartExportForm::CopyClick()
   {
      if(ExportPanel == nullptr)
         return;
      if(Page() == TExportPage::Picture)
      {
         Exporting([this] {
            Chart::PictureOptions const size = PictureSize();
            // Only width and height matter for the clipboard; the selected format and the quality
            // are not used.
            Chart::CopyChartToClipboard(*ExportPanel, size.Width, size.Height);
         });
         return;
      }
      // Excel data is not copied. The other three formats go to the clipboard as text.
      if(DataFormat() == TDataFormat::Excel)
         return;
      Exporting([this] {
         // CreateData cannot return null here, as the chart was checked above. In the TOA text
         // format a copy holds the chart's series, with the delimiter and quotes from the page,
         // while saving writes the model's selections.
         std::string const text = CreateData()->SaveToString();
         if(iTextClipboard *const clipboard = TextClipboard())
            clipboard->SetText(text);
      });
   }

   void TViewChartExportForm::SaveClick()
   {
      if(Page() == TExportPage::Picture)
      {
         // No selection counts as the first format, and the remainder keeps the index within the
         // table.
         int const index = std::max(0, LBFormat->GetSelection());
         TPictureEntry const &entry = PictureFormats[static_cast<std::size_t>(index) % PictureFormats.size()];
         // For the JPEG row this gives "JPEG files|*.jpg".
         std::string const filter = std::string(entry.Name) + " files|*." + entry.Extension;
         int filterIndex = 0;
         std::optional<std::string> const name =
            Chart::DialogRunner::SaveFile(this, "Save picture", "", "", filter, filterIndex);
         // No name means that the user cancelled, and nothing is written.
         if(name)
            Exporting([this, &name] { SavePictureToFile(*name); });
         return;
      }
      // Goes in as the format chosen on the page and comes back as the file type picked in the
      // save dialog.
      int filterIndex = static_cast<int>(DataFormat());
      std::optional<std::string> const name = Chart::DialogRunner::SaveFile(this, "Save data", "", "", DataFilter, filterIndex);
      if(!name)
         return;
      if(filterIndex >= 0 && filterIndex < static_cast<int>(RGText->GetCount()))
      {
         // The picked file type becomes the format before the export starts, because
         // SaveDataToFile reads it from RGText. Starting from XML, index 1, and picking type 2 in
         // the dialog thus saves an HTML table.
         RGText->SetSelection(filterIndex);
         EnableButtons();
      }
      Exporting([this, &name] { SaveDataToFile(*name); });
   }

   // The form only borrows the chart and the model, and both must live until this returns, which
   // is when the dialog has been closed. A null model is allowed: the series are then still
   // listed.
   void DataExport(wxWindow *owner, iBaseGraphModel *model, Chart::Chart &panel)
   {
      TViewChartExportForm form(owner);
      form.ExportPanel = &panel;
      form.FGraphModel = model;
      form.ShowModal();
   }
}
