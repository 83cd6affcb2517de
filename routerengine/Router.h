#ifndef ROUTERENGINE_ROUTER_H
#define ROUTERENGINE_ROUTER_H

#include "routerengine/CipherBase.h"
#include "routerengine/ZarvelTran.h"
#include "routerengine/routerhelpers/link_type.h"
#include "routerengine/routerhelpers/neighbour_type.h"
#include "routerengine/routerhelpers/route_type.h"
#include "routerengine/routerhelpers/router_type.h"

#include "messaging/OneShot.h"
#include "messaging/zarvel/Bmp5Message.h"
#include "messaging/zarvel/Message.h"
#include "messaging/zarvel/PortBase.h"
#include "messaging/zarvel/ZvCtrlMessage.h"

#include "core/LgrDate.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <list>
#include <map>
#include <utility>
#include <vector>

namespace Qel::Zarvel
{
   // A node of a Zarvel network inside one program: it exchanges messages
   // with its neighbours through ports, keeps neighbour, router, link and
   // route tables, queues outgoing messages by priority until a port collects
   // them, answers the control protocol and runs the transactions that the
   // program and the router itself start, one holding the focus at a time.
   //
   // Single-threaded: every call, the ports' and the timer's included, comes
   // from the thread that owns the router. The hooks (log_debug, log_comms,
   // the transaction log and on_transaction_closing) do nothing here and are
   // for a program's subclass. After shut_down every operation that would
   // change state returns at once.
   class Router: public OneShotClient
   {
   public:
      using neighbour_handle = Qel::SharedPtr<RouterHelpers::neighbour_type>;
      using router_handle = Qel::SharedPtr<RouterHelpers::router_type>;
      using tran_handle = Qel::SharedPtr<ZarvelTran>;
      using message_handle = Qel::SharedPtr<Message>;
      using neighbours_type = std::map<std::uint16_t, neighbour_handle>;
      using routers_type = std::map<std::uint16_t, router_handle>;
      using routes_type = std::map<std::uint16_t, RouterHelpers::route_type>;
      using links_type = std::list<RouterHelpers::link_type>;
      using transactions_type = std::map<std::uint32_t, tran_handle>;
      using pending_type = std::list<message_handle>;

      // Change kinds of neighbours and links.
      static std::uint32_t constexpr change_none = 0;
      static std::uint32_t constexpr change_added = 1;
      static std::uint32_t constexpr change_lost = 2;
      static std::uint32_t constexpr change_changed = 3;

      // Arms the one-second timer; throws the null-pointer exception of
      // OneShot without a timer service. The random generator (transaction
      // numbers, hello delays) is seeded from the system unless a seed is given.
      explicit Router(Qel::SharedPtr<OneShot> timer);
      Router(Qel::SharedPtr<OneShot> timer, std::uint32_t random_seed);
      ~Router() override;

      Router(Router const &) = delete;
      Router &operator=(Router const &) = delete;

      // The one-second tick: focus check, queue sweep, maintenance, report.
      void onOneShotFired(std::uint32_t timer_id) override;
      virtual void shut_down();
      virtual void set_own_address(std::uint16_t address);
      virtual void on_port_message(PortBase *port, message_handle const &message);
      // The port gives up on one neighbour, or on all of them for 0.
      virtual void on_port_delivery_failure(PortBase *port, std::uint16_t physical_address);
      virtual void on_transaction_closing(tran_handle const &) {}
      virtual void on_neighbour_heard(PortBase *port, std::uint16_t physical_address, bool is_beacon);
      virtual void on_neighbour_lost(PortBase *port, std::uint16_t physical_address);
      virtual void on_neighbour_info(
         PortBase *port, std::uint16_t physical_address, bool is_router, std::uint8_t hop_metric,
         std::uint16_t verify_interval);
      virtual void on_neighbour_list(std::uint16_t router_address, message_handle const &message, std::uint32_t mode);
      virtual void log_debug(char const *, char const *) {}
      // Severity 2 warnings, 3 link changes.
      virtual void log_comms(std::uint32_t, char const *) {}
      virtual void check_port_neighbours(PortBase *port);
      virtual void reverify_port_neighbours(PortBase *port);
      // A null cipher removes the address's entry; 4095 is everyone's default.
      virtual void set_cipher(std::uint16_t address, Qel::SharedPtr<CipherBase> cipher);
      virtual void remove_cipher(std::uint16_t address);
      virtual bool must_encrypt(message_handle const &message);
      virtual std::uint32_t get_max_body_len(std::uint16_t address);
      virtual std::int64_t open_tran_log(Qel::StrAsc const &, std::uint32_t, Qel::StrAsc const &) { return -1; }
      virtual void log_tran_status(std::int64_t, Qel::StrAsc const &) {}
      virtual void log_tran_sent(std::int64_t, Qel::LgrDate const &) {}
      virtual void log_tran_received(std::int64_t, Qel::LgrDate const &) {}
      virtual void log_tran_time_out(std::int64_t, std::uint32_t) {}
      virtual void close_tran_log(std::int64_t) {}
      // Local delivery; false when nothing took the message.
      virtual bool on_message(message_handle const &message);
      virtual bool on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &message);
      virtual bool on_bmp5_message(Qel::SharedPtr<Bmp5Message> const &message);
      virtual bool on_encrypted_message(message_handle const &message);
      virtual void on_delivery_failure(std::uint32_t code, message_handle const &failed);
      virtual void on_hello_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command);
      virtual void on_send_neighbours_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command);
      virtual void on_get_neighbours_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command);
      virtual void on_time_echo_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command);
      virtual void on_reset_routes_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command);
      virtual void on_goodbye_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command);
      virtual void on_hello_request_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command);
      virtual void on_echo_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command);
      virtual void on_get_port_names_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command);
      virtual void on_port_hello_request_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command);
      // Tells the owning transaction that its message left.
      virtual void on_message_sent(message_handle const &message);
      virtual void on_link_change(std::uint16_t address1, std::uint16_t address2, std::uint8_t hop_metric, std::uint32_t change);
      // Sends delivery failure 4 back.
      virtual void on_unhandled_message(message_handle const &message);
      virtual void write_debug_report();

      std::uint16_t get_own_address() const { return own_address; }
      // Registered and of the class.
      static bool is_valid_port(PortBase *port);
      static bool is_valid_transaction(ZarvelTran *transaction);

      // Ports and static routes.
      void add_port(PortBase *port);
      void remove_port(PortBase *port);
      void add_static_route(std::uint16_t destination, PortBase *port, std::uint16_t neighbour);
      void remove_static_route(std::uint16_t destination);
      void set_leaf_node(bool leaf);
      void move_port_messages(PortBase *new_port, PortBase *old_port);
      // Queued messages that would leave by the port to that neighbour (any for 0).
      std::uint32_t count_port_messages(PortBase *port, std::uint16_t physical_address);
      bool port_has_traffic(PortBase *port);
      std::uint32_t get_port_priority(PortBase *port);

      // About the way to an address.
      std::uint32_t expected_response_time(std::uint16_t address);
      bool link_is_up(std::uint16_t address);
      bool limits_time_out(std::uint16_t address);
      void query_route_port(std::uint16_t address);
      bool is_reachable(std::uint16_t address);
      // The computed route, else the static one; null when there is none.
      RouterHelpers::route_type const *find_route(std::uint16_t destination) const;

      // Transactions and the focus.
      void add_transaction(tran_handle const &transaction);
      void reassign_transaction_id(std::uint16_t address, std::uint8_t number);
      bool get_transaction(tran_handle &out, std::uint16_t address, std::uint8_t number);
      void finish_transaction(std::uint16_t address, std::uint8_t number);
      void close_transaction(std::uint16_t address, std::uint8_t number);
      void close_transactions_to(std::uint16_t address);
      void request_transaction_focus(std::uint16_t address, std::uint8_t number);
      void release_transaction_focus(std::uint16_t address, std::uint8_t number);

      // Messages.
      // Originates: source and continuation code set, then routed.
      bool send_message(message_handle const &message);
      // False when the message has no way out; it is then not queued.
      bool route_message(message_handle const &message);
      // For a port that can transmit to that neighbour: the next message.
      bool get_next_port_message(PortBase *port, std::uint16_t physical_address, message_handle &out);
      void cancel_message(message_handle const &message);
      void forward_message(message_handle const &message);
      void send_reset_routes(std::uint16_t address, bool full_reset);
      void send_delivery_failure(message_handle const &message, std::uint8_t code);

      // Neighbours, links and routes.
      // Rebuilds the computed routes from the link table.
      void update_routes();
      // The cheapest way to the destination through routers; false when none.
      bool compute_route(std::uint16_t destination);
      // A change of a neighbour: every router record is to hear of it.
      void on_neighbour_change(std::uint16_t address, std::uint32_t kind);
      // Adds, re-prices or removes the link (a, b); with routes_too an
      // effective change updates the routes.
      void update_link(std::uint16_t a, std::uint16_t b, std::uint8_t hop_metric, std::uint32_t kind, bool routes_too);

      // Read-only views for programs and tests.
      bool get_is_shut_down() const { return is_shut_down; }
      bool get_is_leaf_node() const { return is_leaf_node; }
      std::uint8_t get_change_count() const { return change_count; }
      std::uint8_t get_last_transaction_no() const { return last_transaction_no; }
      std::uint32_t get_timer_id() const { return timer_id; }
      std::list<PortBase *> const &get_ports() const { return ports; }
      pending_type const &get_pending_messages() const { return pending_messages; }
      transactions_type const &get_transactions() const { return transactions; }
      neighbours_type const &get_neighbours() const { return neighbours; }
      routers_type const &get_routers() const { return routers; }
      routes_type const &get_routes() const { return routes; }
      routes_type const &get_static_routes() const { return static_routes; }
      links_type const &get_links() const { return links; }
      tran_handle const &get_focus() const { return focus; }
      std::list<tran_handle> const &get_focus_requests() const { return focus_requests; }
      tran_handle const &get_maintenance_tran() const { return maintenance_tran; }
      std::pair<std::uint32_t, neighbour_handle> const &get_last_neighbour_change() const
      { return last_neighbour_change; }
      Qel::SharedPtr<OneShot> const &get_timer() const { return timer; }

      // The field separator of log texts: quote, comma, quote.
      static char const separator[];

   protected:
      // 0 to 32767 from the router's own generator.
      std::uint32_t random_number();
      std::uint8_t new_transaction_no(std::uint16_t address);
      void start_focus();
      void check_maintenance();
      // Kind 1 creates the record (not on a leaf node), kind 2 erases it.
      void update_router(std::uint16_t address, std::uint32_t kind);
      // The way out of a queued message: its own port when fixed, else its route's.
      bool way_out(Message const &message, PortBase *&port, std::uint16_t &neighbour) const;
      Qel::SharedPtr<CipherBase> cipher_for(std::uint16_t address) const;
      message_handle encrypt(message_handle const &plain, Qel::SharedPtr<CipherBase> const &cipher);
      void on_delivery_failure_message(Qel::SharedPtr<ZvCtrlMessage> const &message);
      Qel::SharedPtr<ZvCtrlMessage> make_response(ZvCtrlMessage const &command, bool fixed_on_leaf);
      // The transaction's name, the separator and its number.
      static Qel::StrAsc name_and_number(ZarvelTran &transaction);

      // The queue and its index of replaceable messages per destination.
      void enqueue(message_handle const &message);
      pending_type::iterator dequeue(pending_type::iterator pos);

   private:
      void construct();

      routes_type routes;
      routes_type static_routes;
      std::list<PortBase *> ports;
      std::uint16_t own_address = 0;
      pending_type pending_messages;
      std::uint8_t last_transaction_no = 0;
      transactions_type transactions;
      neighbours_type neighbours;
      tran_handle maintenance_tran;
      Qel::SharedPtr<OneShot> timer;
      routers_type routers;
      links_type links;
      std::uint8_t change_count = 255;
      std::pair<std::uint32_t, neighbour_handle> last_neighbour_change;
      std::list<tran_handle> focus_requests;
      tran_handle focus;
      std::uint32_t timer_id = 0;
      bool is_shut_down = false;
      bool is_leaf_node = false;
      bool in_delivery_failure = false;
      std::uint32_t last_report_time = 0;
      std::map<std::uint16_t, Qel::SharedPtr<CipherBase>> ciphers;
      std::uint32_t random_state;
      std::map<std::uint16_t, std::uint32_t> replaceable_queued;
   };
}

#endif
