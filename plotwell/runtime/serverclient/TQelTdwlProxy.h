/*
 * Drives a server from a client over a message session: a command method sends a message and
 * returns nothing, and the outcome comes back later as a call. The caller picks the transaction
 * number it puts in a command and uses it to pair the answer with the request. An incoming message
 * enters at HandleQelMsg, has its leading fields read, and goes to a virtual handler, which by
 * default passes the values on to the matching event. A session has to be opened or cloned before
 * commands are of use, and events should be assigned before the command whose answer they are to
 * hear.
 */
#ifndef PLOTWELL_RUNTIME_SERVERCLIENT_TQELTDWLPROXY_H
#define PLOTWELL_RUNTIME_SERVERCLIENT_TQELTDWLPROXY_H

#include "plotwell/runtime/TQelProxy.h"
#include "plotwell/runtime/serverclient/TTdwlDevice.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // Declaring the name is enough here because SetSettingsCmd takes the stream by reference; code
   // that builds or reads a stream has to include its full definition.
   class TQelStream;

   using TMD5Digest = std::array<std::uint8_t, 16>;

   // The events of the proxy. A message handed to one is positioned behind
   // the fields already read and lives for the call only: whoever keeps it
   // adds a reference.
   using TDefaultEvent = std::function<void(std::uint32_t transNum, std::uint32_t respCode)>;
   using TDefaultMsgEvent = std::function<void(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)>;
   using TTransactionEvent = std::function<void(std::uint32_t transNum)>;
   using TTransactionMsgEvent = std::function<void(std::uint32_t transNum, TQelMsg *msg)>;
   using TMsgEvent = std::function<void(TQelMsg *msg)>;
   using TLogonAckEvent = std::function<void(std::uint32_t transNum, bool Status, bool AdminServer)>;
   using TLogonExChallengeEvent =
      std::function<void(std::uint32_t TransactionNumber, std::uint32_t serverToken, TMD5Digest const &digest)>;
   using TLogAdviseNotificationEvent = std::function<void(std::uint32_t transNum, bool MoreToCome, TQelMsg *msg)>;
   using TOpenSesEvent = std::function<void(std::uint32_t transNum, std::uint32_t respCode, std::uint32_t sesNum)>;
   using TAnnouncement = std::function<void(std::uint32_t level)>;
   using TDefaultSettingsEvent = std::function<void(std::uint32_t transNum, std::uint32_t numSettings, TQelMsg *msg)>;
   using TQueryServerResponseEvent =
      std::function<void(std::u16string const &serverName, std::u16string const &releaseVersion)>;
   using TSessionClosedEvent = std::function<void(std::int32_t code, std::string const &text)>;
   using TMessageRejectedEvent = std::function<void(TQelMsg *msg, std::int32_t code, std::string const &text)>;

   // The client side of the server's top-level session: a command method
   // per message it sends, and per acknowledgement or notification it reads
   // an overridable handler whose default calls its event when one is
   // assigned. A command on a proxy without a session is not sent; the
   // proxy hears SessionClosedNotification(4, "Session is not open").
   // Everything, messages, handlers and commands, runs on the GUI thread.
   class TQelTdwlProxy: public TQelProxy
   {
   public:
      // Names the proxy whose session a new one takes the logon of.
      struct TCloneOf
      {
         // Wrapping the reference keeps cloning apart from copying: a constructor taking a plain
         // TQelTdwlProxy & would be a copy constructor by the rules of the language. The proxy is
         // borrowed, not owned, so it must be alive while the clone is constructed.
         TQelTdwlProxy &serverProxy;
      };

      // No session yet: openSession gives it one.
      TQelTdwlProxy() = default;
      // Opens a session on serverProxy's router and has serverProxy send
      // CloneSessionCmd with its number. Without a router there is no
      // session, and serverProxy's command reports that it is not open.
      explicit TQelTdwlProxy(TCloneOf clone);
      // The caller owns the returned proxy. serverProxy stays with its owner and is taken
      // non-const because it has to send a command of its own during the cloning.
      static std::unique_ptr<TQelTdwlProxy> Create_via_clone(TQelTdwlProxy &serverProxy);

      // The logon digest: MD5 of the client token and the server token,
      // each little-endian, then the password's UTF-16 units big-endian.
      static TMD5Digest MD5Digest(std::uint32_t clientToken, std::uint32_t serverToken, std::u16string_view password);

      // The leading transaction number and response code (or flag).
      static void GetMessageInfo(TQelMsg *msg, std::uint32_t &transNum, std::uint32_t &respCode);
      // The type of the third argument selects the overload. Neither reference converts, so a bool
      // variable reads a flag and a std::uint32_t variable reads a response code; pick the one
      // that matches the layout of the message type at hand. The fields lead the message, so this
      // comes before any read of the payload.
      static void GetMessageInfo(TQelMsg *msg, std::uint32_t &transNum, bool &flag);

      // Whether HandleQelMsg takes messages of this type itself.
      static bool IsHandledType(std::int32_t msgType) noexcept;
      // Those types, in increasing order.
      static std::vector<std::int32_t> HandledTypes();

      // IsHandledType and HandledTypes are static and can't be overridden, so a subclass that
      // takes further message types overrides this method and passes the remaining ones to this
      // version. Otherwise the handlers below would no longer be reached for them.
      bool HandleQelMsg(TQelMsg *msg) override;
      // Raises OnMessageNotHandledNotification.
      void QelMsgWasNotHandled(TQelMsg *msg) override;
      // The message comes last here but first in TMessageRejectedEvent, so the arguments change
      // places on the way to the event. Keep that in mind when an override forwards them itself.
      void MessageRejectedNotification(std::int32_t code, std::string const &text, TQelMsg *msg) override;
      // An override also gets here, with code 4, when a command finds no session, so a call
      // doesn't prove that a session was ever open. Sending another command from here on a proxy
      // without a session leads straight back into this method.
      void SessionClosedNotification(std::int32_t code, std::string const &text) override;
      // No transaction number comes with the answer, so a listener can't tell from it which query
      // it belongs to. Both strings are passed by reference; copy them to keep them beyond the
      // call.
      void QuerySvrResp(std::u16string const &serverName, std::u16string const &releaseVersion) override;

      // The handlers, in their slot order.
      virtual void LogOnAck(std::uint32_t transNum, bool Status, bool AdminServer);
      // Middle step of the logon that LogonExStartCmd begins. The server token received here goes
      // into MD5Digest together with a client token and the password, and LogonExResponse sends
      // the result with that same client token. For client token 0x01020304 the digest input
      // starts with the bytes 04 03 02 01, and a password letter A (0x0041) adds 00 41; an empty
      // password leaves just the eight token bytes. Copy the digest argument if it is needed after
      // the call.
      virtual void LogonExChallenge(std::uint32_t TransactionNumber, std::uint32_t serverToken, TMD5Digest const &digest);
      // An override that doesn't call this version silences OnSettingsNotification, and the same
      // holds for the other handlers and their events. The call carries no transaction number,
      // just as GetSettingsCmd takes none, so it can't be paired with a particular request.
      virtual void SettingsNotification(TQelMsg *msg);
      // With no response code among the parameters, whatever follows the transaction number is
      // still unread in msg. This goes for the other handlers that get a message but no code.
      virtual void SetSettingsAck(std::uint32_t transNum, TQelMsg *msg);
      virtual void NetworkMapNotification(TQelMsg *msg);
      virtual void LockNetworkStartAck(std::uint32_t transNum);
      virtual void LockNetworkStoppedNotification(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void BatchModeStartAck(std::uint32_t transNum, std::uint32_t respCode);
      // Unlike the start acknowledgement, this one passes no response code, so a listener can't
      // learn from it whether stopping succeeded.
      virtual void BatchModeStopAck(std::uint32_t transNum);
      virtual void DataBrokersEnumerateNotification(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      // The session number isn't handed back, unlike in OpenSecuritySessionAck. A caller with
      // several opens under way has to remember which session number it sent with which
      // transaction number.
      virtual void OpenDataBrokerSessionAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void OpenActiveDataBrokerSessionAck(std::uint32_t transNum, std::uint32_t respCode);
      // sesNum lets the listener find the session the answer is about without keeping its own
      // table from transaction number to session.
      virtual void OpenSecuritySessionAck(std::uint32_t transNum, std::uint32_t respCode, std::uint32_t sesNum);
      virtual void TidewellAnnounceAccessLevel(std::uint32_t level);
      virtual void AddDeviceAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void RenameDeviceAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void DeleteBranchAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void MoveBranchAck(std::uint32_t transNum, std::uint32_t respCode);
      // MoreToCome is taken out of the message before the call, so msg is positioned at what
      // follows the flag. LogAdviseContinueCmd and LogAdviseStopCmd carry nothing but a
      // transaction number, so transNum is what ties them to this advise.
      virtual void LogAdviseNotification(std::uint32_t transNum, bool MoreToCome, TQelMsg *msg);
      virtual void AddLogMessageAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void ModemEnumerateAck(std::uint32_t transNum, TQelMsg *msg);
      virtual void ModemGetInformationAck(std::uint32_t transNum, TQelMsg *msg);
      virtual void ModemChangeAck(std::uint32_t transNum, std::uint32_t respCode);
      // Has no transaction number or response code, in contrast to ModemChangeAck, which answers
      // one request. The two names differ by few letters, but their events have different
      // signatures.
      virtual void ModemChangedNotification(TQelMsg *msg);
      virtual void ModemAddAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void ModemDeleteAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void GetServerClockAck(std::uint32_t transNum, TQelMsg *msg);
      virtual void DescribeDeviceRelationsAck(std::uint32_t transNum, TQelMsg *msg);
      virtual void DescribeDeviceRelationsExAck(std::uint32_t transNum, TQelMsg *msg);
      // Additions and removals of lines arrive as separate calls after this, so a listener that
      // shows the lines has to apply both until EnumerateTAPILinesStoppedNotification, which alone
      // among these four carries a response code.
      virtual void EnumerateTAPILinesStartedNotification(std::uint32_t transNum);
      virtual void EnumerateTAPILinesLineAddedNotification(std::uint32_t transNum, TQelMsg *msg);
      virtual void EnumerateTAPILinesLineRemovedNotification(std::uint32_t transNum, TQelMsg *msg);
      virtual void EnumerateTAPILinesStoppedNotification(std::uint32_t transNum, std::uint32_t respCode);
      virtual void EnumerateCountriesAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void GetCurrentLocaleAck(std::uint32_t transNum, TQelMsg *msg);
      virtual void TranslateDialingStringAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void EnumerateZarvelRoutersStartAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void EnumerateZarvelRoutersNotification(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void EnumerateZarvelRoutersStoppedNotification(std::uint32_t transNum, std::uint32_t respCode);
      virtual void OpenZarvelRouterSessionAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void ListComPortsAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void ListDeviceDefaultSettingsAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void EnumerateZarvelRouterNamesStartAck(std::uint32_t transNum);
      virtual void EnumerateZarvelRouterNamesNotification(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void EnumerateZarvelRouterNamesStoppedNotification(std::uint32_t transNum);
      virtual void OpenNamedZarvelRouterSessionAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void OpenDeviceSessionByIdAck(std::uint32_t transNum);
      virtual void ListDiscsAck(std::uint32_t transNum, TQelMsg *msg);
      virtual void ListDirectoryFilesAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void CreateDirectoryAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void CreateBackupFileAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void RestoreSnapshotAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void ClearLogFilesAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void ZipLogFilesAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void RetrieveFileAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void RetrieveFileFragmentAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      // Carries no response code, while MonitorOperationsStartAck does. For pooled resources a
      // code first reaches the listener with the stopped notification.
      virtual void MonitorPooledResourcesStartAck(std::uint32_t transNum);
      virtual void MonitorPooledResourcesNotification(std::uint32_t transNum, TQelMsg *msg);
      virtual void MonitorPooledResourcesStoppedNotification(std::uint32_t transNum, std::uint32_t respCode);
      virtual void MonitorOperationsStartAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void MonitorOperationsAddedNotification(std::uint32_t transNum, TQelMsg *msg);
      virtual void MonitorOperationsChangedNotification(std::uint32_t transNum, TQelMsg *msg);
      virtual void MonitorOperationsDeletedNotification(std::uint32_t transNum, TQelMsg *msg);
      virtual void OpenTasksSessionAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void EnumerateViewsNotification(std::uint32_t transNum, TQelMsg *msg);
      virtual void EnumerateViewsStoppedNotification(std::uint32_t transNum, std::uint32_t respCode);
      virtual void AddViewAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg);
      virtual void ChangeViewAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void RemoveViewAck(std::uint32_t transNum, std::uint32_t respCode);
      virtual void MonitorViewNotification(std::uint32_t transNum, TQelMsg *msg);
      virtual void MonitorViewStoppedNotification(std::uint32_t transNum, std::uint32_t respCode);
      virtual void EnumerateViewMapNotification(std::uint32_t transNum, TQelMsg *msg);
      virtual void EnumerateViewMapStoppedNotification(std::uint32_t transNum, std::uint32_t respCode);
      // numSettings has been read already, so an override starts directly with the settings in msg
      // and must not read a count again. This is the last handler in slot order; compilers
      // commonly lay out virtual functions in declaration order, so a new one belongs below it,
      // where it doesn't shift the slots that already built callers use.
      virtual void GetDefaultSettingsAck(std::uint32_t transNum, std::uint32_t numSettings, TQelMsg *msg);

      // Commands whose only field is the transaction number.
      void LogAdviseContinueCmd(std::uint32_t transNum);
      void LogAdviseStopCmd(std::uint32_t transNum);
      void ModemEnumerateCmd(std::uint32_t transNum);
      void GetServerClockCmd(std::uint32_t transNum);
      void DataBrokersEnumerateCmd(std::uint32_t transNum);
      void DataBrokersEnumerateStopCmd(std::uint32_t transNum);
      // A second argument selects the overload further down that also takes the slot information
      // flag. Because the name is overloaded, taking its address as a member pointer needs a
      // target type.
      void DescribeDeviceRelationsCmd(std::uint32_t transNum);
      void EnumerateTAPILinesStartCmd(std::uint32_t transNum);
      void EnumerateTAPILinesStopCmd(std::uint32_t transNum);
      void EnumerateCountriesCmd(std::uint32_t transNum);
      void BatchModeStartCmd(std::uint32_t transNum);
      void BatchModeStopCmd(std::uint32_t transNum);
      void GetCurrentLocaleCmd(std::uint32_t transNum);
      void EnumerateZarvelRoutersStartCmd(std::uint32_t transNum);
      void EnumerateZarvelRoutersStopCmd(std::uint32_t transNum);
      void EnumerateZarvelRouterNamesStartCommand(std::uint32_t transNum);
      void EnumerateZarvelRouterNamesStopCommand(std::uint32_t transNum);
      void LockNetworkStartCmd(std::uint32_t transNum);
      void LockNetworkStopCmd(std::uint32_t transNum);
      void ListDiscsCmd(std::uint32_t transNum);
      void DescribeDeviceRelationsExCmd(std::uint32_t transNum);
      void ClearLogFilesCmd(std::uint32_t transNum);
      void MonitorOperationsStartCmd(std::uint32_t transNum);
      void MonitorOperationsStopCmd(std::uint32_t transNum);
      void MonitorPooledResourcesStartCmd(std::uint32_t transNum);
      void MonitorPooledResourcesStopCmd(std::uint32_t transNum);
      void EnumerateViewsStartCmd(std::uint32_t transNum);
      void EnumerateViewsStopCmd(std::uint32_t transNum);
      // Takes no view id, though MonitorViewStartCmd does. The transaction number is the sole
      // means of saying which monitor to stop, so the caller has to keep it and should not reuse
      // it for two monitors at once.
      void MonitorViewStopCmd(std::uint32_t transNum);
      // As with monitoring, the view id and option given to EnumerateViewMapStartCmd are not
      // repeated here; the number identifies the enumeration.
      void EnumerateViewMapStopCmd(std::uint32_t transNum);
      void GetDefaultSettingsCmd(std::uint32_t transNum);

      // Commands with other fields.
      void GetSettingsCmd();
      // The whole of settings, wherever its position stands.
      void SetSettingsCmd(std::uint32_t transNum, TQelStream const &settings);
      // Takes no transaction number, and NetworkMapNotification passes none either, so two
      // requests can't be told apart by their answers.
      void EnumerateNetworkMapCmd();
      // The anchor comes before the name of the new device, the reverse of MoveBranchCmd. Both
      // names have the same type, as do the integers around them, so swapped arguments compile
      // without complaint.
      void AddDeviceCmd(std::uint32_t transNum, std::uint32_t netMapVersion, std::u16string_view anchorName,
         std::uint32_t anchorCode, TTdwsDevType devtype, std::u16string_view name);
      void RenameDeviceCmd(std::uint32_t transNum, std::uint32_t netMapVersion, std::u16string_view DevName,
         std::u16string_view NewName);
      void DeleteBranchCmd(std::uint32_t transNum, std::uint32_t netMapVersion, std::u16string_view DevName);
      // Sends no transaction number and has no acknowledgement handler of its own. Use
      // OpenDeviceSessionByIdCmd when the caller needs to hear of an answer through
      // OpenDeviceSessionByIdAck.
      void OpenDeviceSessionCmd(std::u16string_view DevName, std::uint32_t newSessNum);
      // Four 32-bit numbers stand in a row, so check their order at each call. The transaction
      // number has to be kept for the continue and stop commands.
      void LogAdviseStartCmd(std::uint32_t transNum, std::uint32_t logId, std::uint32_t maxRecs, std::uint32_t backupcnt,
         bool showAtEnd);
      // What moves comes first and the anchor second: in MoveBranchCmd(7, 3, u"Panel", u"Rack",
      // code) the branch is Panel and the anchor is Rack, with transaction 7 and map version 3.
      void MoveBranchCmd(std::uint32_t transNum, std::uint32_t netMapVersion, std::u16string_view DevName,
         std::u16string_view AnchorName, std::uint32_t anchorCode);
      // Takes the password as text and needs a single command, whereas LogonExStartCmd takes none
      // and LogonExResponse takes a digest. LogOnAck reports the outcome of either way.
      void LogOnCmd(std::uint32_t transNum, std::u16string_view acct, std::u16string_view passwd, std::u16string_view client);
      // newSesNum names a session that has to be open on the client side already. The cloning
      // constructor keeps that order: it opens the new session first and then has the existing
      // proxy send the number.
      void CloneSessionCmd(std::uint32_t newSesNum);
      void CloneSession(std::uint32_t newSessNum);
      void ModemGetInformationCmd(std::uint32_t transNum, std::u16string_view typeName);
      // The type name is UTF-16, but the two modem strings are narrow, and neither kind of view
      // converts to the other. reset stands before init; swapping them isn't caught by the
      // compiler.
      void ModemChangeCmd(std::uint32_t transNum, std::u16string_view modemTypeName, std::string_view reset,
         std::string_view init);
      void ModemAddCmd(std::uint32_t transNum, std::u16string_view modemTypeName, std::string_view reset,
         std::string_view init);
      void ModemDeleteCmd(std::uint32_t transNum, std::u16string_view typeName);
      void AddLogMessageCmd(std::uint32_t transNum, std::uint32_t logId, std::int64_t recDate, std::string_view msgStr);
      // brokerId and newSesNum share a type, so their order matters. Keep newSesNum beside
      // transNum, since the acknowledgement returns just the latter with a code.
      void OpenDataBrokerSessionCmd(std::uint32_t transNum, std::uint32_t brokerId, std::uint32_t newSesNum);
      void OpenActiveDataBrokerSessionCmd(std::uint32_t transNum, std::u16string_view devName, std::uint32_t newSesNum);
      // The form with slot information.
      void DescribeDeviceRelationsCmd(std::uint32_t transNum, bool sendSlotInfo);
      void TranslateDialingStringCmd(std::uint32_t transNum, std::string_view LineName, std::uint32_t CountryCode,
         std::string_view AreaCode, std::string_view PhoneNumber);
      // The address has 16 bits. A wider value passed in is cut to its low half without an error,
      // so 0x12345 would arrive as 0x2345; check the range before the call.
      void OpenZarvelRouterSessionCmd(std::uint32_t transNum, std::uint16_t RouterZarvelAddress, std::uint32_t newSessNum);
      // An empty list leaves out even its count.
      void ListDeviceDefaultSettingsCmd(std::uint32_t transNum, std::vector<std::uint32_t> const &deviceTypes);
      void OpenSecuritySessionCmd(std::uint32_t transNum, std::uint32_t sesNum);
      void ListComPortsCmd(std::uint32_t transNum, bool sendFriendlyNames);
      void OpenNamedZarvelRouterSessionCommand(std::uint32_t transNum, std::u16string_view Name, std::uint32_t newSessNum);
      // The object id precedes the session number, both 32 bits wide. The acknowledgement passes
      // on the transaction number alone, with no response code.
      void OpenDeviceSessionByIdCmd(std::uint32_t transNum, std::uint32_t DevObjID, std::uint32_t newSessNum);
      void ListDirectoryFilesCmd(std::uint32_t transNum, std::string_view path, bool listPathParent);
      void CreateDirectoryCmd(std::uint32_t transNum, std::string_view path);
      // AddedFileNames: one name a line (CR, LF or CR LF); a final line
      // break adds no empty name.
      void CreateBackupFileCmd(std::uint32_t transNum, std::string_view Filename, bool includeBrokerTables,
         std::string_view AddedFileNames);
      void RestoreSnapshotCmd(std::uint32_t transNum, std::string_view Filename, bool ClearBeforeRestore);
      void ZipLogFilesCmd(std::uint32_t transNum, std::string_view Filename);
      void RetrieveFileCmd(std::uint32_t transNum, std::string_view fileName);
      // One command covers both outcomes: true for stop ends the retrieval and false asks for
      // more. Log advising uses two separate commands for this.
      void RetrieveFileContinueCmd(std::uint32_t transNum, bool stop);
      // First step of the challenge logon. No password is passed here; it enters when
      // LogonExChallenge delivers the server token and the digest can be computed.
      void LogonExStartCmd(std::uint32_t transNum, std::u16string_view accountName, std::u16string_view applicationName);
      // The client token goes little-endian, as the digest saw it.
      void LogonExResponse(std::uint32_t transNum, std::u16string_view accountName, std::uint32_t clientToken,
         TMD5Digest const &digest);
      void OpenTasksSessionCmd(std::uint32_t transNum, std::uint32_t sesNum);
      void MonitorViewStartCmd(std::uint32_t transNum, std::uint32_t viewId);
      void AddViewCmd(std::uint32_t transNum, std::string_view viewDescXML);
      // The id says which view the new description replaces. AddViewCmd has no such parameter, and
      // its acknowledgement hands over the rest of the message besides the code.
      void ChangeViewCmd(std::uint32_t transNum, std::uint32_t viewId, std::string_view viewDescXML);
      void RemoveViewCmd(std::uint32_t transNum, std::uint32_t viewId);
      void EnumerateViewMapStartCmd(std::uint32_t transNum, std::uint32_t viewID, std::uint32_t viewOption);

      // Each optional.
      TMessageRejectedEvent OnMessageRejectedNotification;
      // Gets code 4 as well when a command was issued without a session, so a listener that
      // reconnects should look at the code before assuming that a working session was lost.
      TSessionClosedEvent OnSessionClosedNotification;
      TQueryServerResponseEvent OnQueryServerResponse;
      // The message is borrowed for the call, as in the other events; a listener that queues it
      // for later adds a reference first.
      TMsgEvent OnMessageNotHandledNotification;
      // Nothing raises it: both logon acknowledgements raise OnLogonAck.
      TLogonAckEvent OnLogonExAck;
      // Hears the result of both kinds of logon, so a client that uses both tells them apart by
      // the transaction number it chose.
      TLogonAckEvent OnLogonAck;
      TLogonExChallengeEvent OnLogonExChallenge;
      TMsgEvent OnSettingsNotification;
      TTransactionMsgEvent OnSetSettingsAck;
      TMsgEvent OnNetworkMapNotification;
      TTransactionEvent OnLockNetworkStartAck;
      TDefaultMsgEvent OnLockNetworkStoppedNotification;
      TDefaultEvent OnBatchModeStartAck;
      TTransactionEvent OnBatchModeStopAck;
      TDefaultMsgEvent OnDataBrokersEnumerateNotification;
      TDefaultEvent OnOpenDataBrokerSessionAck;
      TDefaultEvent OnOpenActiveDataBrokerSessionAck;
      TOpenSesEvent OnOpenSecuritySessionAck;
      // Raised for TidewellAnnounceAccessLevel; the event name drops the first word of the
      // handler's name. The level comes without a transaction number.
      TAnnouncement OnAnnounceAccessLevel;
      TDefaultEvent OnAddDeviceAck;
      TDefaultEvent OnRenameDeviceAck;
      TDefaultEvent OnDeleteBranchAck;
      TDefaultEvent OnMoveBranchAck;
      TLogAdviseNotificationEvent OnLogAdviseNotification;
      TDefaultEvent OnAddLogMessageAck;
      TTransactionMsgEvent OnModemEnumerateAck;
      TTransactionMsgEvent OnModemGetInformationAck;
      TDefaultEvent OnModemChangeAck;
      TMsgEvent OnModemChangedNotification;
      TDefaultEvent OnModemAddAck;
      TDefaultEvent OnModemDeleteAck;
      TTransactionMsgEvent OnGetServerClockAck;
      TTransactionMsgEvent OnDescribeDeviceRelationsAck;
      TTransactionMsgEvent OnDescribeDeviceRelationsExAck;
      TTransactionEvent OnEnumerateTAPILinesStartedNotification;
      TTransactionMsgEvent OnEnumerateTAPILinesLineAddedNotification;
      TTransactionMsgEvent OnEnumerateTAPILinesLineRemovedNotification;
      TDefaultEvent OnEnumerateTAPILinesStoppedNotification;
      TDefaultMsgEvent OnEnumerateCountriesAck;
      TTransactionMsgEvent OnGetCurrentLocaleAck;
      TDefaultMsgEvent OnTranslateDialingStringAck;
      TDefaultMsgEvent OnEnumerateZarvelRoutersStartAck;
      TDefaultMsgEvent OnEnumerateZarvelRoutersNotification;
      TDefaultEvent OnEnumerateZarvelRoutersStoppedNotification;
      TDefaultEvent OnOpenZarvelRouterSessionAck;
      TDefaultMsgEvent OnListComPortsAck;
      TDefaultMsgEvent OnListDeviceDefaultSettingsAck;
      TTransactionEvent OnEnumerateZarvelRouterNamesStartAck;
      TDefaultMsgEvent OnEnumerateZarvelRouterNamesNotification;
      TTransactionEvent OnEnumerateZarvelRouterNamesStoppedNotification;
      TDefaultEvent OnOpenNamedZarvelRouterSessionAck;
      TTransactionEvent OnOpenDeviceSessionByIdAck;
      TTransactionMsgEvent OnListDiscsAck;
      TDefaultMsgEvent OnListDirectoryFilesAck;
      TDefaultMsgEvent OnCreateDirectoryAck;
      TDefaultMsgEvent OnCreateBackupFileAck;
      TDefaultMsgEvent OnRestoreSnapshotAck;
      TDefaultEvent OnClearLogFilesAck;
      TDefaultMsgEvent OnZipLogFilesAck;
      TDefaultMsgEvent OnRetrieveFileAck;
      // Separate from OnRetrieveFileAck, so a listener that wants a whole file in fragments
      // assigns both and uses the transaction number to join what belongs together.
      TDefaultMsgEvent OnRetrieveFileFragmentAck;
      TTransactionEvent OnMonitorPooledResourcesStartAck;
      TTransactionMsgEvent OnMonitorPooledResourcesNotification;
      TDefaultEvent OnMonitorPooledResourcesStoppedNotification;
      TDefaultEvent OnMonitorOperationsStartAck;
      TTransactionMsgEvent OnMonitorOperationsAddedNotification;
      TTransactionMsgEvent OnMonitorOperationsChangedNotification;
      TTransactionMsgEvent OnMonitorOperationsDeletedNotification;
      TDefaultEvent OnOpenTasksSessionAck;
      TTransactionMsgEvent OnEnumerateViewsNotification;
      TDefaultEvent OnEnumerateViewsStoppedNotification;
      TDefaultMsgEvent OnAddViewAck;
      TDefaultEvent OnChangeViewAck;
      TDefaultEvent OnRemoveViewAck;
      TTransactionMsgEvent OnMonitorViewNotification;
      TDefaultEvent OnMonitorViewStoppedNotification;
      TTransactionMsgEvent OnEnumerateViewMapNotification;
      TDefaultEvent OnEnumerateViewMapStoppedNotification;
      // The count arrives as an argument and msg stands behind it, so a listener loops numSettings
      // times over msg, and not at all when it is 0.
      TDefaultSettingsEvent OnGetDefaultSettingsAck;
   };
}

#endif
