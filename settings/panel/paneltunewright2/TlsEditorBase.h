#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_TLSEDITORBASE_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_TLSEDITORBASE_H

#include "settings/panel/paneltunewright2/CompEditorBase.h"

class MyButton;

namespace PanelTunewright2
{
   // What the TLS key and certificate editors share. The material itself is
   // never shown: two buttons read it from a file or clear it, and the
   // marker tells how many bytes are set, that none are, or which file will
   // be sent.
   class TlsEditorBase: public CompEditorBase
   {
   public:
      // Row of the "Tunewright" table for the caption of the set button.
      TlsEditorBase(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_,
         std::uint32_t set_caption_);

      void release_controls() override;
      void create_controls(wxWindow *parent, wxSizer *sizer) override;
      void show_value() override;
      void set_focus() override;
      void enable(bool enabled) override;

      MyButton *get_set_button() const
      { return set_button; }
      MyButton *get_clear_button() const
      { return clear_button; }

   private:
      void on_set(wxCommandEvent &event);
      void on_clear(wxCommandEvent &event);
      void on_set_focus(wxCommandEvent &event);
      void read_file();

      std::uint32_t const set_caption;
      MyButton *set_button;
      MyButton *clear_button;

      wxDECLARE_EVENT_TABLE();
   };

   // Rows of the "Tunewright" table the TLS editors use.
   namespace TlsStrings
   {
      inline constexpr std::uint32_t set_key = 41;
      inline constexpr std::uint32_t set_certificate = 42;
      inline constexpr std::uint32_t clear = 43;
      inline constexpr std::uint32_t specified_bytes = 44;
      inline constexpr std::uint32_t not_set = 45;
      inline constexpr std::uint32_t will_send = 46;
   }
}

#endif
