#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_SUMMARYREQUESTEVENT_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_SUMMARYREQUESTEVENT_H

#include <wx/event.h>

namespace PanelTunewright2
{
   class HtmlPrinter;

   // A host's request to the settings panel to print, or to preview, the
   // summary of the session through the host's printing service.
   class SummaryRequestEvent: public wxCommandEvent
   {
   public:
      SummaryRequestEvent(wxEventType type, HtmlPrinter *printing_, int id = 0):
         wxCommandEvent(type, id),
         printing(printing_)
      { }

      wxEvent *Clone() const override
      { return new SummaryRequestEvent(*this); }

      // Not owned; may be null (then nothing happens).
      HtmlPrinter *printing;
   };
}

// The host's requests to the panel: print the summary, preview it, read
// all settings again.
wxDECLARE_EVENT(myEVT_PRINT_SUMMARY_REQUEST, PanelTunewright2::SummaryRequestEvent);
wxDECLARE_EVENT(myEVT_PREVIEW_SUMMARY_REQUEST, PanelTunewright2::SummaryRequestEvent);
wxDECLARE_EVENT(myEVT_REFRESH_REQUEST, wxCommandEvent);

typedef void (wxEvtHandler::*SummaryRequestEventFunction)(PanelTunewright2::SummaryRequestEvent &);
#define SummaryRequestEventHandler(func) wxEVENT_HANDLER_CAST(SummaryRequestEventFunction, func)

#endif
