#ifndef PLOTWELL_RUNTIME_QELMESSAGERULES_H
#define PLOTWELL_RUNTIME_QELMESSAGERULES_H

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace Plotwell
{
   enum class TQelMsgDlgType
   {
      mt_Warning,
      mt_Error,
      mt_Information,
      mt_Confirmation,
      mt_Custom,
   };

   // In the order the dialog shows them.
   enum class TQelMsgDlgBtn
   {
      mb_Yes,
      mb_No,
      mb_OK,
      mb_Abort,
      mb_Retry,
      mb_Ignore,
      mb_All,
      mb_NoToAll,
      mb_YesToAll,
      mb_Merge,
      mb_Reset,
      mb_Cancel,
      mb_Help,
   };
   constexpr std::size_t QelMsgDlgBtnCount = 13;

   class TQelMsgDlgButtons
   {
   public:
      TQelMsgDlgButtons() = default;
      TQelMsgDlgButtons(std::initializer_list<TQelMsgDlgBtn> buttons)
      {
         for(TQelMsgDlgBtn b: buttons)
            Include(b);
      }
      void Include(TQelMsgDlgBtn b) { bits.set(static_cast<std::size_t>(b)); }
      bool Contains(TQelMsgDlgBtn b) const { return bits.test(static_cast<std::size_t>(b)); }
      std::size_t Count() const { return bits.count(); }
      // The members in the dialog's order.
      std::vector<TQelMsgDlgBtn> Ordered() const;

   private:
      std::bitset<QelMsgDlgBtnCount> bits;
   };

   struct TQelMsgButtonInfo
   {
      char const *Name;
      char const *CaptionId;
      char const *DefaultCaption;
      // 0 keeps the dialog open.
      int ModalResult;
   };

   // Texts of the dialog are looked up in this context.
   constexpr char const *QelMessageContext = "QelInterfaces";

   TQelMsgButtonInfo const &ButtonInfo(TQelMsgDlgBtn button);

   struct TQelMsgTypeInfo
   {
      // Null for the custom type: the application's title, no icon.
      char const *TitleId;
      char const *DefaultTitle;
   };
   TQelMsgTypeInfo const &TypeInfo(TQelMsgDlgType type);

   // OK, else Yes, else Retry.
   std::optional<TQelMsgDlgBtn> DefaultButton(TQelMsgDlgButtons const &buttons);
   // What Esc presses: Cancel, else No, else OK.
   std::optional<TQelMsgDlgBtn> CancelButton(TQelMsgDlgButtons const &buttons);

   // a * b / c rounded to the nearest, as dialog units are converted.
   std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) noexcept;

   // The dialog's spacing from the average character size.
   struct TQelMsgMetrics
   {
      std::int32_t HorzMargin, VertMargin, HorzSpacing, VertSpacing;
      std::int32_t ButtonWidth, ButtonHeight, ButtonSpacing;
   };
   TQelMsgMetrics MessageMetrics(std::int32_t averageX, std::int32_t averageY) noexcept;

   // The letters whose average width sets the metrics.
   constexpr char const *AverageLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

   // The dialog as text: dividers, title, message, then the button
   // captions each with three blanks and without access-key marks.
   std::string MessageFormText(std::string const &title, std::string const &message,
      std::vector<std::string> const &buttonCaptions);
}

#endif
