/*
 * Supplies the data and arithmetic behind a message dialog: captions and results of its buttons,
 * titles of its types, the buttons for Enter-like and Esc-like answers, its spacing and a
 * plain-text copy. Enum values serve as indexes into the tables and as bit positions in a button
 * set, so enums and tables have to change together. The functions keep no state between calls.
 */
#include "plotwell/runtime/QelMessageRules.h"

namespace Plotwell
{
   namespace
   {
      // Rows follow TQelMsgDlgBtn: mb_Cancel has the value 11 and so finds the twelfth row. A
      // button added in the middle of the enum needs its row at the same place.
      constexpr std::array<TQelMsgButtonInfo, QelMsgDlgBtnCount> buttons{{
         {"Yes", "S_MsgDlgYes", "&Yes", 6},
         {"No", "S_MsgDlgNo", "&No", 7},
         {"OK", "S_MsgDlgOk", "OK", 1},
         {"Abort", "S_MsgDlgAbort", "&Abort", 3},
         {"Retry", "S_MsgDlgRetry", "&Retry", 4},
         {"Ignore", "S_MsgDlgIgnore", "&Ignore", 5},
         {"All", "S_MsgDlgAll", "&All", 12},
         {"NoToAll", "S_MsgDlgNoToAll", "N&o to All", 13},
         {"YesToAll", "S_MsgDlgYesToAll", "Yes to &All", 14},
         {"Merge", "S_MsgDlgMerge", "Merge", 15},
         {"Reset", "S_MsgDlgReset", "Reset", 16},
         {"Cancel", "S_MsgDlgCancel", "Cancel", 2},
         {"Help", "S_MsgDlgHelp", "&Help", 0},
      }};

      constexpr std::array<TQelMsgTypeInfo, 5> types{{
         {"S_MsgDlgWarning", "Warning"},
         {"S_MsgDlgError", "Error"},
         {"S_MsgDlgInformation", "Information"},
         {"S_MsgDlgConfirm", "Confirm"},
         {nullptr, ""},
      }};
   }

   // Walking the bits upwards gives enum order however the set was filled: OK and Yes come out as
   // Yes, OK.
   std::vector<TQelMsgDlgBtn> TQelMsgDlgButtons::Ordered() const
   {
      std::vector<TQelMsgDlgBtn> ordered;
      for(std::size_t i = 0; i < QelMsgDlgBtnCount; ++i)
         if(bits.test(i))
            ordered.push_back(static_cast<TQelMsgDlgBtn>(i));
      return ordered;
   }

   TQelMsgButtonInfo const &ButtonInfo(TQelMsgDlgBtn button)
   {
      return buttons[static_cast<std::size_t>(button)];
   }

   TQelMsgTypeInfo const &TypeInfo(TQelMsgDlgType type)
   {
      return types[static_cast<std::size_t>(type)];
   }

   namespace
   {
      // The order list decides, not the set; the result is empty when none of the listed buttons
      // is present.
      std::optional<TQelMsgDlgBtn> FirstOf(TQelMsgDlgButtons const &set, std::initializer_list<TQelMsgDlgBtn> order)
      {
         for(TQelMsgDlgBtn b: order)
            if(set.Contains(b))
               return b;
         return std::nullopt;
      }
   }

   std::optional<TQelMsgDlgBtn> DefaultButton(TQelMsgDlgButtons const &set)
   {
      return FirstOf(set, {TQelMsgDlgBtn::mb_OK, TQelMsgDlgBtn::mb_Yes, TQelMsgDlgBtn::mb_Retry});
   }

   std::optional<TQelMsgDlgBtn> CancelButton(TQelMsgDlgButtons const &set)
   {
      return FirstOf(set, {TQelMsgDlgBtn::mb_Cancel, TQelMsgDlgBtn::mb_No, TQelMsgDlgBtn::mb_OK});
   }

   // The product is formed in 64 bits, where two 32-bit factors always fit. Rounding works on
   // magnitudes and the sign is put back last: -7 * 1 / 2 gives (7 + 1) / 2 = 4, then -4. A zero
   // divisor gives -1. The quotient has to fit 32 bits, as the last cast does not check it.
   std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) noexcept
   {
      if(c == 0)
         return -1;
      // Halves round away from zero.
      std::int64_t const p = std::int64_t(a) * b;
      std::int64_t const ap = p < 0 ? -p : p;
      std::int64_t const ac = c < 0 ? -std::int64_t(c) : c;
      std::int64_t q = (ap + ac / 2) / ac;
      if((p < 0) != (c < 0))
         q = -q;
      return static_cast<std::int32_t>(q);
   }

   TQelMsgMetrics MessageMetrics(std::int32_t x, std::int32_t y) noexcept
   {
      // Widths scale by x / 4 and heights by y / 8. An average character of 6 by 13 gives margins
      // 12 and 13, spacing 15 and 16, a button of 75 by 23 and a button gap of 6.
      return {MulDiv(8, x, 4), MulDiv(8, y, 8), MulDiv(10, x, 4), MulDiv(10, y, 8), MulDiv(50, x, 4),
         MulDiv(14, y, 8), MulDiv(4, x, 4)};
   }

   std::string MessageFormText(std::string const &title, std::string const &message,
      std::vector<std::string> const &buttonCaptions)
   {
      std::string const divider = std::string(27, '-') + "\n";
      std::string line;
      for(auto const &caption: buttonCaptions)
      {
         for(char c: caption)
            if(c != '&')
               line += c;
         line += "   ";
      }
      return divider + title + "\n" + divider + message + "\n" + divider + line + "\n" + divider;
   }
}
