/*
 * Compares two configuration summaries and writes the outcome as an HTML report. read_summaries
 * loads whichever summary is still null, and make_report then takes a null one as not readable.
 * The comparison is two passes of a SettingComparer, over the first summary and then over the
 * second with the roles swapped. Both passes share one set of identifiers, so a setting dealt with
 * in the first is not reported again in the second.
 */
#include "settings/panel/logic/SettingComparer.h"

#include "settings/panel/logic/WidgetryStrings.h"

#include "settings/model/SettingDesc.h"

#include "core/OStrAscStream.h"
#include "core/PositionalFormat.h"
#include "core/Trace.h"
#include "core/html/Document.h"
#include "core/html/List.h"
#include "core/html/Text.h"

#include <algorithm>
#include <exception>

namespace
{
   using Qel::Html::Tag;
   using Qel::Html::Text;
   using SettingComparerHelpers::compare_text;

   Tag::value_type raw_text(Qel::StrAsc const &text, char const *name = "")
   { return Tag::value_type(new Text(text, name, true)); }

   // The value as the comparison shows it: every level on a line of its own,
   // with the markup characters of the value made plain text.
   Qel::StrAsc shown_value(Qel::Prydon::Setting const &setting)
   {
      Qel::OStrAscStream out;
      setting.format(out, true);
      // Only the value is escaped, before it is joined with the message row, so markup in the
      // row's own text is left as it is.
      return Text::escape(out.str());
   }
}

// The set is held by pointer, so every copy that std::for_each makes of the comparer marks
// identifiers in the caller's one set.
SettingComparer::SettingComparer(Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &other_,
   Qel::SharedPtr<Qel::Html::Document> const &report_, Qel::StrAsc const &this_name_,
   Qel::StrAsc const &other_name_, seen_type &seen_):
   other(other_),
   report(report_),
   this_name(&this_name_),
   other_name(&other_name_),
   seen(&seen_),
   differences(0)
{ }

void SettingComparer::operator()(Qel::SharedPtr<Qel::Prydon::Setting> const &setting)
{
   auto const desc = setting->get_desc();
   std::uint16_t const id = desc->get_identifier();
   // The identifier is entered before the read-only test, so a setting that is read-only here is
   // also skipped in the other pass, even if the other summary has it writable. Of several
   // settings with one identifier in a summary only the first is looked at.
   bool const is_new = seen->insert(id).second;
   if(desc->get_read_only() || !is_new)
      return;
   auto const found = std::find_if(other->begin(), other->end(),
      [id](Qel::SharedPtr<Qel::Prydon::Setting> const &candidate) {
         return candidate->get_desc()->get_identifier() == id;
      });
   if(found != other->end())
   {
      Qel::StrAsc this_value = shown_value(*setting);
      Qel::StrAsc other_value = shown_value(**found);
      // The full texts are compared before any password is blanked below. Blanking first would
      // make two different passwords look equal, and the change would go unreported.
      if(this_value.compare(other_value, true) == 0)
         return;
      if(setting->has_password_comp())
         this_value = Qel::StrAsc();
      // Each side is judged by its own setting, so a value is blanked even if only that summary
      // has a password component there. The difference is still reported and counted, with an
      // empty text in place of the value.
      if((*found)->has_password_comp())
         other_value = Qel::StrAsc();
      report->add_tag(raw_text(Qel::format_positional(compare_text(SettingComparerHelpers::text_values_differ),
         { desc->get_name().c_str(), this_name->c_str(), this_value.c_str(), other_name->c_str(),
            other_value.c_str() })));
      ++differences;
   }
   else
   {
      // The second pass reports through this branch alone: whatever the first summary also holds
      // is already in the set.
      report->add_tag(raw_text(Qel::format_positional(compare_text(SettingComparerHelpers::text_only_in),
         { desc->get_name().c_str(), this_name->c_str(), other_name->c_str() })));
   }
}

namespace SettingComparerHelpers
{
   Qel::StrAsc compare_text(std::uint32_t id)
   { return WidgetryStrings::get_string(WidgetryStrings::dlg_config_compare, id); }

   void read_summaries(Qel::SharedPtr<Qel::Prydon::LibraryManager> const &library,
      Qel::SharedPtr<Qel::Prydon::ConfigSummary> &first, Qel::SharedPtr<Qel::Prydon::ConfigSummary> &second,
      Qel::StrAsc const &first_file, Qel::StrAsc const &second_file)
   {
      try
      {
         // A summary that was passed in is kept and its file name is not used. The constructor
         // runs before bind, so when it throws the pointer is still null.
         if(first.get_rep() == nullptr)
            first.bind(new Qel::Prydon::ConfigSummary(first_file.c_str(), library));
         if(second.get_rep() == nullptr)
            second.bind(new Qel::Prydon::ConfigSummary(second_file.c_str(), library));
      }
      catch(std::exception const &e)
      {
         // a summary that does not read stays null: the report says so
         Qel::trace("summary not read: %s", e.what());
      }
   }

   void report_load_errors(Qel::Html::Document &report, Qel::Prydon::ConfigSummary const &,
      Qel::StrAsc const &name, std::list<Qel::StrAsc> const &errors)
   {
      if(errors.empty())
         return;
      Tag::value_type font(new Tag("font"));
      font->set_attribute("color", "red");
      // The font tag and its list are attached first and filled afterwards, which relies on the
      // parent holding the same tag object and not a copy.
      report.add_tag(font);
      font->add_tag(raw_text(Qel::format_positional(compare_text(text_load_errors), { name.c_str() }), "b"));
      Tag::value_type list(new Qel::Html::List(false));
      font->add_tag(list);
      for(auto const &error: errors)
         list->add_tag(raw_text(error));
   }

   Qel::SharedPtr<Qel::Html::Document> make_report(Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &first,
      Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &second, Qel::StrAsc const &first_file,
      Qel::StrAsc const &second_file)
   {
      // Chosen before the null checks because the error lines need the names too. Both must stay
      // local to this function: the comparers below keep pointers to them.
      Qel::StrAsc const first_name = first_file.length() != 0 ? first_file : compare_text(text_first_summary);
      Qel::StrAsc const second_name = second_file.length() != 0 ? second_file : compare_text(text_second_summary);
      Qel::SharedPtr<Qel::Html::Document> report(new Qel::Html::Document(""));
      if(first.get_rep() != nullptr && second.get_rep() != nullptr)
      {
         report_load_errors(*report, *first, first_name, first->get_errors());
         report_load_errors(*report, *second, second_name, second->get_errors());
         // Settings are compared only between summaries of one device type. Otherwise the mismatch
         // line, with both model numbers, stands in for the whole comparison, below any load
         // errors.
         if(first->get_device_type() != second->get_device_type())
         {
            report->add_tag(raw_text(Qel::format_positional(compare_text(text_type_mismatch),
               { first_name.c_str(), first->get_model_no().c_str(), second_name.c_str(),
                  second->get_model_no().c_str() })));
         }
         else
         {
            report->add_tag(raw_text(compare_text(text_results), "h1"));
            SettingComparer::seen_type seen;
            SettingComparer const first_pass =
               std::for_each(first->begin(), first->end(), SettingComparer(second, report, first_name, second_name, seen));
            // Summaries and names change places, so the messages read from the second summary's
            // side. It must run after the first pass, which has filled the set with every
            // identifier of the first summary.
            SettingComparer const second_pass = std::for_each(
               second->begin(), second->end(), SettingComparer(first, report, second_name, first_name, seen));
            if(first_pass.get_differences() + second_pass.get_differences() == 0)
               report->add_tag(raw_text(compare_text(text_no_differences)));
         }
      }
      else
      {
         // Two separate tests, so that two missing summaries give two lines.
         if(first.get_rep() == nullptr)
            report->add_tag(raw_text(Qel::format_positional(compare_text(text_not_valid), { first_name.c_str() })));
         if(second.get_rep() == nullptr)
            report->add_tag(raw_text(Qel::format_positional(compare_text(text_not_valid), { second_name.c_str() })));
      }
      return report;
   }
}
