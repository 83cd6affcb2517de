#ifndef CORE_WX_OWXSTRINGSTREAM_H
#define CORE_WX_OWXSTRINGSTREAM_H

#include "core/StrAsc.h"
#include "core/StrStreamBuffer.h"
#include "core/StrUni.h"

#include <wx/string.h>

#include <ostream>
#include <streambuf>

// Collects narrow (UTF-8) stream output in a wxString for the windows to show.
// Every block write is decoded by itself, so a character split across two
// writes falls back to code page 1252 in both halves.
class OwxStringStreamBuffer: public std::streambuf
{
public:
   explicit OwxStringStreamBuffer(wxString const &initial = wxString()): text(initial) {}
   ~OwxStringStreamBuffer() override = default;

   wxString text;

protected:
   int_type overflow(int_type c) override;
   std::streamsize xsputn(char const *s, std::streamsize n) override;

private:
   Qel::StrUni scratch;
};

class OwxStringStream: public Qel::BasicOStrStream<char, wxString, OwxStringStreamBuffer>
{
public:
   explicit OwxStringStream(wxString const &initial = wxString()): BasicOStrStream(initial) {}
};

// UTF-8 text to the toolkit's string.
wxString make_wxString(Qel::StrAsc const &text);
wxString make_wxString(char const *text);
// UTF-16 units to the toolkit's string.
wxString make_wxString(Qel::StrUni const &text);

// The toolkit's string in the multi-byte form of its current converter; empty
// when that converter cannot represent the text.
Qel::StrAsc make_StrAsc(wxString const &text);

#endif
