#pragma once
// The manual liquidation of an item in its three shapes and the rules on its documents
// and lines (module LMan):
//   - the result collections (concepts, benefits: melquin::IConcepts; documents:
//     melquin::IVars) of the item's tariff call and of the form's working copies;
//   - the three lists the broker edits: the concept list lstLiq (7 columns), the
//     benefits list lstBNF (5 columns, the last the hidden tax code) and the documents
//     list lstDVD (code, reference);
//   - the manual-liquidation control, which prices a liquidation of a type other than
//     "LIQM" on the tariff server.
// Numbers in the lists are texts in the regional format ("#,##0.00"), read back with
// Catalogo::ValorDecimal (blank or not a number: 0); a "*" percentage stands for an
// amount equal to the base and reads back as 100.
//
// Every routine but EsDocMomento2, EsDocGarantizado, LineaCompleta and LlenarLstDVDRs
// raises its failures again with " - LMan.<routine>" added to the source.
#include <string>

#include "ado/ado.h"
#include "melquin/melquin.h"

namespace forms {
class Form;
class ListView;
}  // namespace forms
namespace items {
class CAraCall;
}
namespace pendrix {
class IPendrix;
}

namespace LMan {

// ---- documents and lines ---------------------------------------------------------------

// True when the code's DOC row valid at the operation date has a presentation moment
// (CDOCMOM) of option 2 of "DOCMOM": such a document may stay without reference.
bool EsDocMomento2(const std::string& codigo);
// True when the document's DOC row valid at the operation date has moment option 1, may
// be guaranteed (CDOCGAR the TABON yes code) and the document is marked with the TABON
// no code.
bool EsDocGarantizado(const melquin::IVar& documento);
// The required documents: every document of `documentos`, in order, must be satisfied by
// a row of lstDVD of its code. The first that is not is shown ("Falta información del
// Documento: " and the code, critical icon, titled "VOR") and gives false.
bool ValidaDocsExigidos(melquin::IVars& documentos, const forms::ListView& lstDVD);

// The values of the line being entered in the manual liquidation form.
struct LineaLMan {
    std::string concepto, coeficiente, base, obligacion, motivo;
};
// True when the line can be inserted: concept, percentage and obligation given; the base
// too for type "LIQM"; a motive when the obligation is option 1 of "TIPTAX".
bool LineaCompleta(const LineaLMan& linea, const std::string& tipoLiq);

// ---- fillers: collection to list (each empties its list first) -------------------------

// Concept list: description (TAX ltaxabr valid at the operation date, else "Sin
// descripción"), percentage "#,##0.0000" or "*", base "#,##0.00" for "LIQM" (else
// empty), amount "#,##0.00", obligation, motive, code.
void LlenarLstLQA(forms::ListView& lstLiq, melquin::IConcepts& conceptos,
                  const std::string& tipoLiq);
// Benefits list: DEOCON text of the code, percentage "0.00" or "*", base and amount
// "#,##0.00", code.
void LlenarLstBNF(forms::ListView& lstBNF, melquin::IConcepts& beneficios);
// Documents list: code and reference of each document.
void LlenarLstDVD(forms::ListView& lstDVD, melquin::IVars& documentos);
// Documents list from DVD rows (CDVDDOC, LDVDREFDOC; null as ""), from the set's first row.
void LlenarLstDVDRs(forms::ListView& lstDVD, ado::Recordset& rs);

// ---- converters: list to collection (each empties its collection first) ----------------

void Lst2LqaItem(const forms::ListView& lstLiq, melquin::IConcepts& conceptos);
// One benefit per code, in the order of first appearance; a later row of the same code
// overwrites its base, percentage and amount.
void Lst2BnfItem(const forms::ListView& lstBNF, melquin::IConcepts& beneficios);
// One document per code; the presence indicator worked out again (the TABON no code for
// a document without reference of moment option 2, or for one guaranteed; else the yes
// code); a later row of the same code overwrites indicator and reference.
void Lst2DvdItem(const forms::ListView& lstDVD, melquin::IVars& documentos);

// ---- the manual-liquidation control -------------------------------------------------------

// Prices the lists on the tariff server through the control (already given the item's
// and cover's blocks): hands over the item's complementary information and suffixes, the
// concepts (code, amount) and benefits (code, percentage) of the lists, runs ExeAra over
// `ventana` and, on success, puts the results into the working collections:
// `conceptos` := the concepts of RLqa of non-zero amount whose code the concept list
// holds; `beneficios` := the item's stored benefits (CAraCall::CargaBeneficios) and the
// non-zero benefits of RBnf. A failed ExeAra raises -9999 (source "ExeAra", the
// control's MsgErr) and changes neither collection. True.
bool CallPendrix(pendrix::IPendrix& control, items::CAraCall& item, forms::Form* ventana,
                 const forms::ListView& lstLiq, const forms::ListView& lstBNF,
                 melquin::IConcepts& conceptos, melquin::IConcepts& beneficios);

}  // namespace LMan
