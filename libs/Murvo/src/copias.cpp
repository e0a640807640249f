// The engine's in-memory work tables: copies of record sets (with a balance column or
// without rows), the changed-items list, a payment row from its balance, and the
// payments turned back into their own currencies.
#include "engine.h"
#include "rt/decimal.h"
#include "rt/text.h"

namespace murvo {

namespace {

// An open in-memory set with the columns of the source (exact numbers kept) and, when
// asked, SALDO.
Rs CopiasEstructura(ado::Recordset& origen, bool saldo) {
    Rs copia = ado::Recordset::Create();
    copia->SetCursorLocation(ado::adUseServer);
    ado::Fields& columnas = origen.Fields();
    // Columns are appended before Open, since ADO refuses new ones on an open set. Precision and
    // scale are copied separately because Append doesn't take them.
    for (long i = 0; i < columnas.Count(); ++i) {
        const ado::Field f = columnas.Item(i);
        copia->Fields().Append(f.Name(), f.Type(), f.DefinedSize(), f.Attributes());
        if (f.Precision() != 0) copia->Fields()[f.Name()].SetPrecision(f.Precision());
        if (f.NumericScale() != 0) copia->Fields()[f.Name()].SetNumericScale(f.NumericScale());
    }
    // SALDO goes last, after the source's columns, so the source must not already have a column of
    // that name.
    if (saldo) copia->Fields().Append("SALDO", ado::adDouble, 100, ado::adFldUpdatable);
    // Opened without query or connection: the set lives in memory only, and changes to it don't
    // reach the database.
    copia->Open({}, nullptr, ado::adOpenDynamic, ado::adLockOptimistic, ado::adCmdUnspecified);
    return copia;
}

// The source's rows into the copy, the source left after its last row.
void CopiasFilas(ado::Recordset& origen, ado::Recordset& copia, bool saldo) {
    if (Vacio(origen)) return;
    ado::Fields& columnas = origen.Fields();
    for (origen.MoveFirst(); !origen.Eof(); origen.MoveNext()) {
        copia.AddNew();
        // The loop follows the source's columns, so SALDO is not among them and gets its starting
        // 0 below.
        for (long i = 0; i < columnas.Count(); ++i) {
            const ado::Field f = columnas.Item(i);
            copia.SetValue(f.Name(), f.Value());
        }
        if (saldo) copia.SetValue("SALDO", rt::Variant(0.0));
    }
    copia.UpdateBatch(ado::adAffectAll);
}

}  // namespace

// The three copies report failure differently: this one records it and throws on,
// CopiarRecordsetSaldo returns 1, and CopiarEstructura returns the code from Falla. In all of them
// destino is assigned only once the copy is complete, so after a failure it still holds its former
// set.
int CPostEngine::CopiarRecordset(const Rs& origen, Rs& destino) {
    try {
        ado::Recordset& o = Abierto(origen);
        Rs copia = CopiasEstructura(o, false);
        CopiasFilas(o, *copia, false);
        destino = copia;
        return 0;
    } catch (const std::exception& e) {
        Falla(e);
        throw;
    }
}

int CPostEngine::CopiarRecordsetSaldo(const Rs& origen, Rs& destino) {
    try {
        ado::Recordset& o = Abierto(origen);
        Rs copia = CopiasEstructura(o, true);
        CopiasFilas(o, *copia, true);
        destino = copia;
        return 0;
    } catch (const std::exception& e) {
        Falla(e);
        return 1;
    }
}

int CPostEngine::CopiarEstructura(const Rs& origen, Rs& destino) {
    try {
        destino = CopiasEstructura(Abierto(origen), false);
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

// Each call puts a new, empty list in place of the previous one, so items noted earlier are gone
// from ListaItems.
void CPostEngine::CrearListaItems() {
    Rs lista = ado::Recordset::Create();
    lista->SetCursorLocation(ado::adUseServer);
    lista->Fields().Append("NART", ado::adVarChar, 10, ado::adFldUpdatable);
    lista->Open({}, nullptr, ado::adOpenDynamic, ado::adLockBatchOptimistic, ado::adCmdUnspecified);
    ListaItems = lista;
}

void CPostEngine::CopiarFilaSaldo() {
    try {
        if (!Decl) FaltaPuntero();
        ado::Recordset& apt = Abierto(Decl->APT);
        ado::Recordset& saldo = Abierto(RecSaldo);
        ado::Fields& columnas = apt.Fields();
        // Numbers are carried exact, Null as Null.
        for (long i = 0; i < columnas.Count(); ++i) {
            const std::string nombre = columnas.Item(i).Name();
            apt.SetValue(nombre, saldo.Value(nombre));
        }
    } catch (const rt::Error& e) {
        Mensaje(e.Description());
        throw;
    } catch (const std::exception& e) {
        Falla(e);
        throw;
    }
}

// Replaces each payment's maptpag with its converted amount, in place; a second run would take
// converted amounts as its input. With no payments it returns 0 without asking for a quotation.
int CPostEngine::ConvertirPagos(CCotizador& cot) {
    if (!Decl) FaltaPuntero();
    ado::Recordset& apt = Abierto(Decl->APT);
    if (apt.RecordCount() == 0 || Vacio(apt)) return 0;
    for (apt.MoveFirst(); !apt.Eof(); apt.MoveNext()) {
        const std::string monto = rt::Trim(CampoTexto(Decl->APT, "maptpag"));
        const int i = cot.AgregaDesdeLiq(monto, CampoTexto(Decl->APT, "captmon"));
        // The first failed quotation ends the loop. The rows before it already hold converted
        // amounts and are not put back, while this row and the later ones keep theirs.
        if (!cot.Cotizar("PAG", SrvHost, "")) {
            std::string texto;
            const int codigo = cot.UltimoError(texto);
            MsgBuf.clear();
            Mensaje(texto);
            return codigo;
        }
        apt.SetValue("maptpag", rt::Variant(rt::Decimal::FromDouble(cot.ValorConvertido(i))));
    }
    return 0;
}

}  // namespace murvo
