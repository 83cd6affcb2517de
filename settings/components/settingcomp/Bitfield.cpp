/*
 * Packs neighbouring bitfield components into one integer of up to 32 bits and moves it to and
 * from a message. The description reads the field's size from XML and derives the mask. A
 * component that follows another bitfield joins that one's buffer and settles the shifts;
 * otherwise it starts a buffer of its own. Only the first field of such a run reads or writes the
 * message, while the others see its result through the shared buffer.
 */
#include "settings/components/settingcomp/Bitfield.h"

#include "settings/components/settingcomp/AttributeReads.h"
#include "settings/components/settingcomp/Conversions.h"

#include "settings/components/Message.h"

#include "core/MsgExcept.h"
#include "core/xml/Element.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace Qel::Prydon::SettingComp
{
   SharedPtr<CompBase> BitfieldDesc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous)
   { return SharedPtr<CompBase>(new Bitfield(self, previous)); }

   void BitfieldDesc::read_xml(Xml::Element &elem, StrAsc const &folder)
   {
      // These indices must follow the order of the names below, starting after the common ones.
      enum: std::uint32_t { size_attr = common_attr_count, reverse_attr, hidden_attr };
      static AttributeNames const names(common_names(), { "size", "reverse", "hidden" });
      AttributeReads const attrs(elem, names);
      read_common(elem, attrs, folder);
      // Stops at 31 because the mask comes from shifting a 32-bit one by the size, which is
      // undefined for 32. A size of 3 gives the mask 7.
      std::uint32_t const bits = attrs.number<std::uint32_t>(size_attr);
      if(bits > 31)
         throw std::out_of_range("unsupported bitfield size");
      size = bits;
      max_value = (std::uint32_t(1) << size) - 1;
      reverse = attrs.boolean(reverse_attr, false);
      hidden = attrs.boolean(hidden_attr, false);
   }

   void BitfieldDesc::format_max(std::ostream &out) const
   { out << max_value; }

   void BitfieldDesc::format_min(std::ostream &out) const
   { out << 0; }

   BitfieldBuffer::BitfieldBuffer(std::uint32_t bits):
      total_bits(bits),
      value(0)
   {
      if(bits > 32)
         throw std::out_of_range("Unsupported bitfield size");
   }

   void BitfieldBuffer::add_bits(std::uint32_t bits)
   {
      // The first test keeps the sum from wrapping round to a small number.
      if(bits > 32 || total_bits + bits > 32)
         throw std::out_of_range("Unsupported bitfield_size");
      total_bits += bits;
   }

   std::uint32_t BitfieldBuffer::get_field(std::uint32_t mask, std::uint32_t shift) const
   {
      // A field of size 0 beside 32 bits of others can get shift 32, and shifting by that much is
      // undefined.
      if(shift >= 32)
         return 0;
      // With value 0xA0, mask 7 and shift 5: 0xA0 & 0xE0 is 0xA0, which gives 5.
      return (value & (mask << shift)) >> shift;
   }

   void BitfieldBuffer::set_field(std::uint32_t field_value, std::uint32_t mask, std::uint32_t shift)
   {
      // Refused before anything is changed, since stray high bits would spill into the
      // neighbouring field.
      if((field_value & ~mask) != 0)
         throw std::out_of_range("bitfield value out of range");
      if(shift >= 32)
         return;
      // Clears the field's old bits first, so the neighbours keep theirs: writing 2 at shift 5
      // with mask 7 turns 0xA0 into 0x40.
      value = (value & ~(mask << shift)) | (field_value << shift);
   }

   // The width follows the bits of the whole run: 8 take one byte, 9 take two, 17 take four. The
   // run must be complete before this is called, and write has to choose the same widths.
   void BitfieldBuffer::read(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      if(total_bits <= 8)
         value = m.read_byte();
      else if(total_bits <= 16)
         value = m.read_uint2(true);
      else
         value = m.read_uint4(true);
   }

   void BitfieldBuffer::write(SharedPtr<Message> const &message) const
   {
      Message &m = *message;
      if(total_bits <= 8)
         m.add_byte(static_cast<std::uint8_t>(value));
      else if(total_bits <= 16)
         m.add_uint2(static_cast<std::uint16_t>(value), true);
      else
         m.add_uint4(value, true);
   }

   // By default a new field takes the lowest bits and pushes the earlier ones up: sizes 3 and 5
   // end with shifts 5 and 0. With reverse set on the new field it goes above the one before,
   // giving shifts 0 and 3.
   Bitfield::Bitfield(SharedPtr<DescBase> const &desc_, SharedPtr<CompBase> const &previous_):
      CompBase(desc_),
      typed_desc(desc_),
      shift(0)
   {
      std::uint32_t const size = typed_desc->get_size();
      if(previous_.get_rep() != nullptr && previous_->get_type() == type_bitfield)
      {
         SharedPtr<Bitfield> before(previous_);
         // Comes first because it throws when the run would pass 32 bits; the earlier fields'
         // shifts are then still unchanged.
         before->buffer->add_bits(size);
         previous = before;
         buffer = before->buffer;
         if(typed_desc->get_reverse())
            shift = before->shift + before->typed_desc->get_size();
         else
            for(Bitfield *field = before.get_rep(); field != nullptr; field = field->previous.get_rep())
               field->shift += size;
      }
      else
         buffer.bind(new BitfieldBuffer(size));
   }

   Bitfield::~Bitfield() = default;

   void Bitfield::read(SharedPtr<Message> const &message)
   {
      if(previous.get_rep() == nullptr)
         buffer->read(message);
   }

   // The first field writes the whole run, so values of later fields must be set before it is
   // written.
   void Bitfield::write(SharedPtr<Message> const &message)
   {
      if(previous.get_rep() == nullptr)
         buffer->write(message);
   }

   void Bitfield::format_wide(std::wostream &out, bool) const
   { out << get_uint4(); }

   void Bitfield::format(std::ostream &out, bool) const
   { out << get_uint4(); }

   void Bitfield::input(std::istream &in, bool)
   {
      std::uint32_t v = 0;
      in >> v;
      if(in.fail() || in.bad())
         throw MsgExcept("stream read error");
      // The maximum is all ones, so a bit outside it means the number is too large; the field
      // keeps its old value.
      if((v & ~typed_desc->get_max_value()) != 0)
         throw std::out_of_range("bitfield value out of range");
      set_uint4(v);
   }

   // The narrower getters cut off high bits without an error: a field holding 300 reads as 44
   // here.
   std::uint8_t Bitfield::get_uint1() const
   { return static_cast<std::uint8_t>(get_uint4()); }

   void Bitfield::set_uint1(std::uint8_t v)
   { set_uint4(v); }

   std::int16_t Bitfield::get_int2() const
   { return static_cast<std::int16_t>(get_uint4()); }

   // Widening with the sign makes -1 0xFFFFFFFF, which is above the largest possible maximum and
   // is refused. Taken as 16 bits it would be 65535 and pass in a wide field.
   void Bitfield::set_int2(std::int16_t v)
   { set_uint4(static_cast<std::uint32_t>(static_cast<std::int32_t>(v))); }

   std::uint16_t Bitfield::get_uint2() const
   { return static_cast<std::uint16_t>(get_uint4()); }

   void Bitfield::set_uint2(std::uint16_t v)
   { set_uint4(v); }

   std::int32_t Bitfield::get_int4() const
   { return static_cast<std::int32_t>(get_uint4()); }

   void Bitfield::set_int4(std::int32_t v)
   { set_uint4(static_cast<std::uint32_t>(v)); }

   std::uint32_t Bitfield::get_uint4() const
   { return buffer->get_field(typed_desc->get_max_value(), shift); }

   void Bitfield::set_uint4(std::uint32_t v)
   {
      if(v > typed_desc->get_max_value())
         throw std::out_of_range(get_name().c_str());
      // Marked as changed only after the buffer has taken the value.
      buffer->set_field(v, typed_desc->get_max_value(), shift);
      changed = true;
   }

   float Bitfield::get_float() const
   { return static_cast<float>(get_uint4()); }

   void Bitfield::set_float(float v)
   { set_floating(v); }

   double Bitfield::get_double() const
   { return get_uint4(); }

   void Bitfield::set_double(double v)
   { set_floating(v); }

   void Bitfield::set_floating(double v)
   {
      // A field always has a range: what does not truncate into it is refused.
      if(!Conversions::fits_integer<std::uint32_t>(v))
         throw std::out_of_range(get_name().c_str());
      set_uint4(static_cast<std::uint32_t>(v));
   }

   // Copies only this field's bits; the others in the shared buffer stay as they are. Both fields
   // must sit at the same shift, as this one's mask and shift are used to read the source.
   void Bitfield::copy(CompBase const &other)
   {
      auto const *source = &copy_source<Bitfield>(other);
      if(source->shift != shift)
         throw std::invalid_argument("Wrong bitfield shift value");
      std::uint32_t const mask = typed_desc->get_max_value();
      buffer->set_field(source->buffer->get_field(mask, shift), mask, shift);
   }
}
