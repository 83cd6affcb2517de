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

#include <cstdint>

#include <string_view>

namespace Qel::Prydon::SettingComp
{
   namespace
   {
      template <class Desc>
      DescBase *make()
      { return new Desc; }

      struct keyword_entry
      {
         std::wstring_view keyword;
         std::uint32_t type;
         DescBase *(*maker)();
      };

      keyword_entry const keywords[] = {
         { L"int1", type_int1, &make<CompScalarDesc<std::int8_t>> },
         { L"uint1", type_uint1, &make<CompScalarDesc<std::uint8_t>> },
         { L"int2", type_int2, &make<CompScalarDesc<std::int16_t>> },
         { L"uint2", type_uint2, &make<CompScalarDesc<std::uint16_t>> },
         { L"int4", type_int4, &make<CompScalarDesc<std::int32_t>> },
         { L"uint4", type_uint4, &make<CompScalarDesc<std::uint32_t>> },
         { L"float", type_float, &make<CompScalarDesc<float>> },
         { L"double", type_double, &make<CompScalarDesc<double>> },
         { L"enum", type_enum, &make<CompEnumDesc> },
         { L"enumi4", type_enumi4, &make<CompEnumI4Desc> },
         { L"enumi2", type_enumi2, &make<CompEnumI2Desc> },
         { L"bool", type_bool, &make<CompScalarDesc<bool>> },
         { L"string", type_string, &make<StringCompDesc> },
         { L"choice", type_choice, &make<ChoiceCompDesc> },
         { L"bitfield", type_bitfield, &make<BitfieldDesc> },
         { L"ipaddr", type_ipaddr, &make<CompIpAddrDesc> },
         { L"tls-private-key", type_tls_private_key, &make<TlsKeyDesc> },
         { L"tls-certificate", type_tls_certificate, &make<TlsCertificateDesc> },
         { L"md-float-array", type_md_float_array, &make<MdFloatArrayDesc> },
         { L"ssid", type_ssid, &make<CompSsidDesc> },
         { L"ipaddr6", type_ipaddr6, &make<CompIpAddr6Desc> },
         { L"serial-no", type_serial_no, &make<CompSerialNoDesc> },
      };

      // The table's entry of the keyword, null for none.
      keyword_entry const *find_keyword(StrUni const &keyword)
      {
         // a library asks once per component: the length rules out most
         for(auto const &entry: keywords)
            if(keyword.length() == entry.keyword.size() &&
               keyword.compare(entry.keyword.data(), static_cast<std::uint32_t>(entry.keyword.size()), false) == 0)
               return &entry;
         return nullptr;
      }
   }

   std::uint32_t Factory::keyword_type(StrUni const &keyword)
   {
      keyword_entry const *const entry = find_keyword(keyword);
      return entry == nullptr ? 0 : entry->type;
   }

   SharedPtr<DescBase> Factory::create_desc(StrUni const &keyword)
   {
      keyword_entry const *const entry = find_keyword(keyword);
      if(entry == nullptr)
         return SharedPtr<DescBase>();
      return SharedPtr<DescBase>(entry->maker());
   }
}
