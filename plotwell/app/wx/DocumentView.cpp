/*
 * Holds what a view window does through its life: it measures text on a small memory canvas in the
 * derived view's font, announces its activation to the observers and reports its own end. FClosing
 * is the state these steps share: once a close has begun, activation is no longer announced. A
 * view ends through End, which tells the observers and then the recent files, or is taken away by
 * Discard, after which End tells nobody.
 */
#include "plotwell/app/wx/DocumentView.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/ViewRecentFile.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/Trace.h"

#include <cstdlib>

namespace Plotwell
{
   int PointsOfHeight(int height) noexcept
   {
      // Adding 48, half of 96, rounds to the nearest point: -11 gives (792 + 48) / 96 = 8. The
      // sign is dropped first.
      return (std::abs(height) * 72 + 48) / 96;
   }

   wxFont ViewFont(char const *name, int height)
   {
      Chart::FontSpec font;
      font.Name = name;
      font.Size = PointsOfHeight(height);
      return Chart::WxFont(font);
   }

   TDocumentView::TDocumentView(wxAuiMDIParentFrame *parent, wxString const &title, wxString const &name):
      TViewForm(parent, title, name)
   {
      // A memory canvas needs a bitmap selected before it can measure text; one pixel is enough,
      // as nothing here draws on it.
      FCanvas.SelectObject(canvas_bitmap);
      SetFont(ViewFont("Tahoma", -11));
      Bind(wxEVT_ACTIVATE, [this](wxActivateEvent &event) {
         if(event.GetActive() && !FClosing)
            FSubject.NotifySubscribers(this, ShellMessage::TextViewActivated, 0);
         event.Skip();
      });
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
         // It may always close.
         trace("FormCloseQuery");
         trace("close");
         FClosing = true;
         event.Skip();
      });
   }

   void TDocumentView::End(std::string const &filename, TViewMode mode)
   {
      FClosing = true;
      if(discarded)
         return;
      // The observers hear this while the view can still be used; the recent files come after.
      FSubject.NotifySubscribers(this, ViewMessage::FileClosing, InterfaceTag<iViewForm>(this));
      if(iViewController *const controller = ViewControl())
         AddRecentUnlessListed(*controller, filename, mode);
   }

   void TDocumentView::Discard()
   {
      discarded = true;
      FClosing = true;
      Destroy();
   }

   int TDocumentView::SampleHeight(wxString const &sample)
   {
      FCanvas.SetFont(LinesFont());
      wxCoord width = 0, height = 0;
      FCanvas.GetTextExtent(sample, &width, &height);
      return height;
   }

   int TDocumentView::TextHeight()
   {
      return SampleHeight("Mg~`|_");
   }

   int TDocumentView::FontSize()
   {
      return SampleHeight("~Mg|_`");
   }

   std::string TDocumentView::FontName()
   {
      return LinesFont().GetFaceName().utf8_string();
   }
}
