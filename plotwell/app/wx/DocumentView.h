#ifndef PLOTWELL_APP_WX_DOCUMENTVIEW_H
#define PLOTWELL_APP_WX_DOCUMENTVIEW_H

#include "plotwell/app/wx/TextForm.h"
#include "plotwell/app/wx/ViewForm.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/TSubject.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <functional>
#include <string>

namespace Plotwell
{
   // What the text and hex views share: their observers (the controller
   // among them), the notice of their activation (213), the close traces,
   // the measuring canvas of iTextForm and the end of a view (End). They
   // write nothing to the saved desktop and read nothing from it.
   class TDocumentView: public TViewForm, public TStaticInterfacedObject, public iTextForm
   {
   public:
      TDocumentView(wxAuiMDIParentFrame *parent, wxString const &title, wxString const &name);

      void Subscribe(iObserver *Observer) override { FSubject.Subscribe(Observer); }
      void UnSubscribe(iObserver *Observer) override { FSubject.UnSubscribe(Observer); }
      void NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override
      {
         FSubject.NotifySubscribers(Sender, ObsMessage, tag);
      }

      void WriteToXMLFile(pugi::xml_node) override {}
      void LoadFromXMLFile(pugi::xml_node) override {}
      iViewFile *GetViewFile() override { return nullptr; }

      int TextHeight() override;
      int FontSize() override;
      std::string FontName() override;
      wxFont GetFont() override { return LinesFont(); }
      wxDC &GetSourceCanvas() override { return FCanvas; }
      wxWindow *GetHandle() override { return this; }

      // Removes the window at once, without the notices of its end: a view
      // whose file failed to load.
      void Discard();

   protected:
      // The font the view's lines are shown in.
      virtual wxFont LinesFont() = 0;
      // The first act of a view's destructor: the observers hear 70 with
      // the view, then the file joins the recent files unless listed.
      void End(std::string const &filename, TViewMode mode);
      // The height of a sample text in the lines' font, on the canvas.
      int SampleHeight(wxString const &sample);

      bool FClosing = false;
      TSubject FSubject;

   private:
      wxBitmap canvas_bitmap{1, 1};
      wxMemoryDC FCanvas;
      bool discarded = false;
   };

   // The heights of the viewer's form files are points at 96 dpi, as negative pixel heights.
   int PointsOfHeight(int height) noexcept;
   // "Courier New" (a monospace face here) and "Tahoma" (the desktop's GUI
   // font) at such a height.
   wxFont ViewFont(char const *name, int height);
}

#endif
