/*
 * Shows a file as text, one page at a time. The model indexes the lines and reports through
 * OnLinesCounted; LinesCounted then extends the scroll bar and draws the page again. Keys, wheel
 * and scroll bar all change the scroll position, and Display replaces the control's whole text
 * with the lines from there on. The page size comes from the control's height, so it is worked out
 * again on each resize. ShowProgress passes the indexing state to the host window and has to clear
 * it when the view goes.
 */
#include "plotwell/app/wx/MDITextForm.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/runtime/Trace.h"

#include <wx/sizer.h>

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // The text control shows a NUL as nothing and drops what follows it.
      wxString ShownText(std::string const &utf8)
      {
         // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so the text has to
         // be valid by now.
         wxString text = wxString::FromUTF8(utf8);
         // One visible sign for each NUL, so the characters after it keep their places.
         text.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(0x2400)));
         return text;
      }
   }

   TMDITextForm::TMDITextForm(wxAuiMDIParentFrame *parent): TDocumentView(parent, "TextFile", "MDITextForm")
   {
      // Without wrapping, each line of the file takes one row, which the page size relies on. The
      // control has no vertical bar, as it holds a single page.
      TextMemo = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
         wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL | wxTE_NO_VSCROLL);
      TextMemo->SetFont(ViewFont("Courier New", -13));
      VerticalScrollBar = new TViewScrollBar(this);
      auto *const sizer = new wxBoxSizer(wxHORIZONTAL);
      sizer->Add(TextMemo, 1, wxEXPAND);
      sizer->Add(VerticalScrollBar, 0, wxEXPAND);
      SetSizer(sizer);
      SetClientSize(FromDIP(wxSize(725, 499)));

      VerticalScrollBar->OnChange = [this](std::uint64_t position) { Display(position); };
      FModel.OnLinesCounted = [this] { LinesCounted(); };
      // Keys move the lines, never the text control's caret.
      Bind(wxEVT_CHAR_HOOK, &TMDITextForm::FormKeyDown, this);
      Bind(wxEVT_SIZE, &TMDITextForm::FormResize, this);
      TextMemo->Bind(wxEVT_MOUSEWHEEL, &TMDITextForm::MemoMouseWheel, this);
      TextMemo->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &event) {
         if(iViewController *const controller = ViewControl())
            controller->NotifySubscribers(this, ShellMessage::TextViewClicked, 0);
         event.Skip();
      });
      // The status says nothing of a view that has gone.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
         if(FModel.Indexing())
            ShowProgress(std::string());
         event.Skip();
      });
      // Display draws only in this mode.
      FModel.SetViewMode(vmText);
   }

   TMDITextForm::~TMDITextForm()
   {
      End(FModel.GetFilename(), FModel.GetViewMode());
      // Covers a form deleted without a close event. After one, the text is the same as last time
      // and ShowProgress does nothing.
      if(FModel.Indexing())
         ShowProgress(std::string());
   }

   void TMDITextForm::LoadFile(std::string const &Filename)
   {
      Tag = 1;
      FModel.LoadFile(Filename);
      // A page with lines on it.
      ShowIcon([](wxDC &dc) {
         dc.SetPen(wxPen(wxColour(80, 80, 80)));
         dc.SetBrush(*wxTRANSPARENT_BRUSH);
         dc.DrawRectangle(2, 1, 12, 14);
         for(int y = 4; y < 13; y += 3)
            dc.DrawLine(4, y, 12, y);
      });
   }

   std::string TMDITextForm::GetLine(std::uint64_t LineNumber)
   {
      return LineNumber > UINT32_MAX ? std::string() : FModel.ShownLine(static_cast<std::uint32_t>(LineNumber));
   }

   bool TMDITextForm::HasSelectedText()
   {
      long from = 0, to = 0;
      TextMemo->GetSelection(&from, &to);
      return to > from;
   }

   void TMDITextForm::SetViewMode(TViewMode Value)
   {
      FModel.SetViewMode(Value);
      if(Value == vmText)
         Display(VerticalScrollBar->Position());
   }

   void TMDITextForm::LinesCounted()
   {
      // The total is one more than the lines there are to show.
      std::uint32_t const total = FModel.GetTotalLines();
      VerticalScrollBar->SetPage(static_cast<std::uint64_t>(nDisplayedLines()) + 1);
      // A total of 101 makes 100 the last line. The test keeps a total of 0 from wrapping to
      // 4294967295.
      VerticalScrollBar->SetLast(total > 0 ? total - 1 : 0);
      // The position is kept, so the reader's place does not jump while indexing goes on.
      Display(VerticalScrollBar->Position());
      ShowProgress(FModel.ProgressText());
   }

   void TMDITextForm::ShowProgress(std::string const &text)
   {
      if(text == shown_progress)
         return;
      shown_progress = text;
      if(iDocumentHost *const host = Host())
         host->ShowProgress(text);
   }

   int TMDITextForm::LineHeight()
   {
      wxCoord width = 0, height = 0;
      TextMemo->GetTextExtent("Mg|`_", &width, &height);
      // At least 1, since nDisplayedLines divides by it.
      return std::max(1, height);
   }

   int TMDITextForm::nDisplayedLines()
   {
      // A height of 480 with lines of 20 gives 24 - 1 = 23. Display shows 24 lines and a page key
      // moves by 23, so one line stays in view.
      return std::max(1, TextMemo->GetClientSize().GetHeight() / LineHeight() - 1);
   }

   void TMDITextForm::Display(std::uint64_t First)
   {
      if(FModel.GetViewMode() != vmText)
         return;
      auto const n = static_cast<std::uint64_t>(nDisplayedLines());
      wxString text;
      for(std::uint64_t line = First; line <= First + n; ++line)
      {
         // The break goes before each line but the first, so no empty row follows the last.
         if(line > First)
            text += '\n';
         if(line <= UINT32_MAX)
            text += ShownText(FModel.ShownLine(static_cast<std::uint32_t>(line)));
      }
      // ChangeValue sends no text event, unlike SetValue.
      TextMemo->ChangeValue(text);
   }

   void TMDITextForm::FormKeyDown(wxKeyEvent &event)
   {
      int const key = event.GetKeyCode();
      // The first page and the last of the lines indexed so far.
      if(event.GetModifiers() == wxMOD_CONTROL && (key == WXK_HOME || key == WXK_END))
      {
         VerticalScrollBar->SetPosition(key == WXK_HOME ? TLineScroll::Min : VerticalScrollBar->Max());
         return;
      }
      // Commands and help keys go on to the windows above.
      if(event.HasAnyModifiers() && event.GetModifiers() != wxMOD_SHIFT)
      {
         event.Skip();
         return;
      }
      if(key >= WXK_F1 && key <= WXK_F24)
      {
         event.Skip();
         return;
      }
      int const n = nDisplayedLines();
      switch(key)
      {
         case WXK_PAGEUP:
            VerticalScrollBar->MoveBy(-n);
            Display(VerticalScrollBar->Position());
            break;
         case WXK_PAGEDOWN:
            VerticalScrollBar->MoveBy(n);
            Display(VerticalScrollBar->Position());
            break;
         case WXK_UP:
            VerticalScrollBar->MoveBy(-1);
            break;
         case WXK_DOWN:
            VerticalScrollBar->MoveBy(1);
            break;
         default:
            // Other keys end here without Skip, so Left, Right or Tab never reach the text
            // control.
            break;
      }
   }

   void TMDITextForm::MemoMouseWheel(wxMouseEvent &event)
   {
      // One line a notch.
      wheel_rest += event.GetWheelRotation();
      int const delta = std::max(1, event.GetWheelDelta());
      // Small turns add up. With a delta of 120, three of 50 make 150: one notch, and 30 is kept
      // for the next. Turning back works alike, as the division rounds towards zero.
      int const notches = wheel_rest / delta;
      wheel_rest -= notches * delta;
      if(notches != 0)
         VerticalScrollBar->MoveBy(-notches);
   }

   void TMDITextForm::FormResize(wxSizeEvent &event)
   {
      event.Skip();
      if(FClosing)
         return;
      trace("FormResize");
      // After the sizer has laid the controls out.
      CallAfter([this] {
         // Tested again, as the form may have begun to close since the call was posted.
         if(FClosing)
            return;
         // A page shows n + 1 lines; at the end the last of them is the last line.
         int const n = nDisplayedLines();
         VerticalScrollBar->SetPage(static_cast<std::uint64_t>(n) + 1);
         Display(VerticalScrollBar->Position());
         VerticalScrollBar->SetLargeChange(static_cast<std::uint32_t>(n));
      });
   }
}
