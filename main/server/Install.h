#pragma once

namespace server {

// Installs the group's entry points: the service-call layer and the messages to the
// declarant that the core calls.
void Install();

}  // namespace server
