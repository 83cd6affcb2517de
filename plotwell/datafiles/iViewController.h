#ifndef PLOTWELL_DATAFILES_IVIEWCONTROLLER_H
#define PLOTWELL_DATAFILES_IVIEWCONTROLLER_H

#include "plotwell/datafiles/iSelectionHolder.h"
#include "plotwell/runtime/iSubject.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Plotwell
{
   class iBaseGraphModel;
   class iViewFile;

   // What the data files, grids and graphs ask of the application
   // controller (the shell implements it and sets it with SetViewControl).
   // As a subject it relays what models and windows send it. GUI thread only.
   class iViewController: public virtual iSubject
   {
   public:
      // The active file, or none. Setting it moves the controller's
      // observation to the new file and notifies 198 with it.
      virtual iViewFile *GetActiveViewFile() = 0;
      virtual void SetActiveViewFile(iViewFile *file) = 0;
      virtual std::int32_t GetViewFileCount() = 0;
      virtual iViewFile *GetViewFile(std::int32_t index) = 0;
      // The selected graph model, or none.
      virtual iBaseGraphModel *GetGraphModel() = 0;
      // The windowless model "None" that holds the grids' selections.
      virtual iBaseGraphModel *GetNone() = 0;
      // The selection holder the user last selected; none when there is none.
      virtual iSelectionHolder *GetSelectionHolder() = 0;
      virtual void SetSelectionHolder(iSelectionHolder *holder) = 0;
      // The "None" model (made on first use), now the selected holder; notifies 201.
      virtual iBaseGraphModel *CreateSelectionHolder(iViewFile *file) = 0;
      virtual bool GetStayOnTop() = 0;
      virtual void ToggleGraphStayOnTop() = 0;
      virtual bool GetGraphGradientEnabled() = 0;
      virtual void SetGraphGradientEnabled(bool value) = 0;
      // Notifies 92: the main window comes forward.
      virtual void ShowMainForm() = 0;
      // The records a new line graph shows.
      virtual std::uint32_t GetDefaultNumberOfRecords() = 0;
      virtual bool GetTimeScrolling() = 0;
      // While graphs scroll the data, a file sends no 184 for top-row changes.
      virtual bool GetGraphScroll() = 0;
      virtual void SetGraphScroll(bool value) = 0;
      // Booleans of binary files shown as "True" and "False", else as numbers.
      virtual bool GetUseBoolStrings() = 0;

   protected:
      ~iViewController() = default;
   };

   // The shell's data-table window, named so that models know its message
   // 70 carries the file it shows (a text view's carries the view).
   class iDataTableWindow: public virtual IInterface
   {
   protected:
      ~iDataTableWindow() = default;
   };

   // The process-wide controller; none until the shell sets one. GUI thread only.
   iViewController *ViewControl() noexcept;
   void SetViewControl(iViewController *controller) noexcept;

   // The text before the first delimiter, leaving the rest after it in
   // text; without the delimiter the whole text, and text stays as it was.
   std::string BreakString(std::string_view delimiter, std::string &text);
}

#endif
