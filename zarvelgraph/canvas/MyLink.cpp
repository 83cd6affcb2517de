/*
 * Builds a line with anchor key -1 at both ends and leaves finding the opposite address to
 * LinkEnds.
 */
#include "zarvelgraph/canvas/MyLink.h"

#include "zarvelgraph/canvas/logic/LinkEnds.h"

MyLink::MyLink(Shapes::CanvasBase *canvas, shape_handle from, shape_handle to,
   std::uint16_t address_a_, std::uint16_t address_b_, std::uint32_t cost_, bool is_static_):
   LineBase(canvas, from, to, -1, -1),
   address_a(address_a_),
   address_b(address_b_),
   cost(cost_),
   is_static(is_static_)
{ }

std::uint16_t MyLink::other_end(std::uint16_t address) const
{ return LinkEnds{address_a, address_b}.other_end(address); }
