/*
 * Holds the English texts of the graph view and hands them out by number. The table feeds one
 * loader object, built when the program starts, and view_text asks that loader for the string of
 * an id. Callers know the texts by number alone, so an id must keep its meaning: a changed number
 * would show a different message without a compile error. A new text needs a row here with an id
 * of its own, placed before the closing row.
 */
#include "zarvelgraph/app/logic/ViewText.h"

#include "zarvelgraph/app/logic/Product.h"

#include "core/LocalStringLoader.h"

namespace
{
   // Many rows are pieces of a sentence, and their spaces and punctuation are part of the text.
   // Row 1 ends with an opening quote and row 2 begins with the closing one, so a path fits
   // between them; rows 70 and 71 leave room for a number, as in "; trying again in 5 seconds".
   // Rows 19 and 20 close a bracket and row 28 opens one that no other row matches, so the
   // surrounding text has to supply the other half. Row 22 has a null name where the others have a
   // word. The row with id 0 and null pointers ends the table, which is passed on without a count.
   Qel::LocalStringLoader::default_type const view_rows[] = {
      {1, "Unable to create working directory \"", "error_create_work_dir1", 0},
      {2, "\" because: ", "error_create_work_dir2", 0},
      {3, "Directory Creation Error", "error_create_work_dir3", 0},
      {4, "Edit Settings", "context_show_settings", 0},
      {5, "Ping Node", "context_ping_node", 0},
      {6, "Verify Routing Table", "context_verify_routing_table", 0},
      {7, "Reset Node", "context_reset_node", 0},
      {8, "Change Zarvel Address", "context_change_zarvel_address", 0},
      {9, "Search For Neighbors", "context_search_for_neighbours", 0},
      {10, "Broadcast Reset", "context_broadcast_reset", 0},
      {11, "Unlock Position", "context_unlock_pos", 0},
      {12, "Zarvel Links Enumerate Transaction is not supported by the current server.",
       "error_links_enum_not_supported", 0},
      {13, "Version Conflict", "error_version_conflict", 0},
      {14, "link deleted from ", "log_link_deleted", 0},
      {15, " to ", "log_link_to", 0},
      {16, "static ", "link_static", 0},
      {17, "dynamic ", "link_dynamic", 0},
      {18, "link added from ", "log_link_added", 0},
      {19, "router)", "router", 0},
      {20, "leaf)", "leaf", 0},
      {21, " with ", "with", 0},
      {22, " from ", nullptr, 0},
      {23, "link changed from ", "log_link_changed", 0},
      {24, " msec", "units_msec", 0},
      {25, "link filtered out from ", "log_link_filtered", 0},
      {26, "Zarvel Routers Enumerate Transaction not supported by current server.", "routers_enum_not_supported", 0},
      {27, "Zarvel Graph - ", "title", 0},
      {28, "Total Route Time (", "log_total_router_time", 0},
      {29, "Failed to start broadcast reset: ", "log_broadcast_reset_failed", 0},
      {30, "Failed to start broadcast reset: Transaction already pending", "log_broadcast_pending", 0},
      {31, "Broadcast reset succeeded", "broadcast_reset_succeeded", 0},
      {32, "Broadcast reset failed: invalid logon", "reset_error_invalid_login", 0},
      {33, "Broadcast reset failed: invalid router id", "reset_error_invalid_router", 0},
      {34, "Broadcast reset failed: server permissions denied", "reset_error_permission_denied", 0},
      {35, "Broadcast reset failed: server session failed", "reset_error_session_failed", 0},
      {36, "Broadcast reset failed: communication failed", "reset_error_comm_failed", 0},
      {37, "Broadcast reset failed: unsupported", "reset_error_unsupported", 0},
      {38, "Broadcast reset failed: invalid zarvel address", "reset_error_invalid_zarvel_address", 0},
      {39, "Broadcast reset failed: unknown", "reset_error_unknown", 0},
      {40, "----- FILTER LINKS: ", "log_filter", 0},
      {41, "Show Static Links", "log_filter_static", 0},
      {42, "Show Dynamic Links", "log_filter_dynamic", 0},
      {43, "Show All Links", "log_filter_all", 0},
      {44, "Change Server Address...", "change_server_address", 0},
      {45, "Enter new server Zarvel Address", "enter_new_server_address", 0},
      {46, "Setting creating failed", "setting_create_failed", 0},
      {47, "Failed to set server address: ", "failed_to_set_server_address", 0},
      {48, "Change server address succeeded", "change_address_success", 0},
      {49, "Change server address failed: session failed", "change_error_session_failed", 0},
      {50, "Change server address failed: invalid logon", "change_error_invalid_logon", 0},
      {51, "Change server address failed: server security blocked", "change_error_server_security", 0},
      {52, "Change server address failed: unsupported transaction", "change_error_unsupported", 0},
      {53, "Change server address failed: unsupported setting", "change_error_bad_setting", 0},
      {54, "Change server address failed: invalid value", "change_error_bad_value", 0},
      {55, "Change server address failed: read only", "change_error_read_only", 0},
      {56, "Change server address failed: network locked", "change_error_network_locked", 0},
      {57, "Change server address failed: unknown failure", "change_error_unknown", 0},
      {58, "Change server address failed: invalid device name", "change_error_invalid_device_name", 0},
      {59, "Layout program could not be started: ", "layout_not_started", 0},
      {60, "Layout program did not end within 30 seconds", "layout_not_ended", 0},
      {61, "Layout program failed with exit code ", "layout_exit_code", 0},
      {62, "Laying out the network...", "layout_running", 0},
      {63, "Logon to ", "log_logon_to", 0},
      {64, " refused: the server did not recognise the user name or password", "log_logon_refused", 0},
      {65, " failed: no connection, or the server did not answer the logon", "log_logon_unanswered", 0},
      {66, "Connection to ", "log_connection_to", 0},
      {67, " lost", "log_connection_lost", 0},
      {68, " failed: the server's security blocked the account", "log_logon_blocked", 0},
      {69, " failed", "log_logon_failed", 0},
      {70, "; trying again in ", "log_retry_in", 0},
      {71, " seconds", "log_retry_seconds", 0},
      {72, ". File > Select Server logs on with another account.", "log_use_select_server", 0},
      {73, "; the login dialogue follows", "log_login_dialogue_follows", 0},
      {0, nullptr, nullptr, 0}};
   // Built during static initialisation, so a static object of another source file that calls
   // view_text in its constructor could run before this one exists. The loader is given the table
   // by address; view_rows has static storage and outlives every call made while the program runs.
   Qel::LocalStringLoader const view_strings(
      ZarvelGraph::product_name, ZarvelGraph::strings_version, "MyCanvas", view_rows);
}

namespace ZarvelGraph
{
   // Goes to the loader on every call and keeps no copy here. The ids are the first column of
   // view_rows, so 24 stands for the row with " msec", leading space included.
   Qel::StrAsc view_text(std::uint32_t id)
   { return view_strings.get_string(id); }
}
