#ifndef ZARVELGRAPH_APP_QELARTPROVIDER_H
#define ZARVELGRAPH_APP_QELARTPROVIDER_H

#include <wx/artprov.h>

namespace ZarvelGraph
{
   // Hands the tool bar its 32 x 32 pictures by art identifier. Unknown
   // identifiers give an invalid bitmap, so the toolkit asks its other
   // providers. GUI thread only.
   class QelArtProvider: public wxArtProvider
   {
   public:
      QelArtProvider();
      ~QelArtProvider() override;

   protected:
      wxBitmap CreateBitmap(wxArtID const &id, wxArtClient const &client, wxSize const &size) override;
   };
}

#endif
