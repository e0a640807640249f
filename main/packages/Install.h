#pragma once

namespace packages {

// Installs the group's entry points that earlier groups call.
void Install();
// The manifest services, the title picker and the package-list loaders alone (part of
// Install).
void InstallManifiesto();

}  // namespace packages
