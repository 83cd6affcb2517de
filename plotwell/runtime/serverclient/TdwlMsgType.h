/*
 * Numbers the messages of one session so that sender and reader agree on what a body holds. Simple
 * exchanges tend to put the acknowledgement right after the command, as with AddDeviceCmd 106 and
 * AddDeviceAck 107, while longer ones run through a start, notifications and a stop. The number
 * goes out with the message, so a constant can be renamed freely but not renumbered on one side
 * alone. The sequence has gaps and exceptions, so an acknowledgement's number must not be computed
 * from its command's. Being constexpr at namespace scope, the constants have internal linkage and
 * may be included in many sources.
 */
#ifndef PLOTWELL_RUNTIME_SERVERCLIENT_TDWLMSGTYPE_H
#define PLOTWELL_RUNTIME_SERVERCLIENT_TDWLMSGTYPE_H

#include <cstdint>

namespace Plotwell
{
   // The message types of the server's top-level session: the commands the
   // proxy sends (named after the methods that send them) and the
   // acknowledgements and notifications it reads.
   namespace TdwlMsgType
   {
      // Goes out with an empty body, so unlike GetServerClockCmd it carries no transaction number
      // to match an answer by.
      constexpr std::int32_t GetSettingsCmd = 101;
      constexpr std::int32_t SettingsNotification = 102;
      // Its acknowledgement is SetSettingsAck, 123, since 104 belongs to another command. The body
      // is the transaction number and then the whole settings stream, wherever that stream's
      // position stands.
      constexpr std::int32_t SetSettingsCmd = 103;
      constexpr std::int32_t EnumerateNetworkMapCmd = 104;
      constexpr std::int32_t NetworkMapNotification = 105;
      // The device type travels in four bytes, high byte first: ldiMarrick goes out as 0, 0, 0,
      // 44.
      constexpr std::int32_t AddDeviceCmd = 106;
      constexpr std::int32_t AddDeviceAck = 107;
      // The numbers jump from 107 to 110 here; 108 and 109 have no name in this list.
      constexpr std::int32_t RenameDeviceCmd = 110;
      constexpr std::int32_t RenameDeviceAck = 111;
      constexpr std::int32_t DeleteBranchCmd = 112;
      constexpr std::int32_t DeleteBranchAck = 113;
      // Has no acknowledgement constant, and its body is a text and a number without a transaction
      // number. OpenDeviceSessionByIdCmd, 905, starts with one and is paired with 906.
      constexpr std::int32_t OpenDeviceSessionCmd = 114;
      // Starts a group of four: start, notification, continue and stop. The continue and stop
      // commands each carry a single number.
      constexpr std::int32_t LogAdviseStartCmd = 115;
      constexpr std::int32_t LogAdviseNotification = 116;
      constexpr std::int32_t LogAdviseContinueCmd = 117;
      constexpr std::int32_t LogAdviseStopCmd = 118;
      constexpr std::int32_t MoveBranchCmd = 119;
      constexpr std::int32_t MoveBranchAck = 120;
      constexpr std::int32_t SetSettingsAck = 123;
      // Logs on with one command and one acknowledgement; the LogonEx group, 927 to 930, needs two
      // messages each way.
      constexpr std::int32_t LogOnCmd = 124;
      constexpr std::int32_t LogOnAck = 125;
      // Sent on the session that is already open, with the new session's number as the whole body:
      // session 1 sends a 2 to share its logon with session 2. It has no acknowledgement constant.
      constexpr std::int32_t CloneSessionCmd = 127;
      constexpr std::int32_t ModemEnumerateCmd = 128;
      constexpr std::int32_t ModemEnumerateAck = 129;
      constexpr std::int32_t ModemGetInformationCmd = 130;
      constexpr std::int32_t ModemGetInformationAck = 131;
      // The notification takes 133, so this command's acknowledgement is 134, two numbers on.
      constexpr std::int32_t ModemChangeCmd = 132;
      constexpr std::int32_t ModemChangedNotification = 133;
      constexpr std::int32_t ModemChangeAck = 134;
      constexpr std::int32_t ModemAddCmd = 135;
      constexpr std::int32_t ModemAddAck = 136;
      constexpr std::int32_t ModemDeleteCmd = 137;
      constexpr std::int32_t ModemDeleteAck = 138;
      constexpr std::int32_t AddLogMessageCmd = 140;
      constexpr std::int32_t AddLogMessageAck = 141;
      constexpr std::int32_t GetServerClockCmd = 144;
      constexpr std::int32_t GetServerClockAck = 145;
      // The group ends with the stop command, 148; there is no stopped notification as there is
      // for the TAPI lines at 160.
      constexpr std::int32_t DataBrokersEnumerateCmd = 146;
      constexpr std::int32_t DataBrokersEnumerateNotification = 147;
      constexpr std::int32_t DataBrokersEnumerateStopCmd = 148;
      constexpr std::int32_t OpenDataBrokerSessionCmd = 149;
      constexpr std::int32_t OpenDataBrokerSessionAck = 150;
      constexpr std::int32_t OpenActiveDataBrokerSessionCmd = 151;
      constexpr std::int32_t OpenActiveDataBrokerSessionAck = 152;
      // The body has two forms under this one number: the transaction number alone, or the same
      // followed by a boolean.
      constexpr std::int32_t DescribeDeviceRelationsCmd = 153;
      constexpr std::int32_t DescribeDeviceRelationsAck = 154;
      // Lines added and lines removed have types of their own, 157 and 158, so a reader must
      // handle both to keep its list right between 156 and 160.
      constexpr std::int32_t EnumerateTAPILinesStartCmd = 155;
      constexpr std::int32_t EnumerateTAPILinesStartedNotification = 156;
      constexpr std::int32_t EnumerateTAPILinesLineAddedNotification = 157;
      constexpr std::int32_t EnumerateTAPILinesLineRemovedNotification = 158;
      constexpr std::int32_t EnumerateTAPILinesStopCmd = 159;
      constexpr std::int32_t EnumerateTAPILinesStoppedNotification = 160;
      constexpr std::int32_t EnumerateCountriesCmd = 161;
      constexpr std::int32_t EnumerateCountriesAck = 162;
      constexpr std::int32_t BatchModeStartCmd = 169;
      constexpr std::int32_t BatchModeStartAck = 170;
      constexpr std::int32_t BatchModeStopCmd = 171;
      constexpr std::int32_t BatchModeStopAck = 172;
      constexpr std::int32_t GetCurrentLocaleCmd = 173;
      constexpr std::int32_t GetCurrentLocaleAck = 174;
      constexpr std::int32_t TranslateDialingStringCmd = 175;
      constexpr std::int32_t TranslateDialingStringAck = 176;
      constexpr std::int32_t EnumerateZarvelRoutersStartCmd = 177;
      constexpr std::int32_t EnumerateZarvelRoutersStartAck = 178;
      constexpr std::int32_t EnumerateZarvelRoutersNotification = 179;
      constexpr std::int32_t EnumerateZarvelRoutersStopCmd = 180;
      constexpr std::int32_t EnumerateZarvelRoutersStoppedNotification = 181;
      // Names the router by a two-byte number, so 0x0102 goes out as 1, 2.
      // OpenNamedZarvelRouterSessionCommand, 197, has a text in the same place.
      constexpr std::int32_t OpenZarvelRouterSessionCmd = 182;
      constexpr std::int32_t OpenZarvelRouterSessionAck = 183;
      // An empty list of types sends the transaction number alone, without a count of 0; the types
      // 8 and 44 go out as 2, 8, 44.
      constexpr std::int32_t ListDeviceDefaultSettingsCmd = 185;
      constexpr std::int32_t ListDeviceDefaultSettingsAck = 186;
      constexpr std::int32_t OpenSecuritySessionCmd = 187;
      constexpr std::int32_t OpenSecuritySessionAck = 188;
      // Has no partner, so the pairs of numbers start afresh after it, with a command at 190.
      constexpr std::int32_t AnnounceAccessLevel = 189;
      constexpr std::int32_t ListComPortsCmd = 190;
      constexpr std::int32_t ListComPortsAck = 191;
      // This name, 195 and 197 end in the full word Command, so a search for names ending in Cmd
      // misses them.
      constexpr std::int32_t EnumerateZarvelRouterNamesStartCommand = 192;
      constexpr std::int32_t EnumerateZarvelRouterNamesStartAck = 193;
      constexpr std::int32_t EnumerateZarvelRouterNamesNotification = 194;
      constexpr std::int32_t EnumerateZarvelRouterNamesStopCommand = 195;
      constexpr std::int32_t EnumerateZarvelRouterNamesStoppedNotification = 196;
      constexpr std::int32_t OpenNamedZarvelRouterSessionCommand = 197;
      constexpr std::int32_t OpenNamedZarvelRouterSessionAck = 198;
      // The numbers continue at 901 after 198. The stop command, 903, is paired with a stopped
      // notification instead of an acknowledgement.
      constexpr std::int32_t LockNetworkStartCmd = 901;
      constexpr std::int32_t LockNetworkStartAck = 902;
      constexpr std::int32_t LockNetworkStopCmd = 903;
      constexpr std::int32_t LockNetworkStoppedNotification = 904;
      constexpr std::int32_t OpenDeviceSessionByIdCmd = 905;
      constexpr std::int32_t OpenDeviceSessionByIdAck = 906;
      constexpr std::int32_t ListDiscsCmd = 907;
      constexpr std::int32_t ListDiscsAck = 908;
      constexpr std::int32_t ListDirectoryFilesCmd = 909;
      constexpr std::int32_t ListDirectoryFilesAck = 910;
      constexpr std::int32_t CreateDirectoryCmd = 911;
      constexpr std::int32_t CreateDirectoryAck = 912;
      constexpr std::int32_t DescribeDeviceRelationsExCmd = 913;
      constexpr std::int32_t DescribeDeviceRelationsExAck = 914;
      constexpr std::int32_t CreateBackupFileCmd = 915;
      constexpr std::int32_t CreateBackupFileAck = 916;
      constexpr std::int32_t RestoreSnapshotCmd = 917;
      constexpr std::int32_t RestoreSnapshotAck = 918;
      constexpr std::int32_t ClearLogFilesCmd = 919;
      constexpr std::int32_t ClearLogFilesAck = 920;
      constexpr std::int32_t ZipLogFilesCmd = 921;
      constexpr std::int32_t ZipLogFilesAck = 922;
      constexpr std::int32_t RetrieveFileCmd = 923;
      constexpr std::int32_t RetrieveFileAck = 924;
      // Carries a boolean after the transaction number. The continuing command and the fragment
      // have their own types, so one retrieval involves four numbers, 923 to 926.
      constexpr std::int32_t RetrieveFileContinueCmd = 925;
      constexpr std::int32_t RetrieveFileFragmentAck = 926;
      // Starts an exchange that alternates: the proxy sends 927 and 929 and reads 928 and 930. The
      // response carries a client token and a digest, neither of which is in this first message.
      constexpr std::int32_t LogonExStartCmd = 927;
      constexpr std::int32_t LogonExChallenge = 928;
      constexpr std::int32_t LogonExResponse = 929;
      constexpr std::int32_t LogonExAck = 930;
      constexpr std::int32_t MonitorOperationsStartCmd = 931;
      constexpr std::int32_t MonitorOperationsStartAck = 932;
      constexpr std::int32_t MonitorOperationsAddedNotification = 933;
      constexpr std::int32_t MonitorOperationsChangedNotification = 934;
      constexpr std::int32_t MonitorOperationsDeletedNotification = 935;
      // Comes after a gap, as 936 has no name. No stopped notification is listed for it, while the
      // pooled resources have one at 942.
      constexpr std::int32_t MonitorOperationsStopCmd = 937;
      constexpr std::int32_t MonitorPooledResourcesStartCmd = 938;
      constexpr std::int32_t MonitorPooledResourcesStartAck = 939;
      constexpr std::int32_t MonitorPooledResourcesNotification = 940;
      constexpr std::int32_t MonitorPooledResourcesStopCmd = 941;
      constexpr std::int32_t MonitorPooledResourcesStoppedNotification = 942;
      constexpr std::int32_t OpenTasksSessionCmd = 943;
      constexpr std::int32_t OpenTasksSessionAck = 944;
      constexpr std::int32_t EnumerateViewsStartCmd = 945;
      constexpr std::int32_t EnumerateViewsNotification = 946;
      constexpr std::int32_t EnumerateViewsStopCmd = 947;
      constexpr std::int32_t EnumerateViewsStoppedNotification = 948;
      constexpr std::int32_t MonitorViewStartCmd = 949;
      constexpr std::int32_t MonitorViewNotification = 950;
      constexpr std::int32_t MonitorViewStopCmd = 951;
      constexpr std::int32_t MonitorViewStoppedNotification = 952;
      constexpr std::int32_t AddViewCmd = 953;
      constexpr std::int32_t AddViewAck = 954;
      constexpr std::int32_t ChangeViewCmd = 955;
      constexpr std::int32_t ChangeViewAck = 956;
      constexpr std::int32_t RemoveViewCmd = 957;
      constexpr std::int32_t RemoveViewAck = 958;
      constexpr std::int32_t EnumerateViewMapStartCmd = 959;
      constexpr std::int32_t EnumerateViewMapNotification = 960;
      constexpr std::int32_t EnumerateViewMapStopCmd = 961;
      constexpr std::int32_t EnumerateViewMapStoppedNotification = 962;
      // Takes no list of device types, unlike ListDeviceDefaultSettingsCmd, 185; the body is the
      // transaction number alone.
      constexpr std::int32_t GetDefaultSettingsCmd = 963;
      constexpr std::int32_t GetDefaultSettingsAck = 964;
   }
}

#endif
