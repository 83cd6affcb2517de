/*
 * Turns an art identifier into a bitmap made from XPM pictures that are compiled into the program.
 * wxWidgets calls CreateBitmap when an identifier is looked up; it walks a constant table, builds
 * a bitmap from the matching picture and rescales it only when the caller asks for another size.
 * The object holds no state of its own, so the calls need no order. A new picture takes both an
 * include and a row in the table.
 */
#include "zarvelgraph/app/QelArtProvider.h"

#include "zarvelgraph/app/art/art_arrowleft_green.xpm"
#include "zarvelgraph/app/art/art_arrowright_green.xpm"
#include "zarvelgraph/app/art/art_check.xpm"
#include "zarvelgraph/app/art/art_config.xpm"
#include "zarvelgraph/app/art/art_config_disabled.xpm"
#include "zarvelgraph/app/art/art_connect.xpm"
#include "zarvelgraph/app/art/art_dumbell.xpm"
#include "zarvelgraph/app/art/art_file_open.xpm"
#include "zarvelgraph/app/art/art_file_save.xpm"
#include "zarvelgraph/app/art/art_file_save_as.xpm"
#include "zarvelgraph/app/art/art_help.xpm"
#include "zarvelgraph/app/art/art_home_green.xpm"
#include "zarvelgraph/app/art/art_logger_add.xpm"
#include "zarvelgraph/app/art/art_logger_del.xpm"
#include "zarvelgraph/app/art/art_logger_rename.xpm"
#include "zarvelgraph/app/art/art_logger_retrieve.xpm"
#include "zarvelgraph/app/art/art_logger_send.xpm"
#include "zarvelgraph/app/art/art_new.xpm"
#include "zarvelgraph/app/art/art_redo.xpm"
#include "zarvelgraph/app/art/art_reset.xpm"
#include "zarvelgraph/app/art/art_undo.xpm"
#include "zarvelgraph/app/art/art_x.xpm"
#include "zarvelgraph/app/art/art_zoom_in.xpm"
#include "zarvelgraph/app/art/art_zoom_out.xpm"

#include <wx/image.h>

namespace ZarvelGraph
{
   namespace
   {
      // Both pointers refer to constant data, a string literal and an included picture array, so
      // nothing here is owned or freed.
      struct picture_type
      {
         char const *id;
         char const *const *xpm;
      };

      // Compared in this order; the first match wins.
      picture_type const pictures[] = {
         {"wxART_NEW", art_new_xpm},
         {"wxART_FILE_OPEN", art_file_open_xpm},
         {"wxART_FILE_SAVE", art_file_save_xpm},
         {"wxART_FILE_SAVE_AS", art_file_save_as_xpm},
         {"wxART_HELP", art_help_xpm},
         {"wxART_UNDO", art_undo_xpm},
         {"wxART_REDO", art_redo_xpm},
         {"art_id_reset", art_reset_xpm},
         {"art_id_logger_add", art_logger_add_xpm},
         {"art_id_logger_del", art_logger_del_xpm},
         {"art_id_logger_rename", art_logger_rename_xpm},
         {"art_id_check", art_check_xpm},
         {"art_id_x", art_x_xpm},
         {"art_id_config", art_config_xpm},
         {"art_id_config_disabled", art_config_disabled_xpm},
         {"art_id_logger_retrieve", art_logger_retrieve_xpm},
         {"art_id_logger_send", art_logger_send_xpm},
         {"art_id_zoom_in", art_zoom_in_xpm},
         {"art_id_zoom_out", art_zoom_out_xpm},
         {"art_id_connect", art_connect_xpm},
         {"art_id_dumbell", art_dumbell_xpm},
         {"art_id_arrowleft_green", art_arrowleft_green_xpm},
         {"art_id_arrowright_green", art_arrowright_green_xpm},
         {"art_id_home_green", art_home_green_xpm},
      };
   }

   QelArtProvider::QelArtProvider() = default;

   QelArtProvider::~QelArtProvider() = default;

   // The client is ignored, so an identifier gives the same picture in a menu, a tool bar or a
   // dialog.
   wxBitmap QelArtProvider::CreateBitmap(wxArtID const &id, wxArtClient const &, wxSize const &size)
   {
      for(auto const &picture: pictures)
      {
         // wxArtID is a string class, so this compares the text, letter case included, and not the
         // pointers.
         if(id == picture.id)
         {
            wxBitmap result(picture.xpm);
            // wxDefaultSize is -1 by -1 and fails the first two tests, which leaves the picture at
            // its own size. A 32 x 32 picture asked for at 16 x 16 passes all three and is scaled.
            if(size.GetWidth() > 0 && size.GetHeight() > 0 && size != result.GetSize())
            {
               // Rescale belongs to wxImage, hence the conversion there and back.
               wxImage image(result.ConvertToImage());
               image.Rescale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_HIGH);
               result = wxBitmap(image);
            }
            return result;
         }
      }
      return wxBitmap();
   }
}
