#ifndef PLOTWELL_WIDGETS_WX_TSELECTIONSUMMARYFORM_H
#define PLOTWELL_WIDGETS_WX_TSELECTIONSUMMARYFORM_H

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxTextCtrl;

namespace Plotwell
{
   class iViewFile;
   class iViewSelection;

   // A small tool window on top of the others with a summary as read-only
   // monospace text. Closed by the user, it is destroyed. GUI thread only.
   class TSelectionSummaryForm: public wxDialog
   {
   public:
      // Owned by the main window, when there is one.
      TSelectionSummaryForm();
      ~TSelectionSummaryForm() override;

      // The lines, and a client width for measured pixels of text.
      void ShowLines(std::vector<std::string> const &lines);
      void FitTextWidth(int text_width);
      int TextWidth(std::string const &text) const;

      wxTextCtrl *SummaryText = nullptr;
   };

   // A new summary of the selection at the screen point, shown without
   // waiting; the window last opened is held.
   void ShowSelectionSummary(iViewSelection *selection, wxPoint const &point);
   // A new summary of the file, "File Information", at the screen's top
   // left; the program waits until it is closed.
   void ShowFileSummary(iViewFile *file);
   // Hides and destroys the held window; none held: nothing.
   void CloseSelectionSummary();
   // The window held, or none.
   TSelectionSummaryForm *HeldSelectionSummary() noexcept;
}

#endif
