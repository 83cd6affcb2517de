#ifndef ZARVELGRAPH_APP_ABOUTBOX_H
#define ZARVELGRAPH_APP_ABOUTBOX_H

#include "core/StrAsc.h"
#include "core/StrUni.h"
#include "core/VersionNumber.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

class TransparentLabel;

namespace ZarvelGraph
{
   // The modal box of Help > About: title, version, notice, the web site as a
   // link and, once logged on, the server's identification, over the
   // built-in background picture with the program icon.
   class AboutBox: public wxDialog
   {
   public:
      // An icon wider or higher than 64 pixels is scaled down to at most
      // 64 x 64; the extra text's label is left out when it is empty.
      AboutBox(Qel::StrAsc const &title, VersionNumber const &version, Qel::StrAsc const &notice,
         wxBitmap const &icon_, Qel::StrUni const &extra, wxWindow *parent);
      ~AboutBox() override;

      // "Version", a blank, the first part in decimal, each further part as
      // "." and at least two digits, a blank and the version's trailing text;
      // "Version unknown" for a version with no parts.
      static wxString version_text(VersionNumber const &version);

      wxBitmap const &get_icon() const
      { return icon; }
      wxBitmap const &get_background() const
      { return background; }
      // Where the icon is painted.
      wxPoint get_icon_position() const;
      // The label of the server's identification; null when there is none.
      TransparentLabel *get_server_label() const
      { return server_label; }

      // Draws the background picture and the icon.
      void render(wxDC &dc);

      // The web site address that the link opens.
      static Qel::StrAsc get_web_site();

   private:
      void on_paint(wxPaintEvent &event);
      void on_close(wxCloseEvent &event);

      wxBitmap icon;
      wxBitmap background;
      TransparentLabel *server_label;

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
