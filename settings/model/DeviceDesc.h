/*
 * Holds what a device description says in plain members behind getters. The private readers form
 * one chain that runs inside a constructor: read_stream parses, read_xml fills the general members
 * and the catalogue list, and read_os_config fills the os_ and srecord_ members. The member
 * initialisers take part in the reading, since many of them are what remains when an optional
 * attribute is missing. Callers reach the catalogues through find_catalog or the begin and end
 * pair.
 */
#ifndef SETTINGS_MODEL_DEVICEDESC_H
#define SETTINGS_MODEL_DEVICEDESC_H

#include "settings/model/SettingCatalog.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstddef>
#include <cstdint>
#include <list>

namespace Qel::Xml
{
   // A forward declaration is enough, as the class names Element only in reference parameters.
   class Element;
}

namespace Qel::Prydon
{
   // One device model as its description file ("*.dd") tells it: lookup keys,
   // connection and operating-system details, and one setting catalogue per
   // major version. Built completely by a constructor; never changed after.
   class DeviceDesc
   {
   public:
      typedef SharedPtr<SettingCatalog> catalog_type;
      typedef std::list<catalog_type> catalogs_type;
      // A list iterator to a shared pointer, so reaching a catalogue takes two steps:
      // (*it)->get_major_version().
      typedef catalogs_type::iterator catalog_iterator;

      // The fixed underlying type matches the std::uint32_t in which the code tables, the members
      // and the getters carry these values.
      enum config_protocol_type: std::uint32_t
      {
         config_protocol_default = 1,
         config_protocol_zarvel = 2,
         config_protocol_ferrantxx = 3
      };

      // There is no code 6.
      enum os_protocol_type: std::uint32_t
      {
         os_protocol_none = 0,
         os_protocol_qelterm = 1,
         os_protocol_qelos = 2,
         os_protocol_srecord = 3,
         os_protocol_simplified_srecord = 4,
         os_protocol_prydon = 5,
         os_protocol_srecord_usb = 7
      };

      // Reads the file; Win32::OsException "Unable to read a device
      // description file" when it cannot be opened.
      DeviceDesc(StrAsc const &file_name, StrAsc const &library_folder);
      // Reads the description from bytes of XML.
      DeviceDesc(void const *buffer, std::size_t buffer_len, StrAsc const &library_folder);
      ~DeviceDesc();
      // Copying is ruled out; a memberwise copy would hold the same catalogue objects through its
      // shared pointers.
      DeviceDesc(DeviceDesc const &) = delete;
      DeviceDesc &operator=(DeviceDesc const &) = delete;

      // The first catalogue of the major version, or catalogs_end.
      catalog_iterator find_catalog(std::uint8_t major_version);
      catalog_iterator catalogs_begin() { return catalogs.begin(); }
      catalog_iterator catalogs_end() { return catalogs.end(); }

      // The text getters return references to members, which are valid only as long as this object
      // lives.
      StrAsc const &get_library_folder() const { return library_folder; }
      StrAsc const &get_model_no() const { return model_no; }
      std::uint16_t get_device_type() const { return device_type; }
      StrAsc const &get_connect_instructions() const { return connect_instructions; }
      StrAsc const &get_connect_instructions_noip() const { return connect_instructions_noip; }
      std::uint32_t get_config_baud_rate() const { return config_baud_rate; }
      bool get_force_baud_rate() const { return force_baud_rate; }
      bool get_exclude() const { return exclude; }
      std::uint32_t get_config_protocol() const { return config_protocol; }
      StrAsc const &get_os_instructions_url() const { return os_instructions_url; }
      std::uint32_t get_os_baud_rate() const { return os_baud_rate; }
      std::uint32_t get_os_protocol() const { return os_protocol; }
      StrAsc const &get_os_file_name_image() const { return os_file_name_image; }
      StrAsc const &get_os_admonition() const { return os_admonition; }
      bool get_has_srecord() const { return has_srecord; }
      StrAsc const &get_srecord_model_no() const { return srecord_model_no; }
      std::uint32_t get_srecord_model_address() const { return srecord_model_address; }
      std::uint32_t get_srecord_os_sig_address() const { return srecord_os_sig_address; }
      bool get_srecord_should_confirm() const { return srecord_should_confirm; }
      std::uint32_t get_refresh_interval() const { return refresh_interval; }
      std::uint32_t get_session_start_retries() const { return session_start_retries; }
      std::uint32_t get_session_start_timeout() const { return session_start_timeout; }
      StrAsc const &get_default_summary() const { return default_summary; }
      bool get_supports_defaults() const { return supports_defaults; }
      bool get_network_config() const { return network_config; }
      std::uint16_t get_discovery_udp_port() const { return discovery_udp_port; }
      bool get_os_allow_network() const { return os_allow_network; }
      bool get_supports_encryption() const { return supports_encryption; }
      StrAsc const &get_category() const { return category; }
      StrAsc const &get_icon() const { return icon; }
      bool get_supports_zarvel_encryption() const { return supports_zarvel_encryption; }
      bool get_offline_defaults() const { return offline_defaults; }
      StrAsc const &get_description() const { return description; }
      bool get_supports_tunewright() const { return supports_tunewright; }
      StrAsc const &get_network_config_password_title() const { return network_config_password_title; }

   private:
      void read_stream(std::istream &in);
      void read_xml(Xml::Element &root);
      void read_os_config(Xml::Element &elem);
      // Joins a name from the description with library_folder; it does not check that the file
      // exists.
      StrAsc path_of(StrAsc const &name) const;

      catalogs_type catalogs;
      // Has to be set before read_xml runs, because path_of and the catalogues use it.
      StrAsc library_folder;
      StrAsc model_no;
      std::uint16_t device_type = 0;
      StrAsc connect_instructions;
      StrAsc connect_instructions_noip;
      // Stays 9600 when config-baud-rate is an empty text.
      std::uint32_t config_baud_rate = 9600;
      bool force_baud_rate = false;
      bool exclude = false;
      std::uint32_t config_protocol = config_protocol_default;
      StrAsc os_instructions_url;
      std::uint32_t os_baud_rate = 0;
      std::uint32_t os_protocol = os_protocol_none;
      StrAsc os_file_name_image;
      StrAsc os_admonition;
      // Tells whether the srecord_ members below were read from an srecord element; while it is
      // false they carry no information about the device.
      bool has_srecord = false;
      StrAsc srecord_model_no;
      std::uint32_t srecord_model_address = 0;
      std::uint32_t srecord_os_sig_address = 0;
      // False only for want of an srecord element; once there is one, the default becomes true.
      bool srecord_should_confirm = false;
      std::uint32_t refresh_interval = 0;
      // Both session-start values stay as written here unless the description carries the
      // attribute of the same name, and each can be overridden without the other.
      std::uint32_t session_start_retries = 375;
      std::uint32_t session_start_timeout = 40;
      // A path inside the library folder, or empty when the attribute is missing or the file was
      // not found.
      StrAsc default_summary;
      bool supports_defaults = true;
      bool network_config = false;
      // Read as a 16-bit number when discovery-udp-port is present; otherwise this port stands.
      std::uint16_t discovery_udp_port = 6785;
      bool os_allow_network = false;
      bool supports_encryption = false;
      // Equals model_no when the description names no category.
      StrAsc category;
      StrAsc icon;
      bool supports_zarvel_encryption = false;
      bool offline_defaults = false;
      StrAsc description;
      bool supports_tunewright = true;
      StrAsc network_config_password_title;
   };
}

#endif
