#ifndef PLOTWELL_APP_WX_MDITEXTFORM_H
#define PLOTWELL_APP_WX_MDITEXTFORM_H

#include "plotwell/app/TTextViewModel.h"
#include "plotwell/app/wx/DocumentView.h"
#include "plotwell/app/wx/ViewScrollBar.h"

#include <wx/textctrl.h>

#include <cstdint>
#include <string>

namespace Plotwell
{
   // The text view: any file as lines of text (TTextViewModel: indexed on
   // a thread while the first lines show). The text control holds only the
   // lines shown; the scroll bar beside it says which, and ends where the
   // last page ends with the last line indexed. Page Up and Down, Up and
   // Down and the wheel move the lines, Ctrl+Home and Ctrl+End to the first
   // page and the last; the main window's status panel says how far the
   // indexing has come. GUI thread only.
   class TMDITextForm: public TDocumentView
   {
   public:
      explicit TMDITextForm(wxAuiMDIParentFrame *parent);
      ~TMDITextForm() override;

      // The controller's load: its EFOpenError passes.
      void LoadFile(std::string const &Filename);
      // Indexes the file again (the main window's refresh).
      void Reload() override { FModel.Reload(); }
      TWindowKind Kind() const override { return TWindowKind::Text; }
      bool HasSelectedText() override;

      std::string GetFilename() override { return FModel.GetFilename(); }
      std::string GetLine(std::uint64_t LineNumber) override;
      std::uint64_t GetTotalLines() override { return FModel.GetTotalLines(); }
      TViewMode GetViewMode() override { return FModel.GetViewMode(); }
      void SetViewMode(TViewMode Value) override;

      // The lines a page moves by: the text control's height in lines of
      // the sample "Mg|`_", less one.
      int nDisplayedLines();
      // Shows lines First to First + n (n + 1 lines).
      void Display(std::uint64_t First);

      TTextViewModel &Model() noexcept { return FModel; }

      wxTextCtrl *TextMemo = nullptr;
      TViewScrollBar *VerticalScrollBar = nullptr;
      // 1 once a file is loaded: a mark of text views.
      int Tag = 0;

      // The most bytes of one line the text control is given (the toolkit
      // lays a long line out slowly: a page of lines of 64 KiB takes
      // seconds); a longer line ends in an ellipsis.
      static constexpr std::uint64_t ShownLineBytes = TTextViewModel::ShownLineBytes;

   protected:
      wxFont LinesFont() override { return TextMemo->GetFont(); }

   private:
      void LinesCounted();
      void FormKeyDown(wxKeyEvent &event);
      void FormResize(wxSizeEvent &event);
      void MemoMouseWheel(wxMouseEvent &event);
      void ShowProgress(std::string const &text);
      // The pixel height of a line in the text control.
      int LineHeight();

      TTextViewModel FModel;
      std::string shown_progress;
      int wheel_rest = 0;
   };
}

#endif
