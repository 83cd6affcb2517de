/*
 * Writes a tree of tags as markup, to narrow or wide streams through the same templates. A parent
 * calls format_start on each child and, if that returns true, format_children and format_end;
 * these are virtual, so tags with their own text fit into the same walk. The overloads of put()
 * hide the difference between the stream types.
 */
#include "core/html/Tag.h"

#include "core/StrUni.h"

#include <ostream>

namespace Qel
{
   namespace Html
   {
      namespace
      {
         void put(std::ostream &out, StrAsc const &text)
         {
            out.write(text.c_str(), static_cast<std::streamsize>(text.length()));
         }

         // Decodes the whole string at once, so a multi-byte UTF-8 character is never cut in two.
         void put(std::wostream &out, StrAsc const &text)
         {
            StrUni wide;
            wide.append_utf8(text.c_str(), text.length());
            out.write(wide.contents(), static_cast<std::streamsize>(wide.length()));
         }

         void put(std::ostream &out, char const *text)
         {
            out << text;
         }

         // Widens byte by byte, which is right for ASCII only; it is meant for the markup literals
         // here. Other text must go through the StrAsc overload.
         void put(std::wostream &out, char const *text)
         {
            for(; *text; ++text)
               out.put(static_cast<wchar_t>(*text));
         }

         template <class Stream>
         void line_break(Stream &out)
         {
            out.put(static_cast<typename Stream::char_type>('\n'));
            out.flush();
         }

         // A block tag "ul" comes out as newline, <ul>, newline; an inline "td" as just <td>.
         // Attributes follow the map's order, not the order in which they were set.
         template <class Stream>
         bool start_tag(Stream &out, StrAsc const &name, bool is_inline, Tag::attributes_type const &attributes)
         {
            // Checked before any output, so that false really means nothing was written.
            if(name.length() == 0)
               return false;
            if(!is_inline)
               line_break(out);
            put(out, "<");
            put(out, name);
            for(auto const &attr : attributes)
            {
               put(out, " ");
               put(out, attr.first);
               put(out, "=\"");
               put(out, attr.second);
               put(out, "\"");
            }
            put(out, ">");
            if(!is_inline)
               line_break(out);
            return true;
         }

         // Does not check the name: callers must have had true from start_tag or have checked it
         // themselves.
         template <class Stream>
         void end_tag(Stream &out, StrAsc const &name, bool is_inline)
         {
            if(!is_inline)
               line_break(out);
            put(out, "</");
            put(out, name);
            put(out, ">");
            if(!is_inline)
               line_break(out);
         }

         // Recurses through format_children, so the depth of the tree is the depth of the calls. A
         // false result skips the child's whole subtree.
         template <class Stream>
         void children_of(Stream &out, Tag::children_type const &children)
         {
            for(auto const &child : children)
            {
               if(child->format_start(out))
               {
                  child->format_children(out);
                  child->format_end(out);
               }
            }
         }
      }

      char const *Tag::invalid_tag_operation::what() const noexcept
      {
         return "An invalid operation was attempted on a tag";
      }

      Tag::Tag(StrAsc const &name_, bool inline_):
         name(name_),
         is_inline(inline_)
      { }

      Tag::~Tag()
      { }

      // Setting a name again replaces the value but keeps the first spelling of the key: Width set
      // to 1 and then WIDTH set to 2 is written as Width="2".
      void Tag::set_attribute(StrAsc const &name_, StrAsc const &value)
      {
         attributes[name_] = value;
      }

      Tag::value_type Tag::add_tag(StrAsc const &name_, bool inline_)
      {
         value_type rtn(new Tag(name_, inline_));
         // A virtual call, so a derived class decides where the new tag goes; a List, for example,
         // puts it in an item.
         add_tag(rtn);
         return rtn;
      }

      Tag::value_type Tag::add_tag(value_type child)
      {
         children.push_back(child);
         return child;
      }

      bool Tag::format_start(std::wostream &out) { return start_tag(out, name, is_inline, attributes); }
      bool Tag::format_start(std::ostream &out) { return start_tag(out, name, is_inline, attributes); }
      void Tag::format_children(std::wostream &out) { children_of(out, children); }
      void Tag::format_children(std::ostream &out) { children_of(out, children); }
      void Tag::format_end(std::wostream &out) { end_tag(out, name, is_inline); }
      void Tag::format_end(std::ostream &out) { end_tag(out, name, is_inline); }

      // Drops the result of start_tag, as a nameless tag still has its text to write.
      void Tag::write_named_start(std::wostream &out) { start_tag(out, name, is_inline, attributes); }
      void Tag::write_named_start(std::ostream &out) { start_tag(out, name, is_inline, attributes); }

      // Needs its own check of the name, because the tags using it return true from format_start
      // even without one.
      void Tag::write_named_end(std::wostream &out)
      {
         if(name.length() != 0)
            end_tag(out, name, is_inline);
      }

      void Tag::write_named_end(std::ostream &out)
      {
         if(name.length() != 0)
            end_tag(out, name, is_inline);
      }

      void Tag::write_raw(std::wostream &out, StrAsc const &text) { put(out, text); }
      void Tag::write_raw(std::ostream &out, StrAsc const &text) { put(out, text); }
   }
}
