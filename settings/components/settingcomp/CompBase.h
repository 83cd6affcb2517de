#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPBASE_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPBASE_H

#include "settings/components/settingcomp/DescBase.h"
#include "settings/components/settingcomp/InvalidComponentConversion.h"

#include "expression/ExpressionHandler.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <iosfwd>
#include <list>

namespace Qel::Prydon
{
   class Message;
}

namespace Qel::Prydon::SettingComp
{
   // One typed value of a device setting. A value has three forms: its bytes
   // in device-configuration messages, its text (for_display true: what people
   // see and type; false: the plain form that files and expressions keep) and
   // the typed accessors. Setters and text input mark the component changed;
   // read and copy do not. A refused value leaves the component as it was.
   // Used on the GUI thread only.
   class CompBase
   {
   public:
      // A validation rule compiled by the settings' validation.
      struct comp_rule_type
      {
         SharedPtr<Expression::ExpressionHandler> handler;
         StrAsc message;
      };
      typedef std::list<comp_rule_type> rules_type;

      // SharedPtrException for DescBase when desc is null.
      explicit CompBase(SharedPtr<DescBase> const &desc_);
      virtual ~CompBase();
      CompBase(CompBase const &) = delete;
      CompBase &operator=(CompBase const &) = delete;

      virtual void read(SharedPtr<Message> const &message) = 0;
      virtual void write(SharedPtr<Message> const &message) = 0;
      virtual void format_wide(std::wostream &out, bool for_display) const = 0;
      virtual void format(std::ostream &out, bool for_display) const = 0;
      virtual void input(std::istream &in, bool for_display) = 0;

      // Each throws InvalidComponentConversion unless the type gives it.
      virtual std::uint8_t get_uint1() const;
      virtual void set_uint1(std::uint8_t value);
      virtual std::int16_t get_int2() const;
      virtual void set_int2(std::int16_t value);
      virtual std::uint16_t get_uint2() const;
      virtual void set_uint2(std::uint16_t value);
      virtual std::int32_t get_int4() const;
      virtual void set_int4(std::int32_t value);
      virtual std::uint32_t get_uint4() const;
      virtual void set_uint4(std::uint32_t value);
      virtual float get_float() const;
      virtual void set_float(float value);
      virtual double get_double() const;
      virtual void set_double(double value);

      // The plain form, written with the classic locale.
      virtual StrAsc format_str() const;
      // The plain form read from the text.
      virtual void input_str(StrAsc const &text);

      // Takes the value of a component made from the same description.
      virtual void copy(CompBase const &other) = 0;

      SharedPtr<DescBase> get_desc() const
      { return desc; }
      bool is_read_only() const;
      StrAsc const &get_name() const
      { return desc->get_name(); }
      StrAsc const &get_description() const
      { return desc->get_description(); }
      bool description_is_url() const
      { return desc->get_description_is_url(); }
      StrAsc const &get_format_prefix() const
      { return desc->get_format_prefix(); }
      StrAsc const &get_format_postfix() const
      { return desc->get_format_postfix(); }
      std::uint32_t get_type() const
      { return desc->get_type(); }
      StrAsc const &get_enable_expr() const
      { return desc->get_enable_expr(); }
      DescBase::rules_type const &get_validate_rules() const
      { return desc->get_validate_rules(); }
      bool has_range() const
      { return desc->has_range(); }
      void format_max(std::ostream &out) const
      { desc->format_max(out); }
      void format_min(std::ostream &out) const
      { desc->format_min(out); }
      std::int32_t get_digits() const
      { return desc->get_digits(); }
      bool is_password() const
      { return desc->is_password(); }
      // A secret that windows and reports hide: a password string or a TLS
      // private key.
      bool is_secret() const
      {
         std::uint32_t const type = get_type();
         return (type == type_string && is_password()) || type == type_tls_private_key;
      }

      bool has_changed() const
      { return changed; }
      void set_changed(bool changed_)
      { changed = changed_; }
      void set_read_only(bool read_only_)
      { read_only = read_only_; }
      std::uint32_t get_repeat_level() const
      { return repeat_level; }
      void set_repeat_level(std::uint32_t level)
      { repeat_level = level; }
      std::uint8_t get_major_version() const
      { return major_version; }
      std::uint8_t get_minor_version() const
      { return minor_version; }
      void set_versions(std::uint8_t major, std::uint8_t minor)
      {
         major_version = major;
         minor_version = minor;
      }
      rules_type &get_rules()
      { return rules; }

      // std::invalid_argument "Cannot copy unrelated component types" unless
      // other holds the same description object; else copy, then changed.
      void copy_from(CompBase const &other);

   protected:
      // other as the class T, which copy takes its value from;
      // std::invalid_argument "Cannot copy unrelated component types" when
      // it is of another class.
      template <class T>
      static T const &copy_source(CompBase const &other)
      {
         auto const *source = dynamic_cast<T const *>(&other);
         if(source == nullptr)
            throw_unrelated();
         return *source;
      }
      [[noreturn]] static void throw_unrelated();

      SharedPtr<DescBase> desc;
      bool changed;
      bool read_only;
      std::uint32_t repeat_level;
      std::uint8_t major_version;
      std::uint8_t minor_version;
      rules_type rules;
   };
}

#endif
