/*
 * Turns the XML description of a device model into the members and catalogues of a DeviceDesc.
 * Both constructors go through read_stream, which parses the document into an element tree and
 * hands the root to read_xml. That method reads the root's attributes first and then walks the
 * children, giving setting-catalog elements to new SettingCatalog objects and os-config elements
 * to read_os_config. Several optional attributes leave the header's member initialiser in place
 * when they are missing, so the two files have to be read together.
 */
#include "settings/model/DeviceDesc.h"

#include "settings/model/ReadHelpers.h"

#include "core/FileUtils.h"
#include "core/IBuffStream.h"
#include "core/OsException.h"
#include "core/StrUni.h"
#include "core/ifstream.h"
#include "core/xml/Element.h"

namespace Qel::Prydon
{
   namespace
   {
      struct code_row
      {
         char const *text;
         std::uint32_t code;
      };

      // The code of the first row whose text equals the text, letter case
      // ignored; the fallback for any other text.
      template <std::size_t N>
      std::uint32_t code_of(StrAsc const &text, code_row const (&rows)[N], std::uint32_t fallback)
      {
         // Rows are tried from the top. In os_protocols the text "srecord+usb" passes five rows
         // and gives 7; a text found in no row gets the fallback.
         for(auto const &row: rows)
         {
            if(text == row.text)
               return row.code;
         }
         return fallback;
      }

      code_row const config_protocols[] = {
         { "zarvel", DeviceDesc::config_protocol_zarvel },
         { "ferrantxx", DeviceDesc::config_protocol_ferrantxx } };

      // A name without a row here is read as os_protocol_none, so a new protocol needs an
      // enumerator and a row.
      code_row const os_protocols[] = {
         { "qelterm", DeviceDesc::os_protocol_qelterm },
         { "qelos", DeviceDesc::os_protocol_qelos },
         { "srecord", DeviceDesc::os_protocol_srecord },
         { "simplified-srecord", DeviceDesc::os_protocol_simplified_srecord },
         { "prydon", DeviceDesc::os_protocol_prydon },
         { "srecord+usb", DeviceDesc::os_protocol_srecord_usb } };
   }

   // The folder is set in the initialiser list because path_of needs it once read_xml runs. The
   // file name is passed on without that folder.
   DeviceDesc::DeviceDesc(StrAsc const &file_name, StrAsc const &library_folder_):
      library_folder(library_folder_)
   {
      Qel::ifstream in;
      ModelHelpers::open_library_file(in, file_name);
      if(!in)
         throw Win32::OsException("Unable to read a device description file");
      read_stream(in);
   }

   DeviceDesc::DeviceDesc(void const *buffer, std::size_t buffer_len, StrAsc const &library_folder_):
      library_folder(library_folder_)
   {
      IBuffStream in(buffer, buffer_len);
      read_stream(in);
   }

   DeviceDesc::~DeviceDesc() = default;

   void DeviceDesc::read_stream(std::istream &in)
   {
      Xml::Element root(L"device-description");
      root.input(in);
      read_xml(root);
   }

   StrAsc DeviceDesc::path_of(StrAsc const &name) const
   { return ModelHelpers::join_path(library_folder, name); }

   void DeviceDesc::read_xml(Xml::Element &root)
   {
      using namespace ModelHelpers;
      model_no = root.get_attr_str(L"model-no");
      device_type = read_uint2(root, L"device-type");
      connect_instructions = path_of(root.get_attr_str(L"connect-instructions"));
      // The fallback reuses the path already joined with the folder, so connect_instructions has
      // to be read first.
      if(root.has_attribute(L"connect-instructions-noip"))
         connect_instructions_noip = path_of(root.get_attr_str(L"connect-instructions-noip"));
      else
         connect_instructions_noip = connect_instructions;
      StrAsc const baud_text = root.get_attr_str(L"config-baud-rate");
      // An empty text keeps the initialiser's 9600.
      if(baud_text.length() != 0)
         config_baud_rate = leading_uint4(baud_text);
      force_baud_rate = read_flag(root, L"force-baud-rate");
      config_protocol = code_of(root.get_attr_str(L"config-protocol"), config_protocols, config_protocol_default);
      exclude = read_flag(root, L"exclude");
      if(root.has_attribute(L"refresh-interval"))
         refresh_interval = read_uint4(root, L"refresh-interval");
      if(root.has_attribute(L"session-start-retries"))
         session_start_retries = read_uint4(root, L"session-start-retries");
      if(root.has_attribute(L"session-start-timeout"))
         session_start_timeout = read_uint4(root, L"session-start-timeout");
      if(root.has_attribute(L"default-summary"))
      {
         default_summary = path_of(root.get_attr_str(L"default-summary"));
         // The path is blanked when no such file exists, so a non-empty default_summary named an
         // existing file at the time of reading.
         if(!file_exists(default_summary.c_str()))
            default_summary = "";
      }
      // The member's own value goes in as the default, which keeps that default in one place, the
      // header.
      supports_defaults = read_boolean(root, L"supports-defaults", supports_defaults);
      // The password title is read only together with network-config; without that attribute it
      // keeps its initial state.
      if(root.has_attribute(L"network-config"))
      {
         network_config = root.get_attr_bool(L"network-config");
         network_config_password_title = root.get_attr_str(L"network-config-password-title");
      }
      if(root.has_attribute(L"discovery-udp-port"))
         discovery_udp_port = read_uint2(root, L"discovery-udp-port");
      supports_encryption = read_boolean(root, L"supports-encryption", supports_encryption);
      supports_zarvel_encryption = read_boolean(root, L"supports-zarvel-encryption", supports_zarvel_encryption);
      // model_no stands in for a missing category and therefore has to be read before this point.
      if(root.has_attribute(L"category"))
         category = root.get_attr_str(L"category");
      else
         category = model_no;
      if(root.has_attribute(L"icon"))
      {
         icon = path_of(root.get_attr_str(L"icon"));
         if(!file_exists(icon.c_str()))
            icon = "";
      }
      // The default given here is true, while the member starts as false; this assignment is
      // unconditional, so the initialiser does not outlast construction.
      offline_defaults = read_boolean(root, L"offline-defaults", true);
      description = root.get_attr_str(L"description");
      supports_tunewright = read_boolean(root, L"supports-tunewright", supports_tunewright);

      for(auto &child: root)
      {
         if(child->get_name() == L"setting-catalog")
         {
            // The catalogue is filled before it joins the list. The list keeps document order,
            // which decides what find_catalog returns when two catalogues share a major version.
            SharedPtr<SettingCatalog> catalog(make_shared_ptr<SettingCatalog>());
            catalog->read_xml(*child, library_folder);
            catalogs.push_back(catalog);
         }
         else if(child->get_name() == L"os-config")
            read_os_config(*child);
      }
   }

   void DeviceDesc::read_os_config(Xml::Element &elem)
   {
      using namespace ModelHelpers;
      os_protocol = code_of(elem.get_attr_str(L"protocol"), os_protocols, os_protocol_none);
      os_baud_rate = read_uint4(elem, L"baud-rate");
      os_instructions_url = path_of(elem.get_attr_str(L"instructions-url"));
      os_file_name_image = elem.get_attr_str(L"file-name-image");
      os_admonition = elem.find_elem(L"os-admonition", 0, true)->get_cdata_str();
      os_allow_network = read_boolean(elem, L"allow-network", false);
      auto srecord = elem.find(L"srecord");
      // Here only the flag is written, so callers have to check get_has_srecord before they use
      // the other srecord values.
      if(srecord == elem.end())
      {
         has_srecord = false;
         return;
      }
      has_srecord = true;
      // The attributes behind these three are optional: a missing model-address or os-sig-address
      // gives 0, a missing should-confirm gives true.
      srecord_model_address = 0;
      srecord_os_sig_address = 0;
      srecord_should_confirm = true;
      Xml::Element &record = **srecord;
      srecord_model_no = record.get_attr_str(L"model-no");
      if(record.has_attribute(L"model-address"))
         srecord_model_address = read_uint4(record, L"model-address");
      if(record.has_attribute(L"os-sig-address"))
         srecord_os_sig_address = read_uint4(record, L"os-sig-address");
      srecord_should_confirm = read_boolean(record, L"should-confirm", true);
   }

   // The iterator points into this object's own list, so it must not outlive the object and has to
   // be compared with catalogs_end before it is followed.
   DeviceDesc::catalog_iterator DeviceDesc::find_catalog(std::uint8_t major_version)
   {
      for(auto it = catalogs.begin(); it != catalogs.end(); ++it)
      {
         if((*it)->get_major_version() == major_version)
            return it;
      }
      return catalogs.end();
   }
}
