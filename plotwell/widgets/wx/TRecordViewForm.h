#ifndef PLOTWELL_WIDGETS_WX_TRECORDVIEWFORM_H
#define PLOTWELL_WIDGETS_WX_TRECORDVIEWFORM_H

#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/TObserver.h"

#include <wx/frame.h>

#include <cstdint>

class wxGrid;

namespace Plotwell
{
   // One record of a file as field name and value, a line per field. Filled
   // once; it closes when its file goes away. GUI thread only.
   class TRecordViewForm: public wxFrame, public TObserver
   {
   public:
      TRecordViewForm(wxWindow *parent, std::uint32_t row);
      ~TRecordViewForm() override;

      void SetViewFile(iViewFile *file);
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;

      wxGrid *RecordViewGrid = nullptr;

   private:
      void FormClose(wxCloseEvent &event);
      void FormResize(wxSizeEvent &event);
      void LetGo();

      std::uint32_t FRowNumber;
      iViewFile *FViewFile = nullptr;
   };

   // A further window for the row, modeless.
   TRecordViewForm *ExecuteRecordView(iViewFile *file, std::uint32_t row, wxWindow *owner = nullptr);
}

#endif
