/*
 * Translates between the messages of a server session and typed calls. Incoming, HandleQelMsg
 * looks the type up in a sorted table, Dispatch reads the leading fields in the shape the entry
 * names, and the handler raises the matching event, passing the message on where more remains to
 * be read. Outgoing, a command method builds a message, appends its fields in order and gives it
 * to sendMsg. Requests and answers are tied only by the transNum the caller passes in; no record
 * of open requests is kept here, so matching them is left to the listeners.
 */
#include "plotwell/runtime/serverclient/TQelTdwlProxy.h"

#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/serverclient/TdwlMsgType.h"

#include <nettle/md5.h>

#include <algorithm>
#include <variant>

namespace Plotwell
   {
   namespace
   {
      using P = TQelTdwlProxy;
      using u4 = std::uint32_t;

      // How the leading fields of a handled type are read, and its handler.
      struct TMsgOnly
      {
         // Nothing is read beforehand: the handler gets the message at its first field, and there
         // is no transaction number to pass along.
         void (P::*handler)(TQelMsg *);
      };
      // Transaction number and response code, both required; anything behind them does not reach
      // the handler.
      struct TDefault
      {
         void (P::*handler)(u4, u4);
      };
      // A response code only when the message holds one.
      struct TDefaultMaybeCode
      {
         void (P::*handler)(u4, u4);
      };
      // As TDefault, but the message goes along, positioned just after the response code, for the
      // listener to read the rest.
      struct TDefaultMsg
      {
         void (P::*handler)(u4, u4, TQelMsg *);
      };
      // Carries a session number as a third word, after the response code.
      struct TOpenSes
      {
         void (P::*handler)(u4, u4, u4);
      };
      // A single word. It is a transaction number for most entries, but AnnounceAccessLevel uses
      // the same shape for its level.
      struct TTransaction
      {
         void (P::*handler)(u4);
      };
      // No response code is read: the bytes after the transaction number are left to the listener,
      // who must know their layout.
      struct TTransactionMsg
      {
         void (P::*handler)(u4, TQelMsg *);
      };
      // The flag stands where other shapes have a response code, and the log data follows in the
      // message.
      struct TLogAdvise
      {
         void (P::*handler)(u4, bool, TQelMsg *);
      };
      // AdminServer only when bytes remain after Status.
      struct TLogonAck
      {
         void (P::*handler)(u4, bool, bool);
      };
      // The digest is handed over by reference to a local of Dispatch, so a listener that needs it
      // later must copy it.
      struct TChallenge
      {
         void (P::*handler)(u4, u4, TMD5Digest const &);
      };

      using TReader = std::variant<TMsgOnly, TDefault, TDefaultMaybeCode, TDefaultMsg, TOpenSes, TTransaction,
         TTransactionMsg, TLogAdvise, TLogonAck, TChallenge>;

      // One row of the dispatch table. The variant's alternative fixes both the fields to read and
      // the handler's signature, so a handler whose parameters do not fit its shape fails to
      // compile.
      struct TIncoming
      {
         // The search key. Rows must stay sorted by it, because FindIncoming does a binary search;
         // a row out of place can make its own type or others go unfound.
         std::int32_t type;
         TReader read;
      };

      // In increasing order of type.
      constexpr TIncoming incoming[] = {
         {TdwlMsgType::SettingsNotification, TMsgOnly{&P::SettingsNotification}},
         {TdwlMsgType::NetworkMapNotification, TMsgOnly{&P::NetworkMapNotification}},
         {TdwlMsgType::AddDeviceAck, TDefault{&P::AddDeviceAck}},
         {TdwlMsgType::RenameDeviceAck, TDefault{&P::RenameDeviceAck}},
         {TdwlMsgType::DeleteBranchAck, TDefault{&P::DeleteBranchAck}},
         {TdwlMsgType::LogAdviseNotification, TLogAdvise{&P::LogAdviseNotification}},
         {TdwlMsgType::MoveBranchAck, TDefault{&P::MoveBranchAck}},
         {TdwlMsgType::SetSettingsAck, TTransactionMsg{&P::SetSettingsAck}},
         {TdwlMsgType::LogOnAck, TLogonAck{&P::LogOnAck}},
         {TdwlMsgType::ModemEnumerateAck, TTransactionMsg{&P::ModemEnumerateAck}},
         {TdwlMsgType::ModemGetInformationAck, TTransactionMsg{&P::ModemGetInformationAck}},
         {TdwlMsgType::ModemChangedNotification, TMsgOnly{&P::ModemChangedNotification}},
         {TdwlMsgType::ModemChangeAck, TDefault{&P::ModemChangeAck}},
         {TdwlMsgType::ModemAddAck, TDefault{&P::ModemAddAck}},
         {TdwlMsgType::ModemDeleteAck, TDefault{&P::ModemDeleteAck}},
         {TdwlMsgType::AddLogMessageAck, TDefault{&P::AddLogMessageAck}},
         {TdwlMsgType::GetServerClockAck, TTransactionMsg{&P::GetServerClockAck}},
         {TdwlMsgType::DataBrokersEnumerateNotification, TDefaultMsg{&P::DataBrokersEnumerateNotification}},
         {TdwlMsgType::OpenDataBrokerSessionAck, TDefault{&P::OpenDataBrokerSessionAck}},
         {TdwlMsgType::OpenActiveDataBrokerSessionAck, TDefault{&P::OpenActiveDataBrokerSessionAck}},
         {TdwlMsgType::DescribeDeviceRelationsAck, TTransactionMsg{&P::DescribeDeviceRelationsAck}},
         {TdwlMsgType::EnumerateTAPILinesStartedNotification, TTransaction{&P::EnumerateTAPILinesStartedNotification}},
         {TdwlMsgType::EnumerateTAPILinesLineAddedNotification, TTransactionMsg{&P::EnumerateTAPILinesLineAddedNotification}},
         {TdwlMsgType::EnumerateTAPILinesLineRemovedNotification, TTransactionMsg{&P::EnumerateTAPILinesLineRemovedNotification}},
         {TdwlMsgType::EnumerateTAPILinesStoppedNotification, TDefault{&P::EnumerateTAPILinesStoppedNotification}},
         {TdwlMsgType::EnumerateCountriesAck, TDefaultMsg{&P::EnumerateCountriesAck}},
         {TdwlMsgType::BatchModeStartAck, TDefaultMaybeCode{&P::BatchModeStartAck}},
         {TdwlMsgType::BatchModeStopAck, TTransaction{&P::BatchModeStopAck}},
         {TdwlMsgType::GetCurrentLocaleAck, TTransactionMsg{&P::GetCurrentLocaleAck}},
         {TdwlMsgType::TranslateDialingStringAck, TDefaultMsg{&P::TranslateDialingStringAck}},
         {TdwlMsgType::EnumerateZarvelRoutersStartAck, TDefaultMsg{&P::EnumerateZarvelRoutersStartAck}},
         {TdwlMsgType::EnumerateZarvelRoutersNotification, TDefaultMsg{&P::EnumerateZarvelRoutersNotification}},
         {TdwlMsgType::EnumerateZarvelRoutersStoppedNotification, TDefaultMaybeCode{&P::EnumerateZarvelRoutersStoppedNotification}},
         {TdwlMsgType::OpenZarvelRouterSessionAck, TDefault{&P::OpenZarvelRouterSessionAck}},
         {TdwlMsgType::ListDeviceDefaultSettingsAck, TDefaultMsg{&P::ListDeviceDefaultSettingsAck}},
         {TdwlMsgType::OpenSecuritySessionAck, TOpenSes{&P::OpenSecuritySessionAck}},
         {TdwlMsgType::AnnounceAccessLevel, TTransaction{&P::TidewellAnnounceAccessLevel}},
         {TdwlMsgType::ListComPortsAck, TDefaultMsg{&P::ListComPortsAck}},
         {TdwlMsgType::EnumerateZarvelRouterNamesStartAck, TTransaction{&P::EnumerateZarvelRouterNamesStartAck}},
         {TdwlMsgType::EnumerateZarvelRouterNamesNotification, TDefaultMsg{&P::EnumerateZarvelRouterNamesNotification}},
         {TdwlMsgType::EnumerateZarvelRouterNamesStoppedNotification, TTransaction{&P::EnumerateZarvelRouterNamesStoppedNotification}},
         {TdwlMsgType::OpenNamedZarvelRouterSessionAck, TDefault{&P::OpenNamedZarvelRouterSessionAck}},
         {TdwlMsgType::LockNetworkStartAck, TTransaction{&P::LockNetworkStartAck}},
         {TdwlMsgType::LockNetworkStoppedNotification, TDefaultMsg{&P::LockNetworkStoppedNotification}},
         {TdwlMsgType::OpenDeviceSessionByIdAck, TTransaction{&P::OpenDeviceSessionByIdAck}},
         {TdwlMsgType::ListDiscsAck, TTransactionMsg{&P::ListDiscsAck}},
         {TdwlMsgType::ListDirectoryFilesAck, TDefaultMsg{&P::ListDirectoryFilesAck}},
         {TdwlMsgType::CreateDirectoryAck, TDefaultMsg{&P::CreateDirectoryAck}},
         {TdwlMsgType::DescribeDeviceRelationsExAck, TTransactionMsg{&P::DescribeDeviceRelationsExAck}},
         {TdwlMsgType::CreateBackupFileAck, TDefaultMsg{&P::CreateBackupFileAck}},
         {TdwlMsgType::RestoreSnapshotAck, TDefaultMsg{&P::RestoreSnapshotAck}},
         {TdwlMsgType::ClearLogFilesAck, TDefault{&P::ClearLogFilesAck}},
         {TdwlMsgType::ZipLogFilesAck, TDefaultMsg{&P::ZipLogFilesAck}},
         {TdwlMsgType::RetrieveFileAck, TDefaultMsg{&P::RetrieveFileAck}},
         {TdwlMsgType::RetrieveFileFragmentAck, TDefaultMsg{&P::RetrieveFileFragmentAck}},
         {TdwlMsgType::LogonExChallenge, TChallenge{&P::LogonExChallenge}},
         {TdwlMsgType::LogonExAck, TLogonAck{&P::LogOnAck}},
         {TdwlMsgType::MonitorOperationsStartAck, TDefault{&P::MonitorOperationsStartAck}},
         {TdwlMsgType::MonitorOperationsAddedNotification, TTransactionMsg{&P::MonitorOperationsAddedNotification}},
         {TdwlMsgType::MonitorOperationsChangedNotification, TTransactionMsg{&P::MonitorOperationsChangedNotification}},
         {TdwlMsgType::MonitorOperationsDeletedNotification, TTransactionMsg{&P::MonitorOperationsDeletedNotification}},
         {TdwlMsgType::MonitorPooledResourcesStartAck, TTransaction{&P::MonitorPooledResourcesStartAck}},
         {TdwlMsgType::MonitorPooledResourcesNotification, TTransactionMsg{&P::MonitorPooledResourcesNotification}},
         {TdwlMsgType::MonitorPooledResourcesStoppedNotification, TDefault{&P::MonitorPooledResourcesStoppedNotification}},
         {TdwlMsgType::OpenTasksSessionAck, TDefault{&P::OpenTasksSessionAck}},
         {TdwlMsgType::EnumerateViewsNotification, TTransactionMsg{&P::EnumerateViewsNotification}},
         {TdwlMsgType::EnumerateViewsStoppedNotification, TDefault{&P::EnumerateViewsStoppedNotification}},
         {TdwlMsgType::MonitorViewNotification, TTransactionMsg{&P::MonitorViewNotification}},
         {TdwlMsgType::MonitorViewStoppedNotification, TDefault{&P::MonitorViewStoppedNotification}},
         {TdwlMsgType::AddViewAck, TDefaultMsg{&P::AddViewAck}},
         {TdwlMsgType::ChangeViewAck, TDefault{&P::ChangeViewAck}},
         {TdwlMsgType::RemoveViewAck, TDefault{&P::RemoveViewAck}},
         {TdwlMsgType::EnumerateViewMapNotification, TTransactionMsg{&P::EnumerateViewMapNotification}},
         {TdwlMsgType::EnumerateViewMapStoppedNotification, TDefault{&P::EnumerateViewMapStoppedNotification}},
         {TdwlMsgType::GetDefaultSettingsAck, TDefaultMsg{&P::GetDefaultSettingsAck}},
      };

      // Joins the lambdas of Dispatch into one callable. std::visit needs an overload for every
      // alternative of the variant, so a new reader shape without its lambda is a compile error
      // rather than a message lost at run time.
      template <class... F>
      struct TOverloaded: F...
      {
         using F::operator()...;
      };
      // Deduces the base classes from the lambdas passed in; without this guide, compilers before
      // C++20 cannot deduce them for an aggregate.
      template <class... F>
      TOverloaded(F...) -> TOverloaded<F...>;

      // Reads the leading fields by the row's shape and calls the handler. Reading moves the
      // message's position, so the fields must be taken in the order they were sent, and a handler
      // that is given the message continues where this stopped.
      void Dispatch(P &proxy, TQelMsg &msg, TReader const &reader)
      {
         std::visit(TOverloaded{
                       [&](TMsgOnly const &r) { (proxy.*r.handler)(&msg); },
                       [&](TDefault const &r) {
                          // Read into named locals, not inside the call: C++ leaves the evaluation
                          // order of arguments open, and the two words could come out swapped.
                          u4 const transNum = msg.readUInt4();
                          u4 const respCode = msg.readUInt4();
                          (proxy.*r.handler)(transNum, respCode);
                       },
                       [&](TDefaultMaybeCode const &r) {
                          u4 const transNum = msg.readUInt4();
                          // With nothing left after the transaction number the code becomes 0. One
                          // to three stray bytes count as no code as well and stay unread.
                          u4 const respCode = msg.Remaining() >= 4 ? msg.readUInt4() : 0;
                          (proxy.*r.handler)(transNum, respCode);
                       },
                       [&](TDefaultMsg const &r) {
                          u4 const transNum = msg.readUInt4();
                          u4 const respCode = msg.readUInt4();
                          (proxy.*r.handler)(transNum, respCode, &msg);
                       },
                       [&](TOpenSes const &r) {
                          u4 const transNum = msg.readUInt4();
                          u4 const respCode = msg.readUInt4();
                          // Third in the message; reading it before the response code would
                          // exchange the two.
                          u4 const sesNum = msg.readUInt4();
                          (proxy.*r.handler)(transNum, respCode, sesNum);
                       },
                       [&](TTransaction const &r) { (proxy.*r.handler)(msg.readUInt4()); },
                       [&](TTransactionMsg const &r) {
                          u4 const transNum = msg.readUInt4();
                          (proxy.*r.handler)(transNum, &msg);
                       },
                       [&](TLogAdvise const &r) {
                          u4 const transNum = msg.readUInt4();
                          // Must be taken before the message is passed on, since the listener
                          // expects to start at the log data.
                          bool const moreToCome = msg.readBool();
                          (proxy.*r.handler)(transNum, moreToCome, &msg);
                       },
                       [&](TLogonAck const &r) {
                          u4 const transNum = msg.readUInt4();
                          bool const status = msg.readBool();
                          // The test on the left guards the read: a message that ends after Status
                          // gives false without reading past its end.
                          bool const adminServer = msg.Remaining() > 0 && msg.readBool();
                          (proxy.*r.handler)(transNum, status, adminServer);
                       },
                       [&](TChallenge const &r) {
                          u4 const transNum = msg.readUInt4();
                          // As it came, so that the digest sees the same bytes.
                          u4 const serverToken = msg.readUInt4(false);
                          // Zeroed first, so the array has a defined content before the read fills
                          // it.
                          TMD5Digest serverDigest{};
                          msg.readByteArray(serverDigest.data(), static_cast<std::int32_t>(serverDigest.size()));
                          (proxy.*r.handler)(transNum, serverToken, serverDigest);
                       },
                    },
            reader);
      }

      // Returns the table row of a type, or null for a type not in the table. The rows are
      // constants of static lifetime, so the pointer stays valid.
      TIncoming const *FindIncoming(std::int32_t type) noexcept
      {
         // Finds the first row whose type is not below the wanted one. With rows 10 and 20, a
         // search for 15 stops at 20 and a search for 25 at the end.
         auto const found = std::lower_bound(std::begin(incoming), std::end(incoming), type,
            [](TIncoming const &entry, std::int32_t t) { return entry.type < t; });
         // Both misses end here: the end must be ruled out before the row is read, and a row of
         // another type is not a match.
         return found != std::end(incoming) && found->type == type ? found : nullptr;
      }

      // Wraps the new message at once, so the hold owns it until release() gives it away.
      TQelMsgHold<TQelMsg> NewMsg(std::int32_t type)
      {
         return TQelMsgHold<TQelMsg>(TQelMsg::createMsg(type));
      }

      // A field of a command by its declared type; any other type is a
      // mistake the compiler must catch, not convert.
      void Append(TQelStream &msg, std::uint32_t value) { msg.appendUInt4(value); }
      // Kept apart from the 32-bit overload so that a 16-bit field takes two bytes in the message.
      // Widening the argument at a call would silently change the layout.
      void Append(TQelStream &msg, std::uint16_t value) { msg.appendUint2(value); }
      void Append(TQelStream &msg, std::int64_t value) { msg.appendInt8(value); }
      // A string literal does not slip in here through the pointer-to-bool conversion: the deleted
      // template below matches it exactly and wins, which stops the build.
      void Append(TQelStream &msg, bool value) { msg.appendBool(value); }
      // Takes string views only. A std::string passed as a field matches the deleted template
      // better, so a caller has to make the view itself.
      void Append(TQelStream &msg, std::string_view value) { msg.appendAsciiString(value); }
      void Append(TQelStream &msg, std::u16string_view value) { msg.appendUnicodeString(value); }
      // A single field made of the whole list, written by the stream's own array method.
      void Append(TQelStream &msg, std::vector<std::uint32_t> const &value) { msg.appendUint31Array(value); }
      template <class X>
      void Append(TQelStream &msg, X const &value) = delete;

      // A message of the type with the fields in order, on the proxy's session.
      template <class... F>
      void Send(P &proxy, std::int32_t type, F const &...fields)
      {
         // The fold over the comma operator runs from left to right, so the order of the arguments
         // is the order in the message. With no fields it expands to nothing and the message has
         // an empty body.
         TQelMsgHold<TQelMsg> msg = NewMsg(type);
         (Append(*msg, fields), ...);
         // release() passes ownership to sendMsg; the hold is empty afterwards and msg must not be
         // used again.
         proxy.sendMsg(msg.release());
      }

      // Calls an event with the given arguments. An event nobody has set is skipped, so listeners
      // need to set only those they care about, and an unobserved message passes without effect.
      template <class E, class... A>
      void Raise(E const &event, A const &...args)
      {
         if(event)
            event(args...);
      }

      // The lines of text: CR, LF or CR LF ends one, and a last line needs
      // no break.
      std::vector<std::string_view> SplitLines(std::string_view text)
      {
         // The views point into text and are good only as long as its characters live.
         std::vector<std::string_view> lines;
         std::size_t start = 0;
         for(std::size_t i = 0; i < text.size(); ++i)
         {
            if(text[i] != '\r' && text[i] != '\n')
               continue;
            lines.push_back(text.substr(start, i - start));
            // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line.
            // For "a\r\nb" the CR at 1 ends "a", i moves to 2, start becomes 3, and "b" is left
            // for the end.
            if(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
               ++i;
            start = i + 1;
         }
         // Only a non-empty rest is added: "a\n" gives one line and empty text gives none, while
         // "a\n\nb" keeps its empty middle line and gives three.
         if(start < text.size())
            lines.push_back(text.substr(start));
         return lines;
      }
   }

   // Sets up a second session beside an existing proxy. This proxy's session is opened on the
   // source's router first, because the command that follows carries its number.
   TQelTdwlProxy::TQelTdwlProxy(TCloneOf clone)
   {
      if(clone.serverProxy.m_router != nullptr)
         openSession(clone.serverProxy.m_router);
      // Sent through the source proxy, so the request travels on the session that exists already
      // and names the new one only as a field.
      clone.serverProxy.CloneSessionCmd(m_sessionNumber);
   }

   // The TCloneOf wrapper selects the cloning constructor; a bare proxy reference would ask for a
   // copy constructor instead. The caller owns the result.
   std::unique_ptr<TQelTdwlProxy> TQelTdwlProxy::Create_via_clone(TQelTdwlProxy &serverProxy)
   {
      return std::make_unique<TQelTdwlProxy>(TCloneOf{serverProxy});
   }

   // Digest for the challenge logon: MD5 over the client token, the server token and the password,
   // in that order, with no separators or lengths between them. A password of 4 units makes 8 + 2
   // * 4 = 16 bytes; an empty one leaves just the two tokens.
   TMD5Digest TQelTdwlProxy::MD5Digest(std::uint32_t clientToken, std::uint32_t serverToken, std::u16string_view password)
   {
      std::vector<std::uint8_t> bytes;
      bytes.reserve(8 + 2 * password.size());
      // Low byte first: 0x01020304 adds 04 03 02 01. Client before server matters, as exchanging
      // them gives another digest.
      for(std::uint32_t token: {clientToken, serverToken})
         for(int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(token >> shift));
      // The opposite order from the tokens: each UTF-16 unit goes high byte first, so 'A' adds 00
      // 41. A character outside the basic plane is two units and adds four bytes.
      for(char16_t unit: password)
      {
         bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
         bytes.push_back(static_cast<std::uint8_t>(unit));
      }
      md5_ctx context;
      md5_init(&context);
      md5_update(&context, bytes.size(), bytes.data());
      TMD5Digest digest{};
      md5_digest(&context, digest.size(), digest.data());
      return digest;
   }

   // Reads the common head of an answer and leaves the message just behind it. Calling it on a
   // message whose head was already read would take body bytes for the head.
   void TQelTdwlProxy::GetMessageInfo(TQelMsg *msg, std::uint32_t &transNum, std::uint32_t &respCode)
   {
      transNum = msg->readUInt4();
      respCode = msg->readUInt4();
   }

   // The overload for answers with a flag in place of the response code; the type of the third
   // argument picks the reading.
   void TQelTdwlProxy::GetMessageInfo(TQelMsg *msg, std::uint32_t &transNum, bool &flag)
   {
      transNum = msg->readUInt4();
      flag = msg->readBool();
   }

   // Asks the same table HandleQelMsg uses, so the two cannot disagree. Types left to the base
   // class answer false.
   bool TQelTdwlProxy::IsHandledType(std::int32_t msgType) noexcept
   {
      return FindIncoming(msgType) != nullptr;
   }

   // Builds a new list in table order, which is increasing order of type.
   std::vector<std::int32_t> TQelTdwlProxy::HandledTypes()
   {
      std::vector<std::int32_t> types;
      for(TIncoming const &entry: incoming)
         types.push_back(entry.type);
      return types;
   }

   // A type outside the table goes to the base class, whose answer is returned. For the rest true
   // means that the type is known, not that an event was set. The message is only lent: nothing
   // here releases it, and it must arrive positioned at the start of its body.
   bool TQelTdwlProxy::HandleQelMsg(TQelMsg *msg)
   {
      TIncoming const *const entry = FindIncoming(msg->msgType);
      if(entry == nullptr)
         return TQelProxy::HandleQelMsg(msg);
      Dispatch(*this, *msg, entry->read);
      return true;
   }

   // Not reached from the table above; like the next three methods it turns a call from outside
   // the dispatch into an event.
   void TQelTdwlProxy::QelMsgWasNotHandled(TQelMsg *msg)
   {
      Raise(OnMessageNotHandledNotification, msg);
   }

   // The event takes the message first, then code and text, unlike this method's own order.
   void TQelTdwlProxy::MessageRejectedNotification(std::int32_t code, std::string const &text, TQelMsg *msg)
   {
      Raise(OnMessageRejectedNotification, msg, code, text);
   }

   // Passes on code and text unchanged and does not alter the proxy's own state.
   void TQelTdwlProxy::SessionClosedNotification(std::int32_t code, std::string const &text)
   {
      Raise(OnSessionClosedNotification, code, text);
   }

   // Both texts are handed on as UTF-16, without conversion.
   void TQelTdwlProxy::QuerySvrResp(std::u16string const &serverName, std::u16string const &releaseVersion)
   {
      Raise(OnQueryServerResponse, serverName, releaseVersion);
   }

   // Shared by two table rows, LogOnAck and LogonExAck, so a listener hears the outcome of either
   // kind of logon through this one event. AdminServer is also false when the message did not
   // mention it.
   void TQelTdwlProxy::LogOnAck(std::uint32_t transNum, bool Status, bool AdminServer)
   {
      Raise(OnLogonAck, transNum, Status, AdminServer);
   }

   // The proxy does not answer a challenge by itself. A listener that wants to go on computes
   // MD5Digest from its own token, serverToken and the password, and sends the result with
   // LogonExResponse under the same client token.
   void TQelTdwlProxy::LogonExChallenge(std::uint32_t TransactionNumber, std::uint32_t serverToken, TMD5Digest const &digest)
   {
      Raise(OnLogonExChallenge, TransactionNumber, serverToken, digest);
   }

   // Comes without a transaction number, so a listener cannot tie it to a request through the
   // event's arguments.
   void TQelTdwlProxy::SettingsNotification(TQelMsg *msg)
   {
      Raise(OnSettingsNotification, msg);
   }

   // No response code is read for this answer; whatever follows the transaction number is still in
   // msg.
   void TQelTdwlProxy::SetSettingsAck(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnSetSettingsAck, transNum, msg);
   }

   void TQelTdwlProxy::NetworkMapNotification(TQelMsg *msg)
   {
      Raise(OnNetworkMapNotification, msg);
   }

   void TQelTdwlProxy::LockNetworkStartAck(std::uint32_t transNum)
   {
      Raise(OnLockNetworkStartAck, transNum);
   }

   // Unlike the start acknowledgement, the stop brings a response code and leaves the rest of the
   // message to the listener.
   void TQelTdwlProxy::LockNetworkStoppedNotification(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnLockNetworkStoppedNotification, transNum, respCode, msg);
   }

   // A respCode of 0 may mean that the message had none, since this type is read with the optional
   // code.
   void TQelTdwlProxy::BatchModeStartAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnBatchModeStartAck, transNum, respCode);
   }

   void TQelTdwlProxy::BatchModeStopAck(std::uint32_t transNum)
   {
      Raise(OnBatchModeStopAck, transNum);
   }

   // The message is passed along with each notification and is positioned behind the code, so a
   // listener reads the broker data from there.
   void TQelTdwlProxy::DataBrokersEnumerateNotification(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnDataBrokersEnumerateNotification, transNum, respCode, msg);
   }

   void TQelTdwlProxy::OpenDataBrokerSessionAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnOpenDataBrokerSessionAck, transNum, respCode);
   }

   void TQelTdwlProxy::OpenActiveDataBrokerSessionAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnOpenActiveDataBrokerSessionAck, transNum, respCode);
   }

   // The only session acknowledgement here that reports a session number of its own; the others
   // give just transaction number and code.
   void TQelTdwlProxy::OpenSecuritySessionAck(std::uint32_t transNum, std::uint32_t respCode, std::uint32_t sesNum)
   {
      Raise(OnOpenSecuritySessionAck, transNum, respCode, sesNum);
   }

   // The argument is the level itself. The table reads it with the single-word shape, so it must
   // not be taken for a transaction number.
   void TQelTdwlProxy::TidewellAnnounceAccessLevel(std::uint32_t level)
   {
      Raise(OnAnnounceAccessLevel, level);
   }

   void TQelTdwlProxy::AddDeviceAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnAddDeviceAck, transNum, respCode);
   }

   void TQelTdwlProxy::RenameDeviceAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnRenameDeviceAck, transNum, respCode);
   }

   void TQelTdwlProxy::DeleteBranchAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnDeleteBranchAck, transNum, respCode);
   }

   void TQelTdwlProxy::MoveBranchAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnMoveBranchAck, transNum, respCode);
   }

   // MoreToCome is taken from the message before the event, and msg then stands at the first byte
   // after that flag.
   void TQelTdwlProxy::LogAdviseNotification(std::uint32_t transNum, bool MoreToCome, TQelMsg *msg)
   {
      Raise(OnLogAdviseNotification, transNum, MoreToCome, msg);
   }

   void TQelTdwlProxy::AddLogMessageAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnAddLogMessageAck, transNum, respCode);
   }

   void TQelTdwlProxy::ModemEnumerateAck(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnModemEnumerateAck, transNum, msg);
   }

   void TQelTdwlProxy::ModemGetInformationAck(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnModemGetInformationAck, transNum, msg);
   }

   void TQelTdwlProxy::ModemChangeAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnModemChangeAck, transNum, respCode);
   }

   // The one modem message without a transaction number: the whole body is left to the listener.
   void TQelTdwlProxy::ModemChangedNotification(TQelMsg *msg)
   {
      Raise(OnModemChangedNotification, msg);
   }

   void TQelTdwlProxy::ModemAddAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnModemAddAck, transNum, respCode);
   }

   void TQelTdwlProxy::ModemDeleteAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnModemDeleteAck, transNum, respCode);
   }

   void TQelTdwlProxy::GetServerClockAck(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnGetServerClockAck, transNum, msg);
   }

   // The listener gets the body unread. The Ex variant has a separate type and event, so a
   // listener interested in both must set both.
   void TQelTdwlProxy::DescribeDeviceRelationsAck(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnDescribeDeviceRelationsAck, transNum, msg);
   }

   void TQelTdwlProxy::DescribeDeviceRelationsExAck(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnDescribeDeviceRelationsExAck, transNum, msg);
   }

   // The TAPI line messages differ in shape: the start has only a number, added and removed lines
   // bring a body, and the stop has a code but no body.
   void TQelTdwlProxy::EnumerateTAPILinesStartedNotification(std::uint32_t transNum)
   {
      Raise(OnEnumerateTAPILinesStartedNotification, transNum);
   }

   void TQelTdwlProxy::EnumerateTAPILinesLineAddedNotification(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnEnumerateTAPILinesLineAddedNotification, transNum, msg);
   }

   void TQelTdwlProxy::EnumerateTAPILinesLineRemovedNotification(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnEnumerateTAPILinesLineRemovedNotification, transNum, msg);
   }

   void TQelTdwlProxy::EnumerateTAPILinesStoppedNotification(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnEnumerateTAPILinesStoppedNotification, transNum, respCode);
   }

   void TQelTdwlProxy::EnumerateCountriesAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnEnumerateCountriesAck, transNum, respCode, msg);
   }

   void TQelTdwlProxy::GetCurrentLocaleAck(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnGetCurrentLocaleAck, transNum, msg);
   }

   void TQelTdwlProxy::TranslateDialingStringAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnTranslateDialingStringAck, transNum, respCode, msg);
   }

   // Here the start acknowledgement already has a code and a body, unlike the one for router
   // names, which is a bare transaction number.
   void TQelTdwlProxy::EnumerateZarvelRoutersStartAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnEnumerateZarvelRoutersStartAck, transNum, respCode, msg);
   }

   void TQelTdwlProxy::EnumerateZarvelRoutersNotification(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnEnumerateZarvelRoutersNotification, transNum, respCode, msg);
   }

   // The code may be absent from the message and is then given as 0.
   void TQelTdwlProxy::EnumerateZarvelRoutersStoppedNotification(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnEnumerateZarvelRoutersStoppedNotification, transNum, respCode);
   }

   void TQelTdwlProxy::OpenZarvelRouterSessionAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnOpenZarvelRouterSessionAck, transNum, respCode);
   }

   void TQelTdwlProxy::ListComPortsAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnListComPortsAck, transNum, respCode, msg);
   }

   void TQelTdwlProxy::ListDeviceDefaultSettingsAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnListDeviceDefaultSettingsAck, transNum, respCode, msg);
   }

   void TQelTdwlProxy::EnumerateZarvelRouterNamesStartAck(std::uint32_t transNum)
   {
      Raise(OnEnumerateZarvelRouterNamesStartAck, transNum);
   }

   void TQelTdwlProxy::EnumerateZarvelRouterNamesNotification(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnEnumerateZarvelRouterNamesNotification, transNum, respCode, msg);
   }

   // Without a code, unlike the stop notification of the plain router search, so the event cannot
   // tell why the search ended.
   void TQelTdwlProxy::EnumerateZarvelRouterNamesStoppedNotification(std::uint32_t transNum)
   {
      Raise(OnEnumerateZarvelRouterNamesStoppedNotification, transNum);
   }

   void TQelTdwlProxy::OpenNamedZarvelRouterSessionAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnOpenNamedZarvelRouterSessionAck, transNum, respCode);
   }

   // Only the transaction number arrives; an outcome code is not part of this answer, in contrast
   // to the other session openings.
   void TQelTdwlProxy::OpenDeviceSessionByIdAck(std::uint32_t transNum)
   {
      Raise(OnOpenDeviceSessionByIdAck, transNum);
   }

   void TQelTdwlProxy::ListDiscsAck(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnListDiscsAck, transNum, msg);
   }

   void TQelTdwlProxy::ListDirectoryFilesAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnListDirectoryFilesAck, transNum, respCode, msg);
   }

   void TQelTdwlProxy::CreateDirectoryAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnCreateDirectoryAck, transNum, respCode, msg);
   }

   void TQelTdwlProxy::CreateBackupFileAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnCreateBackupFileAck, transNum, respCode, msg);
   }

   void TQelTdwlProxy::RestoreSnapshotAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnRestoreSnapshotAck, transNum, respCode, msg);
   }

   void TQelTdwlProxy::ClearLogFilesAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnClearLogFilesAck, transNum, respCode);
   }

   void TQelTdwlProxy::ZipLogFilesAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnZipLogFilesAck, transNum, respCode, msg);
   }

   // Reports on the file as a whole, while fragments come through an event of their own with the
   // same arguments. Both leave the message behind the code, where the listener goes on reading.
   void TQelTdwlProxy::RetrieveFileAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnRetrieveFileAck, transNum, respCode, msg);
   }

   void TQelTdwlProxy::RetrieveFileFragmentAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnRetrieveFileFragmentAck, transNum, respCode, msg);
   }

   void TQelTdwlProxy::MonitorPooledResourcesStartAck(std::uint32_t transNum)
   {
      Raise(OnMonitorPooledResourcesStartAck, transNum);
   }

   void TQelTdwlProxy::MonitorPooledResourcesNotification(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnMonitorPooledResourcesNotification, transNum, msg);
   }

   // Ends a series begun by a start acknowledgement without a code; the code comes only here.
   void TQelTdwlProxy::MonitorPooledResourcesStoppedNotification(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnMonitorPooledResourcesStoppedNotification, transNum, respCode);
   }

   void TQelTdwlProxy::MonitorOperationsStartAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnMonitorOperationsStartAck, transNum, respCode);
   }

   // Added, changed and deleted operations have the same shape but separate events, so a listener
   // can tell them apart without reading the body.
   void TQelTdwlProxy::MonitorOperationsAddedNotification(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnMonitorOperationsAddedNotification, transNum, msg);
   }

   void TQelTdwlProxy::MonitorOperationsChangedNotification(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnMonitorOperationsChangedNotification, transNum, msg);
   }

   void TQelTdwlProxy::MonitorOperationsDeletedNotification(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnMonitorOperationsDeletedNotification, transNum, msg);
   }

   void TQelTdwlProxy::OpenTasksSessionAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnOpenTasksSessionAck, transNum, respCode);
   }

   // Raised per message, not per view: how the body lists its content is for the listener to read.
   // The end of the series comes through the stopped event, with a code.
   void TQelTdwlProxy::EnumerateViewsNotification(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnEnumerateViewsNotification, transNum, msg);
   }

   void TQelTdwlProxy::EnumerateViewsStoppedNotification(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnEnumerateViewsStoppedNotification, transNum, respCode);
   }

   // Unlike the answers to a change or a removal, this one hands on the message too, with what
   // follows the code.
   void TQelTdwlProxy::AddViewAck(std::uint32_t transNum, std::uint32_t respCode, TQelMsg *msg)
   {
      Raise(OnAddViewAck, transNum, respCode, msg);
   }

   void TQelTdwlProxy::ChangeViewAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnChangeViewAck, transNum, respCode);
   }

   void TQelTdwlProxy::RemoveViewAck(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnRemoveViewAck, transNum, respCode);
   }

   void TQelTdwlProxy::MonitorViewNotification(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnMonitorViewNotification, transNum, msg);
   }

   void TQelTdwlProxy::MonitorViewStoppedNotification(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnMonitorViewStoppedNotification, transNum, respCode);
   }

   void TQelTdwlProxy::EnumerateViewMapNotification(std::uint32_t transNum, TQelMsg *msg)
   {
      Raise(OnEnumerateViewMapNotification, transNum, msg);
   }

   void TQelTdwlProxy::EnumerateViewMapStoppedNotification(std::uint32_t transNum, std::uint32_t respCode)
   {
      Raise(OnEnumerateViewMapStoppedNotification, transNum, respCode);
   }

   // The second word is a count, not a response code, although the table reads it with the same
   // shape as one. A value of 3 announces three settings and is not an error number.
   void TQelTdwlProxy::GetDefaultSettingsAck(std::uint32_t transNum, std::uint32_t numSettings, TQelMsg *msg)
   {
      Raise(OnGetDefaultSettingsAck, transNum, numSettings, msg);
   }

   // The first of the commands whose body is a transaction number alone. They differ only in type,
   // and a follow-up such as a stop has to repeat the number of the request it belongs to.
   void TQelTdwlProxy::LogAdviseContinueCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::LogAdviseContinueCmd, transNum);
   }

   void TQelTdwlProxy::LogAdviseStopCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::LogAdviseStopCmd, transNum);
   }

   void TQelTdwlProxy::ModemEnumerateCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::ModemEnumerateCmd, transNum);
   }

   void TQelTdwlProxy::GetServerClockCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::GetServerClockCmd, transNum);
   }

   void TQelTdwlProxy::DataBrokersEnumerateCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::DataBrokersEnumerateCmd, transNum);
   }

   void TQelTdwlProxy::DataBrokersEnumerateStopCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::DataBrokersEnumerateStopCmd, transNum);
   }

   // Sends no slot flag at all. The overload with sendSlotInfo uses the same message type with one
   // more field, so passing false there is not the same message as calling this one.
   void TQelTdwlProxy::DescribeDeviceRelationsCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::DescribeDeviceRelationsCmd, transNum);
   }

   void TQelTdwlProxy::EnumerateTAPILinesStartCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::EnumerateTAPILinesStartCmd, transNum);
   }

   void TQelTdwlProxy::EnumerateTAPILinesStopCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::EnumerateTAPILinesStopCmd, transNum);
   }

   void TQelTdwlProxy::EnumerateCountriesCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::EnumerateCountriesCmd, transNum);
   }

   void TQelTdwlProxy::BatchModeStartCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::BatchModeStartCmd, transNum);
   }

   void TQelTdwlProxy::BatchModeStopCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::BatchModeStopCmd, transNum);
   }

   void TQelTdwlProxy::GetCurrentLocaleCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::GetCurrentLocaleCmd, transNum);
   }

   void TQelTdwlProxy::EnumerateZarvelRoutersStartCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::EnumerateZarvelRoutersStartCmd, transNum);
   }

   void TQelTdwlProxy::EnumerateZarvelRoutersStopCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::EnumerateZarvelRoutersStopCmd, transNum);
   }

   // The router-name commands spell out "Command", where the plain router search has "Cmd"; the
   // two pairs are different message types.
   void TQelTdwlProxy::EnumerateZarvelRouterNamesStartCommand(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::EnumerateZarvelRouterNamesStartCommand, transNum);
   }

   void TQelTdwlProxy::EnumerateZarvelRouterNamesStopCommand(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::EnumerateZarvelRouterNamesStopCommand, transNum);
   }

   void TQelTdwlProxy::LockNetworkStartCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::LockNetworkStartCmd, transNum);
   }

   void TQelTdwlProxy::LockNetworkStopCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::LockNetworkStopCmd, transNum);
   }

   void TQelTdwlProxy::ListDiscsCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::ListDiscsCmd, transNum);
   }

   void TQelTdwlProxy::DescribeDeviceRelationsExCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::DescribeDeviceRelationsExCmd, transNum);
   }

   void TQelTdwlProxy::ClearLogFilesCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::ClearLogFilesCmd, transNum);
   }

   void TQelTdwlProxy::MonitorOperationsStartCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::MonitorOperationsStartCmd, transNum);
   }

   void TQelTdwlProxy::MonitorOperationsStopCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::MonitorOperationsStopCmd, transNum);
   }

   void TQelTdwlProxy::MonitorPooledResourcesStartCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::MonitorPooledResourcesStartCmd, transNum);
   }

   void TQelTdwlProxy::MonitorPooledResourcesStopCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::MonitorPooledResourcesStopCmd, transNum);
   }

   void TQelTdwlProxy::EnumerateViewsStartCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::EnumerateViewsStartCmd, transNum);
   }

   void TQelTdwlProxy::EnumerateViewsStopCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::EnumerateViewsStopCmd, transNum);
   }

   // Takes the transaction number and not the view: MonitorViewStartCmd is the call that links the
   // two.
   void TQelTdwlProxy::MonitorViewStopCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::MonitorViewStopCmd, transNum);
   }

   void TQelTdwlProxy::EnumerateViewMapStopCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::EnumerateViewMapStopCmd, transNum);
   }

   void TQelTdwlProxy::GetDefaultSettingsCmd(std::uint32_t transNum)
   {
      Send(*this, TdwlMsgType::GetDefaultSettingsCmd, transNum);
   }

   // No fields at all, so the message is a bare type. Without a transaction number, callers have
   // nothing to tell two such requests apart.
   void TQelTdwlProxy::GetSettingsCmd()
   {
      Send(*this, TdwlMsgType::GetSettingsCmd);
   }

   // Copies the stream's bytes behind the transaction number as they are, with no length before
   // them from here. They must therefore stay the last part of the message, and settings must
   // already be in the form the server reads.
   void TQelTdwlProxy::SetSettingsCmd(std::uint32_t transNum, TQelStream const &settings)
   {
      TQelMsgHold<TQelMsg> msg = NewMsg(TdwlMsgType::SetSettingsCmd);
      msg->appendUInt4(transNum);
      msg->Write(settings.Memory(), settings.Size());
      sendMsg(msg.release());
   }

   void TQelTdwlProxy::EnumerateNetworkMapCmd()
   {
      Send(*this, TdwlMsgType::EnumerateNetworkMapCmd);
   }

   // Field order is anchor name, anchor code, device code, name. The two words in the middle have
   // the same type, so exchanging them would still compile.
   void TQelTdwlProxy::AddDeviceCmd(std::uint32_t transNum, std::uint32_t netMapVersion, std::u16string_view anchorName,
      std::uint32_t anchorCode, TTdwsDevType devtype, std::u16string_view name)
   {
      // Send refuses an enumeration or a signed integer, because the deleted Append matches them;
      // the device type is therefore turned into its number and made unsigned.
      auto const code = static_cast<std::uint32_t>(TTdwlDevice::DevTypeToInt(devtype));
      Send(*this, TdwlMsgType::AddDeviceCmd, transNum, netMapVersion, anchorName, anchorCode, code, name);
   }

   // The present name goes before the new one. Both are UTF-16 views, so the compiler does not
   // notice when a caller swaps them.
   void TQelTdwlProxy::RenameDeviceCmd(std::uint32_t transNum, std::uint32_t netMapVersion, std::u16string_view DevName,
      std::u16string_view NewName)
   {
      Send(*this, TdwlMsgType::RenameDeviceCmd, transNum, netMapVersion, DevName, NewName);
   }

   void TQelTdwlProxy::DeleteBranchCmd(std::uint32_t transNum, std::uint32_t netMapVersion, std::u16string_view DevName)
   {
      Send(*this, TdwlMsgType::DeleteBranchCmd, transNum, netMapVersion, DevName);
   }

   // Starts with the name and has no transaction number; newSessNum is the number the caller has
   // chosen for the session.
   void TQelTdwlProxy::OpenDeviceSessionCmd(std::u16string_view DevName, std::uint32_t newSessNum)
   {
      Send(*this, TdwlMsgType::OpenDeviceSessionCmd, DevName, newSessNum);
   }

   // Four words in a row and then the flag. Their order is all that tells logId, maxRecs and
   // backupcnt apart in the message.
   void TQelTdwlProxy::LogAdviseStartCmd(std::uint32_t transNum, std::uint32_t logId, std::uint32_t maxRecs,
      std::uint32_t backupcnt, bool showAtEnd)
   {
      Send(*this, TdwlMsgType::LogAdviseStartCmd, transNum, logId, maxRecs, backupcnt, showAtEnd);
   }

   // The branch to move comes first and its anchor after it, whereas AddDeviceCmd begins with the
   // anchor.
   void TQelTdwlProxy::MoveBranchCmd(std::uint32_t transNum, std::uint32_t netMapVersion, std::u16string_view DevName,
      std::u16string_view AnchorName, std::uint32_t anchorCode)
   {
      Send(*this, TdwlMsgType::MoveBranchCmd, transNum, netMapVersion, DevName, AnchorName, anchorCode);
   }

   // Logs on in one step, with account, passwd and client in a single message. The LogonEx calls
   // split this up: the start names account and application, and a digest follows in the response.
   void TQelTdwlProxy::LogOnCmd(std::uint32_t transNum, std::u16string_view acct, std::u16string_view passwd,
      std::u16string_view client)
   {
      Send(*this, TdwlMsgType::LogOnCmd, transNum, acct, passwd, client);
   }

   // newSesNum is the session to be created; the one being cloned is this proxy's own, on which
   // the message is sent. The cloning constructor calls it on the source proxy for that reason.
   void TQelTdwlProxy::CloneSessionCmd(std::uint32_t newSesNum)
   {
      Send(*this, TdwlMsgType::CloneSessionCmd, newSesNum);
   }

   // Does the same as CloneSessionCmd under a second name, so a change to the message belongs
   // there.
   void TQelTdwlProxy::CloneSession(std::uint32_t newSessNum)
   {
      CloneSessionCmd(newSessNum);
   }

   void TQelTdwlProxy::ModemGetInformationCmd(std::uint32_t transNum, std::u16string_view typeName)
   {
      Send(*this, TdwlMsgType::ModemGetInformationCmd, transNum, typeName);
   }

   // Mixed text: the modem type name goes out as UTF-16, the reset and init strings as ASCII. The
   // view types of the parameters choose the encoding. ModemAddCmd has the same layout under
   // another type.
   void TQelTdwlProxy::ModemChangeCmd(std::uint32_t transNum, std::u16string_view modemTypeName, std::string_view reset,
      std::string_view init)
   {
      Send(*this, TdwlMsgType::ModemChangeCmd, transNum, modemTypeName, reset, init);
   }

   void TQelTdwlProxy::ModemAddCmd(std::uint32_t transNum, std::u16string_view modemTypeName, std::string_view reset,
      std::string_view init)
   {
      Send(*this, TdwlMsgType::ModemAddCmd, transNum, modemTypeName, reset, init);
   }

   void TQelTdwlProxy::ModemDeleteCmd(std::uint32_t transNum, std::u16string_view typeName)
   {
      Send(*this, TdwlMsgType::ModemDeleteCmd, transNum, typeName);
   }

   // recDate is written as a signed 8-byte value without any conversion, so the caller must supply
   // it in the unit the server uses.
   void TQelTdwlProxy::AddLogMessageCmd(std::uint32_t transNum, std::uint32_t logId, std::int64_t recDate,
      std::string_view msgStr)
   {
      Send(*this, TdwlMsgType::AddLogMessageCmd, transNum, logId, recDate, msgStr);
   }

   // Broker and session are both plain words, with the broker first.
   // OpenActiveDataBrokerSessionCmd names a device in its place.
   void TQelTdwlProxy::OpenDataBrokerSessionCmd(std::uint32_t transNum, std::uint32_t brokerId, std::uint32_t newSesNum)
   {
      Send(*this, TdwlMsgType::OpenDataBrokerSessionCmd, transNum, brokerId, newSesNum);
   }

   void TQelTdwlProxy::OpenActiveDataBrokerSessionCmd(std::uint32_t transNum, std::u16string_view devName,
      std::uint32_t newSesNum)
   {
      Send(*this, TdwlMsgType::OpenActiveDataBrokerSessionCmd, transNum, devName, newSesNum);
   }

   void TQelTdwlProxy::DescribeDeviceRelationsCmd(std::uint32_t transNum, bool sendSlotInfo)
   {
      Send(*this, TdwlMsgType::DescribeDeviceRelationsCmd, transNum, sendSlotInfo);
   }

   // The country code is a number between two strings, while area code and phone number are text
   // and keep leading zeros.
   void TQelTdwlProxy::TranslateDialingStringCmd(std::uint32_t transNum, std::string_view LineName,
      std::uint32_t CountryCode, std::string_view AreaCode, std::string_view PhoneNumber)
   {
      Send(*this, TdwlMsgType::TranslateDialingStringCmd, transNum, LineName, CountryCode, AreaCode, PhoneNumber);
   }

   // The address is the one field here sent in two bytes. Widening it to 32 bits would move
   // newSessNum by two bytes in the message.
   void TQelTdwlProxy::OpenZarvelRouterSessionCmd(std::uint32_t transNum, std::uint16_t RouterZarvelAddress,
      std::uint32_t newSessNum)
   {
      Send(*this, TdwlMsgType::OpenZarvelRouterSessionCmd, transNum, RouterZarvelAddress, newSessNum);
   }

   // The list is one field behind the transaction number; an empty list is still passed to the
   // stream's array method, so the field is not left out by this call.
   void TQelTdwlProxy::ListDeviceDefaultSettingsCmd(std::uint32_t transNum, std::vector<std::uint32_t> const &deviceTypes)
   {
      Send(*this, TdwlMsgType::ListDeviceDefaultSettingsCmd, transNum, deviceTypes);
   }

   void TQelTdwlProxy::OpenSecuritySessionCmd(std::uint32_t transNum, std::uint32_t sesNum)
   {
      Send(*this, TdwlMsgType::OpenSecuritySessionCmd, transNum, sesNum);
   }

   void TQelTdwlProxy::ListComPortsCmd(std::uint32_t transNum, bool sendFriendlyNames)
   {
      Send(*this, TdwlMsgType::ListComPortsCmd, transNum, sendFriendlyNames);
   }

   void TQelTdwlProxy::OpenNamedZarvelRouterSessionCommand(std::uint32_t transNum, std::u16string_view Name,
      std::uint32_t newSessNum)
   {
      Send(*this, TdwlMsgType::OpenNamedZarvelRouterSessionCommand, transNum, Name, newSessNum);
   }

   // Device and new session are both 32-bit words, object first; the variant by name,
   // OpenDeviceSessionCmd, sends no transaction number.
   void TQelTdwlProxy::OpenDeviceSessionByIdCmd(std::uint32_t transNum, std::uint32_t DevObjID, std::uint32_t newSessNum)
   {
      Send(*this, TdwlMsgType::OpenDeviceSessionByIdCmd, transNum, DevObjID, newSessNum);
   }

   // The path is sent as ASCII, as the other file commands do with theirs, unlike device names,
   // which are UTF-16.
   void TQelTdwlProxy::ListDirectoryFilesCmd(std::uint32_t transNum, std::string_view path, bool listPathParent)
   {
      Send(*this, TdwlMsgType::ListDirectoryFilesCmd, transNum, path, listPathParent);
   }

   void TQelTdwlProxy::CreateDirectoryCmd(std::uint32_t transNum, std::string_view path)
   {
      Send(*this, TdwlMsgType::CreateDirectoryCmd, transNum, path);
   }

   // Built by hand because the number of fields varies. AddedFileNames holds one name per line,
   // and the message carries the count followed by the names: "a\r\nb" sends 2, "a", "b", and
   // empty text sends 0 alone.
   void TQelTdwlProxy::CreateBackupFileCmd(std::uint32_t transNum, std::string_view Filename, bool includeBrokerTables,
      std::string_view AddedFileNames)
   {
      std::vector<std::string_view> const names = SplitLines(AddedFileNames);
      TQelMsgHold<TQelMsg> msg = NewMsg(TdwlMsgType::CreateBackupFileCmd);
      msg->appendUInt4(transNum);
      msg->appendAsciiString(Filename);
      msg->appendBool(includeBrokerTables);
      // The count has to match the strings written below it, so both come from the same split. An
      // empty line between two names counts as a name and is sent as an empty string.
      msg->appendUInt4(static_cast<std::uint32_t>(names.size()));
      for(std::string_view name: names)
         msg->appendAsciiString(name);
      sendMsg(msg.release());
   }

   void TQelTdwlProxy::RestoreSnapshotCmd(std::uint32_t transNum, std::string_view Filename, bool ClearBeforeRestore)
   {
      Send(*this, TdwlMsgType::RestoreSnapshotCmd, transNum, Filename, ClearBeforeRestore);
   }

   void TQelTdwlProxy::ZipLogFilesCmd(std::uint32_t transNum, std::string_view Filename)
   {
      Send(*this, TdwlMsgType::ZipLogFilesCmd, transNum, Filename);
   }

   void TQelTdwlProxy::RetrieveFileCmd(std::uint32_t transNum, std::string_view fileName)
   {
      Send(*this, TdwlMsgType::RetrieveFileCmd, transNum, fileName);
   }

   // One command for both decisions: stop set to true asks for an end, false for the retrieval to
   // go on.
   void TQelTdwlProxy::RetrieveFileContinueCmd(std::uint32_t transNum, bool stop)
   {
      Send(*this, TdwlMsgType::RetrieveFileContinueCmd, transNum, stop);
   }

   // Opens the challenge logon and sends no password. The server's LogonExChallenge supplies the
   // token needed for the response.
   void TQelTdwlProxy::LogonExStartCmd(std::uint32_t transNum, std::u16string_view accountName,
      std::u16string_view applicationName)
   {
      Send(*this, TdwlMsgType::LogonExStartCmd, transNum, accountName, applicationName);
   }

   // The clientToken must be the one that went into the digest, since the digest depends on it.
   void TQelTdwlProxy::LogonExResponse(std::uint32_t transNum, std::u16string_view accountName, std::uint32_t clientToken,
      TMD5Digest const &digest)
   {
      TQelMsgHold<TQelMsg> msg = NewMsg(TdwlMsgType::LogonExResponse);
      msg->appendUInt4(transNum);
      msg->appendUnicodeString(accountName);
      // Written with the same false flag the server token was read with, where Send would use the
      // default; so this message is put together by hand.
      msg->appendUInt4(clientToken, false);
      msg->appendByteArray(digest.data(), static_cast<std::int32_t>(digest.size()));
      sendMsg(msg.release());
   }

   void TQelTdwlProxy::OpenTasksSessionCmd(std::uint32_t transNum, std::uint32_t sesNum)
   {
      Send(*this, TdwlMsgType::OpenTasksSessionCmd, transNum, sesNum);
   }

   // The view is chosen here once; the matching stop refers to the transaction number only.
   void TQelTdwlProxy::MonitorViewStartCmd(std::uint32_t transNum, std::uint32_t viewId)
   {
      Send(*this, TdwlMsgType::MonitorViewStartCmd, transNum, viewId);
   }

   void TQelTdwlProxy::AddViewCmd(std::uint32_t transNum, std::string_view viewDescXML)
   {
      Send(*this, TdwlMsgType::AddViewCmd, transNum, viewDescXML);
   }

   // The identifier comes before the description. AddViewCmd has no such field, as the view does
   // not exist yet.
   void TQelTdwlProxy::ChangeViewCmd(std::uint32_t transNum, std::uint32_t viewId, std::string_view viewDescXML)
   {
      Send(*this, TdwlMsgType::ChangeViewCmd, transNum, viewId, viewDescXML);
   }

   void TQelTdwlProxy::RemoveViewCmd(std::uint32_t transNum, std::uint32_t viewId)
   {
      Send(*this, TdwlMsgType::RemoveViewCmd, transNum, viewId);
   }

   // Both viewID and viewOption are plain words; the option is passed through without a range
   // check.
   void TQelTdwlProxy::EnumerateViewMapStartCmd(std::uint32_t transNum, std::uint32_t viewID, std::uint32_t viewOption)
   {
      Send(*this, TdwlMsgType::EnumerateViewMapStartCmd, transNum, viewID, viewOption);
   }
}
