/*
 * Maps the element name of a component to its type code or to a new description object. Both
 * public functions go through find_keyword, which folds the name to lower case and searches one
 * constant table, so they agree on which names are known. Each table row carries the type code and
 * a pointer to the function that makes the matching description. A new component type therefore
 * needs a row here, and nothing else in this code changes unless its keyword is longer than the
 * present limit.
 */
#include "settings/components/settingcomp/Factory.h"

#include "settings/components/settingcomp/BitfieldDesc.h"
#include "settings/components/settingcomp/ChoiceCompDesc.h"
#include "settings/components/settingcomp/CompIpAddr6Desc.h"
#include "settings/components/settingcomp/CompIpAddrDesc.h"
#include "settings/components/settingcomp/CompEnumDesc.h"
#include "settings/components/settingcomp/CompScalarDesc.h"
#include "settings/components/settingcomp/CompSerialNoDesc.h"
#include "settings/components/settingcomp/CompSsidDesc.h"
#include "settings/components/settingcomp/MdFloatArrayDesc.h"
#include "settings/components/settingcomp/TlsCertificateDesc.h"
#include "settings/components/settingcomp/TlsKeyDesc.h"

#include "core/Ascii.h"

#include <cstdint>
#include <string_view>

namespace Qel::Prydon::SettingComp
{
   namespace
   {
      // the description and its count in one block, from NodePool: a
      // library makes one a component
      template <class Desc>
      SharedPtr<DescBase> make()
      { return make_shared_ptr<Desc>(); }

      // The maker is a plain function pointer to an instance of make, so the type code can be
      // looked up without creating a description.
      struct keyword_entry
      {
         std::string_view keyword;
         std::uint32_t type;
         SharedPtr<DescBase> (*maker)();
      };

      // Keywords must be written in lower case, because only the name asked for is folded. The
      // type code should equal the one the description passes to DescBase, as with type_ssid and
      // CompSsidDesc; otherwise keyword_type and get_type would disagree.
      keyword_entry const keywords[] = {
         { "int1", type_int1, &make<CompScalarDesc<std::int8_t>> },
         { "uint1", type_uint1, &make<CompScalarDesc<std::uint8_t>> },
         { "int2", type_int2, &make<CompScalarDesc<std::int16_t>> },
         { "uint2", type_uint2, &make<CompScalarDesc<std::uint16_t>> },
         { "int4", type_int4, &make<CompScalarDesc<std::int32_t>> },
         { "uint4", type_uint4, &make<CompScalarDesc<std::uint32_t>> },
         { "float", type_float, &make<CompScalarDesc<float>> },
         { "double", type_double, &make<CompScalarDesc<double>> },
         { "enum", type_enum, &make<CompEnumDesc> },
         { "enumi4", type_enumi4, &make<CompEnumI4Desc> },
         { "enumi2", type_enumi2, &make<CompEnumI2Desc> },
         { "bool", type_bool, &make<CompScalarDesc<bool>> },
         { "string", type_string, &make<StringCompDesc> },
         { "choice", type_choice, &make<ChoiceCompDesc> },
         { "bitfield", type_bitfield, &make<BitfieldDesc> },
         { "ipaddr", type_ipaddr, &make<CompIpAddrDesc> },
         { "tls-private-key", type_tls_private_key, &make<TlsKeyDesc> },
         { "tls-certificate", type_tls_certificate, &make<TlsCertificateDesc> },
         { "md-float-array", type_md_float_array, &make<MdFloatArrayDesc> },
         { "ssid", type_ssid, &make<CompSsidDesc> },
         { "ipaddr6", type_ipaddr6, &make<CompIpAddr6Desc> },
         { "serial-no", type_serial_no, &make<CompSerialNoDesc> },
      };

      // The length of "tls-private-key" and "tls-certificate". It also sizes the buffer for the
      // folded name, so a longer keyword in the table would never be found until this is raised.
      constexpr std::size_t longest_keyword = 15;

      // The table's entry of the keyword, null for none.
      keyword_entry const *find_keyword(StrUni const &keyword)
      {
         // a library asks once per component: folded once to lower case (a
         // to z only, as the comparison folds), then compared whole
         std::uint32_t const length = keyword.length();
         // Refusing the empty name here lets the search below look at folded[0], and the upper
         // limit keeps the loop inside the buffer.
         if(length == 0 || length > longest_keyword)
            return nullptr;
         char folded[longest_keyword];
         wchar_t const *const units = keyword.contents();
         for(std::uint32_t i = 0; i < length; ++i)
         {
            // no other unit equals a character of a keyword
            if(static_cast<std::uint32_t>(units[i]) > 0x7F)
               return nullptr;
            // The cast loses nothing after the test above. Without that test, unit 0x173 would be
            // cut to 0x73, an "s", and could match a keyword.
            folded[i] = Ascii::to_lower(static_cast<char>(units[i]));
         }
         std::string_view const wanted(folded, length);
         // length and first letter rule out all but one or two
         for(auto const &entry: keywords)
            if(entry.keyword.size() == length && entry.keyword[0] == folded[0] && entry.keyword == wanted)
               return &entry;
         return nullptr;
      }
   }

   std::uint32_t Factory::keyword_type(StrUni const &keyword)
   {
      keyword_entry const *const entry = find_keyword(keyword);
      // 0 cannot be mistaken for a type, since the type codes start at 1.
      return entry == nullptr ? 0 : entry->type;
   }

   SharedPtr<DescBase> Factory::create_desc(StrUni const &keyword)
   {
      keyword_entry const *const entry = find_keyword(keyword);
      if(entry == nullptr)
         return SharedPtr<DescBase>();
      // Each call makes a separate object that holds only its constructor's values; read_xml has
      // to fill it before it describes anything.
      return entry->maker();
   }
}
