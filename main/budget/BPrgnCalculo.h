#pragma once
// The general budget's cover-level lists and the cover tariff request's inputs. No state
// between calls: each routine opens its own record sets and closes them before it returns;
// reference rows are those valid at the operation date. Database errors reach the caller.
#include <string>

#include "core/later/Presupuesto.h"

namespace budget {
class frmPresupLQA;
}

namespace budget::BPrgn {

// ---- The cover budget view's lists, from the cover-level tariff result ----
// Each concept as an LQA row at item "0000" and a line of lstLQA; nothing when the result
// holds no concepts.
void CargaConceptos(later::IPresupGral& presup, budget::frmPresupLQA& vista);
// Each benefit as a BNC row and a line of lstLQA.
void CargaBeneficios(later::IPresupGral& presup, budget::frmPresupLQA& vista);
// The documents handed to the view (gDoc); with documents, the declaration-level DVD rows
// other than the invoice and the transport title deleted and each document listed.
void CargaDocumentos(later::IPresupGral& presup, budget::frmPresupLQA& vista);
// The form's inspection-certificate list from the stored certificate documents; left as
// it is when none is stored.
void CargaCertInsp(const std::string& iddt, later::IPresupGral& presup);

// ---- The cover tariff request's inputs ----
// The items' totals (declaration-level rows excluded) of concepts of TIPTAX option 1 and
// of option 0, and of benefits: rounded to 2 decimals, "." for decimals, "0" for none.
void PrgnAraCalcula(const std::string& iliq, std::string& totalOpcion1, std::string& totalOpcion0,
                    std::string& totalBeneficios);
// The packaging kind of the declaration's packages.
std::string NatEmbalaje(const std::string& iddt);
// The no code when an origin document of the declaration or its items is not presented;
// else the yes code.
std::string DocsNoPresentados(const std::string& iddt);
// Whether the invoice (the transport title) is presented, where the destination type asks
// for it: the yes or the no code.
std::string FacturaPresentada(const std::string& tipo, const std::string& iddt,
                              const std::string& fecha);
std::string DocTransportePresentado(const std::string& tipo, const std::string& iddt,
                                    const std::string& fecha);
// "T", "C" or "" by the destination type of the declaration's transfer.
std::string TipoTraslado(const std::string& iddt);
// The yes code when the declaration-level document is stored as presented; else the no.
std::string DocPresentado(const std::string& iddt, const std::string& codigo);
// Whether the document is of the origin kind (CODDOC option 3).
bool EsDocOrigen(const std::string& codigo);

}  // namespace budget::BPrgn
