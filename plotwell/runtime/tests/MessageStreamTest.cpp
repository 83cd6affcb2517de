/*
 * Pins down the bytes TQelStream writes and how its reads behave on short, negative or oversized
 * counts, then covers what messages add: padded names, a one-line text form, tracing and reference
 * counts. Tests build their input as literal bytes, so the expected layout does not depend on the
 * append methods being right. A stream has one position, shared by reads and writes. Messages and
 * interfaced objects both count references from one, but only a message is freed by its last
 * release.
 */
#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TQelMsg.h"
#include "plotwell/runtime/TQelStream.h"
#include "plotwell/runtime/TTraceListener.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/TqelInterfacedObject.h"

#include "testsupport/plotwell/FreedObjects.h"
#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Plotwell;
using namespace std::chrono_literals;

namespace
{
   using Bytes = std::vector<std::uint8_t>;

   Bytes Written(std::function<void(TQelStream &)> const &write)
   {
      TQelStream s;
      write(s);
      return s.Bytes();
   }

   TQelStream StreamOf(Bytes const &bytes)
   {
      TQelStream s;
      s.Write(bytes.data(), bytes.size());
      // Writing leaves the position behind the last byte; without this the first read would find
      // nothing.
      s.rewind();
      return s;
   }

   struct Encoding
   {
      char const *name;
      std::function<void(TQelStream &)> write;
      Bytes bytes;
   };

   TEST(TQelStreamTest, AppendsWriteTheirValuesBigEndianUnlessAskedOtherwise)
   {
      // The flag set to false means machine order, and the bytes expected for it are those of a
      // little-endian machine. True is written as 0xFF, not 1. The count of a unicode string is in
      // 16-bit units, so AB gives 2. An empty uint31 array writes nothing, not even a count, while
      // a negative byte count is written with no bytes after it.
      Encoding const cases[] = {
         {"unicode string AB", [](TQelStream &s) { s.appendUnicodeString(u"AB"); }, {0, 0, 0, 2, 0, 0x41, 0, 0x42}},
         {"int4 reversed", [](TQelStream &s) { s.appendInt4(1, true); }, {0, 0, 0, 1}},
         {"int4 machine order", [](TQelStream &s) { s.appendInt4(1, false); }, {1, 0, 0, 0}},
         {"uint4 machine order", [](TQelStream &s) { s.appendUInt4(0x01020304u, false); }, {4, 3, 2, 1}},
         {"bool true", [](TQelStream &s) { s.appendBool(true); }, {0xFF}},
         {"bool false", [](TQelStream &s) { s.appendBool(false); }, {0x00}},
         // The count is of UTF-8 bytes, not characters.
         {"ascii string", [](TQelStream &s) { s.appendAsciiString("\xC3\xA9"); }, {0, 0, 0, 2, 0xC3, 0xA9}},
         {"uint31 array of three", [](TQelStream &s) { s.appendUint31Array({1, 2, 0x80000000u}); },
            {0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0x80, 0, 0, 0}},
         {"uint31 array of none", [](TQelStream &s) { s.appendUint31Array({}); }, {}},
         {"int2", [](TQelStream &s) { s.appendInt2(-2); }, {0xFF, 0xFE}},
         {"int8", [](TQelStream &s) { s.appendInt8(0x0102030405060708); }, {1, 2, 3, 4, 5, 6, 7, 8}},
         {"ieee4", [](TQelStream &s) { s.appendIeee4(1.0f); }, {0x3F, 0x80, 0, 0}},
         {"ieee8", [](TQelStream &s) { s.appendIeee8(-2.0); }, {0xC0, 0, 0, 0, 0, 0, 0, 0}},
         {"byte array", [](TQelStream &s) { s.appendByteArray("xy", 2); }, {0, 0, 0, 2, 'x', 'y'}},
         {"byte array of negative length", [](TQelStream &s) { s.appendByteArray("xy", -1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
      };
      for(Encoding const &c: cases)
         EXPECT_EQ(Written(c.write), c.bytes) << c.name;
   }

   TEST(TQelStreamTest, ReadsGiveBackWhatAppendsWrote)
   {
      // The stream holds no type marks, so the reads below must follow the same order and use the
      // same byte order flag as the appends. The value -5 is written and read with false; mixing
      // the two would turn its bytes round.
      TQelStream s;
      s.appendByte(0xAB);
      s.appendAscii('z');
      s.appendUint2(0xBEEF);
      s.appendUnicode(u'\u20AC');
      s.appendInt4(-5, false);
      s.appendUInt31(0x7FFFFFFF);
      s.appendInt8(-1234567890123);
      s.appendIeee4(0.5f);
      s.appendIeee8(3.25);
      s.appendAsciiString("Gr\xC3\xBC\xC3\x9F");
      s.appendUnicodeString(u"\u00E9t\u00E9");
      s.appendUint31Array({7, 8});
      s.rewind();
      EXPECT_EQ(s.readByte(), 0xAB);
      EXPECT_EQ(s.readAscii(), 'z');
      EXPECT_EQ(s.readUint2(), 0xBEEF);
      EXPECT_EQ(s.readUnicode(), u'\u20AC');
      EXPECT_EQ(s.readInt4(false), -5);
      EXPECT_EQ(s.readUInt31(), 0x7FFFFFFFu);
      EXPECT_EQ(s.readInt8(), -1234567890123);
      EXPECT_EQ(s.readIeee4(), 0.5f);
      EXPECT_EQ(s.readIeee8(), 3.25);
      EXPECT_EQ(s.readAsciiString(), "Gr\xC3\xBC\xC3\x9F");
      EXPECT_EQ(s.readUnicodeString(), u"\u00E9t\u00E9");
      EXPECT_EQ(s.readUint31Array(), (std::vector<std::uint32_t>{7, 8}));
      // 0 means the position is exactly at the end: the reads took as many bytes as the appends
      // wrote.
      EXPECT_EQ(s.cmpEnd(), 0);
   }

   TEST(TQelStreamTest, BoolReadsAnyNonZeroByteAsTrue)
   {
      // appendBool writes only 0xFF or 0x00, but a reader must also accept other values, 0x80 as
      // well as 0x01.
      TQelStream s = StreamOf({0x01, 0x00, 0x80});
      EXPECT_TRUE(s.readBool());
      EXPECT_FALSE(s.readBool());
      EXPECT_TRUE(s.readBool());
   }

   TEST(TQelStreamTest, AReadPastTheEndConsumesWhatIsThereAndReadsTheRestAsZero)
   {
      TQelStream s = StreamOf({0x12, 0x34});
      // The two missing bytes count as zero at the low end: 12 34 00 00. The position stops at 2,
      // the size of the stream, rather than moving on by four.
      EXPECT_EQ(s.readInt4(), 0x12340000);
      EXPECT_EQ(s.Position(), 2u);
      EXPECT_EQ(s.readUint2(), 0);
      EXPECT_EQ(s.cmpEnd(), 0);

      TQelStream half = StreamOf({0x3F, 0x80});
      EXPECT_EQ(half.readIeee2(), 1.0f);   // the low half is zero
      TQelStream low = StreamOf({0x01, 0x02});
      // In machine order the missing bytes are the high ones: 01 02 00 00 reads as 0x00000201.
      EXPECT_EQ(low.readInt4(false), 0x0201);
   }

   TEST(TQelStreamTest, ACountBeyondWhatIsLeftReadsOnlyWhatIsLeft)
   {
      // A count of 2^31-1 in a 10-byte body: nothing is sized by the count.
      Bytes const body = {0x7F, 0xFF, 0xFF, 0xFF, 0, 0x41, 0, 0x42, 0, 0x43};
      TQelStream unicode = StreamOf(body);
      EXPECT_EQ(unicode.readUnicodeString(), u"ABC");
      TQelStream ascii = StreamOf(body);
      // The six bytes after the count are taken as they are, zero bytes included.
      EXPECT_EQ(ascii.readAsciiString().size(), 6u);
      TQelStream array = StreamOf(body);
      std::vector<std::uint32_t> const values = array.readUint31Array();
      // Six bytes hold one whole value and half of another; 00 43 is filled up with zeros to
      // 0x00430000.
      EXPECT_EQ(values, (std::vector<std::uint32_t>{0x00410042, 0x00430000}));
      EXPECT_EQ(array.cmpEnd(), 0);
      // Two units are announced but three bytes are left. The last unit has only its high byte,
      // 0x42, and reads as 0x4200.
      TQelStream odd = StreamOf({0, 0, 0, 2, 0, 0x41, 0x42});
      EXPECT_EQ(odd.readUnicodeString(), std::u16string(u"A\u4200"));
   }

   // A stream sought beyond its end (an empty one among them) reads
   // nothing and touches no byte: the sanitizers see no pointer past it.
   TEST(TQelStreamTest, ReadsAfterASeekPastTheEndGiveNothing)
   {
      for(Bytes const &body: {Bytes{}, Bytes{0, 0, 0, 3, 0x41}})
      {
         TQelStream stream = StreamOf(body);
         // Four beyond the end. The second body begins with a valid count of 3, so a read that
         // wrongly fell back to the start would find text.
         stream.Seek(body.size() + 4);
         EXPECT_EQ(stream.readAsciiString(5), "");
         EXPECT_EQ(stream.readUnicodeString(2), u"");
         char buffer[4] = {'x', 'x', 'x', 'x'};
         // Nothing is copied, and the buffer is not cleared either: its x stays.
         EXPECT_EQ(stream.readByteArray(buffer, 4), 0);
         EXPECT_EQ(buffer[0], 'x');
         EXPECT_EQ(stream.readInt4(), 0);
         // The reads above neither moved the position nor pulled it back to the end.
         EXPECT_EQ(stream.cmpEnd(), 1);
      }
   }

   TEST(TQelStreamTest, ANegativeOrZeroCountReadsNothing)
   {
      // FF FF FF FE is -2 as a signed count. It must not be taken as a huge unsigned one, or the
      // four bytes after it would be read.
      for(Bytes const &count: {Bytes{0xFF, 0xFF, 0xFF, 0xFE}, Bytes{0, 0, 0, 0}})
      {
         Bytes body = count;
         body.insert(body.end(), {1, 2, 3, 4});
         TQelStream a = StreamOf(body);
         EXPECT_EQ(a.readAsciiString(), "");
         // The count itself is consumed, so the position is 4, in front of the bytes left unread.
         EXPECT_EQ(a.Position(), 4u);
         TQelStream u = StreamOf(body);
         EXPECT_EQ(u.readUnicodeString(), u"");
         TQelStream i = StreamOf(body);
         EXPECT_TRUE(i.readUint31Array().empty());
         TQelStream b = StreamOf(body);
         char buffer[4] = {};
         EXPECT_EQ(b.readByteArray(buffer, 4), 0);
         EXPECT_EQ(b.Position(), 4u);
      }
   }

   TEST(TQelStreamTest, ByteArrayReadsStayWithinTheBufferAndTheStream)
   {
      // When the buffer is too small, 2 bytes are copied but all 3 counted ones are passed over,
      // so the position is 4 + 3 = 7 and the next field still lines up. A count of 9 with 3 bytes
      // left copies nothing and stays at 4. A negative buffer size copies nothing but still passes
      // over the data, 4 + 1 = 5.
      struct Case
      {
         char const *name;
         Bytes body;
         std::int32_t bufSize;
         std::int32_t answer;
         std::size_t position;
         std::string copied;
      } const cases[] = {
         {"fits", {0, 0, 0, 3, 'a', 'b', 'c', 'z'}, 8, 3, 7, "abc"},
         {"longer than the buffer", {0, 0, 0, 3, 'a', 'b', 'c', 'z'}, 2, 2, 7, "ab"},
         {"longer than the stream", {0, 0, 0, 9, 'a', 'b', 'c'}, 8, 0, 4, ""},
         {"negative buffer size", {0, 0, 0, 1, 'a'}, -3, 0, 5, ""},
      };
      for(Case const &c: cases)
      {
         TQelStream s = StreamOf(c.body);
         // One byte more than the largest bufSize of 8, and zeroed, so the copied text always ends
         // in a zero.
         char buffer[9] = {};
         EXPECT_EQ(s.readByteArray(buffer, c.bufSize), c.answer) << c.name;
         EXPECT_EQ(s.Position(), c.position) << c.name;
         EXPECT_EQ(std::string(buffer), c.copied) << c.name;
      }
   }

   TEST(TQelStreamTest, ToStrAndAppendHexAreInverses)
   {
      TQelStream s = StreamOf({0x01, 0xAB});
      // A blank follows the last byte too. appendHex needs it, because a group counts only once
      // something ends it.
      EXPECT_EQ(s.toStr(), "01 AB ");
      EXPECT_EQ(TQelStream().toStr(), "");
      EXPECT_EQ(StreamOf({0x0A, 0xFF, 0x00}).toStr(), "0A FF 00 ");

      // A blank, a carriage return or a newline ends a group; without one the last group is lost,
      // as in "01 AB". Other characters are skipped inside a group, so 4-1 gives 0x41. A group
      // with no digits, such as ab or a run of blanks, adds no byte.
      struct Case
      {
         char const *text;
         Bytes bytes;
      } const cases[] = {
         {"01 AB ", {0x01, 0xAB}},
         {"01 AB", {0x01}},
         {"", {}},
         {"1\r2\n", {0x01, 0x02}},
         {"1FF ", {0xFF}},        // the low 8 bits of the group
         {"0x41 ", {0x41}},       // x is passed over
         {"ab 4-1 ", {0x41}},     // lower case is no digit
         {"   ", {}},
      };
      for(Case const &c: cases)
      {
         TQelStream t;
         t.appendHex(c.text);
         EXPECT_EQ(t.Bytes(), c.bytes) << c.text;
      }
   }

   TEST(TQelStreamTest, WritesAtThePositionOverwriteAndExtend)
   {
      TQelStream s;
      s.appendInt4(0x01020304);
      s.Seek(2);
      // Overwrites the bytes 3 and 4 in place; the next append then lands at position 4 and makes
      // the stream five bytes long.
      s.appendUint2(0xAAAA);
      s.appendByte(0xBB);
      EXPECT_EQ(s.Bytes(), (Bytes{1, 2, 0xAA, 0xAA, 0xBB}));
      s.Seek(7);
      EXPECT_EQ(s.cmpEnd(), 1);
      // The end was at 5 and the position is 7, so the bytes at 5 and 6 are filled with zeros
      // before 0xCC.
      s.appendByte(0xCC);
      EXPECT_EQ(s.Bytes(), (Bytes{1, 2, 0xAA, 0xAA, 0xBB, 0, 0, 0xCC}));
      s.rewind();
      EXPECT_EQ(s.cmpEnd(), -1);
   }

   TEST(MessageTextTest, NamesArePaddedToSixtyCharacters)
   {
      EXPECT_EQ(GetMessageText(1), "Heartbeat" + std::string(51, ' '));
      std::string const unknown = "Unknown message" + std::string(45, ' ');
      // 1521 lies just above 1520, which has a name. 0, negative numbers and the largest one must
      // get the same text rather than reach outside the table.
      for(std::int32_t type: {1521, 0, -1, 929, 2147483647})
         EXPECT_EQ(GetMessageText(type), unknown) << type;
      EXPECT_EQ(GetMessageText(1520).substr(0, 22), "IPCM_RestoreClientAck ");
      EXPECT_EQ(GetMessageText(291), GetMessageText(296));   // two rows share a name
      EXPECT_EQ(GetMessageText(408).substr(0, 40), "Data Broker Data Advise Continue/Stop Co");
      EXPECT_EQ(GetMessageText(408).size(), 60u);
   }

   TEST(TQelMsgTest, ToStrShowsTheHeaderTheNameAndTheBody)
   {
      TQelMsg *msg = TQelMsg::createMsg(2);
      msg->sesNbr = 7;
      // Type, session number and body length are each right-aligned to four places, followed by
      // the padded name. An empty body still leaves the colon and blank.
      EXPECT_EQ(msg->toStr(), "   2    7    0 " + GetMessageText(2) + ": ");
      msg->appendByte(0x01);
      msg->appendByte(0xAB);
      EXPECT_EQ(msg->toStr(), "   2    7    2 " + GetMessageText(2) + ": 01 AB ");
      msg->release();

      TQelMsg *wide = TQelMsg::createMsg(-12345);
      wide->sesNbr = 123456;
      // Four places is a minimum: longer numbers push the rest along and are not cut.
      EXPECT_EQ(wide->toStr().substr(0, 20), "-12345 123456    0 U");
      wide->release();
   }

   TEST(TQelMsgTest, TheLastReleaseFreesTheMessage)
   {
      // The count lives outside the message, so it can still be read after the message is gone.
      std::atomic<int> freed{0};
      auto *msg = new testsupport::plotwell::FreedMsg(freed);
      EXPECT_EQ(msg->debuggetrefcnt(), 1);
      msg->incRefCnt();
      msg->release();
      EXPECT_EQ(freed, 0);
      EXPECT_EQ(msg->debuggetrefcnt(), 1);
      msg->release();
      EXPECT_EQ(freed, 1);
   }

   struct MsgTraceTest: ::testing::Test
   {
      testsupport::plotwell::TraceChannels channels;
   };

   TEST_F(MsgTraceTest, MessagesAreTracedWithArrowsAndSecretBodiesLeftOut)
   {
      TTraceListener listener("msgtrace");
      ASSERT_TRUE(listener.Listening());
      TQelMsg *plain = TQelMsg::createMsg(1);
      plain->appendByte(0x05);
      TraceMsgIn(*plain);
      TraceMsgOut(*plain);
      EXPECT_EQ(listener.Receive(1s), "--> " + plain->toStr());
      EXPECT_EQ(listener.Receive(1s), "<-- " + plain->toStr());
      plain->release();
      // For these types the trace ends after the name: neither the colon nor any byte of the body
      // may appear.
      for(std::int32_t type: {124, 929, 1502})
      {
         TQelMsg *secret = TQelMsg::createMsg(type);
         secret->sesNbr = 3;
         secret->appendAsciiString("password");
         TraceMsgOut(*secret);
         char header[32];
         // The length is still traced: a 4-byte count plus the 8 letters of the text make 12.
         std::snprintf(header, sizeof header, "<-- %4d    3   12 ", type);
         EXPECT_EQ(listener.Receive(1s), header + GetMessageText(type)) << type;
         secret->release();
      }
   }

   // The protected destructor keeps code from deleting an object through this interface.
   struct Receiver: virtual IInterface
   {
      virtual void Hear() = 0;

   protected:
      ~Receiver() = default;
   };

   struct Hearer: TqelInterfacedObject, Receiver
   {
      void Hear() override {}
   };

   TEST(TqelInterfacedObjectTest, CountsFromOneAndNeverFreesItself)
   {
      TqelInterfacedObject *plain = new TqelInterfacedObject;
      EXPECT_EQ(plain->refCount(), 1);
      EXPECT_EQ(plain->_AddRef(), 2);
      EXPECT_EQ(plain->_Release(), 1);
      EXPECT_EQ(plain->_Release(), 0);
      EXPECT_EQ(plain->_Release(), -1);   // still there: the owner frees it
      Receiver *none = nullptr;
      EXPECT_EQ(plain->QueryInterface(none), E_QEL_NOINTERFACE);
      EXPECT_EQ(none, nullptr);
      // The count went down to -1 without freeing anything, so the test has to delete the object
      // itself.
      delete plain;

      // An object on the stack is possible because no release frees it.
      Hearer hearer;
      Receiver *found = nullptr;
      EXPECT_EQ(hearer.QueryInterface(found), S_OK);
      EXPECT_EQ(found, static_cast<Receiver *>(&hearer));
      // A successful query adds a reference, 1 to 2; BeforeDestruction then takes one off again.
      EXPECT_EQ(hearer.refCount(), 2);
      hearer.BeforeDestruction();
      EXPECT_EQ(hearer.refCount(), 1);
   }
}
