#ifndef ZARVELGRAPH_CANVAS_MYLINK_H
#define ZARVELGRAPH_CANVAS_MYLINK_H

#include "zarvelgraph/canvas/LineBase.h"

#include <cstdint>

// One link of the followed network, drawn between its two nodes. Both ends
// use the anchor key -1, so every link of a node shares that node's one
// anchor (at its centre for node shapes).
class MyLink: public Shapes::LineBase
{
public:
   MyLink(Shapes::CanvasBase *canvas, shape_handle from, shape_handle to,
      std::uint16_t address_a, std::uint16_t address_b, std::uint32_t cost, bool is_static);

   // The address at the other end from the given one; 0 when it is neither.
   std::uint16_t other_end(std::uint16_t address) const;

   std::uint16_t get_address_a() const { return address_a; }
   std::uint16_t get_address_b() const { return address_b; }
   std::uint32_t get_cost() const { return cost; }
   bool get_static() const { return is_static; }
   // A link's cost and kind change while it stays.
   void set_cost(std::uint32_t cost_, bool is_static_) { cost = cost_; is_static = is_static_; }

private:
   std::uint16_t address_a;
   std::uint16_t address_b;
   // Response time in milliseconds, as reported.
   std::uint32_t cost;
   bool is_static;
};

#endif
