#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_STRINGCOMPDESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_STRINGCOMPDESC_H

#include "settings/components/settingcomp/DescBase.h"

#include <cstdint>

namespace Qel::Prydon::SettingComp
{
   // The description of a "string" component: the longest text in bytes,
   // an optional pattern the whole text must match, and editor hints.
   class StringCompDesc: public DescBase
   {
   public:
      explicit StringCompDesc(std::uint32_t type_ = type_string):
         DescBase(type_),
         length(0),
         multi_line(false),
         password(false),
         browse(false)
      { }

      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;

      // "length" is required (Qel::MsgExcept when missing or not a number).
      void read_xml(Xml::Element &elem, StrAsc const &folder) override;

      bool is_password() const override
      { return password; }
      virtual bool get_password() const
      { return password; }
      virtual bool get_browse() const
      { return browse; }

      std::uint32_t get_length() const
      { return length; }
      bool get_multi_line() const
      { return multi_line; }
      StrAsc const &get_validate() const
      { return validate; }

      // Whether the text fits the length and matches the whole pattern (an
      // ECMAScript regular expression; std::regex_error when it is not one).
      bool check(StrAsc const &text) const;

   protected:
      std::uint32_t length;
      StrAsc validate;
      bool multi_line;
      bool password;
      bool browse;
   };
}

#endif
