#ifndef SETTINGS_MODEL_READHELPERS_H
#define SETTINGS_MODEL_READHELPERS_H

#include "core/StrAsc.h"
#include "core/StrUni.h"
#include "core/ifstream.h"

#include <cstdint>

namespace Qel::Xml
{
   class Element;
}

namespace Qel::Prydon::ModelHelpers
{
   // The attribute's text; empty when absent. Unlike the element's own
   // reader it adds no empty attribute, which keeps reading a large library
   // from making an allocation per absent attribute.
   StrAsc attr_text(Xml::Element &elem, StrUni const &name);

   // The attribute read as a flag: "1" or "true", letter case ignored; any
   // other text (or none) is false and never an error.
   bool read_flag(Xml::Element &elem, StrUni const &name);

   // The attribute's boolean when present, else the default; a present one
   // other than true, false, 1 or 0 throws std::invalid_argument.
   bool read_boolean(Xml::Element &elem, StrUni const &name, bool default_value);

   // The attribute read as the element's own get_attr_uint2 and
   // get_attr_uint4 read it, with the same errors, without a stream.
   std::uint16_t read_uint2(Xml::Element &elem, StrUni const &name);
   std::uint32_t read_uint4(Xml::Element &elem, StrUni const &name);

   // The number its leading decimal digits give (0 for none), held at the
   // largest u4 rather than wrapping.
   std::uint32_t leading_uint4(StrAsc const &text);

   // folder, a "/" when it is empty or lacks one at its end, then the name,
   // in which a "\" written for the original platform reads as "/".
   StrAsc join_path(StrAsc const &folder, StrAsc const &name);

   // Opens a file of the library for reading. Only a regular file is opened,
   // so that a name that reaches a device or a pipe cannot block the reader;
   // anything else leaves the stream failed with errno telling why.
   void open_library_file(Qel::ifstream &in, StrAsc const &file_name);
}

#endif
