#pragma once
// The boundary of a user action: where an error that travelled up from the program's
// routines is shown to the broker, by the program's one convention.
//
//   void FAlgo::cmdOk_Click() {
//       try {
//           forms::Hourglass reloj;
//           ...the action...
//       } catch (const rt::Error& e) {
//           Frontera::MuestraError(e);
//       }
//   }
#include <string>

#include "rt/error.h"

namespace Frontera {

// A refusal for the declaration another workstation took or removed meanwhile
// (MarcaPropia): its one box, in the program's words alone (unless told already), and the
// declaration ends (FMain::CierraPerdida); false for any other error, shown by the caller.
// The error boxes below show it so.
bool MuestraPerdida(const rt::Error& e);
// "VOR - Error": the title of the program's error boxes.
std::string TituloError();
// "Error: n (description)".
std::string TextoError(const rt::Error& e);
// The error box: TextoError(e) with the critical icon and an OK button, titled
// TituloError() unless the caller's window names its own title.
void MuestraError(const rt::Error& e, const std::string& titulo = TituloError());
// The other form of the box, where a routine shows "Error [n]: description".
void MuestraErrorNumero(const rt::Error& e, const std::string& titulo = TituloError());
// The box of a run-time error that ends a command: "Error: [n] - description", critical.
void MuestraErrorComando(const rt::Error& e, const std::string& titulo = TituloError());
// The box of a routine that shows its own failure: "n - description", critical.
void MuestraErrorGuion(const rt::Error& e, const std::string& titulo);
// Each of these boxes tells the database server out of reach (CDataBase::SinServidor) once
// within one gesture of the broker's: the steps after the first that meets it, which meet
// it too, show nothing more.
// How a service routine's failure ends: silent, its text into `destino`; else a critical
// box with that text titled `titulo`. Always false, the routine's answer.
bool FallaServicio(bool silencioso, std::string& destino, const std::string& texto,
                   const std::string& titulo);

}  // namespace Frontera
