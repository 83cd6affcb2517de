/*
 * Builds message dialogs and turns a click on one of their buttons into a modal result.
 * CreateQelMessageDialog measures captions and text in the form's font, works out the client size
 * from those measures, places icon, label and buttons, and binds each button to one of three
 * handlers. ButtonClicked then finds the result through the button's window name and ends or hides
 * the form. The caption and width tables are shared by all dialogs without a lock, so dialogs are
 * made on the main thread; ShowPlainMessagesInDialogs sends calls from other threads there.
 */
#include "plotwell/runtime/wx/QelMessageForm.h"

#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include <array>
#include <memory>

namespace Plotwell
{
   namespace
   {
      // The toolkit wraps only at blanks: a word wider than the width (a
      // long path) is broken after its last "/" that fits, else where it
      // fits, so that no line runs past the width.
      wxString BreakLongWords(wxString const &text, int width, wxWindow const &window)
      {
         auto fits = [&](wxString const &part) { return window.GetTextExtent(part).GetWidth() <= width; };
         wxString rtn;
         wxString word;
         // Puts the gathered word into the result, cut into pieces that fit. Each pass removes at
         // least one character, so the loop ends even when a single character is wider than the
         // width; that character is kept as it is.
         auto flush = [&] {
            while(word.length() > 1 && !fits(word))
            {
               // Binary search for the longest beginning that fits. For 10 characters of which 6
               // fit, low and high go 1..9, 5..9, 5..6 and end at 6.
               std::size_t low = 1;
               std::size_t high = word.length() - 1;
               while(low < high)
               {
                  // Rounded up, as low = middle must make progress: with low 4 and high 5,
                  // rounding down would try 4 for ever.
                  std::size_t const middle = (low + high + 1) / 2;
                  if(fits(word.Left(middle)))
                     low = middle;
                  else
                     high = middle - 1;
               }
               // With "/usr/local" and room for 7 characters, the last slash is at 4, so "/usr/"
               // stays and "local" goes on. A slash at 0 does not count, as it would leave a line
               // with nothing but the slash.
               std::size_t const slash = word.Left(low).find_last_of("/\\");
               std::size_t const cut = slash != wxString::npos && slash > 0 ? slash + 1 : low;
               rtn += word.Left(cut) + "\n";
               word = word.Mid(cut);
            }
            rtn += word;
            word.clear();
         };
         for(wxUniChar const c: text)
         {
            // Blanks are copied as they are, so the text's own line breaks and spacing survive.
            if(c == ' ' || c == '\n' || c == '\t')
            {
               flush();
               rtn += c;
            }
            else
               word += c;
         }
         // The last word has no blank after it to flush it.
         flush();
         return rtn;
      }

      // Captions are read again for every dialog; widths stay as first measured.
      std::array<std::string, QelMsgDlgBtnCount> TempStrings;
      // By button kind; 0 means not measured yet.
      std::array<int, QelMsgDlgBtnCount> ButtonWidths{};

      constexpr int IconSize = 32;

      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      std::string Utf8(wxString const &s)
      {
         // The length is passed along, so a null character inside the text does not cut it short.
         auto const buffer = s.utf8_str();
         return std::string(buffer.data(), buffer.length());
      }

      // The empty id, given for a custom message, means no icon, and the layout then leaves no
      // room for one.
      wxArtID IconOf(TQelMsgDlgType type)
      {
         switch(type)
         {
         case TQelMsgDlgType::mt_Warning: return wxART_WARNING;
         case TQelMsgDlgType::mt_Error: return wxART_ERROR;
         case TQelMsgDlgType::mt_Information: return wxART_INFORMATION;
         case TQelMsgDlgType::mt_Confirmation: return wxART_QUESTION;
         case TQelMsgDlgType::mt_Custom: break;
         }
         return {};
      }

      // Goes by the window name given when the button was made, not by its caption, which changes
      // with the language. Gives 0 for a sender that is no window or has no known name.
      int ResultOf(wxObject *sender)
      {
         auto *const button = dynamic_cast<wxWindow *>(sender);
         if(button == nullptr)
            return 0;
         for(std::size_t i = 0; i < QelMsgDlgBtnCount; ++i)
            if(button->GetName() == ButtonInfo(static_cast<TQelMsgDlgBtn>(i)).Name)
               return ButtonInfo(static_cast<TQelMsgDlgBtn>(i)).ModalResult;
         return 0;
      }
   }

   TQelMessageForm::TQelMessageForm(wxWindow *owner, TFormEvent onButtonClick):
      TQelForm<wxDialog>(owner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
         "TQelMessageForm"),
      OnButtonClick(std::move(onButtonClick))
   {
      SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
      // The hook sees a key before the focused control does, so the copy key works whichever
      // button has the focus.
      Bind(wxEVT_CHAR_HOOK, &TQelMessageForm::CustomKeyDown, this);
   }

   // The handler runs first and the sender is read afterwards, so a handler must leave the form
   // and its button alive. A form shown without a modal loop cannot end one: it stores the result
   // and hides, and whoever made it still has to destroy it.
   void TQelMessageForm::ButtonClicked(wxObject *sender)
   {
      if(OnButtonClick)
         OnButtonClick(sender);
      int const result = ResultOf(sender);
      if(IsModal())
         EndModal(result);
      else
      {
         SetReturnCode(result);
         Hide();
      }
   }

   // Closes nothing. A form without a context of its own asks for context 0.
   void TQelMessageForm::HelpButtonClick(wxObject *)
   {
      HelpShowContext(HelpContext(this));
   }

   // Children come in the order they were made, so the captions follow the order of the buttons.
   // The label's text includes the line breaks BreakLongWords added.
   std::string TQelMessageForm::GetFormText() const
   {
      std::vector<std::string> captions;
      for(wxWindow const *child: GetChildren())
         if(auto const *button = dynamic_cast<wxButton const *>(child))
            captions.push_back(Utf8(button->GetLabel()));
      return MessageFormText(Utf8(GetTitle()), Message != nullptr ? Utf8(Message->GetLabel()) : std::string(), captions);
   }

   void TQelMessageForm::WriteToClipBoard(std::string const &text)
   {
      // A clipboard that will not open copies nothing, silently.
      if(!wxTheClipboard->Open())
         return;
      // The clipboard takes ownership of the data object, so it is not deleted here.
      wxTheClipboard->SetData(new wxTextDataObject(Wx(text)));
      // Leaves the text on the clipboard after the program ends, where the platform allows it.
      wxTheClipboard->Flush();
      wxTheClipboard->Close();
   }

   void TQelMessageForm::CustomKeyDown(wxKeyEvent &event)
   {
      // The modifiers must be Control alone: with Shift or Alt added the key passes on. Skipped
      // keys go their usual way, which Escape and Enter need to reach the buttons.
      if(event.GetKeyCode() == 'C' && event.GetModifiers() == wxMOD_CONTROL)
      {
         WriteToClipBoard(GetFormText());
         return;
      }
      event.Skip();
   }

   // The form comes back hidden and belongs to the caller, who ends it with Destroy. The order
   // matters: the buttons and the wrapped text are measured before any position is set, since
   // every button takes the width of the widest and the client area follows from both.
   TQelMessageForm *CreateQelMessageDialog(std::string const &Msg, TQelMsgDlgType DlgType,
      TQelMsgDlgButtons const &Buttons, TFormEvent OnButtonClick, bool direct, wxWindow *AOwner)
   {
      for(std::size_t i = 0; i < QelMsgDlgBtnCount; ++i)
      {
         auto const &info = ButtonInfo(static_cast<TQelMsgDlgBtn>(i));
         TempStrings[i] = getStr(info.CaptionId, QelMessageContext, info.DefaultCaption);
      }

      auto *const form = new TQelMessageForm(AOwner, OnButtonClick);
      form->SetLayoutDirection(ApplicationLayoutDirection());

      wxClientDC dc(form);
      dc.SetFont(form->GetFont());
      wxSize const letters = dc.GetTextExtent(AverageLetters);
      TQelMsgMetrics m = MessageMetrics(letters.GetWidth() / 52, letters.GetHeight());

      // kinds and made run in parallel: the same index gives a button and its kind in the placing
      // loop below.
      std::vector<TQelMsgDlgBtn> const kinds = Buttons.Ordered();
      std::vector<wxButton *> made;
      for(TQelMsgDlgBtn kind: kinds)
      {
         auto const &info = ButtonInfo(kind);
         auto *const button = new wxButton(form, wxID_ANY, Wx(TempStrings[static_cast<std::size_t>(kind)]),
            wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, info.Name);
         int &width = ButtonWidths[static_cast<std::size_t>(kind)];
         // The toolkit's buttons need their own padding beyond the caption's.
         if(width == 0)
            width = std::max(dc.GetTextExtent(button->GetLabelText()).GetWidth() + 8, button->GetBestSize().GetWidth());
         // With a starting width of 75 and buttons needing 60 and 90, all of them become 90 wide.
         m.ButtonWidth = std::max(m.ButtonWidth, width);
         m.ButtonHeight = std::max(m.ButtonHeight, button->GetBestSize().GetHeight());
         made.push_back(button);
      }

      wxRect const screen = wxDisplay(form).GetGeometry();
      form->Message = new wxStaticText(form, wxID_ANY, Wx(Msg), wxDefaultPosition, wxDefaultSize, 0, "Message");
      // Long words are broken before Wrap, with the same limit: on a screen 1920 wide both work to
      // 960. The label's size is read only after both.
      form->Message->SetLabel(BreakLongWords(form->Message->GetLabel(), screen.GetWidth() / 2, *form->Message));
      form->Message->Wrap(screen.GetWidth() / 2);
      wxSize const text = form->Message->GetBestSize();

      wxArtID const art = IconOf(DlgType);
      bool const hasIcon = !art.empty();
      // A text 300 wide beside the icon, with a spacing of 10, takes 300 + 32 + 10 = 342.
      int const iconTextWidth = text.GetWidth() + (hasIcon ? IconSize + m.HorzSpacing : 0);
      int const iconTextHeight = hasIcon ? std::max(text.GetHeight(), IconSize) : text.GetHeight();
      int const n = static_cast<int>(made.size());
      // Three buttons of 75 with a spacing of 4 take 3 * 75 + 2 * 4 = 233. Without buttons the
      // formula would give a negative width, hence the 0.
      int const groupWidth = n == 0 ? 0 : n * m.ButtonWidth + (n - 1) * m.ButtonSpacing;
      // The wider of the two rows decides: 342 against 233, with margins of 8, gives 358.
      int const clientWidth = std::max(iconTextWidth, groupWidth) + 2 * m.HorzMargin;
      int const clientHeight = iconTextHeight + m.ButtonHeight + m.VertSpacing + 2 * m.VertMargin;

      if(hasIcon)
      {
         auto *const image = new wxStaticBitmap(form, wxID_ANY,
            wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX, wxSize(IconSize, IconSize)),
            wxPoint(m.HorzMargin, m.VertMargin), wxSize(IconSize, IconSize), 0, "Image");
         // Before the label, as the form's components come.
         image->MoveBeforeInTabOrder(form->Message);
      }
      // A right-to-left form mirrors its children itself: the label given
      // this left shows at client width - left - width, the icon to its right.
      int const labelLeft = iconTextWidth - text.GetWidth() + m.HorzMargin;
      form->Message->SetSize(labelLeft, m.VertMargin, text.GetWidth(), text.GetHeight());

      // Either may be empty, when the set of buttons offers no such choice.
      auto const def = DefaultButton(Buttons);
      auto const cancel = CancelButton(Buttons);
      // Centred: (358 - 233) / 2 = 62. As the client width holds the group and both margins, x is
      // never less than the margin.
      int x = (clientWidth - groupWidth) / 2;
      // Below y there remain exactly the button height and the bottom margin.
      int const y = iconTextHeight + m.VertMargin + m.VertSpacing;
      for(std::size_t i = 0; i < made.size(); ++i)
      {
         wxButton *const button = made[i];
         TQelMsgDlgBtn const kind = kinds[i];
         // Help comes first, so it keeps its own handler with direct as well. The handlers hold
         // the form by plain pointer, which is valid because the buttons are its children and go
         // with it.
         if(kind == TQelMsgDlgBtn::mb_Help)
            button->Bind(wxEVT_BUTTON, [form](wxCommandEvent &e) { form->HelpButtonClick(e.GetEventObject()); });
         else if(direct)
            button->Bind(wxEVT_BUTTON, [form](wxCommandEvent &e) {
               if(form->OnButtonClick)
                  form->OnButtonClick(e.GetEventObject());
            });
         else
            button->Bind(wxEVT_BUTTON, [form](wxCommandEvent &e) { form->ButtonClicked(e.GetEventObject()); });
         if(def && *def == kind)
         {
            button->SetDefault();
            button->SetFocus();
         }
         // Escape then acts as a click on this button and runs the handler bound above.
         if(cancel && *cancel == kind)
            form->SetEscapeId(button->GetId());
         button->SetSize(x, y, m.ButtonWidth, m.ButtonHeight);
         x += m.ButtonWidth + m.ButtonSpacing;
      }
      // Without this the toolkit would look for a button of its own choosing to answer Escape.
      if(!cancel)
         form->SetEscapeId(wxID_NONE);

      TQelMsgTypeInfo const &type = TypeInfo(DlgType);
      form->SetTitle(type.TitleId != nullptr ? Wx(getStr(type.TitleId, QelMessageContext, type.DefaultTitle))
                                             : wxTheApp->GetAppDisplayName());
      // The client size is set, so the platform adds border and title bar outside it. Centring
      // comes after, as it needs the final size.
      form->SetClientSize(clientWidth, clientHeight);
      form->CentreOnScreen();
      return form;
   }

   void ShowPlainMessagesInDialogs()
   {
      SetPlainMessageBox([](std::string const &text) {
         // Windows belong to the main thread: from elsewhere it shows later.
         if(!wxIsMainThread())
         {
            // The text is copied into the call, since the reference is gone by the time the main
            // loop runs it. The calling thread goes on at once and does not wait for the dialog to
            // close.
            wxTheApp->CallAfter([text] { ShowPlainMessage(text); });
            return;
         }
         // Top-level windows are ended with Destroy, not delete, so that events still pending for
         // them are dealt with first. The deleter does this also when ShowModal throws.
         std::unique_ptr<TQelMessageForm, void (*)(TQelMessageForm *)> form(
            CreateQelMessageDialog(text, TQelMsgDlgType::mt_Custom, {TQelMsgDlgBtn::mb_OK}),
            [](TQelMessageForm *f) { f->Destroy(); });
         form->ShowModal();
      });
   }
}
