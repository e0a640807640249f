// The print job's fill of the print table IMP: cover sheet, one continuation sheet per
// further item, the complementary sheets, then the page and header boxes of every sheet.
#include "print/CImpresion.h"

#include <memory>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/later/ImpCaratula.h"
#include "forms/host.h"
#include "print/CImpComp.h"
#include "rt/error.h"
#include "rt/text.h"

namespace print {

namespace {

// The order of the parameters is sheet, form, box, value and station. EjecutarInsertImp and
// NumerarPaginas both rely on it, so a change here must be made in both.
constexpr const char* kInsertImp =
    "INSERT INTO IMP (nro_hoja, tipo, NRO_CAMPO, valor, TEKALID) VALUES (?, ?, ?, ?, ?)";

// Sheet counts the forms hold in 16 bits.
int16_t Hoja16(int32_t n) {
    // Raising an error here keeps a count such as 32768 from turning into a negative sheet number
    // in the cast.
    if (n > 32767 || n < -32768) rt::Raise(rt::err::kOverflow, "CImpresion", "Overflow");
    return static_cast<int16_t>(n);
}

// The box "c3": the identifier's four parts apart, the check character only once it is
// no longer the provisional "@".
std::string IdentificadorPartes(const std::string& id) {
    // The parts are 2, 3, 4 and 6 characters long, followed by the check character.
    // "99123AB45000678X" becomes "99   123   AB45   000678   X", and with "@" in the last place
    // the text ends at "000678".
    std::string r = rt::Mid(id, 1, 2) + "   " + rt::Mid(id, 3, 3) + "   " + rt::Mid(id, 6, 4) +
                    "   " + rt::Mid(id, 10, 6);
    if (rt::Mid(id, 16, 1) != "@") r += "   " + rt::Mid(id, 16, 1);
    return r;
}

// The transaction of a fill, committed also when the fill stops with an error: the
// sheets stored until then stay, as when each sheet was committed on its own (a sheet's
// own storage is undone alone).
struct Llenado {
    explicit Llenado(CDataBase& db) : tr(db) {}
    ~Llenado() {
        // The destructor also runs while an error is unwinding the stack, where a second exception
        // would end the program, so whatever Confirma raises is dropped. After a complete fill
        // CargarCampos has already confirmed, and this is a second call on the same transaction.
        try {
            tr.Confirma();
        } catch (...) {
        }
    }
    Llenado(const Llenado&) = delete;
    Llenado& operator=(const Llenado&) = delete;
    CDataBase::Transaccion tr;
};

}  // namespace

CImpresion::CImpresion(CDataBase& db) : db_(db) {}

// A run left unfinished by its caller (a cover output with no complementary one after it)
// still places the whole files it wrote.
CImpresion::~CImpresion() {
    try {
        ColocaArchivos(true);
    } catch (...) {
        // A destructor raises nothing: what could not be placed stays apart.
    }
}

// Builds the label printed on the sheets: type 4 with "ABC" and "X" gives "REIMPRESIÓN - ABC - X".
// A type other than 0, 1, 4 or 5 leaves gRotulo as it was, and the rest is appended to that.
void CImpresion::DefineRotulo(const int16_t& pTipo, const std::string& pOrganismo,
                              const std::string& pEstado) {
    switch (pTipo) {
        case 0:
            gRotulo = "IMPRESIÓN PROVISORIA";
            break;
        case 1:
            gRotulo = "OFICIALIZADO";
            break;
        case 4:
            gRotulo = "REIMPRESIÓN";
            break;
        case 5:
            gRotulo = "POSTEMBARQUE";
            break;
        default:
            break;
    }
    // A blank organismo ends the label here, so pEstado is left out as well, even when it has
    // text.
    if (rt::Trim(pOrganismo).empty()) return;
    gRotulo += " - " + rt::Left(pOrganismo, 20);
    if (!rt::Trim(pEstado).empty()) gRotulo += " - " + pEstado;
}

void CImpresion::ClearImp() {
    rt::Extending("CImpresion.ClearImp", [&] {
        // The delete is limited to the current TEKALID, so rows that other stations hold in IMP
        // are kept.
        db_.ExecuteSQL("DELETE FROM IMP WHERE TEKALID = ?", {rt::Variant(TekalInfo::GetTekalId())});
    });
}

void CImpresion::EjecutarInsertImp(int32_t hoja, int16_t tipo, const std::string& campo,
                                   const std::string& valor) {
    rt::Extending("CImpresion.EjecutarInsertImp", [&] {
        // An empty value stores no row. CargarEncabezados relies on this when a lookup finds
        // nothing: the box is simply absent from IMP.
        if (valor.empty()) return;
        // Callers pass the bare number of the box; "3" is stored as "c3".
        db_.ExecuteSQL(kInsertImp, {rt::Variant(hoja), rt::Variant(tipo), rt::Variant("c" + campo),
                                    rt::Variant(valor), rt::Variant(TekalInfo::GetTekalId())});
    });
}

bool CImpresion::EnviarEvento(const std::string& pMsg, double pPrc) {
    rt::Extending("CImpresion.EnviarEvento", [&] {
        if (Progreso) Progreso(pMsg, pPrc);
        forms::DoEvents();
    });
    // The flag is read after DoEvents, which lets a pending cancel request be handled first. The
    // error raised here stops CargarCampos at whichever step it was announcing, and Llenado then
    // confirms the sheets stored so far.
    if (Globales::gCancelar) rt::Raise(-9999, "CImpresion.EnviarEvento", "Se cancelo la operacion");
    return true;
}

void CImpresion::NumerarPaginas(int32_t pTotal, int16_t pCaratula) {
    rt::Extending("CImpresion.NumerarPaginas", [&] {
        // The total is checked before the transaction opens, so an overflow leaves no page rows
        // behind.
        const int16_t total = Hoja16(pTotal);
        const rt::Variant puesto(TekalInfo::GetTekalId());
        CDataBase::Transaccion tr(db_);
        for (int32_t k = 1; k <= total; ++k) {
            // Sheets up to pCaratula get form 0 and the rest form 1. With 7 sheets and pCaratula
            // 3, sheet 3 is stored as form 0 with "3 de 7" and sheet 4 as form 1 with "4 de 7".
            // CargarEncabezados must use the same rule, so that all boxes of a sheet carry the
            // same form.
            const int16_t forma = k > pCaratula ? 1 : 0;
            db_.ExecuteSQL(
                kInsertImp,
                {rt::Variant(k), rt::Variant(forma), rt::Variant("c4"),
                 rt::Variant(std::to_string(k) + " de " + std::to_string(pTotal)), puesto});
        }
        tr.Confirma();
    });
}

void CImpresion::CargarEncabezados(const std::string& pIddt, const std::string& pIsta,
                                   const std::string& pOfic, const std::string& pAduanaRegistro,
                                   int32_t pHojas, int16_t pCaratulas) {
    rt::Extending("CImpresion.CargarEncabezados", [&] {
        ado::RecordsetPtr rs;
        std::string fecha = db_.OperDate();
        std::string aduana;
        // If the customs office is not found for the operation date, aduana stays empty and box
        // "c1" gets no row. The same holds for destinacion and box "c149".
        if (db_.ValidaRef("BUR", "CBUR", pAduanaRegistro, fecha, "DBUREFF", "DBURFIN", rs))
            aduana = UtilFnc::NzStr(rs->Value("lbur"));
        if (rs) rs->Close();
        const std::string fechaOfic = rt::Left(pOfic, 10);
        const std::string id = IdentificadorPartes(pIddt);
        // The date is read again so that the second lookup starts from the operation date,
        // whatever the first one did with the variable.
        fecha = db_.OperDate();
        std::string destinacion;
        if (db_.ValidaRef("STA", "ISTA", pIsta, fecha, "DSTAEFF", "DSTAFIN", rs))
            destinacion = UtilFnc::NzStr(rs->Value("lsta"));
        if (rs) rs->Close();

        // The lookups come before the transaction, which then covers only the inserts: up to four
        // rows for each sheet.
        CDataBase::Transaccion tr(db_);
        for (int32_t k = 1; k <= pHojas; ++k) {
            const int16_t forma = k > pCaratulas ? 1 : 0;
            EjecutarInsertImp(k, forma, "1", aduana);
            EjecutarInsertImp(k, forma, "2", fechaOfic);
            EjecutarInsertImp(k, forma, "3", id);
            EjecutarInsertImp(k, forma, "149", destinacion);
        }
        tr.Confirma();
    });
}

bool CImpresion::CargarCampos(const std::string& pIddtext, const std::string& pIddtDefinitivo,
                              const std::string& pFecOfic) {
    return rt::Extending("CImpresion.CargarCampos", [&] {
        // The old rows are deleted before the transaction of the fill is opened, so the deletion
        // is not part of it. When the declaration is not found, the method returns false with the
        // station's rows already gone.
        ClearImp();
        // The fill's sheets go to IMP in one transaction: one write to the disk for the
        // declaration, not one per sheet.
        Llenado llenado(db_);
        ado::RecordsetPtr ddt;
        if (!db_.GetRs("SELECT * FROM DDT WHERE iddtext = ?", {rt::Variant(pIddtext)}, ddt)) {
            ddt->Close();
            return false;
        }
        gCddtImpExp = UtilFnc::NzStr(ddt->Value("cddtimpexp"));
        gIdal = UtilFnc::NzStr(ddt->Value("idal"));
        const std::string iddt = UtilFnc::NzStr(ddt->Value("iddt"));
        const std::string estado = UtilFnc::NzStr(ddt->Value("cddtstudev"));

        std::unique_ptr<later::ImpCaratula::ICImpCaratula> caratula =
            later::ImpCaratula::NuevaCaratula();
        std::unique_ptr<later::ImpCaratula::ICImpCarItem> carItem =
            later::ImpCaratula::NuevaCarItem();
        // A single comp serves the whole declaration: it gathers the lines of every item and of
        // the general sections, and they are stored together once the loop is over.
        CImpComp comp;
        caratula->BaseDeDatos(db_);

        EnviarEvento("Cargando Cabecera de la Carátula", 5);
        caratula->CargarCabecera(*ddt, gTipoOperacion);
        EnviarEvento("Cargando datos del Item de la Carátula", 10);
        caratula->CargarDatosItem(iddt, gCddtImpExp, gTipoOperacion, estado, gPres_General);

        // The count is not reset in this method, so gNro_Hojas must be 0 on entry for the cover to
        // be sheet 1.
        gNro_Hojas = gNro_Hojas + 1;  // sheet 1
        carItem->BaseDeDatos(db_);
        comp.BaseDeDatos(db_);
        comp.CargarIdal(iddt, gIdal);

        // Item "0001" is printed on sheet 1; every other item takes the next sheet, in
        // nart order, whatever its place among the items.
        double p = 0;
        ado::RecordsetPtr art;
        if (db_.GetRs("SELECT * FROM art WHERE iddt = ? ORDER BY nart", {rt::Variant(iddt)}, art)) {
            const double n = art->RecordCount();
            for (; !art->Eof(); art->MoveNext()) {
                const std::string nart = UtilFnc::NzStr(art->Value("nart"));
                const std::string nartext = UtilFnc::NzStr(art->Value("nartext"));
                // Progress runs from 10 to 100 by item number: with 4 items, nart "0002" gives 2 *
                // 90 / 4 + 10 = 55 and "0004" gives 100. After the loop p keeps its last value for
                // the general sections; without items it is 0.
                p = rt::Val(nart) * 90 / n + 10;
                EnviarEvento("Cargando datos del Item " + nartext, p);
                // The test is on nartext, not on nart, which sets the order. An item "0001" skips
                // only the continuation sheet; its complementary sections are still loaded below.
                if (nartext != "0001") {
                    gNro_Hojas = gNro_Hojas + 1;
                    carItem->CargarDatosItem(iddt, gCddtImpExp, *art, gPres_General, gNro_Hojas);
                    carItem->CargarPie(*ddt, gTipoOperacion, gCanal, gMorado, gRotulo, gRamo,
                                       pFecOfic);
                    carItem->GuardarDatos(Hoja16(gNro_Hojas));
                    // The same carItem is used for every further sheet, so its collected fields
                    // are cleared once stored and before the next item is loaded.
                    carItem->LimpiarColCampos();
                }
                EnviarEvento("Cargando Cancelaciones del item " + nartext, p);
                comp.CargarCancelaciones(iddt, nart, nartext);
                EnviarEvento("Cargando Subitems del item " + nartext, p);
                comp.CargarSubItems(iddt, nart);
                EnviarEvento("Cargando Información Catalogada del item " + nart, p);
                comp.CargarCodProd(iddt, nart);
                EnviarEvento("Cargando Cupos del item " + nart, p);
                comp.CargarCupos(iddt, nart, UtilFnc::NzStr(art->Value("Lista")));
                EnviarEvento("Cargando Certificados del item " + nart, p);
                comp.CargarCTC(iddt, nart);
                EnviarEvento("Cargando Descripciones y Rotulos del item " + nart, p);
                comp.CargarDescripciones(iddt, nart);
            }
        }
        art->Close();

        EnviarEvento("Cargando Terceros", p);
        // The results of the section loaders are ignored here: false from CargarTerceros means
        // there is nothing to print, while a real failure arrives as an exception.
        comp.CargarTerceros(iddt);
        // At this point the count covers the cover and the item sheets only. It must be taken
        // before comp.GuardarDatos, because NumerarPaginas and CargarEncabezados treat sheets
        // above it as complementary ones.
        gCaratula_Hasta = Hoja16(gNro_Hojas);
        EnviarEvento("Cargando Ingresos Brutos", p);
        comp.CargarIBrutos(iddt);
        EnviarEvento("Cargando Conversiones", p);
        comp.CargarConversiones(iddt);
        EnviarEvento("Cargando Certificacion Pac/Origen", p);
        comp.CargarPACORI(iddt);
        // The additional information is loaded only when the parameter "IMPRICPL" reads "S".
        if (db_.PtrCNat("IMPRICPL", 1) == "S") {
            EnviarEvento("Cargando Información Adicional", p);
            comp.CargarInformacionAdicional(iddt);
        }

        EnviarEvento("Guardando Datos Complementarios", p + 1);
        comp.GuardarDatos(gNro_Hojas);
        // For operation 0 the foot carries the label alone; other operations add pFecOfic after
        // four blanks.
        const std::string pie = gTipoOperacion == 0 ? gRotulo : gRotulo + "    " + pFecOfic;
        comp.CargarPie(pie, gNro_Hojas, gCaratula_Hasta);

        EnviarEvento("Guardando Datos de la Caratula", 100);
        caratula->CargarPie(*ddt, gTipoOperacion, gCanal, gMorado, gRotulo, gRamo, pFecOfic);
        caratula->CargarDatosItem(iddt, gCddtImpExp, gTipoOperacion, estado, gPres_General);
        caratula->GuardarDatos();

        // The first and last sheets of each section are read after comp has stored its data. They
        // are copied into this object because comp is local and is gone when the method returns.
        gCancelaciones_Desde = comp.CancelacionesDesde();
        gCancelaciones_Hasta = comp.CancelacionesHasta();
        gConversiones_Desde = comp.ConversionesDesde();
        gConversiones_Hasta = comp.ConversionesHasta();
        gSubitems_Desde = comp.SubitemsDesde();
        gSubitems_Hasta = comp.SubitemsHasta();
        gTerceros_Desde = comp.TercerosDesde();
        gTerceros_Hasta = comp.TercerosHasta();
        gIBrutos_Desde = comp.IBrutosDesde();
        gIBrutos_Hasta = comp.IBrutosHasta();
        gPACORI_Desde = comp.PACORIDesde();
        gPACORI_Hasta = comp.PACORIHasta();
        gInformacionAdicional_Desde = comp.InformacionAdicionalDesde();
        gInformacionAdicional_Hasta = comp.InformacionAdicionalHasta();
        gInfCatalogada_Desde = comp.InfoCatalogadaDesde();
        gInfCatalogada_Hasta = comp.InfoCatalogadaHasta();
        gCupos_Desde = comp.CuposDesde();
        gCupos_Hasta = comp.CuposHasta();
        gCtc_Desde = comp.CtcDesde();
        gCtc_Hasta = comp.CtcHasta();
        gDSN_Desde = comp.DSNDesde();
        gDSN_Hasta = comp.DSNHasta();

        // The page and header rows of the fill go in together.
        CDataBase::Transaccion tr(db_);
        // The last two steps report 101 and 102, so a Progreso handler has to accept values above
        // 100.
        EnviarEvento("Paginando", 101);
        NumerarPaginas(gNro_Hojas, gCaratula_Hasta);
        EnviarEvento("Cargando Encabezados", 102);
        // The headers show the definitive identifier when there is one; pIddtext, which was used
        // to find the declaration, is the fallback.
        CargarEncabezados(pIddtDefinitivo.empty() ? pIddtext : pIddtDefinitivo,
                          UtilFnc::NzStr(ddt->Value("ista")), pFecOfic,
                          UtilFnc::NzStr(ddt->Value("cddtbur")), gNro_Hojas, gCaratula_Hasta);
        tr.Confirma();
        // The declaration's recordset stays open until here because the foot of each sheet and the
        // headers still read from it.
        ddt->Close();
        // Confirming here, after the inner transaction, lets a failed commit reach the caller as
        // an error. Left to the destructor of Llenado, the same failure would be swallowed and the
        // method would return true.
        llenado.tr.Confirma();
        return true;
    });
}

}  // namespace print
