#ifndef EXPRESSION_STRINGFUNCTIONS_H
#define EXPRESSION_STRINGFUNCTIONS_H

#include "expression/BuiltinOperator.h"

#include <cstdint>

namespace Qel::Expression
{
   // The text and conversion functions. Each pushes a new nameless Constant.
   // Texts are the arguments' text forms (read without a variable's set
   // check), counted in bytes; positions count from 1 and 0 means not found.
   // Matching ignores the case of a to z only; patterns and replacements end
   // at their first zero byte.

   // The longest text that Space and Replace build; Space gives "" from
   // there, Replace throws.
   constexpr std::uint32_t max_built_text = 1u << 20;

   // StrComp(string1, string2): -1, 0 or 1, ignoring case, bytes signed.
   class StrComp: public BuiltinFunction<StrComp>
   {
   public:
      static constexpr OperatorTraits traits{ "StrComp", 7, 10, 2, true, true, "two operands required for StrComp()",
         nullptr, "StrComp" };
      static constexpr wchar_t const *argument_names[] = { L"string1", L"string2" };
      static void compute_value(Operand const &first, Operand const &second, Operand &result);
   };

   // InStr(start, source, pattern): the first occurrence at or after start
   // (its low 32 bits; 0 or less is 1).
   class InStr: public BuiltinFunction<InStr>
   {
   public:
      static constexpr OperatorTraits traits{ "InStr", 7, 10, 3, true, true, "InStr requires three operands", nullptr,
         "InStr" };
      static constexpr wchar_t const *argument_names[] = { L"start", L"source", L"pattern" };
      static void compute_value(Operand const &start, Operand const &source, Operand const &pattern, Operand &result);
   };

   // InStrRev(start, source, pattern): the last occurrence lying within the
   // first start - 1 bytes (0 or less searches all of the source).
   class InStrRev: public BuiltinFunction<InStrRev>
   {
   public:
      static constexpr OperatorTraits traits{ "InStrRev", 7, 10, 3, true, true,
         "InStrRev(offset, search, pattern) requires three operands", nullptr, "InStrRev" };
      static constexpr wchar_t const *argument_names[] = { L"start", L"source", L"pattern" };
      static void compute_value(Operand const &start, Operand const &source, Operand const &pattern, Operand &result);
   };

   // StrReverse(source): the bytes in reverse order.
   class StrReverse: public BuiltinFunction<StrReverse>
   {
   public:
      static constexpr OperatorTraits traits{ "StrReverse", 7, 10, 1, true, true, "StrReverse() requires one parameter",
         nullptr, "StrReverse" };
      static constexpr wchar_t const *argument_names[] = { L"source" };
      static void compute_value(Operand const &source, Operand &result);
   };

   // Space(count): count blanks; "" for a negative count or one of
   // max_built_text or more.
   class Space: public BuiltinFunction<Space>
   {
   public:
      static constexpr OperatorTraits traits{ "Space", 7, 10, 1, true, true, "Space() requires one parameter", nullptr,
         "Space" };
      static constexpr wchar_t const *argument_names[] = { L"count" };
      static void compute_value(Operand const &count, Operand &result);
   };

   // Len(string): the number of bytes of the text form.
   class Len: public BuiltinFunction<Len>
   {
   public:
      static constexpr OperatorTraits traits{ "Len", 7, 10, 1, true, true, "Len() requires one parameter", nullptr,
         "Len" };
      static constexpr wchar_t const *argument_names[] = { L"string" };
      static void compute_value(Operand const &text, Operand &result);
   };

   // Left(source, count): the first count bytes, the count's low 32 bits
   // unsigned (so a negative count gives all).
   class Left: public BuiltinFunction<Left>
   {
   public:
      static constexpr OperatorTraits traits{ "Left", 7, 10, 2, true, true, "Left() requires two parameters", nullptr,
         "Left" };
      static constexpr wchar_t const *argument_names[] = { L"source", L"count" };
      static void compute_value(Operand const &source, Operand const &count, Operand &result);
   };

   // Right(source, count): the last count bytes; "" for a negative count.
   class Right: public BuiltinFunction<Right>
   {
   public:
      static constexpr OperatorTraits traits{ "Right", 7, 10, 2, true, true, "Right() requires two paremeters", nullptr,
         "Right" };
      static constexpr wchar_t const *argument_names[] = { L"source", L"count" };
      static void compute_value(Operand const &source, Operand const &count, Operand &result);
   };

   // LTrim(source): without the leading ASCII white space.
   class LTrim: public BuiltinFunction<LTrim>
   {
   public:
      static constexpr OperatorTraits traits{ "LTrim", 7, 10, 1, true, true, "LTrim() requires one parameter", nullptr,
         "LTrim" };
      static constexpr wchar_t const *argument_names[] = { L"source" };
      static void compute_value(Operand const &source, Operand &result);
   };

   // RTrim(source): without the trailing ASCII white space.
   class RTrim: public BuiltinFunction<RTrim>
   {
   public:
      static constexpr OperatorTraits traits{ "RTrim", 7, 10, 1, true, true, "RTrim requires one parameter", nullptr,
         "RTrim" };
      static constexpr wchar_t const *argument_names[] = { L"source" };
      static void compute_value(Operand const &source, Operand &result);
   };

   // Trim(source): without ASCII white space at either end.
   class Trim: public BuiltinFunction<Trim>
   {
   public:
      static constexpr OperatorTraits traits{ "Trim", 7, 10, 1, true, true, "Trim() requires one parameter", nullptr,
         "Trim" };
      static constexpr wchar_t const *argument_names[] = { L"source" };
      static void compute_value(Operand const &source, Operand &result);
   };

   // Mid(source, start, count): at most count bytes from start (0 or less is
   // 1); a negative count takes the rest.
   class Mid: public BuiltinFunction<Mid>
   {
   public:
      static constexpr OperatorTraits traits{ "Mid", 7, 10, 3, true, true, "Mid() requires three parameters", nullptr,
         "Mid" };
      static constexpr wchar_t const *argument_names[] = { L"source", L"start", L"count" };
      static void compute_value(Operand const &source, Operand const &start, Operand const &count, Operand &result);
   };

   // Replace(source, pattern, replacement, start, count): from start (0 or
   // less is 1), at most count occurrences (0 or less: all; else its low 32
   // bits), the search going on after each replacement. Throws Qel::MsgExcept
   // "Replace() result too long" for a result that would grow beyond the
   // source and max_built_text.
   class Replace: public BuiltinFunction<Replace>
   {
   public:
      static constexpr OperatorTraits traits{ "Replace", 7, 10, 5, true, true, "Replace requires five parameters",
         nullptr, "Replace" };
      static constexpr wchar_t const *argument_names[] = { L"source", L"pattern", L"replacement", L"start",
                                                           L"count" };
      static void compute_value(Operand const *const *args, Operand &result);
   };

   // FormatFloat(value, format): the double through Boost.Format under the
   // classic locale, whose errors pass; "NAN", "INF" or "-INF" for a value
   // that is not finite.
   class FormatFloat: public BuiltinFunction<FormatFloat>
   {
   public:
      static constexpr OperatorTraits traits{ "FormatFloat", 7, 10, 2, true, true,
         "FormatFloat() requires two parameters", nullptr, "FormatFloat" };
      static constexpr wchar_t const *argument_names[] = { L"value", L"format" };
      static void compute_value(Operand const &value, Operand const &format, Operand &result);
   };

   // FormatFloatL(value, format): FormatFloat under the user's locale.
   class FormatFloatL: public BuiltinFunction<FormatFloatL>
   {
   public:
      static constexpr OperatorTraits traits{ "FormatFloatL", 7, 10, 2, true, true,
         "FormatFloat() requires two parameters", nullptr, "FormatFloat" };
      static constexpr wchar_t const *argument_names[] = { L"value", L"format" };
      static void compute_value(Operand const &value, Operand const &format, Operand &result);
   };

   // Hex(number): the low 32 bits in lower-case hexadecimal.
   class Hex: public BuiltinFunction<Hex>
   {
   public:
      static constexpr OperatorTraits traits{ "Hex", 7, 10, 1, true, true, "Hex(int) requires one integer argument",
         nullptr, "Hex", nullptr, true };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static void compute_value(Operand const &number, Operand &result);
   };

   // HexToDec(string): the text read as a 32-bit unsigned hexadecimal number
   // (white space, a sign and 0x may lead; beyond 32 bits 0xffffffff; a
   // minus negates modulo 2^32), then taken as signed.
   class HexToDec: public BuiltinFunction<HexToDec>
   {
   public:
      static constexpr OperatorTraits traits{ "HexToDec", 7, 10, 1, true, true,
         "HexToDec(str) requires one string argument", nullptr, "HexToDec", nullptr, true };
      static constexpr wchar_t const *argument_names[] = { L"string" };
      static void compute_value(Operand const &text, Operand &result);
   };

   // ToDate(value): the date of the value (without a variable's set check).
   class ToDate: public BuiltinFunction<ToDate>
   {
   public:
      static constexpr OperatorTraits traits{ "ToDate", 7, 11, 1, false, true, "ToDate() requires one parameter",
         "Expression syntax error - unable to perform ToDate", "ToDate", nullptr, true, true };
      static constexpr wchar_t const *argument_names[] = { L"value" };
      static void compute_value(Operand const &value, Operand &result);
      // "value"; any other index std::invalid_argument "unsupported argument index".
      StrUni get_argument_name(int index) const override;
   };

   // ToFloat(value): the double of the value.
   class ToFloat: public BuiltinFunction<ToFloat>
   {
   public:
      static constexpr OperatorTraits traits{ "ToFloat", 7, 11, 1, false, true, "ToFloat() requires one parameter",
         "Expression syntax error - unable to perform ToFloat", "ToFloat", nullptr, true, true };
      static constexpr wchar_t const *argument_names[] = { L"value" };
      static double kernel(double x, double)
      { return x; }
      static void compute_value(Operand const &value, Operand &result);
   };

   // ToInt(value): the double truncated to an integer, 0 for NaN and the
   // infinities.
   class ToInt: public BuiltinFunction<ToInt>
   {
   public:
      static constexpr OperatorTraits traits{ "ToInt", 7, 11, 1, false, true, "ToInt() requires one parameter",
         "Expression syntax error - unable to perform ToInt", "ToInt", nullptr, true, true };
      static constexpr wchar_t const *argument_names[] = { L"value" };
      static void compute_value(Operand const &value, Operand &result);
   };
}

#endif
