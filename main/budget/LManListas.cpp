// The manual liquidation's fillers (collection to list) and converters (list to
// collection).
#include "budget/LMan.h"
#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/listview.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace LMan {

namespace {

rt::Decimal Dec(double d) {
    return rt::Decimal::FromDouble(d);
}

// A percentage cell: "*" (an amount equal to the base) reads as 100.
double Porcentaje(const std::string& celda) {
    // Blanks around the asterisk are ignored, so " * " gives 100, while an empty cell falls
    // through and gives 0.
    if (rt::Trim(celda) == "*") return 100;
    return Catalogo::ValorDecimal(celda).ToDouble();
}

double Valor(const std::string& celda) {
    return Catalogo::ValorDecimal(celda).ToDouble();
}

// The first element of that name, or nullptr (a code not yet present is no error).
template <class Coleccion>
auto PrimeroDe(Coleccion& c, const std::string& nombre) -> decltype(c.Item(rt::Variant())) {
    // A linear search by exact name; an element with a null name matches an empty code. Callers
    // must test for nullptr before using the result.
    for (int32_t i = 0; i < c.Count(); ++i) {
        auto e = c.Item(rt::Variant(i));
        if (e->Name().value_or("") == nombre) return e;
    }
    return nullptr;
}

}  // namespace

void LlenarLstLQA(forms::ListView& lstLiq, melquin::IConcepts& conceptos,
                  const std::string& tipoLiq) {
    rt::Extending("LMan.LlenarLstLQA", [&] {
        CDataBase& db = Globales::DataBase();
        lstLiq.Clear();
        for (int32_t i = 0; i < conceptos.Count(); ++i) {
            auto c = conceptos.Item(rt::Variant(i));
            const std::string codigo = c->Name().value_or("");
            ado::RecordsetPtr rs;
            std::string fecha;
            // The fallback text stands only when no TAX row is valid; a valid row whose ltaxabr is
            // null leaves the description empty instead.
            std::string desc = "Sin descripción";
            if (db.ValidaRef("TAX", "CTAX", codigo, fecha, "DTAXEFF", "DTAXFIN", rs))
                desc = UtilFnc::NzStr(rs->Value("ltaxabr"));
            if (rs) rs->Close();
            forms::ListItem& fila = lstLiq.AddItem(desc);
            // Zero and negative percentages are also shown as "*", and Lst2LqaItem then reads them
            // back as 100. A percentage of 12.5 is shown with four decimals and comes back as
            // 12.5.
            fila.SetSubItem(1,
                            c->Percent() > 0 ? rt::Format(Dec(c->Percent()), "#,##0.0000") : "*");
            // For types other than "LIQM" the blank cell means that the base reads back as 0 when
            // the list is converted again.
            fila.SetSubItem(2, tipoLiq == "LIQM" ? rt::Format(Dec(c->Base()), "#,##0.00") : "");
            fila.SetSubItem(3, rt::Format(Dec(c->Result()), "#,##0.00"));
            fila.SetSubItem(4, c->State().value_or(""));
            fila.SetSubItem(5, c->Motivo().value_or(""));
            // The code travels in the last cell because the row's text is the description;
            // Lst2LqaItem identifies the concept by this cell alone.
            fila.SetSubItem(6, codigo);
        }
    });
}

void LlenarLstBNF(forms::ListView& lstBNF, melquin::IConcepts& beneficios) {
    rt::Extending("LMan.LlenarLstBNF", [&] {
        CDataBase& db = Globales::DataBase();
        lstBNF.Clear();
        for (int32_t i = 0; i < beneficios.Count(); ++i) {
            auto b = beneficios.Item(rt::Variant(i));
            const std::string codigo = b->Name().value_or("");
            forms::ListItem& fila = lstBNF.AddItem(db.NatLNat("DEOCON", codigo));
            // Two decimals here against four in the concept list: a benefit of 33.333 comes back
            // from the list as 33.33.
            fila.SetSubItem(1, b->Percent() > 0 ? rt::Format(Dec(b->Percent()), "0.00") : "*");
            fila.SetSubItem(2, rt::Format(Dec(b->Base()), "#,##0.00"));
            fila.SetSubItem(3, rt::Format(Dec(b->Result()), "#,##0.00"));
            fila.SetSubItem(4, codigo);
        }
    });
}

void LlenarLstDVD(forms::ListView& lstDVD, melquin::IVars& documentos) {
    rt::Extending("LMan.LlenarLstDVD", [&] {
        lstDVD.Clear();
        for (int32_t i = 0; i < documentos.Count(); ++i) {
            auto d = documentos.Item(rt::Variant(i));
            // The presence indicator is not put in the list, which is why Lst2DvdItem has to work
            // it out again.
            lstDVD.AddItem(d->Name().value_or("")).SetSubItem(1, d->Id().value_or(""));
        }
    });
}

void LlenarLstDVDRs(forms::ListView& lstDVD, ado::Recordset& rs) {
    lstDVD.Clear();
    // Both flags are true only for an empty set, where MoveFirst would raise an error; the list
    // then stays empty.
    if (rs.Bof() && rs.Eof()) return;
    // The caller may have left the cursor on any row, so the walk restarts at the first;
    // afterwards the set is left at its end.
    rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext())
        lstDVD.AddItem(UtilFnc::NzStr(rs.Value("CDVDDOC")))
            .SetSubItem(1, UtilFnc::NzStr(rs.Value("LDVDREFDOC")));
}

void Lst2LqaItem(const forms::ListView& lstLiq, melquin::IConcepts& conceptos) {
    rt::Extending("LMan.Lst2LqaItem", [&] {
        conceptos.RemoveAll();
        for (int f = 1; f <= lstLiq.ItemCount(); ++f) {
            const forms::ListItem& fila = lstLiq.Item(f);
            // AddCon takes the amount before the base, the reverse of the column order. Rows are
            // added as they come, so a repeated code gives repeated concepts, unlike in the two
            // converters below.
            conceptos.AddCon(fila.SubItem(6), Valor(fila.SubItem(3)), Valor(fila.SubItem(2)),
                             fila.SubItem(4), Porcentaje(fila.SubItem(1)),
                             rt::Trim(fila.SubItem(5)), 0);
        }
    });
}

void Lst2BnfItem(const forms::ListView& lstBNF, melquin::IConcepts& beneficios) {
    rt::Extending("LMan.Lst2BnfItem", [&] {
        beneficios.RemoveAll();
        for (int f = 1; f <= lstBNF.ItemCount(); ++f) {
            const forms::ListItem& fila = lstBNF.Item(f);
            const std::string codigo = fila.SubItem(4);
            const double porcentaje = Porcentaje(fila.SubItem(1));
            // With rows of codes A, B, A the third finds the first element and overwrites it,
            // leaving two benefits, A with the last row's values and B. Figures are replaced, not
            // summed.
            auto b = PrimeroDe(beneficios, codigo);
            if (!b) {
                beneficios.AddCon(codigo, Valor(fila.SubItem(3)), Valor(fila.SubItem(2)), "",
                                  porcentaje, "", 0);
                continue;
            }
            b->SetName(codigo);
            b->SetBase(Valor(fila.SubItem(2)));
            b->SetPercent(porcentaje);
            b->SetResult(Valor(fila.SubItem(3)));
        }
    });
}

void Lst2DvdItem(const forms::ListView& lstDVD, melquin::IVars& documentos) {
    rt::Extending("LMan.Lst2DvdItem", [&] {
        // The documents as they stood: their indicators decide the guaranteed ones.
        auto anteriores = documentos.Clone();
        documentos.RemoveAll();
        for (int f = 1; f <= lstDVD.ItemCount(); ++f) {
            const forms::ListItem& fila = lstDVD.Item(f);
            const std::string codigo = fila.Text();
            const std::string referencia = fila.SubItem(1);
            bool sinPresentar = false;
            // This test comes first, so a blank reference with moment option 2 settles the matter
            // without looking at the old indicator. A row with a reference still goes on to the
            // guarantee tests.
            if (referencia.empty() && EsDocMomento2(codigo)) {
                sinPresentar = true;
            } else if (auto previo = PrimeroDe(*anteriores, codigo)) {
                // A guaranteed document already marked with the no code keeps it, even if the row
                // now carries a reference.
                sinPresentar = EsDocGarantizado(*previo);
            } else {
                // A new document is tested with an empty indicator.
                auto nuevo = com::Create<melquin::IVars>(melquin::kProgIdVars);
                nuevo->AddVar(codigo, "", "");
                // EsDocGarantizado compares the indicator with the no code, so the empty one set
                // here does not match a non-empty no code and the new document gets the yes code.
                sinPresentar = EsDocGarantizado(*nuevo->Item(rt::Variant(int32_t(0))));
            }
            const std::string indicador = sinPresentar ? Globales::gCodNo : Globales::gCodSi;
            // The search is in the collection being rebuilt, not in the old one, so it finds only
            // codes repeated within the list.
            if (auto d = PrimeroDe(documentos, codigo)) {
                d->SetValue(indicador);
                d->SetId(referencia);
            } else {
                documentos.AddVar(codigo, indicador, referencia);
            }
        }
    });
}

}  // namespace LMan
