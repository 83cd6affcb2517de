#ifndef ZARVELGRAPH_APP_MYSTATUSBAR_H
#define ZARVELGRAPH_APP_MYSTATUSBAR_H

#include "messaging/InstanceValidator.h"
#include "zarvelgraph/app/ConnectionStatus.h"

#include "core/StrAsc.h"

#include <wx/colour.h>
#include <wx/statusbr.h>

#include <cstdint>

// Told of a left double click on the status bar; live while it exists.
class MyStatusBarClient: public Qel::InstanceValidator
{
public:
   ~MyStatusBarClient() override = default;
   virtual void on_status_double_click() = 0;
};

// The frame's status bar, docked as a pane: its last field shows the
// server connection as a coloured box with a label and the server.
class MyStatusBar: public wxStatusBarGeneric, public ZarvelGraph::ConnectionStatus
{
public:
   enum state_type: std::int32_t
   {
      state_connecting = 0,
      state_connected = 1,
      state_disconnected = 2
   };

   MyStatusBar(wxWindow *parent, wxWindowID id, MyStatusBarClient *client);

   // The text is UTF-8.
   void set_status(std::int32_t state, Qel::StrAsc const &text) override;

   std::int32_t get_state() const override
   { return state; }
   wxString const &get_text() const
   { return text; }

   static wxColour box_colour(std::int32_t state);
   static wxColour text_colour(std::int32_t state);

protected:
   void DrawField(wxDC &dc, int i, int text_height) override;

private:
   void on_size(wxSizeEvent &event);
   void on_mouse(wxMouseEvent &event);

   MyStatusBarClient *client;
   std::int32_t state;
   wxString text;

   wxDECLARE_EVENT_TABLE();
};

#endif
