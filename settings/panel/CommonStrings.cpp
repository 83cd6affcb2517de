/*
 * Converts a string table row to the toolkit's string type.
 */
#include "settings/panel/CommonStrings.h"

#include "core/wx/OwxStringStream.h"

wxString widgetry_text(WidgetryStrings::context_type context, std::uint32_t id)
{
   return make_wxString(WidgetryStrings::get_string(context, id));
}
