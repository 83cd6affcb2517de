/*
 * Tests the way from an expression's text to a value in its variables. Option parts such as
 * StartAtNewest() run one per evaluate() call and leave their settings in the handler, from where
 * apply_options() passes them to a Request. locate_values() then finds which values of a Record
 * belong to the request, and set_variable_from_record() writes them to the variable that
 * evaluate() reads. Order matters: the value part is reached only when the option parts before it
 * have been consumed.
 */
#include "Support.h"

#include "expression/DataRequests.h"
#include "expression/ExcInvalidState.h"
#include "expression/ExcSynchValues.h"
#include "expression/StartOptionFunctions.h"
#include "expression/SynchVariable.h"
#include "expression/datasources/ColumnName.h"
#include "expression/datasources/Request.h"
#include "expression/datasources/SinkBase.h"

#include "messaging/broker/Record.h"

#include "core/DataTypes.h"
#include "core/MsgExcept.h"

#include "testsupport/Exceptions.h"

#include <stdexcept>

using namespace expression_tests;
using Ivra::Broker::Record;
using Ivra::Broker::ValueDesc;
using Ivra::DataSources::ColumnName;
using Ivra::DataSources::Request;
using Qel::LgrDate;

namespace
{
   SharedPtr<ValueDesc> desc(char const *name, std::uint32_t type, std::vector<std::uint32_t> address = {})
   { return SharedPtr<ValueDesc>(new ValueDesc(name, type, address)); }

   // Folds both outcomes of a parse into one string so that a single table can hold them: "Temp(2,
   // 3)" becomes "Temp 2 3", and a rejected text becomes "!" and the exception's message.
   std::string subscripts_of(char const *text)
   {
      try
      {
         ColumnName const column{wide(text)};
         std::string rtn = column.get_name().to_utf8().c_str();
         for(auto s: column.get_subscripts())
            rtn += " " + std::to_string(s);
         return rtn;
      }
      catch(std::invalid_argument const &e)
      {
         return std::string("!") + e.what();
      }
   }

   // The reference is to the handler's own variable, so what a test sets through it is what the
   // next evaluate() reads. It must not be used after the handler is gone.
   Variable &variable(ExpressionHandler &handler, char const *name)
   { return *handler.get_variables().at(wide(name)); }
}

TEST(RequestOptions, StartAtRecordIsConsumedAndApplied)
{
   ExpressionHandler handler;
   handler.parse(wide("StartAtRecord(1, 100, OrderLoggedWithHoles); x"));
   EXPECT_TRUE(handler.has_options());
   // A part that only sets options has no value, so evaluate() gives null for it and consumes it;
   // the next call reaches x.
   EXPECT_EQ(nullptr, handler.evaluate().get_rep());
   EXPECT_FALSE(handler.has_options());
   auto const &options = handler.get_request_options();
   EXPECT_TRUE(options.options_set);
   EXPECT_EQ(1u, options.file_mark);
   EXPECT_EQ(100u, options.record_no);
   EXPECT_EQ(1u, options.start_option);
   EXPECT_EQ(2u, options.order_option);

   Request request(7, "x");
   handler.apply_options(request);
   EXPECT_EQ(1u, request.get_start_option());
   EXPECT_EQ(0, request.get_start_time().ns_since_1990());
   EXPECT_EQ(2u, request.get_order_option());
   // apply_options() also fixes the options. From here on neither a second apply_options() with
   // start option 4 nor set_start_at_newest() moves the request from 1, and neither throws, unlike
   // the setters of a started request.
   EXPECT_TRUE(request.get_options_fixed());
   Request before(request);
   handler.get_request_options().start_option = 4;
   handler.apply_options(request);
   EXPECT_EQ(1u, request.get_start_option());
   request.set_start_at_newest();
   EXPECT_EQ(1u, request.get_start_option());

   // the value part is what is left
   EXPECT_EQ(handler.get_variables().at(wide("x")).get_rep(), handler.evaluate().get_rep());
}

TEST(RequestOptions, EachOptionStoresItsSetting)
{
   // The start and order numbers expected after one evaluate(). ReportOffset() touches neither, so
   // its row shows the 3 and 4 that the handler holds by default.
   struct Case
   {
      char const *text;
      std::uint32_t start;
      std::uint32_t order;
   } const cases[] = {
      { "StartAtNewest(OrderCollected)", 3, 1 }, { "StartAfterNewest(OrderRealTime)", 4, 4 },
      { "StartAtTime(nsecPerDay, 3)", 2, 3 }, { "StartRelativeToNewest(nsecPerHour, OrderRealTime)", 5, 4 },
      { "StartAtOffsetFromNewest(6, 2)", 6, 2 }, { "ReportOffset(10)", 3, 4 },
   };
   for(auto const &c: cases)
   {
      ExpressionHandler handler;
      handler.parse(wide(c.text));
      EXPECT_EQ(nullptr, handler.evaluate().get_rep()) << c.text;
      EXPECT_EQ(c.start, handler.get_request_options().start_option) << c.text;
      EXPECT_EQ(c.order, handler.get_request_options().order_option) << c.text;
      // The option was the whole text, so a second call finds no part left to evaluate.
      EXPECT_THROW(handler.evaluate(), ExcInvalidState) << c.text;
   }
   ExpressionHandler relative;
   relative.parse(wide("StartRelativeToNewest(nsecPerHour, OrderRealTime); StartAtOffsetFromNewest(6, 2); ReportOffset(10); x"));
   for(int i = 0; i < 3; ++i)
      relative.evaluate();
   auto const &options = relative.get_request_options();
   EXPECT_EQ(3600000000000, options.back_interval);
   EXPECT_EQ(6u, options.offset_count);
   EXPECT_EQ(10, options.report_offset);
   Request request(1, "x");
   // StartAtOffsetFromNewest() ran after StartRelativeToNewest() and left start option 6. With 5
   // put back, apply_options() passes on the back interval that is still stored.
   relative.get_request_options().start_option = 5;
   relative.apply_options(request);
   // The handler keeps one hour as the positive 3600000000000; the request holds it negated, as a
   // distance back from the newest record.
   EXPECT_EQ(-3600000000000, request.get_back_interval());
   EXPECT_EQ(10, request.get_report_offset());
}

TEST(RequestOptions, Failures)
{
   ExpressionHandler handler;
   handler.parse(wide("StartAtNewest(5)"));
   EXPECT_EQ("Invalid order option specified", testsupport::what_of([&] { handler.evaluate(); }));
   // The start option is stored before the order is checked, so the failed call still leaves
   // options_set true. The part itself is not consumed, and has_options() stays true.
   EXPECT_EQ(3u, handler.get_request_options().start_option);
   EXPECT_TRUE(handler.get_request_options().options_set);
   EXPECT_TRUE(handler.has_options());
   for(int order = 1; order <= 4; ++order)
      EXPECT_NO_THROW(handler.set_order_option(order));
   EXPECT_THROW(handler.set_order_option(0), std::invalid_argument);
   // only the low 32 bits count
   EXPECT_NO_THROW(handler.set_order_option(0x100000001LL));
   EXPECT_EQ(1u, handler.get_request_options().order_option);

   // An option function has to be a part of its own: used as an operand, as in 1 +
   // StartAtNewest(1), it ends in an invalid state.
   struct Case
   {
      char const *text;
      char const *message;
   } const cases[] = {
      { "StartAtRecord(1, 2)", "StartAtRecord() requires at least three operands" },
      { "StartAtTime(1)", "StartAtTime() requires at least two operands" },
      { "StartAtNewest()", "StartAtNewest() requires at least one operand" },
      { "ReportOffset()", "ReportOffset() requires one operand" },
      { "StartAtNewest(x)", "The variable \"x\" in expression has not been set." },
      { "1 + StartAtNewest(1)", "Qel::Expression::ExpressionHandler: Invalid state" },
      { "Alias(a)", "Alias(alias_name, var_name) requires two variable names" },
      { "ValueSynch(a)", "ValueSynch(alias_name, variable) requires two arguments" },
   };
   for(auto const &c: cases)
   {
      ExpressionHandler h;
      h.parse(wide(c.text));
      EXPECT_EQ(c.message, testsupport::what_of([&] { h.evaluate(); })) << c.text;
   }
   Stack stack;
   stack.push_back(SharedPtr<Token>(new StartAtNewestFunction));
   StartAtNewestFunction option;
   EXPECT_EQ("invalid operands for StartAtNewest", testsupport::what_of([&] { option.evaluate(stack, handler); }));
   EXPECT_EQ("orderOption", std::string(option.get_argument_name(0).to_utf8().c_str()));
   EXPECT_EQ(3, option.get_argument_kind(0));
   EXPECT_EQ(0, option.get_argument_kind(1));
   EXPECT_THROW(option.get_argument_name(1), std::invalid_argument);
   EXPECT_TRUE(option.is_start_option());
   EXPECT_EQ(3, StartAtRecordFunction().get_argument_count());
}

TEST(RequestOptions, AliasReadsTheOtherVariable)
{
   ExpressionHandler handler;
   handler.parse(wide("Alias(a, b); a + 1"));
   EXPECT_EQ(nullptr, handler.evaluate().get_rep());
   // Evaluating the Alias part takes a out of the variables. From then on a + 1 reads b, and 2 + 1
   // gives 3.
   EXPECT_EQ(0u, handler.get_variables().count(wide("a")));
   variable(handler, "b").set_val_double(2, LgrDate());
   EXPECT_EQ("d:3", describe(*handler.evaluate()));

   ExpressionHandler not_variable;
   not_variable.parse(wide("Alias(a, 5); a"));
   // The parser accepts a number as the second argument; the failure comes only when the Alias
   // part is evaluated and needs a Variable there.
   EXPECT_THROW(not_variable.evaluate(), Qel::SharedPtrException<Variable>);
}

TEST(RequestOptions, ValueSynchMatchesWholeSeconds)
{
   LgrDate const ten(2024, 1, 2, 10, 0, 0);
   // x is stamped 0.2 s after ten o'clock. With later false, y is at 0.7 s, in the same second,
   // and the two match. With later true it is at 1.0 s, in the next second, and they do not,
   // though they are only 0.8 s apart.
   for(bool later: { false, true })
   {
      ExpressionHandler handler;
      handler.parse(wide("ValueSynch(a, x); ValueSynch(c, y); a + c"));
      EXPECT_EQ(nullptr, handler.evaluate().get_rep());
      EXPECT_EQ(nullptr, handler.evaluate().get_rep());
      variable(handler, "x").set_val_double(1, LgrDate(ten.ns_since_1990() + 200000000));
      variable(handler, "y").set_val_double(2, LgrDate(ten.ns_since_1990() + (later ? 1000000000 : 700000000)));
      if(later)
      {
         EXPECT_EQ("No matching values for ValueSynch()", testsupport::what_of([&] { handler.evaluate(); }));
         continue;
      }
      auto const result = handler.evaluate();
      EXPECT_EQ("d:3", describe(*result));
      // The sum is stamped with the matched second itself, without the 0.2 s or 0.7 s of its
      // values.
      EXPECT_EQ(ten.ns_since_1990(), result->get_time_stamp().ns_since_1990());
      // the values used are gone, and the variables are unset again
      EXPECT_FALSE(variable(handler, "x").is_set());
      // A matched pair is used once: x and y need new values before the next result.
      EXPECT_THROW(handler.evaluate(), Qel::Expression::ExcSynchValues);
   }
}

TEST(RequestOptions, SynchVariableOperations)
{
   SharedPtr<Variable> x(new Variable("x"));
   SynchVariable synch(x);
   Qel::OStrAscStream out;
   synch.format(out);
   EXPECT_EQ("SynchVariable(x)", std::string(out.str().c_str()));
   EXPECT_EQ("cloning of SynchVariable not allowed", testsupport::what_of([&] { synch.clone(); }));
   EXPECT_EQ(0, synch.get_argument_count());
   EXPECT_THROW(synch.get_argument_name(0), std::invalid_argument);
}

TEST(Requests, DefaultsGuardsAndComparison)
{
   Request fresh(1, "st.tbl.fld");
   EXPECT_EQ(3u, fresh.get_start_option());
   EXPECT_EQ(4u, fresh.get_order_option());
   EXPECT_EQ(1024u, fresh.get_buffer_count());
   EXPECT_FALSE(fresh.get_options_fixed());

   Request started(1, "x");
   // State 1 counts as started. The setters throw before they write, so the start option is still
   // the default 3 afterwards; state 5 accepts changes again.
   started.set_state(1);
   char const *const message = "request already started";
   EXPECT_EQ(message, testsupport::what_of([&] { started.set_start_at_newest(); }));
   EXPECT_EQ(message, testsupport::what_of([&] { started.set_start_at_record(1, 2, LgrDate()); }));
   EXPECT_EQ(message, testsupport::what_of([&] { started.set_order_option(1); }));
   EXPECT_EQ(message, testsupport::what_of([&] { started.set_time_range(LgrDate(1), LgrDate(2)); }));
   EXPECT_EQ("Request already started", testsupport::what_of([&] { started.set_first_flag(true); }));
   EXPECT_EQ(3u, started.get_start_option());
   started.set_state(5);
   EXPECT_NO_THROW(started.set_start_after_newest());

   for(std::uint32_t option = 1; option <= 6; ++option)
   {
      Request a(1, "X"), b(1, "x");
      switch(option)
      {
      case 1: a.set_start_at_record(1, 2, LgrDate()); b.set_start_at_record(1, 2, LgrDate()); break;
      case 2: a.set_start_at_time(LgrDate(5)); b.set_start_at_time(LgrDate(5)); break;
      case 3: break;
      case 4: a.set_start_after_newest(); b.set_start_after_newest(); break;
      case 5: a.set_start_relative_to_newest(9); b.set_start_relative_to_newest(9); break;
      case 6: a.set_start_at_offset_from_newest(6); b.set_start_at_offset_from_newest(6); break;
      }
      EXPECT_TRUE(a.same_start(b)) << option;
      // The order option is part of same_start() but not of ==, so changing it from 4 to 2
      // separates the two comparisons.
      b.set_order_option(2);
      EXPECT_TRUE(a == b) << option;
      EXPECT_FALSE(a.same_start(b)) << option;
   }

   Request offset(3, "v");
   offset.set_start_at_offset_from_newest(6);
   offset.set_report_offset(4);
   Record record;
   record.add_value(desc("v", Qel::QelIeee4), nullptr, 4);
   offset.locate_values(record.values, "");
   // The copy constructor and the assignment carry over different things. A copy keeps the report
   // offset of 4 but begins with an empty value range and the second flag set; an assigned request
   // takes the range, with its end at 1, and has report offset 0.
   Request copy(offset);
   EXPECT_EQ(6u, copy.get_offset_count());
   EXPECT_EQ(0u, copy.get_first_value_index());
   EXPECT_EQ(0u, copy.get_end_value_index());
   EXPECT_EQ(4, copy.get_report_offset());
   EXPECT_TRUE(copy.get_second_flag());
   Request assigned(9, "w");
   assigned = offset;
   EXPECT_EQ(0, assigned.get_report_offset());
   EXPECT_EQ(1u, assigned.get_end_value_index());
}

TEST(Requests, SourceName)
{
   EXPECT_EQ("src", std::string(Request(1, "\"src:st.tbl.fld\"").get_source_name().c_str()));
   EXPECT_EQ("src", std::string(Request(1, "src:st.tbl.fld").get_source_name().c_str()));
   EXPECT_EQ("", std::string(Request(1, "st.tbl.fld").get_source_name().c_str()));
}

TEST(Requests, ColumnNames)
{
   // A subscript counts only once a comma or closing parenthesis ends it: "Temp(2" loses its 2,
   // and "Temp(2,3" keeps just the 2. Text after the closing parenthesis is ignored, and a number
   // too large for 32 bits stops at 4294967295. A subscript that does not begin with a digit is a
   // value name error, while a stray character after its digits, even a space, is a column name
   // error.
   struct Case
   {
      char const *text;
      char const *expected;
   } const cases[] = {
      { "Temp", "Temp" }, { "Temp(2, 3)", "Temp 2 3" }, { "Temp( 2)", "Temp 2" }, { "Temp(2", "Temp" },
      { "Temp(2,3", "Temp 2" }, { "Temp(2)x", "Temp 2" }, { "Temp(99999999999)", "Temp 4294967295" },
      { "Temp(2 )", "!invalid column name syntax" }, { "Temp(2 3)", "!invalid column name syntax" },
      { "Temp(2x)", "!invalid column name syntax" }, { "Temp(x)", "!invalid value name syntax" },
      { "Temp(,2)", "!invalid value name syntax" }, { "Temp(2,)", "!invalid value name syntax" },
   };
   for(auto const &c: cases)
      EXPECT_EQ(c.expected, subscripts_of(c.text)) << c.text;
}

TEST(Requests, LocateValues)
{
   Record record;
   for(std::uint32_t i = 1; i <= 3; ++i)
      record.add_value(desc("Temp", Qel::QelIeee4, { i }), nullptr, 4);
   record.add_value(desc("Batt", Qel::QelIeee4), nullptr, 4);
   // The range is half open: end is one past the last match. Temp without subscripts covers all
   // three elements, temp(2) just place 1, an empty column the whole record. A name not found
   // gives 4 and 4, an empty range at the end of the record.
   struct Case
   {
      char const *column;
      std::uint32_t first, end;
   } const cases[] = { { "Temp", 0, 3 }, { "temp(2)", 1, 2 }, { "Volt", 4, 4 }, { "", 0, 4 }, { "Batt", 3, 4 } };
   for(auto const &c: cases)
   {
      Request request(1, "x");
      request.locate_values(record.values, c.column);
      EXPECT_EQ(c.first, request.get_first_value_index()) << c.column;
      EXPECT_EQ(c.end, request.get_end_value_index()) << c.column;
   }
   // a flagged value drops its last subscript before matching
   Record flagged;
   flagged.add_value(desc("T", Qel::QelIeee4, { 4, 9 }), nullptr, 4)->drop_last_subscript = true;
   Request request(1, "x");
   request.locate_values(flagged.values, "T(4)");
   EXPECT_EQ(0u, request.get_first_value_index());
   Record empty_desc;
   empty_desc.add_value(desc("T", Qel::QelIeee4), nullptr, 4)->description = SharedPtr<ValueDesc>();
   EXPECT_THROW(request.locate_values(empty_desc.values, "T"), Qel::SharedPtrException<ValueDesc>);
}

TEST(Requests, SetVariableFromRecord)
{
   ExpressionHandler handler;
   handler.parse(wide("x"));
   Variable &x = variable(handler, "x");
   Record record(LgrDate(77));
   char const text[] = { 'a', 'b', 0, 'c' };
   // Numbers arrive with the high byte first: 0x01 0x2c is 1 * 256 + 44 = 300.
   std::uint8_t const int8[] = { 0, 0, 0, 0, 0, 0, 1, 0x2c };
   std::uint8_t const sec[] = { 0, 0, 0, 0x3c };
   record.add_value(desc("x", Qel::QelAsciiZ), text, sizeof(text));
   record.add_value(desc("x", Qel::QelInt8), int8, sizeof(int8));
   record.add_value(desc("x", Qel::QelSec), sec, sizeof(sec));
   // too short to be a number: the variable keeps its value
   record.add_value(desc("x", Qel::QelIeee4), nullptr, 2);
   record.add_value(desc("x", Qel::QelUInt2), int8 + 6, 2);
   // The fourth entry repeats the third because the two-byte QelIeee4 value writes nothing.
   char const *const expected[] = { "s:ab", "i:300", "t:60000000000", "t:60000000000", "d:300" };
   for(std::uint32_t i = 0; i < 5; ++i)
   {
      Record part(record.stamp);
      part.values = { record.values[i] };
      Request request(1, "X");
      request.locate_values(part.values, "");
      handler.set_variable_from_record(part, request);
      EXPECT_EQ(expected[i], describe(x)) << i;
      EXPECT_EQ(77, x.get_time_stamp().ns_since_1990());
   }
   // first not below end leaves the variable
   x.set_val_double(5, LgrDate());
   Request none(1, "x");
   none.locate_values(record.values, "Volt");
   handler.set_variable_from_record(record, none);
   EXPECT_EQ("d:5", describe(x));
}

TEST(Requests, CreateDataRequests)
{
   std::vector<SharedPtr<Request>> requests;
   Qel::StrUni text(wide("a + b"));
   // The prefix goes into the request names and into the caller's text, while the handler keeps
   // its variables under the plain names.
   auto handler = create_data_requests(4, text, requests, wide("st."));
   ASSERT_EQ(2u, requests.size());
   EXPECT_EQ("st.a", std::string(requests[0]->get_value_name().c_str()));
   EXPECT_EQ("st.b", std::string(requests[1]->get_value_name().c_str()));
   EXPECT_EQ(4u, requests[0]->get_sink());
   EXPECT_EQ("st.a + st.b", std::string(text.to_utf8().c_str()));
   EXPECT_EQ(requests[0].get_rep(), handler->get_variables().at(wide("a"))->get_request().get_rep());

   // Only whole names are replaced: the t inside ta is left alone, and T keeps its capital.
   Qel::StrUni derived(wide("t * ta + T"));
   create_data_requests(1, derived, requests, wide("p."));
   EXPECT_EQ("p.t * p.ta + p.T", std::string(derived.to_utf8().c_str()));

   Qel::StrUni options(wide("StartAtNewest(OrderCollected); x * 2"));
   // The option part is evaluated while the requests are made, so the request already has its
   // order option fixed and the handler has no options left. The list holds x alone, as earlier
   // entries are dropped.
   auto with_options = create_data_requests(1, options, requests);
   ASSERT_EQ(1u, requests.size());
   EXPECT_EQ("x", std::string(requests[0]->get_value_name().c_str()));
   EXPECT_EQ(1u, requests[0]->get_order_option());
   EXPECT_TRUE(requests[0]->get_options_fixed());
   EXPECT_EQ("StartAtNewest(OrderCollected); x * 2", std::string(options.to_utf8().c_str()));
   EXPECT_FALSE(with_options->has_options());

   Qel::StrUni constant(wide("1 + 2"));
   auto plain = create_data_requests(1, constant, requests);
   EXPECT_TRUE(requests.empty());
   EXPECT_EQ("d:3", describe(*plain->evaluate()));
}

namespace
{
   class CountingSink: public Ivra::DataSources::SinkBase
   {
   public:
      void on_record(Request const &, Record const &) override
      { ++count; }
      int count = 0;
   };
}

TEST(Requests, DeliveryChecksTheSink)
{
   Request request(1, "x");
   Record record;
   auto *sink = new CountingSink;
   EXPECT_TRUE(Ivra::DataSources::deliver(sink, request, record));
   EXPECT_EQ(1, sink->count);
   // Kept as the base type that is_sink_alive() takes, to ask about the sink once it is deleted.
   Qel::InstanceValidator *gone = sink;
   delete sink;
   EXPECT_FALSE(Ivra::DataSources::SinkBase::is_sink_alive(gone));
   EXPECT_FALSE(Ivra::DataSources::deliver(nullptr, request, record));
}
