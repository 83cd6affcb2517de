/*
 * Looks up compiled-in XPM pictures by name and builds the frame's icon bundle from one of them. A
 * linear search through one constant table serves the lookup, and the icon bundle goes through
 * that same lookup before making its two sizes.
 */
#include "zarvelgraph/app/Pictures.h"

#include "core/Ascii.h"

#include "zarvelgraph/app/art/app_icon.xpm"
#include "zarvelgraph/app/art/node_dunmere.xpm"
#include "zarvelgraph/app/art/node_hathern.xpm"
#include "zarvelgraph/app/art/node_marrick.xpm"
#include "zarvelgraph/app/art/node_nesfield.xpm"
#include "zarvelgraph/app/art/node_pellam.xpm"
#include "zarvelgraph/app/art/node_quillet.xpm"
#include "zarvelgraph/app/art/node_server.xpm"
#include "zarvelgraph/app/art/node_tobley.xpm"
#include "zarvelgraph/app/art/node_unknown.xpm"
#include "zarvelgraph/app/art/node_vessick.xpm"

#include <wx/image.h>

namespace ZarvelGraph
{
   namespace
   {
      struct resource_type
      {
         char const *name;
         char const *const *xpm;
      };

      resource_type const resources[] = {
         {"tobley", node_tobley_xpm},
         {"marrick", node_marrick_xpm},
         {"dunmere", node_dunmere_xpm},
         {"nesfield", node_nesfield_xpm},
         {"quillet", node_quillet_xpm},
         {"pellam", node_pellam_xpm},
         {"hathern", node_hathern_xpm},
         {"vessick", node_vessick_xpm},
         {"server", node_server_xpm},
         {"unknown", node_unknown_xpm},
         {"APP_ICON", app_icon_xpm},
      };
   }

   wxBitmap Pictures::bitmap(char const *name)
   {
      for(auto const &resource: resources)
      {
         if(Qel::Ascii::equal_no_case(resource.name, name))
            return wxBitmap(resource.xpm);
      }
      return wxBitmap();
   }

   wxIconBundle Pictures::app_icons()
   {
      wxImage small = bitmap("APP_ICON").ConvertToImage();
      // The mask has to be set before scaling, since Scale passes the mask colour on to the image
      // it returns; pure white pixels become transparent.
      small.SetMaskColour(255, 255, 255);
      wxIconBundle rtn;
      for(int const size: {32, 48})
      {
         // The 32-pixel picture is used as it is for 32 and enlarged for 48; this quality picks
         // existing pixels without blending, so white stays exactly the mask colour.
         wxImage sized = size == small.GetWidth() ? small : small.Scale(size, size, wxIMAGE_QUALITY_NORMAL);
         wxIcon icon;
         icon.CopyFromBitmap(wxBitmap(sized));
         rtn.AddIcon(icon);
      }
      return rtn;
   }
}
