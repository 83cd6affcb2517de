/*
 * Puts a language's texts into one component at a time. FillComponent asks the lookup for keys
 * built from the component's name and applies the non-empty answers; the hint comes first, then
 * components that translate themselves, string grids and charts each end the work early, and the
 * rest is decided by kind. The chart step goes through a replaceable hook shared by the whole
 * program.
 */
#include "plotwell/runtime/FormTranslation.h"

#include "plotwell/runtime/StringLoaderFillable.h"

namespace Plotwell
{
   namespace
   {
      TFillChartComponent &chart_fill()
      {
         static TFillChartComponent fill;
         return fill;
      }

      bool takes_caption_and_charset(TComponentKind kind)
      {
         // A range test on the enumeration's order: a kind inserted between Form and TabSheet gets
         // a caption and a character set without any change here.
         return kind >= TComponentKind::Form && kind <= TComponentKind::TabSheet;
      }

      bool takes_caption_only(TComponentKind kind)
      {
         return kind == TComponentKind::MenuItem || kind == TComponentKind::ToolButton || kind == TComponentKind::Action;
      }

      bool takes_text(TComponentKind kind)
      {
         return kind == TComponentKind::Edit || kind == TComponentKind::ComboBox;
      }

      bool takes_items(TComponentKind kind)
      {
         switch(kind)
         {
         case TComponentKind::ListBox:
         case TComponentKind::ComboBox:
         case TComponentKind::RadioGroup:
         case TComponentKind::CheckListBox:
         case TComponentKind::TabControl:
         case TComponentKind::Memo:
            return true;
         default:
            return false;
         }
      }
   }

   void fillTChartComponentStub(iTranslatableComponent &, std::string const &, std::uint8_t, bool &)
   {
   }

   void SetFillTChartComponent(TFillChartComponent fill)
   {
      chart_fill() = std::move(fill);
   }

   void fillTChartComponent(iTranslatableComponent &component, std::string const &context, std::uint8_t charset, bool &handled)
   {
      // Calling an empty std::function throws, so the stub stands in until a filler is installed.
      if(chart_fill())
         chart_fill()(component, context, charset, handled);
      else
         fillTChartComponentStub(component, context, charset, handled);
   }

   std::vector<std::string> SplitLines(std::string_view text)
   {
      std::vector<std::string> lines;
      std::size_t start = 0;
      for(std::size_t i = 0; i < text.size(); ++i)
      {
         if(text[i] != '\r' && text[i] != '\n')
            continue;
         lines.emplace_back(text.substr(start, i - start));
         // CR LF counts as one break; without this step it would add an empty line between every
         // two items.
         if(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
         start = i + 1;
      }
      // Only text after the last break makes another line: "a\n\nb\n" gives "a", "" and "b", with
      // no empty fourth.
      if(start < text.size())
         lines.emplace_back(text.substr(start));
      return lines;
   }

   void FillComponent(iTranslatableComponent &component, std::string const &name, std::string const &context,
      std::uint8_t charset, TKeyLookup const &lookup)
   {
      TComponentKind const kind = component.Kind();
      // Done before any of the early returns below, so self-translating components, grids and
      // charts get their hints too.
      if(component.HasHint())
         if(std::string const hint = lookup(name + ".Hint"); !hint.empty())
            component.SetHint(hint);

      if(iStringLoaderFillable *fillable = component.Fillable())
      {
         fillable->StringLoaderFill(context, charset);
         return;
      }
      if(kind == TComponentKind::StringGrid)
      {
         component.SetFontCharSet(charset);
         component.SetCanvasCharSet(charset);
         return;
      }
      bool handled = false;
      fillTChartComponent(component, context, charset, handled);
      if(handled)
         return;

      if(takes_caption_and_charset(kind) || takes_caption_only(kind))
         if(std::string const caption = lookup(name + ".Caption"); !caption.empty())
         {
            component.SetCaption(caption);
            // The character set changes only along with a text, so a component without a
            // translation keeps the font that suits its present caption.
            if(takes_caption_and_charset(kind))
               component.SetFontCharSet(charset);
         }

      if(takes_text(kind))
         if(std::string const text = lookup(name + ".Text"); !text.empty())
         {
            component.SetText(text);
            component.SetFontCharSet(charset);
         }

      std::string const items = lookup(name + ".Strings.Text");
      if(!items.empty())
      {
         if(takes_items(kind))
         {
            component.SetItems(SplitLines(items));
            component.SetFontCharSet(charset);
         }
         return;
      }

      if(kind != TComponentKind::ListView)
         return;
      std::string const columns = lookup(name + ".Columns.Captions");
      if(columns.empty())
         return;
      component.SetFontCharSet(charset);
      component.SetCanvasCharSet(charset);
      std::vector<std::string> const lines = SplitLines(columns);
      // Captions go in by position, so a different count means they cannot be matched up: three
      // lines for four columns change no caption, though the character sets above are already set.
      if(lines.size() == component.ColumnCount())
         for(std::size_t i = 0; i < lines.size(); ++i)
            component.SetColumnCaption(i, lines[i]);
   }
}
