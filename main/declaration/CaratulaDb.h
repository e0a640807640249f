#pragma once
// CaratulaDb: reads a stored cover back into the cover sheet, works out the
// electronic-invoice state of its destination type, and writes a declaration's budget
// status for the packages and general-budget forms. No state of its own; the
// declaration is the one the form's LaIddtextDesc shows.
#include <cstdint>
#include <string>

class FCaratula;

namespace CaratulaDb {

// Loads the DDT row and its TPR, CPL (and, when todo, DVD and TRC) rows into the form,
// sets gDDTModif and the insurance percentage. A failure takes the fatal data-access path.
void ObtieneCaratula(FCaratula& form, bool& todo);
// The loader without the fatal path: a failure raises.
void LeeCaratula(FCaratula& form, bool todo);
// 0 not an electronic-invoice destination type; 2 no "VENTAALEXTERIOR" line; 3 "SI";
// 4 another value; 6 "NO"; a larger count for a type with several rows (see the loader).
int16_t EstadoFactElect(FCaratula& form);
void ObtieneInfCompl(FCaratula& form);
void ObtieneFacturas(FCaratula& form);
void ObtieneTerceros(FCaratula& form);
// The budget status: valid and channel "H", or invalid and no channel.
void ActualizaPresupDDT(const std::string& iddt, bool valido);

}  // namespace CaratulaDb
