#ifndef SETTINGS_PANEL_SSIDPICTURES_H
#define SETTINGS_PANEL_SSIDPICTURES_H

#include <cstddef>

// The survey dialog's 32 by 32 pictures as PNG bytes held in the program.
enum ssid_picture_id
{
   ssid_signal_none = 0,
   ssid_signal_1 = 1,
   ssid_signal_2 = 2,
   ssid_signal_3 = 3,
   ssid_signal_4 = 4,
   ssid_padlock_closed = 5,
   ssid_padlock_open = 6
};

struct ssid_picture
{
   unsigned char const *data;
   std::size_t size;
};

ssid_picture ssid_picture_of(ssid_picture_id id);

#endif
