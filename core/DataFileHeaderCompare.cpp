#include "core/DataFileHeaderCompare.h"

#include "core/CsvRec.h"
#include "core/IBuffStream.h"
#include "core/MsgExcept.h"
#include "core/PositionalFormat.h"
#include "core/SharedPtr.h"
#include "core/StrUni.h"
#include "core/UtilsStrings.h"
#include "core/xml/Element.h"

#include <exception>
#include <string_view>

namespace Qel
{
   using namespace UtilsStrings;

   namespace
   {
      [[noreturn]] void fail(strings_id_type id)
      { throw MsgExcept(get(id).c_str()); }

      StrAsc format_text(strings_id_type id, StrAsc const &arg)
      { return format_positional(get(id), { arg.c_str() }); }

      // Names, units and processing strings are compared as Unicode.
      bool same_text(StrAsc const &a, StrAsc const &b)
      { return StrUni(a, true) == StrUni(b, true); }

      void note(int &result, int code, StrAsc *message, StrAsc const &text)
      {
         result = code;
         append_with_comma(message, text);
      }

      int failed(StrAsc *message, std::exception const &e)
      {
         if(message)
            *message = e.what();
         return -3;
      }

      // Both environment lines need the fields and the format's tag.
      void read_environment(
         FILE *in,
         std::istream &target,
         CsvRec &file_line,
         CsvRec &expected_line,
         std::size_t min_fields,
         char const *tag)
      {
         file_line.read(in);
         expected_line.read(target);
         if(file_line.size() < min_fields || expected_line.size() < min_fields)
            fail(strid_bad_environment_fields);
         if(!(file_line[0] == tag) || !(expected_line[0] == tag))
            fail(strid_bad_file_type);
      }

      // The field-name lines must agree in count and, name by name, in text.
      void compare_names(CsvRec const &file_names, CsvRec const &expected_names)
      {
         if(file_names.size() != expected_names.size())
            fail(strid_columns_count_differs);
         for(std::size_t i = 0; i < file_names.size(); ++i)
         {
            if(!same_text(file_names[i], expected_names[i]))
               fail(strid_column_names_differ);
         }
      }

      // A units or processing line: the counts are checked before any column.
      void compare_column_strings(
         int &result,
         StrAsc *message,
         CsvRec const &names,
         CsvRec const &file_line,
         CsvRec const &expected_line,
         strings_id_type counts_text,
         strings_id_type columns_text,
         strings_id_type differ_text,
         bool skip_time_columns)
      {
         if(file_line.size() != expected_line.size())
            fail(counts_text);
         if(file_line.size() != names.size())
            fail(columns_text);
         for(std::size_t i = 0; i < names.size(); ++i)
         {
            if(skip_time_columns && (names[i] == "TIMESTAMP" || names[i] == "RECORD"))
               continue;
            if(!same_text(file_line[i], expected_line[i]))
               note(result, 3, message, format_text(differ_text, names[i]));
         }
      }

      int check_table_header(
         FILE *in,
         char const *expected,
         std::uint32_t expected_len,
         StrAsc *message,
         char const *tag,
         bool tob1)
      {
         int result = 1;
         try
         {
            IBuffStream target(expected, expected_len);
            CsvRec file_line, expected_line;
            read_environment(in, target, file_line, expected_line, 8, tag);
            for(std::uint32_t i = 2; i <= 6; ++i)
            {
               // model, serial number, OS version, program name, signature
               if(!(file_line[i] == expected_line[i]))
                  note(result, 2, message, get(static_cast<strings_id_type>(strid_model_numbers_differ + i - 2)));
            }
            if(!same_text(file_line[1], expected_line[1]))
               note(result, 3, message, get(strid_station_names_differ));
            if(!same_text(file_line[7], expected_line[7]))
               note(result, 3, message, get(strid_table_names_differ));

            CsvRec names, expected_names;
            names.read(in);
            expected_names.read(target);
            compare_names(names, expected_names);

            file_line.read(in);
            expected_line.read(target);
            compare_column_strings(
               result, message, names, file_line, expected_line,
               strid_units_count_differs, strid_units_count_vs_columns, strid_units_differ, !tob1);

            file_line.read(in);
            expected_line.read(target);
            compare_column_strings(
               result, message, names, file_line, expected_line,
               strid_process_count_differs, strid_process_count_vs_columns, strid_process_differs, !tob1);

            if(tob1)
            {
               file_line.read(in);
               expected_line.read(target);
               if(file_line.size() != expected_line.size())
                  fail(strid_data_types_count_differs);
               for(std::size_t i = 0; i < file_line.size(); ++i)
               {
                  if(!(file_line[i] == expected_line[i]))
                     fail(strid_data_types_differ);
               }
            }
         }
         catch(std::exception &e)
         {
            result = failed(message, e);
         }
         return result;
      }

      typedef SharedPtr<Xml::Element> element_handle;

      // Both sides must hold the named child; its text is compared.
      bool same_child_text(Xml::Element &file, Xml::Element &expected, StrUni const &name)
      {
         return file.find_elem(name)->get_cdata_wstr() == expected.find_elem(name)->get_cdata_wstr();
      }

      // An optional child differs when it is on one side only or its texts differ.
      bool optional_child_differs(Xml::Element &file, Xml::Element &expected, StrUni const &name)
      {
         auto const f = file.find(name);
         auto const e = expected.find(name);
         bool const in_file = f != file.end();
         bool const in_expected = e != expected.end();
         if(in_file != in_expected)
            return true;
         return in_file && !((*f)->get_cdata_wstr() == (*e)->get_cdata_wstr());
      }

      bool optional_attr_differs(Xml::Element &file, Xml::Element &expected, StrUni const &name)
      {
         bool const in_file = file.has_attribute(name);
         bool const in_expected = expected.has_attribute(name);
         if(in_file != in_expected)
            return true;
         return in_file && !(file.attribute(name) == expected.attribute(name));
      }

      StrUni attr_or_empty(Xml::Element &elem, StrUni const &name)
      {
         if(elem.has_attribute(name))
            return elem.attribute(name);
         return StrUni();
      }
   }

   int check_toaci1_header(FILE *in, char const *expected, std::uint32_t expected_len, StrAsc *message)
   {
      int result = 1;
      try
      {
         IBuffStream target(expected, expected_len);
         CsvRec file_line, expected_line;
         read_environment(in, target, file_line, expected_line, 3, "TOACI1");
         if(!same_text(file_line[1], expected_line[1]))
            note(result, 3, message, get(strid_station_names_differ));
         if(!same_text(file_line[2], expected_line[2]))
            note(result, 3, message, get(strid_table_names_differ));

         file_line.read(in);
         expected_line.read(target);
         compare_names(file_line, expected_line);
      }
      catch(std::exception &e)
      {
         result = failed(message, e);
      }
      return result;
   }

   int check_toa5_header(FILE *in, char const *expected, std::uint32_t expected_len, StrAsc *message)
   { return check_table_header(in, expected, expected_len, message, "TOA5", false); }

   int check_tob1_header(FILE *in, char const *expected, std::uint32_t expected_len, StrAsc *message)
   { return check_table_header(in, expected, expected_len, message, "TOB1", true); }

   int check_xml_header(FILE *in, char const *expected, std::uint32_t expected_len, StrAsc *message)
   {
      int result = 1;
      try
      {
         StrAsc head_text;
         read_xml_head(head_text, in);
         element_handle file_head(new Xml::Element(L"head"));
         {
            IBuffStream head_stream(head_text.c_str(), head_text.length());
            file_head->input(head_stream);
         }

         std::string_view const target_text(expected, expected_len);
         std::size_t const head_pos = target_text.find("<head");
         if(head_pos == std::string_view::npos)
            fail(strid_bad_target_header);
         element_handle expected_head(new Xml::Element(L"head"));
         {
            IBuffStream head_stream(expected + head_pos, expected_len - head_pos);
            expected_head->input(head_stream);
         }

         element_handle file_env(file_head->find_elem(L"environment"));
         element_handle expected_env(expected_head->find_elem(L"environment"));
         if(!same_child_text(*file_env, *expected_env, L"station-name"))
            note(result, 3, message, get(strid_station_names_differ));
         if(!same_child_text(*file_env, *expected_env, L"table-name"))
            note(result, 3, message, get(strid_table_names_differ));

         static struct { wchar_t const *name; int code; strings_id_type text; } const properties[] = {
            { L"model", 3, strid_model_numbers_differ },
            { L"serial-no", 2, strid_serial_numbers_differ },
            { L"os-version", 2, strid_os_versions_differ },
            { L"dld-name", 2, strid_program_names_differ },
            { L"dld-sig", 2, strid_program_sigs_differ }
         };
         for(auto const &p: properties)
         {
            if(optional_child_differs(*file_env, *expected_env, p.name))
               note(result, p.code, message, get(p.text));
         }

         element_handle file_fields(file_head->find_elem(L"fields"));
         element_handle expected_fields(expected_head->find_elem(L"fields"));
         if(file_fields->size() != expected_fields->size())
            fail(strid_columns_count_differs);
         auto e = expected_fields->begin();
         for(auto f = file_fields->begin(); f != file_fields->end(); ++f, ++e)
         {
            Xml::Element &file_col = **f;
            Xml::Element &expected_col = **e;
            StrUni const name = attr_or_empty(file_col, L"name");
            if(!(name == attr_or_empty(expected_col, L"name")))
               fail(strid_column_names_differ);
            if(!(attr_or_empty(file_col, L"type") == attr_or_empty(expected_col, L"type")))
               fail(strid_data_types_differ);
            StrAsc name_utf8;
            name.to_utf8(name_utf8);
            if(optional_attr_differs(file_col, expected_col, L"units"))
               note(result, 3, message, format_text(strid_units_differ, name_utf8));
            if(optional_attr_differs(file_col, expected_col, L"process"))
               note(result, 3, message, format_text(strid_process_differs, name_utf8));
         }
      }
      catch(std::exception &e)
      {
         result = failed(message, e);
      }
      return result;
   }

   void read_xml_head(StrAsc &head, FILE *in)
   {
      head.clear();
      auto next = [in]() -> int { return std::fgetc(in); };
      auto is_space = [](int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };

      // Outside the head: collect each tag name until the head's start tag.
      int c = next();
      while(true)
      {
         if(c == EOF)
            fail(strid_bad_xml_header);
         if(c != '<')
         {
            c = next();
            continue;
         }
         StrAsc name("<");
         c = next();
         while(c != EOF && c != '>' && !is_space(c))
         {
            name.append_char(static_cast<char>(c));
            c = next();
         }
         if(c != EOF && name == "<head")
         {
            head = name;
            head.append_char(static_cast<char>(c));
            break;
         }
      }

      // Inside the head: copy everything up to and including its end tag.
      bool pending = false;
      while(true)
      {
         if(!pending)
            c = next();
         pending = false;
         if(c == EOF)
            fail(strid_bad_xml_header);
         head.append_char(static_cast<char>(c));
         if(c != '<')
            continue;
         c = next();
         while(is_space(c))
         {
            head.append_char(static_cast<char>(c));
            c = next();
         }
         if(c != '/')
         {
            pending = true;
            continue;
         }
         StrAsc name("</");
         head.append_char('/');
         c = next();
         while(c != EOF && c != '>')
         {
            head.append_char(static_cast<char>(c));
            if(!is_space(c))
               name.append_char(static_cast<char>(c));
            c = next();
         }
         if(c == EOF)
            fail(strid_bad_xml_header);
         head.append_char('>');
         if(name == "</head")
            break;
      }
   }

   void append_with_comma(StrAsc *message, StrAsc const &text)
   {
      if(message == nullptr)
         return;
      if(message->length() > 0)
         message->append_char(',');
      *message += text;
   }
}
