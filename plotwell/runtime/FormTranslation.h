#ifndef PLOTWELL_RUNTIME_FORMTRANSLATION_H
#define PLOTWELL_RUNTIME_FORMTRANSLATION_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   class iStringLoaderFillable;

   // The kinds of component whose texts form translation knows. The order
   // of the caption kinds is the order their rule takes them in.
   enum class TComponentKind
   {
      Other,
      Frame,
      // Caption and font character set.
      Form,
      Label,
      Button,
      BitBtn,
      CheckBox,
      RadioButton,
      GroupBox,
      Panel,
      SpeedButton,
      ToolBar,
      RadioGroup,
      TabSheet,
      // Caption only.
      MenuItem,
      ToolButton,
      Action,
      // Text and font character set; the combo box also takes items.
      Edit,
      ComboBox,
      // Items.
      ListBox,
      CheckListBox,
      TabControl,
      Memo,
      // Column captions.
      ListView,
      StringGrid,
   };

   // What translation does to one component; the toolkit's side wraps each
   // of its windows in one of these. Every setter is only called with a
   // text the language has.
   class iTranslatableComponent
   {
   public:
      virtual TComponentKind Kind() const = 0;
      // Whether the component has a hint at all (controls, menu items).
      virtual bool HasHint() const = 0;
      // The columns of a list view.
      virtual std::size_t ColumnCount() const = 0;
      // Null unless the component translates itself.
      virtual iStringLoaderFillable *Fillable() = 0;

      virtual void SetHint(std::string const &text) = 0;
      virtual void SetCaption(std::string const &text) = 0;
      virtual void SetText(std::string const &text) = 0;
      virtual void SetItems(std::vector<std::string> const &lines) = 0;
      virtual void SetColumnCaption(std::size_t column, std::string const &text) = 0;
      virtual void SetFontCharSet(std::uint8_t charset) = 0;
      // The font of the component's drawing surface (grids, list views).
      virtual void SetCanvasCharSet(std::uint8_t charset) = 0;

   protected:
      ~iTranslatableComponent() = default;
   };

   // Translates a chart's own parts; sets handled when it took the
   // component. The chart layer installs its own; the stub takes nothing.
   using TFillChartComponent =
      std::function<void(iTranslatableComponent &component, std::string const &context, std::uint8_t charset, bool &handled)>;

   void fillTChartComponentStub(iTranslatableComponent &component, std::string const &context, std::uint8_t charset, bool &handled);
   // An empty one puts the stub back. Main thread only.
   void SetFillTChartComponent(TFillChartComponent fill);
   void fillTChartComponent(iTranslatableComponent &component, std::string const &context, std::uint8_t charset, bool &handled);

   // Translation of one component: the keys and the order they are asked
   // in, which kinds take which text, and which wins. lookup gives the
   // language's text of a key in the context, empty when it has none; only
   // texts it gives are applied.
   using TKeyLookup = std::function<std::string(std::string const &key)>;
   void FillComponent(iTranslatableComponent &component, std::string const &name, std::string const &context,
      std::uint8_t charset, TKeyLookup const &lookup);

   // A text split at its line breaks (CR LF, LF or CR), as item lists take it.
   std::vector<std::string> SplitLines(std::string_view text);
}

#endif
