/*
 * Shows a selection's or a file's summary in a tool window that is sized to measured text before
 * it is filled. A selection summary is modeless and destroys itself when closed; a file summary
 * runs modally and is destroyed by the function that opened it. Both record the window in held,
 * which CloseSelectionSummary uses, and Forget clears that pointer when its window goes away.
 */
#include "plotwell/widgets/wx/TSelectionSummaryForm.h"

#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/widgets/SelectionSummary.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      constexpr int ClientWidth = 308, ClientHeight = 291;

      // Follows only the window opened last; an earlier modeless one stays open until it is closed
      // itself.
      TSelectionSummaryForm *held = nullptr;

      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      wxWindow *MainWindow() { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }

      // The held window and one closing by itself are the same window.
      void Forget(TSelectionSummaryForm *form)
      {
         // An older window may close while a newer one is held, so only a match clears the
         // pointer.
         if(held == form)
            held = nullptr;
      }
   }

   TSelectionSummaryForm::TSelectionSummaryForm()
      : wxDialog(MainWindow(), wxID_ANY, "Selection Summary", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW,
           "SelectionSummaryForm")
   {
      SummaryText = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
         wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP | wxVSCROLL, wxDefaultValidator, "SummaryText");
      SummaryText->SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_TELETYPE)));
      SummaryText->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
      SummaryText->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(SummaryText, 1, wxEXPAND);
      SetSizer(all);
      SetClientSize(ClientWidth, ClientHeight);
      // A modal window only ends its loop here, because ShowFileSummary still uses it and destroys
      // it afterwards. A modeless one has no such caller and destroys itself.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) {
         if(IsModal())
            EndModal(wxID_CANCEL);
         else
         {
            Forget(this);
            Destroy();
         }
      });
   }

   // Covers destruction without a close event, such as when the main window deletes its children.
   TSelectionSummaryForm::~TSelectionSummaryForm() { Forget(this); }

   // Line breaks go between the lines only: a and b become two lines with no empty third, and an
   // empty list clears the text. ChangeValue sends no text event.
   void TSelectionSummaryForm::ShowLines(std::vector<std::string> const &lines)
   {
      std::string text;
      for(std::size_t i = 0; i < lines.size(); ++i)
      {
         if(i > 0)
            text += '\n';
         text += lines[i];
      }
      SummaryText->ChangeValue(Wx(text));
   }

   // Measured in the text control's own monospace font, so that font must be set before measuring.
   int TSelectionSummaryForm::TextWidth(std::string const &text) const
   {
      return SummaryText->GetTextExtent(Wx(text)).GetWidth();
   }

   void TSelectionSummaryForm::FitTextWidth(int text_width)
   {
      // The text control's own margins and its scroll bar come on top.
      int const scroll = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
      int const width = SummaryText->GetSizeFromTextSize(text_width).GetWidth() + std::max(scroll, 0);
      SetClientSize(width, GetClientSize().GetHeight());
   }

   void ShowSelectionSummary(iViewSelection *selection, wxPoint const &point)
   {
      if(selection == nullptr)
         return;
      auto *form = new TSelectionSummaryForm;
      held = form;
      form->SetPosition(point);
      // Without a file the window keeps its initial width.
      if(iViewFile *const file = selection->GetViewFile())
         form->FitTextWidth(form->TextWidth(SummaryMeasureText(*file)) + 5);
      form->ShowLines(SelectionSummaryLines(*selection));
      form->Show();
   }

   void ShowFileSummary(iViewFile *file)
   {
      if(file == nullptr)
         return;
      auto *form = new TSelectionSummaryForm;
      held = form;
      form->SetTitle("File Information");
      form->SetPosition(wxPoint(0, 0));
      std::vector<std::string> const lines = FileSummaryLines(*file);
      int width = form->TextWidth(SummaryMeasureText(*file)) + 5;
      if(file->GetFileType() == ftTWDB)
      {
         // The first line is left out of the measuring, and five underscores add spare room to
         // each of the others. 10 is only the floor when there are no others.
         width = 10;
         for(std::size_t i = 1; i < lines.size(); ++i)
            width = std::max(width, form->TextWidth(lines[i] + "_____"));
      }
      else
      {
         // The values stand in one column: the name's line is the longest
         // of its label and must not wrap.
         for(std::string const &line: lines)
            width = std::max(width, form->TextWidth(line) + 5);
      }
      form->FitTextWidth(width);
      form->ShowLines(lines);
      form->ShowModal();
      // The user closed it: nothing shows it again.
      Forget(form);
      form->Destroy();
   }

   void CloseSelectionSummary()
   {
      // The pointer is cleared before the window is touched, so code run by Hide already finds
      // none held. Hide takes effect at once, while Destroy may delete later.
      TSelectionSummaryForm *const form = held;
      held = nullptr;
      if(form == nullptr)
         return;
      form->Hide();
      form->Destroy();
   }

   TSelectionSummaryForm *HeldSelectionSummary() noexcept { return held; }
}
