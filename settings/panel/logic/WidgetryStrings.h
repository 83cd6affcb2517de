#ifndef SETTINGS_PANEL_LOGIC_WIDGETRYSTRINGS_H
#define SETTINGS_PANEL_LOGIC_WIDGETRYSTRINGS_H

#include "core/StrAsc.h"

#include <cstdint>
#include <memory>

namespace Qel
{
   class LocalStringLoader;
}

// The panel library's string tables, product "widgetry", version "2.10".
// Each program makes one WidgetryStrings before its first window (before
// --write-strings, too) and keeps it to the end: a static loader inside a
// static library would be dropped by the linker when nothing names it.
// GUI thread only.
class WidgetryStrings
{
public:
   // The contexts in the order they are made.
   enum context_type: std::uint32_t
   {
      common,
      about,
      configuration_browser,
      device_comm_errors,
      html_message,
      login_dialogue,
      status_bar,
      tunewright,
      config_summary,
      grid_component_factory,
      local_comms_facilitator,
      dlg_config_compare,
      dlg_logger_passwd_editor,
      dlg_prydon_discover,
      terminal_base,
      context_count
   };

   static constexpr char const product[] = "widgetry";
   static constexpr char const version[] = "2.10";

   // Registers every context; a second live object registers nothing more.
   WidgetryStrings();
   ~WidgetryStrings();
   WidgetryStrings(WidgetryStrings const &) = delete;
   WidgetryStrings &operator=(WidgetryStrings const &) = delete;

   // The context's loader while an object lives, else null.
   static Qel::LocalStringLoader const *loader(context_type context);

   // The text of the row in the current language; the English one when no
   // object lives (a test that shows one window). std::invalid_argument
   // "Invalid key value" for an id the context does not hold.
   static Qel::StrAsc get_string(context_type context, std::uint32_t id);

   static char const *context_name(context_type context);

private:
   struct impl_type;
   std::unique_ptr<impl_type> impl;
   static impl_type *live;
};

// One context's texts, as a loader is used: get_string (id).
class WidgetryContext
{
public:
   explicit constexpr WidgetryContext(WidgetryStrings::context_type context_):
      context(context_)
   { }

   Qel::StrAsc get_string(std::uint32_t id) const
   { return WidgetryStrings::get_string(context, id); }

private:
   WidgetryStrings::context_type context;
};

#endif
