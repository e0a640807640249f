#pragma once

namespace server {

// Installs the group's entry points: the service-call layer, the messages to the
// declarant and the connection commands that the core calls.
void Install();

}  // namespace server
