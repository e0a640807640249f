#pragma once

namespace server {

// Installs the group's entry points: the service-call layer the core calls.
void Install();

}  // namespace server
