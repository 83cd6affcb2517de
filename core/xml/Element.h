#ifndef CORE_XML_ELEMENT_H
#define CORE_XML_ELEMENT_H

#include "core/NodePool.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "core/StrBin.h"
#include "core/StrUni.h"
#include "core/xml/ChildAllocator.h"

#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>
#include <string_view>
#include <type_traits>
#include <new>

namespace Qel
{
   class LgrDate;
   class MsgExcept;

   namespace Xml
   {
      class OElementBuff;
      class PackedAttributes;

      // One XML element: name, attributes, children, text (cdata) and a link to
      // its parent. Names compare without regard to letter case. Elements are
      // held by SharedPtr and never copied. Not safe for concurrent use, not
      // even by readers only: the first look at the attributes or the text of
      // an element read from a stream unpacks them. A tree read from a stream
      // lives in an arena of its own and is released in place; elements of it
      // kept elsewhere live on as any others do.
      class Element
      {
      public:
         typedef SharedPtr<Element> value_type;
         // The nodes come from NodePool, or from the arena of the reading
         // that made them: a document is many small blocks.
         typedef std::list<value_type, ChildAllocator<value_type>> elements_type;
         typedef elements_type::iterator iterator;
         typedef elements_type::const_iterator const_iterator;
         // StrUni's operator< ignores case, so Name and NAME are one attribute
         typedef std::map<StrUni, StrUni, std::less<StrUni>, NodeAllocator<std::pair<StrUni const, StrUni>>>
            attributes_type;
         typedef attributes_type::iterator attr_iterator;

         // (inline: a reading makes a great many)
         Element():
            packed(nullptr),
            parent(nullptr),
            packed_text(nullptr),
            packed_text_length(0),
            use_cdata(false),
            in_arena(false),
            nodes_in_arena(false),
            owned(nullptr),
            attributes(nullptr),
            cdata(nullptr)
         { }
         explicit Element(StrUni const &name, StrUni const &cdata = StrUni());
         Element(Element const &) = delete;
         Element &operator=(Element const &) = delete;

         // Detaches the children before releasing them, so that a child kept
         // elsewhere survives with a null parent.
         virtual ~Element();

         // Writes the element and everything under it as XML text; the stream's
         // state reports write failures.
         virtual void output(
            std::ostream &out, bool indent = true, int level = 0, bool crlf = true, bool declaration = false);

         // Replaces the element by the document read from the stream, stopping
         // right after the root's end tag. Throws ParsingError.
         virtual void input(std::istream &in);

         // tree
         value_type add_element(StrUni const &name, StrUni const &cdata = StrUni());
         value_type add_child(value_type child);
         iterator begin() { return children.begin(); }
         iterator end() { return children.end(); }
         const_iterator begin() const { return children.begin(); }
         const_iterator end() const { return children.end(); }
         elements_type::size_type size() const { return children.size(); }
         bool empty() const { return children.empty(); }
         Element *get_parent() const { return parent; }
         iterator find(StrUni const &name, std::uint32_t index = 0, StrUni const &name_space = StrUni());
         value_type find_elem(
            StrUni const &name, std::uint32_t index = 0, bool create = false, StrUni const &name_space = StrUni());
         bool operator==(Element const &other) const;
         bool operator!=(Element const &other) const { return !(*this == other); }

         // name and text
         StrUni const &get_name() const { return name; }
         void set_name(StrUni const &name_) { name = name_; }
         StrUni const &get_cdata_wstr() const { return text(); }
         void set_cdata_wstr(StrUni const &text_) { replaced_text() = text_; }
         StrAsc get_cdata_str() const;
         void set_cdata_str(StrAsc const &text);
         bool get_use_cdata() const { return use_cdata; }
         void set_use_cdata(bool value) { use_cdata = value; }

         // attributes
         attributes_type const &get_attributes() const { return unpacked(); }
         attr_iterator attr_begin() { return unpacked().begin(); }
         attr_iterator attr_end() { return unpacked().end(); }
         StrUni &attribute(StrUni const &name, StrUni const &name_space = StrUni());
         bool has_attribute(StrUni const &name, StrUni const &name_space = StrUni()) const;
         attr_iterator find_attribute(StrUni const &name, StrUni const &name_space = StrUni());
         // Copies the attribute's value into value; false, leaving value as
         // it was, when there is none. Unlike attribute() it makes nothing,
         // and the attributes of a read element stay packed.
         bool get_attr_value(StrUni const &name, StrUni &value) const;
         void remove_attribute(StrUni const &name, StrUni const &name_space = StrUni());
         // Calls visit(name, value) for each attribute, both as UTF-8 (each
         // unit encoded as StrUni::to_utf8 encodes it) in views that live
         // only for the call, without unpacking a read element's attributes:
         // a reader of several attributes looks once, not once a name, and
         // copies only what it keeps. In no promised order; a name the
         // element holds more than once (letter case aside) may come more
         // than once, the value get_attr_value gives coming last. visit must
         // not change the element's attributes.
         template <class Visit>
         void for_each_attribute(Visit &&visit) const
         {
            visit_attributes(
               [](void *context, std::string_view name_, std::string_view value) {
                  (*static_cast<std::remove_reference_t<Visit> *>(context))(name_, value);
               },
               const_cast<void *>(static_cast<void const *>(&visit)));
         }
         void set_attr_wstr(StrUni const &name, StrUni const &value);

         // Typed attribute reads go through attribute(), so an absent attribute
         // is created empty; numbers fail with MsgExcept.
         StrAsc get_attr_str(StrUni const &name, StrUni const &name_space = StrUni());
         bool get_attr_bool(StrUni const &name, StrUni const &name_space = StrUni());
         std::int8_t get_attr_int1(StrUni const &name, StrUni const &name_space = StrUni());
         std::uint8_t get_attr_uint1(StrUni const &name, StrUni const &name_space = StrUni());
         std::int16_t get_attr_int2(StrUni const &name, StrUni const &name_space = StrUni());
         std::uint16_t get_attr_uint2(StrUni const &name, StrUni const &name_space = StrUni());
         std::int32_t get_attr_int4(StrUni const &name, StrUni const &name_space = StrUni());
         std::uint32_t get_attr_uint4(StrUni const &name, StrUni const &name_space = StrUni());
         std::int64_t get_attr_int8(StrUni const &name, StrUni const &name_space = StrUni());
         float get_attr_float(StrUni const &name, StrUni const &name_space = StrUni());
         double get_attr_double(StrUni const &name, StrUni const &name_space = StrUni());
         // The error of those reads for the attribute of that name.
         MsgExcept attribute_error(StrUni const &name) const;
         // LgrDate::from_str of the value; throws its "Unknown date format"
         LgrDate get_attr_lgrdate(StrUni const &name, StrUni const &name_space = StrUni());
         // decode_password of the value: the password's UTF-8 form
         StrAsc get_attr_encrypted(StrUni const &name, StrUni const &name_space = StrUni());

         void set_attr_str(StrAsc const &value, StrUni const &name);
         void set_attr_bool(bool value, StrUni const &name);
         void set_attr_int1(std::int8_t value, StrUni const &name);
         void set_attr_uint1(std::uint8_t value, StrUni const &name);
         void set_attr_int2(std::int16_t value, StrUni const &name);
         void set_attr_uint2(std::uint16_t value, StrUni const &name);
         void set_attr_int4(std::int32_t value, StrUni const &name);
         void set_attr_uint4(std::uint32_t value, StrUni const &name);
         void set_attr_int8(std::int64_t value, StrUni const &name);
         void set_attr_float(float value, StrUni const &name);
         void set_attr_double(double value, StrUni const &name);
         void set_attr_lgrdate(LgrDate const &value, StrUni const &name);
         void set_attr_encrypted(StrUni const &value, StrUni const &name);

         // typed text
         bool get_cdata_bool() const;
         void set_cdata_bool(bool value);
         std::int8_t get_cdata_int1() const;
         std::uint8_t get_cdata_uint1() const;
         std::int16_t get_cdata_int2() const;
         std::uint16_t get_cdata_uint2() const;
         std::int32_t get_cdata_int4() const;
         std::uint32_t get_cdata_uint4() const;
         std::int64_t get_cdata_int8() const;
         float get_cdata_float() const;
         double get_cdata_double() const;
         void set_cdata_int1(std::int8_t value);
         void set_cdata_uint1(std::uint8_t value);
         void set_cdata_int2(std::int16_t value);
         void set_cdata_uint2(std::uint16_t value);
         void set_cdata_int4(std::int32_t value);
         void set_cdata_uint4(std::uint32_t value);
         void set_cdata_int8(std::int64_t value);
         void set_cdata_float(float value);
         void set_cdata_double(double value);
         LgrDate get_cdata_lgrdate() const;
         void set_cdata_lgrdate(LgrDate const &value);
         StrAsc get_cdata_encrypted() const;
         void set_cdata_encrypted(StrUni const &value);

         // The bytes in Base64, a line feed after every 64 characters.
         void set_cdata_base64(void const *bytes, std::uint32_t length);

         // Bytes as two lower-case hexadecimal digits each. get_cdata_hex
         // throws MsgExcept "Invalid binary content"; bytes read before the
         // fault stay in out.
         void get_cdata_hex(StrBin &out) const;
         void set_cdata_hex(StrBin const &bytes);

         // namespaces
         StrUni qualified_name(StrUni const &name, StrUni const &name_space) const;
         StrUni get_namespace_uri(StrUni const &name) const;

      private:
         friend class OElementBuff;
         // The state machine of input, defined where input is.
         class Reader;
         // The output of a tree, defined where output is.
         class Writer;

         template <class T>
         T read_attr(StrUni const &name_, StrUni const &name_space);
         template <class T>
         void write_attr(T value, StrUni const &name_);
         template <class T>
         T read_cdata() const;
         template <class T>
         void write_cdata(T value);

         // The map and the wide text are made when first needed, so that a
         // tree read from a document has none of them until someone asks;
         // once made they stay where they are while the element lives.
         template <class T>
         static T *make_part()
         { return new(NodePool::allocate_any(sizeof(T))) T; }
         template <class T>
         static void free_part(T *part) noexcept
         {
            part->~T();
            NodePool::release_any(part, sizeof(T));
         }

         // The map, made from the packed attributes a reading left when
         // they are first asked for.
         attributes_type &unpacked() const
         {
            if(packed != nullptr)
               unpack();
            return attribute_map();
         }
         void unpack() const;
         void visit_attributes(void (*visit)(void *, std::string_view, std::string_view), void *context) const;
         // The map as it stands, made empty if it never was.
         attributes_type &attribute_map() const
         {
            if(attributes == nullptr)
               attributes = make_part<attributes_type>();
            return *attributes;
         }
         // Whether the map holds anything, without making it.
         bool map_empty() const
         { return attributes == nullptr || attributes->empty(); }

         // The text as a wide string, made from the packed text a reading
         // left when it is first asked for.
         StrUni &text() const
         {
            if(cdata == nullptr)
               unpack_text();
            return *cdata;
         }
         void unpack_text() const;
         // The text about to be replaced: the packed text is dropped unread.
         StrUni &replaced_text()
         {
            if(cdata == nullptr)
            {
               cdata = make_part<StrUni>();
               packed_text_length = 0;
            }
            return *cdata;
         }
         // Whether two texts compare equal as StrUni's == has it.
         static bool same_text(Element const &a, Element const &b);
         bool text_empty() const
         { return cdata != nullptr ? cdata->length() == 0 : packed_text_length == 0; }

         // Releases the children, taking apart in place those that came
         // from an arena and are held by nothing else.
         void release_children() noexcept;
         // What the element owns outside its arena goes, and it holds no
         // arena of its own any more.
         void release_own() noexcept;
         // The same for one taken apart in place, whose block nobody reads
         // again.
         void release_taken_apart() noexcept;

         // What a release touches comes first, near the shared pointer's count.
         mutable PackedAttributes *packed;
         Element *parent;
         elements_type children;
         // the text as read, in the packed form (PackedText.h), while the
         // wide text is not made
         mutable char const *packed_text;
         mutable std::uint32_t packed_text_length;
         bool use_cdata;
         // the element's block lies in the arena of a reading
         bool in_arena;
         // the nodes of its children all come from an arena
         bool nodes_in_arena;
         // the arena the last reading into this element filled, which holds
         // its packed text and attributes and its children's blocks
         NodePool::Arena *owned;
         mutable attributes_type *attributes;
         // the wide text, which wins over the packed text once made
         mutable StrUni *cdata;
         StrUni name;
      };

      // Writes text escaped as ASCII with character references.
      void write_escaped(std::ostream &out, StrUni const &text);

      // Append the bytes with character references replaced; throw
      // std::invalid_argument "invalid XML entity".
      void decode_entities(StrUni &out, char const *bytes, std::uint32_t length);
      void decode_entities(StrAsc &out, char const *bytes, std::uint32_t length);
   }
}

#endif
