#pragma once
// MarcaPropia: the open declaration (Globales::gIddt) after this workstation's hold on the
// database server was taken again (the server restarted, or the network was cut past its
// keep-alives). Meanwhile another workstation could take the declaration, its holder
// being gone (BCompartido::TitularPresente), so before the next call to the database
// goes on its mark (DDT.CDDTTEKALID) is read again on the hold's own session: this
// installation's, go on; empty, or of an installation that is not connected, taken back
// and go on; another's that is connected, that call and every further one fail with the
// holder's words until the main window ends the declaration (FMain). Nothing is read while
// the hold lasts.
#include <string>

namespace rt {
class Error;
}

namespace MarcaPropia {

// Registers the check with the data layer (start-up); Quita takes it away again.
void Instala();
void Quita();

// The holder of the open declaration when another workstation took it while this one's
// hold was gone; empty otherwise (none lost, or the program no longer has it open).
std::string Titular();
// Whether `e` is (or was raised again from) the refusal of a call while the declaration
// is lost.
bool EsRechazo(const rt::Error& e);
// Forgets the loss once the declaration is no longer open.
void Olvida();

}  // namespace MarcaPropia
