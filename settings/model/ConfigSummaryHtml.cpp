// The HTML report of a configuration summary.
#include "settings/model/ConfigSummary.h"


#include "expression/UserLocale.h"

#include "core/html/List.h"
#include "core/html/StringStreamTag.h"
#include "core/html/Table.h"
#include "core/html/Tag.h"
#include "core/html/Text.h"

namespace Qel::Prydon
{
   namespace
   {
      using Html::StringStreamTag;
      using Html::Table;
      using Html::Tag;
      using Html::Text;

      // A stream tag writing as the user's locale does.
      SharedPtr<StringStreamTag> user_stream_tag(char const *name)
      {
         SharedPtr<StringStreamTag> rtn(new StringStreamTag(name));
         // Set before anything is written, so that numbers and dates streamed into the tag follow
         // the user's format.
         rtn->imbue(Expression::get_user_locale());
         return rtn;
      }

      // The text may carry markup of its own, as the table headings do. The name is that of the
      // enclosing tag, empty for none.
      Tag::value_type raw_text(StrAsc const &text, char const *name = "")
      { return Tag::value_type(new Text(text, name, true)); }

      // The component's display text, its characters hidden for a password
      // or a private key, with "<" and ">" escaped (an "&" stays as it is).
      Tag::value_type value_cell(SettingComp::CompBase const &comp, bool rule_before)
      {
         // Serves twice: first to collect the component's text, then to hold the finished cell
         // content.
         auto cell = user_stream_tag("");
         comp.format(*cell, true);
         StrAsc const &text = cell->str();
         bool const masked = comp.is_secret();
         StrAsc value;
         // Added ahead of the loop, so that its own angle brackets are not escaped.
         if(rule_before)
            value.append("<hr>");
         for(std::uint32_t i = 0; i < text.length(); ++i)
         {
            char const c = text[i];
            // Tested first, so an angle bracket in a secret also becomes one star. The number of
            // stars equals the length of the text.
            if(masked)
               value.append_char('*');
            else if(c == '<')
               value.append("&lt;");
            else if(c == '>')
               value.append("&gt;");
            else
               value.append_char(c);
         }
         // Put back only after the loop, because text can refer to the cell's own string. A value
         // of 5 characters with one angle bracket comes back with 8.
         cell->str(value);
         return cell;
      }

      // Adds one row to the report table: the setting's name and a nested table with a heading row
      // and one row per repeat level.
      void add_repeated(Table &table, Setting const &setting)
      {
         SharedPtr<SettingDesc> const desc = setting.get_desc();
         table.add_row();
         table.add_tag(raw_text(desc->get_name(), "b"));
         SharedPtr<Table> levels(new Table);
         table.add_tag(levels);
         for(auto comp_desc = desc->comps_begin(); comp_desc != desc->comps_end(); ++comp_desc)
            levels->add_tag(raw_text((*comp_desc)->get_name(), "b"));
         bool first = true;
         std::uint32_t level = 0;
         for(auto comp = setting.comps_begin(); comp != setting.comps_end(); ++comp)
         {
            std::uint32_t const comp_level = (*comp)->get_repeat_level();
            // Levels 0, 0, 1, 1 give two rows, provided the components of a level stand together.
            // Without the flag, values of level 0 would run on in the heading row, as level starts
            // at 0.
            if(first || comp_level != level)
               levels->add_row();
            first = false;
            level = comp_level;
            levels->add_tag(value_cell(**comp, comp_level == 0));
         }
      }
   }

   // Builds all parts first and adds them to the container at the end, so an exception while
   // formatting a value leaves the container as it was.
   void ConfigSummary::format_html(Html::Tag &container) const
   {
      auto heading = user_stream_tag("h2");
      *heading << "Configuration of " << model_no;
      // 0 stands for no known serial number and is left out.
      if(serial_no != 0)
         *heading << ", " << serial_no;

      auto date_line = user_stream_tag("p");
      *date_line << "Configured on: ";
      time_stamp.format(*date_line, "%#c<br>");

      // Stays null when there are no errors, which later leaves out both the list and its
      // separator.
      Tag::value_type error_frame;
      if(!errors.empty())
      {
         error_frame.bind(new Tag("font"));
         error_frame->set_attribute("color", "red");
         Tag::value_type list(new Html::List(false));
         error_frame->add_tag(list);
         for(auto const &error: errors)
            list->add_tag(raw_text(error));
      }

      SharedPtr<Table> table(new Table);
      table->set_attribute("border", "1");
      table->add_tag(raw_text("<b>Setting Name</b>"));
      table->add_tag(raw_text("<b>Setting Value</b>"));
      for(auto const &setting: settings)
      {
         // A setting that does not repeat gets one row per component, under the component's name.
         // Others go into a nested table under the setting's name.
         if(setting->get_desc()->get_repeat_count() == 1)
         {
            for(auto comp = setting->comps_begin(); comp != setting->comps_end(); ++comp)
            {
               table->add_row();
               table->add_tag(raw_text((*comp)->get_name(), "b"));
               table->add_tag(value_cell(**comp, false));
            }
         }
         else
            add_repeated(*table, *setting);
      }

      container.add_tag(heading);
      container.add_tag(date_line);
      container.add_tag(raw_text("<hr><br>"));
      if(error_frame.get_rep() != nullptr)
      {
         container.add_tag(error_frame);
         container.add_tag(raw_text("<hr><br>"));
      }
      container.add_tag(table);
   }
}
