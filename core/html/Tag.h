#ifndef CORE_HTML_TAG_H
#define CORE_HTML_TAG_H

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <exception>
#include <iosfwd>
#include <list>
#include <map>

namespace Qel
{
   namespace Html
   {
      // One HTML tag with attributes and child tags, written to a narrow or a
      // wide stream by format_start, format_children and format_end in turn.
      // A tag without a name writes nothing, its children included. Tags are
      // held by SharedPtr and not copied; a tree is built and written on one
      // thread.
      class Tag
      {
      public:
         typedef SharedPtr<Tag> value_type;
         typedef std::list<value_type> children_type;
         // StrAsc's operator< ignores case: Width and WIDTH are one attribute
         typedef std::map<StrAsc, StrAsc> attributes_type;

         class invalid_tag_operation: public std::exception
         {
         public:
            char const *what() const noexcept override;
         };

         explicit Tag(StrAsc const &name = StrAsc(), bool inline_ = false);
         Tag(Tag const &) = delete;
         Tag &operator=(Tag const &) = delete;
         virtual ~Tag();

         // The value is written as stored, without escaping.
         virtual void set_attribute(StrAsc const &name, StrAsc const &value);

         // Makes a tag, adds it through add_tag(child) and returns the new tag.
         virtual value_type add_tag(StrAsc const &name, bool inline_ = false);

         // Appends the child; returns the child.
         virtual value_type add_tag(value_type child);

         // Write the start tag and return true; write nothing and return false
         // when the name is empty.
         virtual bool format_start(std::wostream &out);
         virtual bool format_start(std::ostream &out);
         virtual void format_children(std::wostream &out);
         virtual void format_children(std::ostream &out);
         virtual void format_end(std::wostream &out);
         virtual void format_end(std::ostream &out);

         StrAsc const &get_name() const { return name; }
         bool get_inline() const { return is_inline; }
         children_type const &get_children() const { return children; }
         attributes_type const &get_attributes() const { return attributes; }

      protected:
         // For the tags that hold a text of their own: the start and end tags
         // come out only when the tag has a name.
         void write_named_start(std::wostream &out);
         void write_named_start(std::ostream &out);
         void write_named_end(std::wostream &out);
         void write_named_end(std::ostream &out);

         // UTF-8 text as it is (decoded for a wide stream).
         static void write_raw(std::wostream &out, StrAsc const &text);
         static void write_raw(std::ostream &out, StrAsc const &text);

         children_type children;
         attributes_type attributes;
         StrAsc name;
         bool is_inline;
      };
   }
}

#endif
