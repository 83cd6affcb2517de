/*
 * Presents windows, menu items and tools to a TStringLoader as translatable components, so that it
 * can fill in their texts. WalkForm settles the context name, WalkWindow goes down the child
 * windows, and WalkCommands then serves the menu items and tools whose names SetCommandName has
 * registered; a command not registered before the walk is passed over. The component objects are
 * thin wrappers that own nothing and last for one fillComponent call. UseWxFormWalker makes this
 * walker the one TStringLoader uses.
 */
#include "plotwell/runtime/wx/WxFormWalker.h"

#include "plotwell/runtime/FormTranslation.h"
#include "plotwell/runtime/StringLoaderFillable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <map>
#include <unordered_map>

namespace Plotwell
{
   namespace
   {
      // For each form, the command ids and their names. Kept here because menu items and tools are
      // no windows and have no window name to look up. An entry goes when its form is destroyed,
      // so a later window at the same address does not inherit it.
      std::unordered_map<wxWindow const *, std::map<int, std::string>> commandNames;

      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      // The first match wins, so derived classes must be asked before their bases: wxCheckListBox
      // is also a wxListBox, and on some platforms wxComboBox is also a wxChoice.
      TComponentKind KindOf(wxWindow *w)
      {
         if(dynamic_cast<wxTopLevelWindow *>(w))
            return TComponentKind::Form;
         if(dynamic_cast<wxStaticText *>(w))
            return TComponentKind::Label;
         if(dynamic_cast<wxGrid *>(w))
            return TComponentKind::StringGrid;
         if(dynamic_cast<wxButton *>(w))
            return TComponentKind::Button;
         if(dynamic_cast<wxCheckListBox *>(w))
            return TComponentKind::CheckListBox;
         if(dynamic_cast<wxCheckBox *>(w))
            return TComponentKind::CheckBox;
         if(dynamic_cast<wxRadioButton *>(w))
            return TComponentKind::RadioButton;
         if(dynamic_cast<wxRadioBox *>(w))
            return TComponentKind::RadioGroup;
         if(dynamic_cast<wxStaticBox *>(w))
            return TComponentKind::GroupBox;
         if(dynamic_cast<wxToolBar *>(w))
            return TComponentKind::ToolBar;
         if(auto *text = dynamic_cast<wxTextCtrl *>(w))
            return text->IsMultiLine() ? TComponentKind::Memo : TComponentKind::Edit;
         if(dynamic_cast<wxComboBox *>(w))
            return TComponentKind::ComboBox;
         if(dynamic_cast<wxListBox *>(w) || dynamic_cast<wxChoice *>(w))
            return TComponentKind::ListBox;
         if(dynamic_cast<wxNotebook *>(w))
            return TComponentKind::TabControl;
         // Columns exist in the report view alone; a list in another view counts as Other.
         if(auto *list = dynamic_cast<wxListCtrl *>(w))
            return list->InReportView() ? TComponentKind::ListView : TComponentKind::Other;
         // A panel is a tab sheet only when the notebook is its direct parent. SetCaption relies
         // on this when it casts the parent.
         if(dynamic_cast<wxPanel *>(w))
            return dynamic_cast<wxNotebook *>(w->GetParent()) ? TComponentKind::TabSheet : TComponentKind::Panel;
         return TComponentKind::Other;
      }

      class WindowComponent final: public iTranslatableComponent
      {
      public:
         // The kind is worked out once, here; the window must outlive the component.
         explicit WindowComponent(wxWindow *w): w(w), kind(KindOf(w)) {}

         TComponentKind Kind() const override { return kind; }
         bool HasHint() const override { return kind != TComponentKind::Form; }
         std::size_t ColumnCount() const override
         {
            // 0 for anything but a list control, so a caller that stays below the count never
            // reaches the cast in SetColumnCaption with another window.
            auto *list = dynamic_cast<wxListCtrl *>(w);
            return list != nullptr ? static_cast<std::size_t>(list->GetColumnCount()) : 0;
         }
         // Null unless the window's own class implements the interface.
         iStringLoaderFillable *Fillable() override { return dynamic_cast<iStringLoaderFillable *>(w); }

         void SetHint(std::string const &text) override { w->SetToolTip(Wx(text)); }
         void SetCaption(std::string const &text) override
         {
            // A tab's caption belongs to the notebook, so it is set through the page's index. A
            // panel that is a child of the notebook but not one of its pages is left alone.
            if(kind == TComponentKind::TabSheet)
            {
               auto *book = static_cast<wxNotebook *>(w->GetParent());
               int const page = book->FindPage(w);
               if(page != wxNOT_FOUND)
                  book->SetPageText(static_cast<std::size_t>(page), Wx(text));
               return;
            }
            // SetLabelText shows an ampersand as written, while SetLabel, used for the other
            // kinds, takes it as the mark of the mnemonic.
            if(kind == TComponentKind::Label)
            {
               // Keep the label's wrap width from its first layout.
               static_cast<wxStaticText *>(w)->SetLabelText(Wx(text));
               return;
            }
            w->SetLabel(Wx(text));
         }
         void SetText(std::string const &text) override
         {
            // ChangeValue sends no text event, so the form does not take a translated text for the
            // user's typing. Windows that are neither text nor combo box ignore the call.
            if(auto *edit = dynamic_cast<wxTextCtrl *>(w))
               edit->ChangeValue(Wx(text));
            else if(auto *combo = dynamic_cast<wxComboBox *>(w))
               combo->SetValue(Wx(text));
         }
         void SetItems(std::vector<std::string> const &lines) override
         {
            wxArrayString items;
            for(auto const &l: lines)
               items.Add(Wx(l));
            // The lines are joined with breaks between them and none at the end: "a" and "b" give
            // "a\nb".
            if(auto *memo = dynamic_cast<wxTextCtrl *>(w))
            {
               wxString all;
               for(std::size_t i = 0; i < items.size(); ++i)
                  all += (i == 0 ? wxString() : wxString("\n")) + items[i];
               memo->ChangeValue(all);
            }
            else if(auto *radio = dynamic_cast<wxRadioBox *>(w))
            {
               // A radio box's count is fixed: the lines it has room for.
               for(unsigned i = 0; i < radio->GetCount() && i < items.size(); ++i)
                  radio->SetString(i, items[i]);
            }
            else if(auto *book = dynamic_cast<wxNotebook *>(w))
            {
               // Pages beyond the lines keep their captions, and lines beyond the pages are
               // dropped.
               for(std::size_t i = 0; i < book->GetPageCount() && i < items.size(); ++i)
                  book->SetPageText(i, items[i]);
            }
            else if(auto *choices = dynamic_cast<wxItemContainer *>(w))
            {
               // Set replaces the whole list and loses the selection, so it is put back by
               // position. With item 3 selected, a new list of 5 selects item 3 again; a new list
               // of 3 has no such position and stays unselected.
               int const selected = choices->GetSelection();
               choices->Set(items);
               if(selected != wxNOT_FOUND && static_cast<std::size_t>(selected) < items.size())
                  choices->SetSelection(selected);
            }
         }
         void SetColumnCaption(std::size_t column, std::string const &text) override
         {
            auto *list = static_cast<wxListCtrl *>(w);
            wxListItem item;
            // Only the text is marked as given, so the column keeps its width, alignment and
            // image.
            item.SetMask(wxLIST_MASK_TEXT);
            item.SetText(Wx(text));
            list->SetColumn(static_cast<long>(column), item);
         }
         // The toolkit's fonts carry no character set; the language's
         // script comes with its texts.
         void SetFontCharSet(std::uint8_t) override {}
         void SetCanvasCharSet(std::uint8_t) override {}

         wxWindow *Window() const noexcept { return w; }

      private:
         wxWindow *w;
         TComponentKind kind;
      };

      // A menu item or a tool, by its registered name.
      class CommandComponent final: public iTranslatableComponent
      {
      public:
         // Either item is set and bar is null, or item is null and bar and id name the tool. The
         // other methods tell the two apart by item alone.
         CommandComponent(wxMenuItem *item, wxToolBar *bar, int id): item(item), bar(bar), id(id) {}
         TComponentKind Kind() const override
         {
            return item != nullptr ? TComponentKind::MenuItem : TComponentKind::ToolButton;
         }
         bool HasHint() const override { return true; }
         std::size_t ColumnCount() const override { return 0; }
         iStringLoaderFillable *Fillable() override { return nullptr; }
         // A menu item's hint is its help string, which a frame shows in the status bar; a tool's
         // is its tooltip.
         void SetHint(std::string const &text) override
         {
            if(item != nullptr)
               item->SetHelp(Wx(text));
            else
               bar->SetToolShortHelp(id, Wx(text));
         }
         void SetCaption(std::string const &text) override
         {
            // The text is a full menu label: an ampersand marks the mnemonic, and what follows a
            // tab is the accelerator.
            if(item != nullptr)
               item->SetItemLabel(Wx(text));
            else if(wxToolBarToolBase *tool = bar->FindById(id))
            {
               tool->SetLabel(Wx(text));
               // The bar is laid out again, as a new label can change the size of the tool.
               bar->Realize();
            }
         }
         // Commands have a caption and a hint and nothing else, so the remaining setters do
         // nothing.
         void SetText(std::string const &) override {}
         void SetItems(std::vector<std::string> const &) override {}
         void SetColumnCaption(std::size_t, std::string const &) override {}
         void SetFontCharSet(std::uint8_t) override {}
         void SetCanvasCharSet(std::uint8_t) override {}

      private:
         wxMenuItem *item;
         wxToolBar *bar;
         int id;
      };

      std::string Utf8(wxString const &s)
      {
         auto const b = s.utf8_str();
         return std::string(b.data(), b.length());
      }

      // The parent is filled before its children, and all of them get the same context, however
      // deep they lie: a control is looked up by form and own name, not by the panels around it.
      void WalkWindow(TStringLoader &loader, wxWindow *w, std::string const &context)
      {
         WindowComponent component(w);
         loader.fillComponent(component, Utf8(w->GetName()), context);
         // A grid's label and cell windows are its own, not the form's.
         if(component.Fillable() != nullptr || component.Kind() == TComponentKind::StringGrid)
            return;
         // Dialogs owned by the form are among its children but are forms with a context of their
         // own. WalkApplication finds them in the toolkit's list; going into them here would look
         // up their texts under the wrong form.
         for(wxWindow *child: w->GetChildren())
            if(!child->IsTopLevel())
               WalkWindow(loader, child, context);
      }

      void WalkCommands(TStringLoader &loader, wxWindow *form, std::string const &context)
      {
         // Looked up with find, since indexing would leave an empty entry behind, and
         // SetCommandName would then take the form for known and never bind the clean-up.
         auto const names = commandNames.find(form);
         if(names == commandNames.end())
            return;
         // Null for a dialog, whose registered commands are then all passed over.
         auto *frame = dynamic_cast<wxFrame *>(form);
         for(auto const &[id, name]: names->second)
         {
            // One id may be both a menu item and a tool. Both are then filled, under the same
            // name; an id found in neither is skipped.
            if(frame != nullptr && frame->GetMenuBar() != nullptr)
               if(wxMenuItem *item = frame->GetMenuBar()->FindItem(id))
               {
                  CommandComponent c(item, nullptr, id);
                  loader.fillComponent(c, name, context);
               }
            if(frame != nullptr && frame->GetToolBar() != nullptr && frame->GetToolBar()->FindById(id) != nullptr)
            {
               CommandComponent c(nullptr, frame->GetToolBar(), id);
               loader.fillComponent(c, name, context);
            }
         }
      }
   }

   void TWxFormWalker::WalkForm(TStringLoader &loader, wxWindow *form, std::string const &formName)
   {
      if(form == nullptr)
         return;
      // An empty name means the window's own name serves as context.
      std::string const context = formName.empty() ? Utf8(form->GetName()) : formName;
      WalkWindow(loader, form, context);
      WalkCommands(loader, form, context);
   }

   void TWxFormWalker::WalkFrame(TStringLoader &loader, wxWindow *frame, std::string const &frameName)
   {
      WalkForm(loader, frame, frameName);
   }

   void TWxFormWalker::WalkApplication(TStringLoader &loader)
   {
      // Covers hidden windows too, as the toolkit lists a top-level window from its creation to
      // its destruction.
      for(wxWindow *top: wxTopLevelWindows)
         WalkForm(loader, top, {});
   }

   void UseWxFormWalker()
   {
      // Static, because the loader is handed its address and may use it until the program ends.
      // Calling this again sets the same walker.
      static TWxFormWalker walker;
      TStringLoader::SetFormWalker(&walker);
   }

   // Naming the same id again replaces the earlier name.
   void SetCommandName(wxWindow *form, int id, std::string name)
   {
      if(form == nullptr)
         return;
      // Must be read before the next line, which creates the entry.
      bool const known = commandNames.count(form) != 0;
      commandNames[form][id] = std::move(name);
      // Bound once per form, with its first command, however many follow.
      if(!known)
         form->Bind(wxEVT_DESTROY, [form](wxWindowDestroyEvent &event) {
            // Destroy events of child windows also travel up to the form. Without this test the
            // first child to go would take the names of all the form's commands with it.
            if(event.GetWindow() == form)
               commandNames.erase(form);
            event.Skip();
         });
   }

   // Null for a menu item or a tool, which has no window of its own.
   wxWindow *WindowOf(iTranslatableComponent &component)
   {
      auto *window = dynamic_cast<WindowComponent *>(&component);
      return window != nullptr ? window->Window() : nullptr;
   }
}
