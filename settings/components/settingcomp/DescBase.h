#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_DESCBASE_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_DESCBASE_H

#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"
#include "core/xml/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <list>

namespace Qel::Xml
{
   class Element;
}

namespace Qel::Prydon::SettingComp
{
   class AttributeNames;
   class AttributeReads;
   class CompBase;

   // Type codes of the component descriptions.
   enum type_code: std::uint32_t
   {
      type_uint1 = 1,
      type_uint2 = 2,
      type_uint4 = 3,
      type_int1 = 4,
      type_int2 = 5,
      type_int4 = 6,
      type_bool = 7,
      type_float = 8,
      type_double = 9,
      type_enum = 10,
      type_enumi4 = 11,
      type_enumi2 = 12,
      type_string = 13,
      type_choice = 14,
      type_bitfield = 15,
      type_ipaddr = 16,
      type_tls_private_key = 17,
      type_tls_certificate = 18,
      type_md_float_array = 19,
      type_ssid = 20,
      type_ipaddr6 = 21,
      type_serial_no = 22
   };

   // The description of one component of a device setting, read once from
   // its element of a device-description file and shared by every component
   // made from it. Not changed after read_xml.
   class DescBase
   {
   public:
      struct rule_type
      {
         StrAsc predicate;
         StrAsc message;
      };
      typedef std::list<rule_type> rules_type;

      explicit DescBase(std::uint32_t type_);
      virtual ~DescBase() = default;
      DescBase(DescBase const &) = delete;
      DescBase &operator=(DescBase const &) = delete;

      // A new component on this description; self is the pointer that holds
      // it, previous the component made just before in the same repeat level
      // (null for the first).
      virtual SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) = 0;

      // The common attributes and children; folder is that of the
      // device-description file. Derived readers call this first.
      virtual void read_xml(Xml::Element &elem, StrAsc const &folder);

      virtual bool has_range() const
      { return false; }
      virtual void format_max(std::ostream &) const
      { }
      virtual void format_min(std::ostream &) const
      { }
      virtual std::int32_t get_digits() const
      { return 0; }
      virtual bool is_password() const
      { return false; }

      StrAsc const &get_name() const
      { return name; }
      StrAsc const &get_description() const
      { return description; }
      bool get_description_is_url() const
      { return description_is_url; }
      StrAsc const &get_format_prefix() const
      { return format_prefix; }
      StrAsc const &get_format_postfix() const
      { return format_postfix; }
      StrAsc const &get_enable_expr() const
      { return enable_expr; }
      std::uint32_t get_type() const
      { return type; }
      bool get_read_only() const
      { return read_only; }
      rules_type const &get_validate_rules() const
      { return rules; }

   protected:
      // The attributes every description reads come first in the table of a
      // derived reader, its own from common_attr_count on, so that one look
      // at the element's attributes serves both readers.
      enum: std::uint32_t
      {
         name_attr,
         format_prefix_attr,
         format_postfix_attr,
         read_only_attr,
         common_attr_count
      };
      static AttributeNames const &common_names();

      // What read_xml reads, from a look made with a table that starts with
      // common_names(); a derived reader calls this first, then reads its own.
      void read_common(Xml::Element &elem, AttributeReads const &attrs, StrAsc const &folder);

      StrAsc name;
      StrAsc description;
      StrAsc format_prefix;
      StrAsc format_postfix;
      bool description_is_url;
      std::uint32_t type;
      StrAsc enable_expr;
      bool read_only;
      rules_type rules;
   };

   // Reads a boolean attribute only when the element has it; else false.
   bool read_optional_bool(Xml::Element &elem, StrUni const &name);

   // The attribute's text; empty when absent. Unlike the element's own
   // reader it adds no empty attribute, which keeps reading a large library
   // from making an allocation per absent attribute.
   StrAsc attr_text(Xml::Element &elem, StrUni const &name);

   // Numbers read as the element's own readers read them.
   using Xml::read_number;

   // The attribute read as that number; absent or not a number, it throws
   // the element's own reader's error (and, unlike that reader, adds no
   // empty attribute).
   template <class T>
   T attr_number(Xml::Element &elem, StrUni const &name);
}

#endif
