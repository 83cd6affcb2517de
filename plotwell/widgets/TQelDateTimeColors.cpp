/*
 * Holds the colours of a drop-down calendar by index and passes single changes on to the picker
 * that owns it. The constructor and Assign fill the array without calling the owner; SetColor is
 * the one path that does.
 */
#include "plotwell/widgets/TQelDateTimeColors.h"

#include "plotwell/runtime/Exceptions.h"
#include "plotwell/widgets/DateTimePicker.h"

#include <typeinfo>

namespace Plotwell
{
   namespace date_time_colors
   {
      constexpr Chart::TColor clCaptionText = Chart::SystemColor(9);
      constexpr Chart::TColor clInactiveCaptionText = Chart::SystemColor(19);
   }
   using namespace date_time_colors;

   TQelDateTimeColors::TQelDateTimeColors(DateTimePicker *owner):
      Owner(owner),
      colors{Chart::ColorToRGB(Chart::clWindow), Chart::ColorToRGB(Chart::clWindowText),
         Chart::ColorToRGB(clCaptionText), Chart::ColorToRGB(Chart::clWindowText),
         Chart::ColorToRGB(Chart::clWindow), Chart::ColorToRGB(Chart::clGrayText)}
   {
   }

   void TQelDateTimeColors::Assign(TObject const *source)
   {
      // The cast gives null both for a null source and for one of another class, so a single test
      // covers the two.
      auto const *other = dynamic_cast<TQelDateTimeColors const *>(source);
      if(other == nullptr)
      {
         std::string const name = source != nullptr ? ClassNameOf(typeid(*source)) : "nil";
         throw EConvertError(
            "Source " + name + " is either nil or a TDateTimeColor in " + ClassNameOf(typeid(*this)));
      }
      for(int i = 0; i < Count; ++i)
         colors[i] = other->colors[i];
   }

   void TQelDateTimeColors::SetColor(int index, TColor value)
   {
      if(index < 0 || index >= Count)
         return;
      // The owner receives plain RGB, while the array keeps the value as given, which may be a
      // system colour.
      if(Owner != nullptr)
         Owner->SendCalColor(index, Chart::ColorToRGB(value));
      colors[index] = value;
   }

   Chart::TColor TQelDateTimeColors::StoredDefault(int index) noexcept
   {
      switch(index)
      {
      case BackIndex: return Chart::clWindow;
      case TextIndex: return Chart::clWindowText;
      case TitleBackIndex: return Chart::clActiveCaption;
      case MonthBackIndex: return Chart::clWhite;
      case TrailingTextIndex: return clInactiveCaptionText;
      // TitleTextIndex has no case of its own and ends here, as does an index out of range.
      default: return Chart::clDefault;
      }
   }
}
