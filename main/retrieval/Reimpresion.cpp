#include "retrieval/Reimpresion.h"

#include <limits>
#include <vector>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "retrieval/Mapas.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace Reimpresion {
namespace {

constexpr long kServicio = 672;     // "Servicio de Reimpresión de Declaraciones"
constexpr long kReimpresion = 673;  // "Reimpresión de Declaraciones"
constexpr long kNoActualiza = 676;  // "No se han podido actualizar las tablas locales."
constexpr long kErrorOrden = -9999;
constexpr const char* kFuenteOrden = "Serv. de Reimpresión de Declaraciones";
constexpr const char* kTextoOrden = "Orden incorrecto de las tablas.";

std::string gUltimoIddt;
bool gEnCurso = false;

void Caja(const std::string& texto, const std::string& titulo) {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, titulo);
}

// The buffer addresses its lines by a 16-bit number: a row beyond it overflows.
int16_t Linea(int32_t fila) {
    if (fila > std::numeric_limits<int16_t>::max() || fila < std::numeric_limits<int16_t>::min())
        rt::Raise(rt::err::kOverflow, "Reimpresion", "Overflow");
    return static_cast<int16_t>(fila);
}

std::string Celda(later::ISrvBuf& buf, int32_t fila, int16_t columna) {
    return buf.GetField(Linea(fila), columna);
}

rt::Variant Valor(const std::string& texto, Conversion c) {
    switch (c) {
        case Conversion::Texto:
            return texto;
        case Conversion::Numero:
            return NumeroONull(texto);
        case Conversion::Fecha:
            return FechaONull(texto);
        case Conversion::Ceros:
            return NroConCeros(texto);
        case Conversion::Formato:
            return Formato0000(texto);
        case Conversion::NuloVacio:
            return texto.empty() ? rt::Variant(rt::Null) : rt::Variant(texto);
        case Conversion::Nulo:
            return texto.empty() ? std::string("NULO") : texto;
    }
    return texto;
}

// The values of one data row, in the map's order.
std::vector<rt::Variant> LeeFila(const Mapa& m, later::ISrvBuf& buf, int32_t fila) {
    std::vector<rt::Variant> v;
    v.reserve(m.columnas.size());
    for (const Columna& c : m.columnas)
        v.push_back(Valor(Celda(buf, fila, c.posicion), c.conversion));
    return v;
}

size_t Indice(const Mapa& m, std::string_view columna) {
    for (size_t i = 0; i < m.columnas.size(); ++i)
        if (rt::TextEquals(m.columnas[i].nombre, columna)) return i;
    rt::Raise(rt::err::kSubscriptOutOfRange, "Reimpresion", std::string(columna));
}

bool EsTexto(long tipo) {
    switch (tipo) {
        case ado::adBSTR:
        case ado::adChar:
        case ado::adWChar:
        case ado::adVarChar:
        case ado::adLongVarChar:
        case ado::adVarWChar:
        case ado::adLongVarWChar:
            return true;
        default:
            return false;
    }
}

// The rows of one block, appended to the map's table and written in one batch; released
// unwritten when the block fails. An empty text for a column that holds no text (a
// number or a date the reply left out) is stored as Null.
class Escritor {
  public:
    // `ademas`: a text column the map does not name, whose value each row gives last.
    explicit Escritor(const Mapa& m, const char* ademas = nullptr) {
        Globales::DataBase().GetRs(std::string("SELECT * FROM ") + m.tabla + " WHERE 1 = 0", rs_,
                                   CDataBase::kCmdText, CDataBase::kRsReadWrite);
        for (const Columna& c : m.columnas) {
            campos_.emplace_back(c.nombre);
            texto_.push_back(EsTexto(rs_->Fields().Item(c.nombre).Type()));
        }
        if (ademas) {
            campos_.emplace_back(ademas);
            texto_.push_back(true);
        }
    }
    ~Escritor() {
        try {
            if (rs_ && rs_->State() != 0) {
                rs_->CancelBatch();
                rs_->Close();
            }
        } catch (...) {
        }
    }
    Escritor(const Escritor&) = delete;
    Escritor& operator=(const Escritor&) = delete;

    void Agrega(std::vector<rt::Variant> valores) {
        for (size_t i = 0; i < valores.size(); ++i)
            if (!texto_[i] && valores[i].IsString() && valores[i].StringPtr()->empty())
                valores[i] = rt::Null;
        rs_->AddNew(campos_, valores);
    }
    void Graba() {
        rs_->UpdateBatch();
        rs_->Close();
    }

  private:
    ado::RecordsetPtr rs_;
    std::vector<std::string> campos_;
    std::vector<bool> texto_;
};

void GrabaFilaUnica(const Mapa& m, later::ISrvBuf& buf, int32_t fila) {
    const std::vector<rt::Variant> valores = LeeFila(m, buf, fila);
    Escritor w(m);
    w.Agrega(valores);
    w.Graba();
}

void LeeMarcado(const Mapa& m, later::ISrvBuf& buf, int32_t& fila) {
    if (Celda(buf, fila, 0) != m.tabla) rt::Raise(kErrorOrden, kFuenteOrden, kTextoOrden);
    ++fila;
    if (Celda(buf, fila, 0) == m.tabla) {  // an empty block: nothing opened
        ++fila;
        return;
    }
    CDataBase& db = Globales::DataBase();
    const std::string borra =
        std::string("DELETE FROM ") + m.tabla + " WHERE IDDT = ? AND NART = ?";
    Escritor w(m);
    while (Celda(buf, fila, 0) != m.tabla) {
        if (m.forma == Forma::Reemplaza)
            db.ExecuteSQL(borra, {rt::Variant(Celda(buf, fila, 0)),
                                  rt::Variant(NroConCeros(Celda(buf, fila, 1)))});
        w.Agrega(LeeFila(m, buf, fila));
        ++fila;
    }
    w.Graba();
    ++fila;
}

// One quota line of the declaration: the later row of a code replaces the earlier.
void GrabaCupo(const std::string& iddt, const std::string& cupo, const std::string& desc) {
    CDataBase& db = Globales::DataBase();
    db.ExecuteSQL("DELETE FROM DCP WHERE IDDT = ? AND CCUP = ?",
                  {rt::Variant(iddt), rt::Variant(cupo)});
    db.ExecuteSQL("INSERT INTO DCP (IDDT, CCUP, CCUPDESC) VALUES (?, ?, ?)",
                  {rt::Variant(iddt), rt::Variant(cupo), rt::Variant(desc)});
}

// A declaration that this retrieval stored, deleted again by its iddt.
void BorraCopia(const std::string& iddtext, const std::string& iddt) {
    if (!iddt.empty()) Catalogo::BorraDetallado(iddtext, iddt);
}

// Marks a retrieval in progress for its lifetime.
struct EnCurso {
    EnCurso() { gEnCurso = true; }
    ~EnCurso() { gEnCurso = false; }
};

}  // namespace

// ---- Converters ----

rt::Variant FechaONull(const std::string& texto) {
    if (texto.empty()) return rt::Null;
    const auto d = rt::Date::TryParse(texto);
    if (!d) return rt::Null;
    return *d;
}

rt::Variant NumeroONull(const std::string& texto) {
    if (texto.empty() || !rt::IsNumeric(texto)) return rt::Null;
    return rt::ParseRegionalNumber(rt::Replace(texto, ".", ","));
}

std::string NroConCeros(const std::string& texto) {
    return rt::Right("0000" + texto, 4);
}

std::string Formato0000(const std::string& texto) {
    if (texto.empty() || !rt::IsNumeric(texto)) return texto;
    return rt::Format(rt::Variant(texto), "0000");
}

// ---- Identifier check ----

bool ValidaIddtExt(const std::string& iddtext) {
    if (iddtext.size() != 16) {
        Catalogo::MsgError(7031);
        return false;
    }
    if (iddtext.substr(15, 1) != Catalogo::LetraControl(iddtext.substr(0, 15))) {
        Catalogo::MsgError(402);
        return false;
    }
    if (iddtext.substr(2, 3) != Globales::gAduanaActual) {
        std::string sufijo;
        forms::MsgBox(Catalogo::GetErrMsg(9106, sufijo), forms::mb::OKOnly | forms::mb::Critical,
                      Recursos::LoadResString(kReimpresion));
        return false;
    }
    return true;
}

// ---- Readers ----

bool LeeBloque(const char* tabla, later::ISrvBuf& buf, int32_t& fila) {
    const Mapa& m = MapaDe(tabla);
    return rt::Extending(std::string("Reimpresion.") + m.lector, [&] {
        if (m.forma != Forma::FilaUnica) {
            LeeMarcado(m, buf, fila);
            return true;
        }
        // LIQ stands one row after the DDT row, on which the DDT reader leaves the cursor.
        if (std::string_view(m.tabla) == "LIQ") ++fila;
        GrabaFilaUnica(m, buf, fila);
        ++fila;
        return true;
    });
}

bool GetDDT(later::ISrvBuf& buf, int32_t& fila, std::string& iddt, std::string& canal,
            std::string& ramo, std::string& fecha, std::string& estadoAux) {
    return rt::Extending("Reimpresion.GetDDT", [&] {
        const Mapa& m = MapaDe("DDT");
        std::vector<rt::Variant> v;
        v.reserve(m.columnas.size());
        for (const Columna& c : m.columnas) {
            v.push_back(Valor(Celda(buf, fila, c.posicion), c.conversion));
            // Each output as soon as its column is read: the caller deletes by the iddt.
            if (c.posicion == 1) iddt = UtilFnc::NzStr(v.back());
            if (c.posicion == 23) canal = UtilFnc::NzStr(v.back());
            if (c.posicion == 24) ramo = UtilFnc::NzStr(v.back());
            if (c.posicion == 69) {
                const std::string oficial = Celda(buf, 0, 1);
                FechaONull(oficial).ToDate();  // no date: invalid use of Null
                fecha = oficial;
            }
            if (c.posicion == 92) estadoAux = UtilFnc::NzStr(v.back());
        }
        // Stored held by this installation: no other one takes or deletes the copy while
        // this workstation's action works on it.
        v.emplace_back(TekalInfo::GetTekalId());
        Escritor w(m, "CDDTTEKALID");
        w.Agrega(v);
        w.Graba();
        return true;
    });
}

bool GetART(later::ISrvBuf& buf, int32_t& fila, std::string& nart) {
    return rt::Extending("Reimpresion.GetART", [&] {
        const Mapa& m = MapaDe("ART");
        nart = NroConCeros(Celda(buf, fila, 0));
        const std::vector<rt::Variant> v = LeeFila(m, buf, fila);
        {
            Escritor w(m);
            w.Agrega(v);
            w.Graba();
        }
        const std::string desc1 = Celda(buf, fila, 64);
        const std::string desc2 = Celda(buf, fila, 65);
        const std::string iddt = UtilFnc::NzStr(v[Indice(m, "iddt")]);
        const std::string cupo = UtilFnc::NzStr(v[Indice(m, "NARTCUPO")]);
        const std::string otroCupo = UtilFnc::NzStr(v[Indice(m, "NARTOCUPO")]);
        if (!cupo.empty()) GrabaCupo(iddt, cupo, desc1);
        if (!otroCupo.empty()) GrabaCupo(iddt, otroCupo, desc2);
        ++fila;
        return true;
    });
}

// ---- Requests and sequences ----

void ErrorTabla(const std::string& tabla) {
    Caja("Error al recuperar la información de la tabla " + tabla + ".", Globales::kTitulo);
}

bool LlamaNrec(later::ISrvBuf& buf, const std::string& c0, const std::string& c1,
               const std::string& c2, const std::string& c3, const std::string& c4) {
    try {
        buf.SetField(0, 0, c0);
        buf.SetField(0, 1, c1);
        buf.SetField(0, 2, c2);
        if (!c3.empty()) buf.SetField(0, 3, c3);
        if (!c4.empty()) buf.SetField(0, 4, c4);
        std::string err;
        if (!TekalSrv::SendSrv("sd_nrec", buf, err)) return false;
        if (buf.GetField(0, 0) == "ERR") {
            Caja(buf.GetField(0, 1), Recursos::LoadResString(kServicio));
            return false;
        }
        if (buf.MaxLine() > 1) return true;
        std::string sufijo;
        Caja(Catalogo::GetErrMsg(17, sufijo), Recursos::LoadResString(kServicio));
        return false;
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
        return false;
    }
}

namespace {

// The header blocks after the DDT row, in the reply's order.
bool LeeCabecera(later::ISrvBuf& buf, int32_t& fila, const std::string& modo) {
    static const char* const kPrimeros[] = {"LIQ"};
    static const char* const kNoReimpresion[] = {"LCF", "APT", "APL", "ARL", "TDB"};
    static const char* const kResto[] = {"TPR", "LIT", "TRC", "BUL", "LPP", "LGP", "CPL", "DVD",
                                         "BNF", "DIB", "CIB", "DBK", "MRK", "RGD", "LMSG"};
    auto lee = [&](const char* t) {
        if (LeeBloque(t, buf, fila)) return true;
        ErrorTabla(t);
        return false;
    };
    for (const char* t : kPrimeros)
        if (!lee(t)) return false;
    if (modo != "1")
        for (const char* t : kNoReimpresion)
            if (!lee(t)) return false;
    for (const char* t : kResto)
        if (!lee(t)) return false;
    return true;
}

// A local declaration of that identifier or iddt: the retrieved copy would take its key.
bool Existente(const std::string& iddtext, const std::string& iddt) {
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs(
        "SELECT IDDTEXT FROM DDT WHERE IDDTEXT = ? OR IDDT = ? OR IDDTEXT = ?",
        {rt::Variant(iddtext), rt::Variant(iddt), rt::Variant(iddt)}, rs);
    rs->Close();
    return hay;
}

}  // namespace

bool TraeCabecera(const std::string& iddtext, const std::string& nart, const std::string& modo,
                  const std::string& cuit, int16_t& items, std::string& iddt, std::string& canal,
                  std::string& ramo, std::string& fecha, std::string& estadoAux) {
    try {
        later::IFarlo& cliente = FMain::Principal().TekalSp();
        cliente.SetHost(Globales::gNodoActual);
        const std::string texto = cliente.Reimpresion(iddtext, nart, modo, cuit);
        std::unique_ptr<later::ISrvBuf> buf = later::NewSrvBuf();
        buf->Clear();
        buf->FromStr(texto);
        items = rt::Variant(buf->GetField(1, 0)).ToInteger();
        const std::string iddtRespuesta = buf->GetField(2, 1);
        if (Existente(iddtext, iddtRespuesta)) {
            Caja("La declaración " + (iddtRespuesta.empty() ? iddtext : iddtRespuesta) +
                     " ya existe en la base local: no se recupera.",
                 Recursos::LoadResString(kServicio));
            return false;
        }
        CDataBase::Transaccion tx(Globales::DataBase());
        int32_t fila = 2;
        GetDDT(*buf, fila, iddt, canal, ramo, fecha, estadoAux);
        if (!LeeCabecera(*buf, fila, modo)) return false;
        tx.Confirma();
        return true;
    } catch (const rt::Error& e) {
        // The header's own transaction is rolled back by now: nothing of it stays.
        Caja(e.Description(), Recursos::LoadResString(kServicio));
        return false;
    }
}

bool TraeITEM(const std::string& tabla, const std::string& iddt, const std::string& nart,
              std::string& nartGuardado, const std::string& modo) {
    static const char* const kBloques[] = {"LQA",  "CPL", "DVD", "SRG", "BNF", "SVL", "DSC",
                                           "DCN",  "DBK", "MRK", "RGD", "MMC", "CCM", "DCM",
                                           "LMSG", "ICT", "AFI", "CID", "RTL", "DSN"};
    std::unique_ptr<later::ISrvBuf> buf = later::NewSrvBuf();
    if (!LlamaNrec(*buf, tabla, iddt, nart, modo, "")) return false;
    CDataBase::Transaccion tx(Globales::DataBase());
    int32_t fila = 1;
    if (!GetART(*buf, fila, nartGuardado)) {
        ErrorTabla("ART");
        return false;
    }
    for (const char* t : kBloques) {
        if (!LeeBloque(t, *buf, fila)) {
            ErrorTabla(t);
            return false;
        }
    }
    tx.Confirma();
    return true;
}

bool TraeSubITEM(const std::string& tabla, const std::string& iddt, const std::string& nart) {
    return rt::Extending("Reimpresion.TraeSubITEM", [&] {
        std::unique_ptr<later::ISrvBuf> buf = later::NewSrvBuf();
        if (!LlamaNrec(*buf, tabla, iddt, nart, "", "")) return false;
        CDataBase::Transaccion tx(Globales::DataBase());
        int32_t fila = 1;
        if (!LeeBloque("SBT", *buf, fila)) {
            Caja(Recursos::LoadResString(kNoActualiza), Recursos::LoadResString(kServicio));
            return false;
        }
        tx.Confirma();
        return true;
    });
}

bool TraeDeclaracion(const std::string& iddtext, const std::string& modo, std::string& canal,
                     std::string& ramo, std::string& fecha, std::string& estadoAux) {
    // Empty after every call that stored nothing, a refused one included.
    gUltimoIddt.clear();
    if (gEnCurso) {
        Caja("Ya hay una recuperación de declaración en curso.",
             Recursos::LoadResString(kServicio));
        return false;
    }
    EnCurso enCurso;
    forms::Hourglass reloj;
    int16_t items = 0;
    std::string iddt;
    if (!TraeCabecera(iddtext, "0000", modo, Globales::gCuit, items, iddt, canal, ramo, fecha,
                      estadoAux))
        return false;
    try {
        for (int32_t i = 1; i <= items; ++i) {
            std::string nart;
            if (!TraeITEM("ART", iddt, NroConCeros(std::to_string(i)), nart, modo) ||
                !TraeSubITEM("SBT", iddt, nart)) {
                reloj.Normal();
                BorraCopia(iddtext, iddt);
                return false;
            }
        }
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
        BorraCopia(iddtext, iddt);
        return false;
    }
    gUltimoIddt = iddt;
    return true;
}

const std::string& UltimoIddt() {
    return gUltimoIddt;
}

bool ReimprimirDeclaracion(const std::string& iddtext, std::string& canal, std::string& ramo,
                           std::string& fecha, std::string& estadoAux) {
    try {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        if (db.GetRs("SELECT IDDT, CDDTETA FROM DDT WHERE IDDTEXT = ?", {rt::Variant(iddtext)},
                     rs)) {
            estadoAux = UtilFnc::NzStr(rs->Value("CDDTETA"));
            rs->Close();
            const int16_t clase = db.NatPtr("ETADDT", estadoAux);
            if (clase != 2 && clase != 3) {
                Catalogo::MsgError(405);
                return false;
            }
            if (!Catalogo::BorraDetallado(iddtext, "")) return false;
        } else {
            rs->Close();
        }
        return TraeDeclaracion(iddtext, "1", canal, ramo, fecha, estadoAux);
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
        return false;
    }
}

}  // namespace Reimpresion
