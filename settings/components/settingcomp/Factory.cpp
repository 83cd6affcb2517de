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

      struct keyword_type
      {
         std::wstring_view keyword;
         DescBase *(*maker)();
      };

      keyword_type const keywords[] = {
         { L"int1", &make<CompScalarDesc<std::int8_t>> },
         { L"uint1", &make<CompScalarDesc<std::uint8_t>> },
         { L"int2", &make<CompScalarDesc<std::int16_t>> },
         { L"uint2", &make<CompScalarDesc<std::uint16_t>> },
         { L"int4", &make<CompScalarDesc<std::int32_t>> },
         { L"uint4", &make<CompScalarDesc<std::uint32_t>> },
         { L"float", &make<CompScalarDesc<float>> },
         { L"double", &make<CompScalarDesc<double>> },
         { L"enum", &make<CompEnumDesc> },
         { L"enumi4", &make<CompEnumI4Desc> },
         { L"enumi2", &make<CompEnumI2Desc> },
         { L"bool", &make<CompScalarDesc<bool>> },
         { L"string", &make<StringCompDesc> },
         { L"choice", &make<ChoiceCompDesc> },
         { L"bitfield", &make<BitfieldDesc> },
         { L"ipaddr", &make<CompIpAddrDesc> },
         { L"tls-private-key", &make<TlsKeyDesc> },
         { L"tls-certificate", &make<TlsCertificateDesc> },
         { L"md-float-array", &make<MdFloatArrayDesc> },
         { L"ssid", &make<CompSsidDesc> },
         { L"ipaddr6", &make<CompIpAddr6Desc> },
         { L"serial-no", &make<CompSerialNoDesc> },
      };
   }

   SharedPtr<DescBase> Factory::create_desc(StrUni const &keyword)
   {
      // a library asks once per component: the length rules out most
      for(auto const &entry: keywords)
         if(keyword.length() == entry.keyword.size() &&
            keyword.compare(entry.keyword.data(), static_cast<std::uint32_t>(entry.keyword.size()), false) == 0)
            return SharedPtr<DescBase>(entry.maker());
      return SharedPtr<DescBase>();
   }
}
