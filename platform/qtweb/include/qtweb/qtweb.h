#pragma once
// The web browser control in the Qt host, rendered by Qt WebEngine: pages load over
// the network, the control's events come from the engine's (load started: download
// begin; load finished: document complete with the document's address, encoded as it
// stands, and its text), new windows are refused and pages show no context menu.
//
// Callers need no Qt header.
namespace qtweb {

// Makes the Qt host render browser controls with this module. Call it once before the
// QApplication exists (the engine asks for shared OpenGL contexts then); later calls
// do nothing. When the process runs as root it turns the engine's sandbox off, which
// otherwise refuses to start as root.
void Install();

}  // namespace qtweb
