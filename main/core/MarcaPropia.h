#pragma once
// MarcaPropia: the declarations this workstation holds (their rows' DDT.CDDTTEKALID carries
// this installation's identifier) and what becomes of them when another workstation takes
// or removes one meanwhile (its hold on the database server ended, the network was cut).
//
// It holds the declaration open and those it is opening meanwhile (a retrieval inside
// another gesture while one is open: "Generar archivos", a nested opening). On a database
// server every write goes only where each of their rows still carries this installation's
// mark: the data layer's write fence reads the marks with their locks inside the write's
// own transaction (ado::SetWriteFence). A write that finds one another's, empty or gone
// writes nothing, and from then on every write fails with the loss's words (naming that
// declaration), until the main window ends the declaration open (FMain). The same loss is
// found before the first call after the hold was taken again (ado::SetWorkstationCheck):
// each mark read on the hold's own session; only this installation's go on. The embedded
// file, one installation's, is not fenced.
#include <string>

namespace rt {
class Error;
}

namespace MarcaPropia {

// Registers the fence and the check with the data layer (start-up); Quita takes them away.
void Instala();
void Quita();

// The declaration (its external identifier) this workstation took: fenced while it is the
// one open (Globales::gIddt), in place of the one taken before. Taken while an opening of
// it is under way, it is held by that opening (as Escrita), and the one taken to be open
// stays. Empty: none taken to be open.
void Cerca(const std::string& iddtext);
// Taken off, whatever holds it (released, deleted, ended); the others stay.
void Descerca(const std::string& iddtext);
// Whether this workstation holds that declaration (Cerca, or an opening since Escrita, not
// taken off since).
bool Cercada(const std::string& iddtext);

// A declaration this workstation is opening, which it holds from the commit that writes its
// row under this installation's mark (a retrieved copy, a new cover) before it is the one
// open: while the opening lasts, from Escrita on, it fences every write beside the
// declaration open (and the reconnect check reads its mark). When the opening ends only its
// own fence goes: it stays when the declaration is the one open now (then the one taken to
// be open), or while another opening of it lasts; the declaration open keeps its own.
class Apertura {
  public:
    explicit Apertura(std::string iddtext);
    ~Apertura();
    Apertura(const Apertura&) = delete;
    Apertura& operator=(const Apertura&) = delete;

  private:
    std::string iddtext_;
};
// The row of the declaration being opened committed under this installation's mark: held by
// its openings and fenced from here on. Nothing when no opening of it is under way.
void Escrita(const std::string& iddtext);

// A read found no cover row of the declaration open: on a database server, when this
// workstation holds it, another one removed it meanwhile, and the loss's refusal is raised
// (nothing more is written to it). Returns otherwise.
void NoEsta();
// Whether the declaration open was lost to another workstation (taken or removed).
bool Perdida();
// Its holder when the one that took it is connected; empty otherwise (none lost, or the
// program no longer has it open, or it was removed or taken by one that is gone).
std::string Titular();
// The loss's words: the holder's box text when its holder is connected, else that the
// declaration was taken or removed by another workstation meanwhile.
std::string Texto();
// Whether `e` is (or was raised again from) the refusal of a call while the declaration
// is lost.
bool EsRechazo(const rt::Error& e);
// Whether the loss was told already (one box for it), and that it is told now.
bool Dicha();
void Dice();
// Forgets the loss once the declaration is no longer open.
void Olvida();

// While one lives, the fence asks nothing of the statements that go out (a loss known is
// still refused): the lock by name a transaction takes before any row
// (CDataBase::BloqueaNombre), so that it comes before the fence's row lock, which goes with
// the transaction's next write; and a delete that reads the row with its update lock and
// checks its mark itself. Nested ones keep it until the outer one ends.
class SinCerco {
  public:
    SinCerco();
    ~SinCerco();
    SinCerco(const SinCerco&) = delete;
    SinCerco& operator=(const SinCerco&) = delete;
    // Whether one lives now.
    static bool Activo();
};

}  // namespace MarcaPropia
