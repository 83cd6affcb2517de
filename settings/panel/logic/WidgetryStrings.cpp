#include "settings/panel/logic/WidgetryStrings.h"

#include "core/LocalStringLoader.h"

#include <stdexcept>

namespace
{
   using row_type = Qel::LocalStringLoader::default_type;

   row_type const common_rows[] = {
      {1, "&Ok", nullptr, 0},
      {2, "&Cancel", nullptr, 0},
      {3, "&Print", nullptr, 0},
      {4, "&Forward", nullptr, 0},
      {5, "&Back", nullptr, 0},
      {6, "&Save", nullptr, 0},
      {7, "&Apply", nullptr, 0},
      {8, "&Yes", nullptr, 0},
      {9, "&No", nullptr, 0},
      {10, "&Connect", nullptr, 0},
      {11, "&Disconnect", nullptr, 0},
      {12, "nanoseconds", nullptr, 0},
      {13, "milliseconds", nullptr, 0},
      {14, "seconds", nullptr, 0},
      {15, "minutes", nullptr, 0},
      {16, "hours", nullptr, 0},
      {17, "days", nullptr, 0},
      {18, "weeks", nullptr, 0},
      {19, "&File", nullptr, 0},
      {20, "&New", nullptr, 0},
      {21, "&Open", nullptr, 0},
      {22, "&Save", nullptr, 0},
      {23, "Save &As", nullptr, 0},
      {24, "E&xit", nullptr, 0},
      {25, "&Edit", nullptr, 0},
      {26, "&Options", nullptr, 0},
      {27, "&Help", nullptr, 0},
      {28, "&About", nullptr, 0},
      {29, "&Help", nullptr, 0},
      {30, "&Compare", nullptr, 0},
      {31, "Select a Summary to Compare", nullptr, 0},
      {32, "True", nullptr, 0},
      {33, "False", nullptr, 0},
      {34, "Use &IP Connection", nullptr, 0},
      {35, "Encr&ypted", nullptr, 0},
      {36, "Refresh", nullptr, 0},
      {37, "&Add", nullptr, 0},
      {38, "&Delete", nullptr, 0},
      {39, "&Edit", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   row_type const about_rows[] = {
      {1, "About", nullptr, 0},
      {2, "Version", nullptr, 0},
      {3, "unknown", nullptr, 0},
      {4, "https://www.tidewell.example/", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   row_type const configuration_browser_rows[] = {
      {1, "Generated from: ", nullptr, 0},
      {2, "File Read Failure", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   row_type const device_comm_errors_rows[] = {
      {1, "Status", nullptr, 0},
      {2, "Warning", nullptr, 0},
      {3, "Fault", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   row_type const html_message_rows[] = {
      {1, "Elapsed Time:", nullptr, 0},
      {2, "minutes", nullptr, 0},
      {3, "seconds", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   row_type const login_dialogue_rows[] = {
      {1, "Server Address", nullptr, 0},
      {2, "Username", nullptr, 0},
      {3, "Password", nullptr, 0},
      {4, "Remember username and password", nullptr, 0},
      {5, "Automatically log into this server", nullptr, 0},
      {6, "Please wait while we connect to ", nullptr, 0},
      {7, "An unrecognised failure has occurred", nullptr, 0},
      {8, "The server did not recognise your user name/password", nullptr, 0},
      {9, "Socket connection failed", nullptr, 0},
      {10, "The server does recognise our protocol", nullptr, 0},
      {11, "Your account does not have any permissions", nullptr, 0},
      {12, "You can change your login information and/or press Connect to retry the connection or you can press Cancel to close this dialogue.", nullptr, 0},
      {13, "Log into Server", nullptr, 0},
      {14, "Connection to the server failed for the following reason", nullptr, 0},
      {15, "Note: If security is not enabled, username\nand password are not required.", "Invitation to be cracked", 0},
      {16, "&Help", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   row_type const status_bar_rows[] = {
      {1, "Connecting:", nullptr, 0},
      {2, "Unknown:", nullptr, 0},
      {3, "Connected:", nullptr, 0},
      {4, "Disconnected:", nullptr, 0},
      {5, "Logging in", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   row_type const tunewright_rows[] = {
      {1, "&Factory Defaults", "Caption applied to the factory defaults button", 0},
      {2, "&Read File", "Caption applied to the read file button", 0},
      {3, "&Summary", "Caption applied to the summary button", 0},
      {4, "Saving settings, please wait...", "Text shown while settings are being saved", 0},
      {5, "Cancelling the session, please wait...", "Text shown while setting changes are being cancelled", 0},
      {6, "Cancelled", "Text that reports that the changes were cancelled", 0},
      {7, "Reverting to device defaults, please wait...", "Text shown while device default settings are being loaded.", 0},
      {8, "Choose a summary file", "Caption shown in the file selection dialogue for reading a file", 0},
      {9, " line ", "Part of the XML parsing error message shown", 0},
      {10, " column ", "Second part of the XML parsing error message shown", 0},
      {11, "XML Parser Error", "Caption of the message box showing an XML parsing error", 0},
      {12, "Settings Application Error", "Caption displayed when settings cannot be applied from a file", 0},
      {13, "Current Device Settings Summary", "Caption displayed on the device settings summary dialogue", 0},
      {14, "Load Failed: \n", "Start of the error message shown when settings cannot be loaded", 0},
      {15, "Unrecognised error condition", nullptr, 0},
      {16, "The device type code, ", "Failure string when the device type cannot be recognised (1 of 2)", 0},
      {17, ", is not defined in the library", "Failure string when the device type cannot be recognised (2 of 2)", 0},
      {18, "The device version number, ", "Failure string when an unrecognised major version is reported (1 of 2)", 0},
      {19, ", is not defined for device type, ", "Failure string when an unrecognised major version is reported (2 of 2)", 0},
      {20, "Communication with the device failed or timed out", "Failure message for a comms failure", 0},
      {21, "An invalid security code was supplied", "Failure message for an invalid security code", 0},
      {22, "Setting changes cannot be made because another client is changing the settings", "failure message when the device is locked", 0},
      {23, "The setting changes have been cancelled and the session ended", "Message reporting that settings were cancelled", 0},
      {24, "The setting changes have been saved", "Message reporting that settings were saved", 0},
      {25, "Commit failed: %1%\n", "%1% is the reason why the commit failed", 0},
      {26, "Press the <b>Apply</b> button to save your changes and end the session", "Help text for the apply button", 0},
      {27, "Press the <b>Factory Defaults</b> button to load the factory\ndefault values for all settings from the device.  These settings\nwill not become active in the device until the <b>Apply</b> button\nis pressed.", "Help text for factory defaults button", 0},
      {28, "Press the <b>Cancel</b> button to discard any setting changes that you\nhave made (including the loading of factory defaults) and to end this\nsession.", "Help string for cancel button", 0},
      {29, "Press the <b>Read File</b> button to load settings saved from a previous\nsession with this device type.  The loaded settings will not become\nactive in the device until the <b>Apply</b> button is clicked.", "Help string for read file button", 0},
      {30, "Press the <b>Summary</b> button to view a summary of the settings for this\ndevice.  This summary can also be printed and/or saved to a file.", "Help string for summary button", 0},
      {31, "Reloading settings from the device.  Please wait...", "String shown while the Tunewright reloads settings.", 0},
      {32, "Changed", nullptr, 0},
      {33, "%1% is out of range", nullptr, 0},
      {34, "Invalid value for %1%", nullptr, 0},
      {35, "Unable to set the value for %1%: %2%", nullptr, 0},
      {36, "Current Setting:", nullptr, 0},
      {37, "Default setting values loaded.", nullptr, 0},
      {38, "Main", nullptr, 0},
      {39, "The settings for this device have been modified\r\nDo you want to apply those changes?", nullptr, 0},
      {40, "Confirm Device Settings Cancel", nullptr, 0},
      {41, "Set TLS Key ...", nullptr, 0},
      {42, "Set TLS Certificate ...", nullptr, 0},
      {43, "Clear", nullptr, 0},
      {44, "specified with %1% bytes", "%1% is the size", 0},
      {45, "not set", nullptr, 0},
      {46, "will send %1%", "%1% is the file that was specified", 0},
      {47, "Password value does not match its confirmation value", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   row_type const config_summary_rows[] = {
      {1, "Choose a Save File Name", "Caption of the choose file dialogue", 0},
      {2, "Save Failed", "Error message shown when an attempt to save the settings fails", 0},
      {0, nullptr, nullptr, 0}};

   row_type const grid_component_factory_rows[] = {
      {6, "The value that you entered for %1%, \"%2%\",\nis out of the allowed range.", nullptr, 0},
      {7, "The value that you entered for %1%, \"%2%\", is invalid: %3%\n", nullptr, 0},
      {8, "Error Writing to a setting", "Caption of the error dialogue shown when a setting cannot be written", 0},
      {0, nullptr, nullptr, 0}};

   row_type const local_comms_facilitator_rows[] = {
      {1, "<p>In order to %1%, %2% needs to use the <tt>%3%</tt> device that may also be used by the Tidewell\nserver running on this computer.  In order to prevent conflict, this dialog can attach to the\nlocal server and temporarily disable communications for any device that uses <tt>%3%</tt>.  If\nsecurity is enabled in Tidewell, you will need to specify the user name and password for an\naccount that has at least \"Operator\" rights.</p>\n<p>Press the <tt>Bypass</tt> button to proceed \nwithout checking with the Tidewell server.</p>", "%1% is the purpose of communication\n%2% is the application name\n%3% is the name of the device", 0},
      {2, "&Bypass", nullptr, 0},
      {3, "<p>Connecting to the local server and scanning its network map for root level devices.</p>", nullptr, 0},
      {4, "<p>Overriding settings for the following devices:</p>", nullptr, 0},
      {5, "<p>Waiting for the following devices to go to an off-line state:</p>", nullptr, 0},
      {6, "Failed to connect to the local server and get its network map:", nullptr, 0},
      {7, "Could not list settings for a device:", nullptr, 0},
      {8, "Could not override settings for a device:", nullptr, 0},
      {9, "Could not monitor device statistice:", nullptr, 0},
      {10, "<p>In order to %1%, %2% needs to use the <tt>%3%</tt> device that may also be used by the local\nserver running on this computer.  In order to prevent conflict, this dialog can attach to the\nlocal server and temporarily disable communications for any device that uses <tt>%3%</tt>.\n<p>Press the <tt>Bypass</tt> button to proceed without checking with the local server.\n</p>", "%1% is the purpose of communication\n%2% is the application name\n%3% is the name of the device", 0},
      {0, nullptr, nullptr, 0}};

   row_type const dlg_config_compare_rows[] = {
      {1, "Settings Summary Differences", nullptr, 0},
      {2, "<p>Error: %1% is not valid.</p>", nullptr, 0},
      {3, "the first summary", nullptr, 0},
      {4, "the second summary", nullptr, 0},
      {5, "<p>Error: The device type for %1%, %2%, does not match the device type for %3%, %4%</p>", nullptr, 0},
      {6, "Comparison Results", nullptr, 0},
      {7, "<p>Setting <tt>%1%</tt> values differ:<blockquote><p>%2%:<br><pre>%3%</pre></p><p>%4%:<br><pre>%5%</pre></p></blockquote>", nullptr, 0},
      {8, "<p>Setting <tt>%1%</tt> is present in %2% but not in %3%.</p>", nullptr, 0},
      {9, "<p>There are no differences in setting values between the summaries.</p>", nullptr, 0},
      {10, "<p>There were errors encountered while loading %1%</p>", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   row_type const dlg_logger_passwd_editor_rows[] = {
      {1, "Datalogger .qelpasswd File Editor", nullptr, 0},
      {2, "Realm:", nullptr, 0},
      {3, "<p>This string controls the prompt that the browser will\ndisplay when asking the user for a user name and password.</p>", nullptr, 0},
      {4, "User Names:", nullptr, 0},
      {5, "<p>Shows the users currently defined.</p>", nullptr, 0},
      {6, "Password:", nullptr, 0},
      {7, "<p>Enter the password for the selected user.</p>", nullptr, 0},
      {8, "Access Level:", nullptr, 0},
      {9, "<p>Set the access level for the selected user.  Setting the access\nlevel to a value of <tt>none</tt> will disable that user account.</p>", nullptr, 0},
      {10, "none", nullptr, 0},
      {11, "read only", nullptr, 0},
      {12, "read write", nullptr, 0},
      {13, "all", nullptr, 0},
      {14, "A&dd User", nullptr, 0},
      {15, "<p>Click this button to add a new user.</p>", nullptr, 0},
      {16, "&Delete User", nullptr, 0},
      {17, "<p>Click this button to delete the selected user.</p>", nullptr, 0},
      {18, "<p>Click this button to save the <tt>.qelpasswd</tt> file to the \n<tt>CPU:</tt> drive of the datalogger.</p>", nullptr, 0},
      {19, "<p>Click this button to abandon any changes without saving.</p>", nullptr, 0},
      {20, "&Read File", nullptr, 0},
      {21, "<p>Click this button to read a local .qelpasswd file</p>", nullptr, 0},
      {22, "&Save File", nullptr, 0},
      {23, "<p>Click this button to save these contents to a .qelpasswd file.</p>", nullptr, 0},
      {24, "<p>Loading <tt>CPU:.qelpasswd</tt> from the datalogger.</p>", nullptr, 0},
      {25, "<p>Sending <tt>CPU:.qelpasswd</tt> to the datalogger.</p>", nullptr, 0},
      {26, "Add User", nullptr, 0},
      {27, "User Name:", nullptr, 0},
      {28, "Select a .qelpasswd file to read", nullptr, 0},
      {29, "Specify the .qelpasswd file to write", nullptr, 0},
      {30, "<p>The combination of user name and password for \"%1%\" is too long\nto be successfully parsed by the datalogger.</p>", nullptr, 0},
      {31, "<p>The realm string is too long to be successfully parsed by the datalogger.</p>", nullptr, 0},
      {32, "<p>There is no account with administrative access defined.  Without such an account, it would be\nimpossible to update any files on the datalogger.</p>", nullptr, 0},
      {33, "<p>The accounts shown are default accounts because we could not read the file.  The\npassword file is either hidden or has not been previously saved.</p>", nullptr, 0},
      {34, "&Hide After Save", nullptr, 0},
      {35, "<p>This check box controls whether the file will be marked as hidden on the datalogger\nafter it has been written to the datalogger.  Since this file contains important accounts\ninformation that is used by the datalogger to determine whether a web client can perform\ncontrol tasks on the datalogger, hiding this file is important in order to ensure\nsecurity.<p>\n<p><i>If the file is hidden, this program will not be able to read it again.</i></p>", nullptr, 0},
      {36, "Hide File Failure", nullptr, 0},
      {37, "Save File Failure", nullptr, 0},
      {38, ".qelpasswd File Editor", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   row_type const dlg_prydon_discover_rows[] = {
      {1, "MAC Address", nullptr, 0},
      {2, "Station Name", nullptr, 0},
      {3, "Serial No", nullptr, 0},
      {4, "OS Version", nullptr, 0},
      {5, "Encrypted", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   row_type const terminal_base_rows[] = {
      {1, "Copy to Clip Board", nullptr, 0},
      {2, "Transmit Clip Board", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   struct context_info
   {
      char const *name;
      row_type const *rows;
   };

   context_info const contexts[WidgetryStrings::context_count] = {
      {"common", common_rows},
      {"About", about_rows},
      {"Configuration Browser", configuration_browser_rows},
      {"Device Comm Errors", device_comm_errors_rows},
      {"HTML Message", html_message_rows},
      {"Login Dialogue", login_dialogue_rows},
      {"Status Bar", status_bar_rows},
      {"Tunewright", tunewright_rows},
      {"Config Summary", config_summary_rows},
      {"Grid Component factory", grid_component_factory_rows},
      {"LocalCommsFacilitator", local_comms_facilitator_rows},
      {"DlgConfigCompare", dlg_config_compare_rows},
      {"DlgLoggerPasswdEditor", dlg_logger_passwd_editor_rows},
      {"DlgPrydonDiscover", dlg_prydon_discover_rows},
      {"TerminalBase", terminal_base_rows},
   };
}

WidgetryStrings::impl_type *WidgetryStrings::live = nullptr;

struct WidgetryStrings::impl_type
{
   std::unique_ptr<Qel::LocalStringLoader> loaders[context_count];
};

WidgetryStrings::WidgetryStrings()
{
   if(live != nullptr)
      return;
   impl = std::make_unique<impl_type>();
   for(std::uint32_t i = 0; i < context_count; ++i)
      impl->loaders[i] = std::make_unique<Qel::LocalStringLoader>(product, version, contexts[i].name, contexts[i].rows);
   live = impl.get();
}

WidgetryStrings::~WidgetryStrings()
{
   if(impl == nullptr)
      return;
   live = nullptr;
   // the last made goes first
   for(std::uint32_t i = context_count; i > 0; --i)
      impl->loaders[i - 1].reset();
}

Qel::LocalStringLoader const *WidgetryStrings::loader(context_type context)
{
   if(live == nullptr || context >= context_count)
      return nullptr;
   return live->loaders[context].get();
}

Qel::StrAsc WidgetryStrings::get_string(context_type context, std::uint32_t id)
{
   if(Qel::LocalStringLoader const *const strings = loader(context))
      return strings->get_string(id);
   if(context < context_count)
   {
      for(row_type const *row = contexts[context].rows; row->id != 0; ++row)
         if(row->id == id)
            return row->english;
   }
   throw std::invalid_argument("Invalid key value");
}

char const *WidgetryStrings::context_name(context_type context)
{
   return context < context_count ? contexts[context].name : "";
}
