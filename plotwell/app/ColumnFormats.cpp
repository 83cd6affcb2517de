/*
 * Finds out which format a column of a view file has and writes the format dialog's choice into
 * the settings. ApplyColumnFormat asks ColumnFormatKind first, then changes either that column's
 * setting or, through EachOfKind, the settings of the same kind; column 0 stands for the file's
 * own time stamps and is answered without a lookup.
 */
#include "plotwell/app/ColumnFormats.h"

#include "plotwell/datafiles/TColumnSettingsObject.h"
#include "plotwell/datafiles/iViewFile.h"

namespace Plotwell
{
   namespace
   {
      void ApplyFloat(TColumnSettingsObject &setting, TColumnFormatChoice const &choice)
      {
         setting.SetPlaces(choice.Places);
         setting.SetLeadingZeros(choice.LeadingZeros);
         setting.SetScientificNotation(choice.Scientific);
      }

      // Every setting of the kind; the count changed.
      template <class Apply>
      std::int32_t EachOfKind(iViewFile &file, TColumnFormatType kind, Apply const &apply)
      {
         TQelIntList &settings = file.GetColumnSettings();
         std::int32_t changed = 0;
         // Entries of another class, or without an object, fail the cast and are passed over.
         for(std::int32_t i = 0; i < settings.Count(); ++i)
            if(auto *const setting = dynamic_cast<TColumnSettingsObject *>(settings.GetObject(i));
               setting != nullptr && setting->FFormatType == kind)
            {
               apply(*setting);
               ++changed;
            }
         return changed;
      }
   }

   // The column number is looked up as an id, whereas EachOfKind goes by position.
   TColumnSettingsObject *ColumnSetting(iViewFile &file, std::int32_t column)
   {
      return dynamic_cast<TColumnSettingsObject *>(file.GetColumnSettings().GetObjectById(column));
   }

   TColumnFormatKind ColumnFormatKind(iViewFile &file, std::int32_t column)
   {
      if(column == 0)
         return TColumnFormatKind::FileDateTime;
      TColumnSettingsObject const *const setting = ColumnSetting(file, column);
      if(setting == nullptr)
         return TColumnFormatKind::None;
      if(setting->FFormatType == cfFloat)
         return TColumnFormatKind::Float;
      if(setting->FFormatType == cfDateTime)
         return TColumnFormatKind::DateTime;
      return TColumnFormatKind::None;
   }

   std::int32_t ApplyColumnFormat(iViewFile &file, std::int32_t column, TColumnFormatChoice const &choice)
   {
      if(!choice.Accepted)
         return 0;
      auto const date_time = [&choice](TColumnSettingsObject &setting) { setting.SetFormatString(choice.FormatText); };
      auto const to_float = [&choice](TColumnSettingsObject &setting) { ApplyFloat(setting, choice); };
      switch(ColumnFormatKind(file, column))
      {
         case TColumnFormatKind::FileDateTime:
         {
            // The count leaves out the file's own format: with three date-time settings ApplyToAll
            // gives 3, and without it the result is 0 although SetDateTimeString is still called.
            std::int32_t const changed = choice.ApplyToAll ? EachOfKind(file, cfDateTime, date_time) : 0;
            file.SetDateTimeString(choice.FormatText);
            return changed;
         }
         case TColumnFormatKind::Float:
            if(choice.ApplyToAll)
               return EachOfKind(file, cfFloat, to_float);
            // No null check is needed: ColumnFormatKind answers Float only when ColumnSetting
            // found a setting.
            to_float(*ColumnSetting(file, column));
            return 1;
         case TColumnFormatKind::DateTime:
            // The file's own format is left alone here, unlike with column 0.
            if(choice.ApplyToAll)
               return EachOfKind(file, cfDateTime, date_time);
            date_time(*ColumnSetting(file, column));
            return 1;
         case TColumnFormatKind::None:
            break;
      }
      return 0;
   }
}
