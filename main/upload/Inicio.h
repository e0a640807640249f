#pragma once
// The officialisation of the declaration open on the workstation: the menu command
// "&Oficializar", the sequence that follows the connection client's answer, and the
// post-shipment call of the connection client.
#include <cstdint>
#include <string>

namespace Inicio {

// "&Oficializar": the PAC/origin upload and, when it succeeds, OficializarDec.
void MnuOfic_Click();

// The whole sequence for Globales::gIddt: officialised by the connection client, then
// stage, documents (GenInter "S"), print, local delete, connected menus, caption and the
// card's history. False (menus of a valid declaration, nothing changed) when the client
// refused; true once it officialised. Every step after the client's answer that fails is
// shown as "Error: n (description)" titled "VOR - Error" and the sequence goes on.
bool OficializarDec();

// Counts the items and asks the connection client to officialise the declaration; on
// success shows 671 with the official identifier, keeps it in Globales::gIdOficial and
// fills the five texts. Failures show their own box ("n - description") and give false.
bool OficializarFarlo(std::string& idOficial, std::string& canal, std::string& morado,
                      std::string& ramo, std::string& fecha);

// Sets DDT.CDDTETA of the current declaration to option `opcion` of ETADDT; nothing
// when there is no row. Failures raise.
void MarcaOficializada(int16_t opcion);

// The post-shipment call of the connection client; a failure shows its description
// under "VOR" and gives false.
bool PostOficFarlo(const std::string& iddt, int16_t items);

}  // namespace Inicio
