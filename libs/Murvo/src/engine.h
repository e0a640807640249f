#pragma once
// The engine behind ValidaPost: its state, the declaration work sets, the lookups, the
// exchange-rate resolver, the calendar, the item valuation and the tariff-variable
// builder. Failures travel as exceptions: rt::Error is a data-access (COM) failure with
// its status; any other exception is "any other failure".
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ado/recordset.h"
#include "melquin/melquin.h"
#include "murvo/murvo.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace brumet {
class IBrumetRW;
}

namespace murvo {

using Db = std::shared_ptr<brumet::IBrumetRW>;
using Rs = ado::RecordsetPtr;
using VarsPtr = std::shared_ptr<melquin::IVars>;

// ---- Helpers shared by every step ------------------------------------------------------

// Raises E_POINTER ("Puntero no válido").
[[noreturn]] void FaltaPuntero();
// The record set, or E_POINTER when there is none.
ado::Recordset& Abierto(const Rs& rs);
// The column of the current row as text: "" for Null, else the runtime's text of the
// value (regional decimal separator, dates dd/mm/yyyy). E_POINTER without a record set.
std::string CampoTexto(const Rs& rs, std::string_view columna);
// The column of the current row as a number: 0 for Null, else its text with every ","
// as "." read as its leading number.
double CampoNumero(const Rs& rs, std::string_view columna);
// The leading number of a text (optional sign, digits, one point, optional exponent),
// read without the process locale; 0 when the text does not begin with one.
double NumeroInicial(std::string_view texto);
// printf in the "C" numeric locale, whatever the process's locale.
std::string FormatoC(const char* formato, ...) __attribute__((format(printf, 1, 2)));
// "%.2lf" with "." as decimal separator.
std::string FormatoDosDecimales(double valor);
// Every "," replaced by ".".
std::string ConPunto(std::string texto);
// Empty record set: at its beginning and at its end at once.
bool Vacio(ado::Recordset& rs);
// Every single quote doubled, for a value placed between quotes in a filter.
std::string Comillas(std::string_view valor);
// A query of the data-access object with its values bound.
Rs Consulta(brumet::IBrumetRW& db, std::string_view sql, const std::vector<rt::Variant>& valores);
// Asks the database for the rows of queries the operation opens next, in one round trip
// (see ado::Connection::ReadAhead); a failure is dropped.
void LeeAntes(brumet::IBrumetRW& db, const std::vector<ado::Connection::Query>& consultas);
// The status of a failure that is a data-access error, nullopt for any other failure.
std::optional<long> StatusDe(const std::exception& e);
// The text "any other failure" leaves: the thread's error information's description,
// string 106 when it has none, nullopt when there is none.
std::optional<std::string> TextoPendiente();

// ---- Calendar on dd/mm/yyyy texts ------------------------------------------------------

class CCalendario {
  public:
    CCalendario();
    int NumeroDia(std::string_view fecha) const;
    static int DiaSemana(int numero);  // 0 = Sunday … 6 = Saturday
    void SumaDias(std::string_view fecha, int dias, std::string& salida) const;
    static int ParteDia(std::string_view fecha);
    static int ParteMes(std::string_view fecha);
    static int ParteAnio(std::string_view fecha);
    void DiaSiguiente(int& dia, int& mes, int& anio) const;
    int DiasDelMes(int mes, int anio) const;
    static int EsBisiesto(int anio);
    static std::string SinBarras(std::string_view fecha);

  private:
    std::array<int, 13> meses_;
};

// ---- Lookups in PTR and in reference tables valid at a date ----------------------------

class CConsultaRef {
  public:
    explicit CConsultaRef(Db db);
    // The ordinal APTR of the code in the group (atoi of its text) and its LPTRNAT;
    // -1 when the group has no row of that code; the error code on a data-access error.
    int DameAptrPtr(std::string_view ctpt, std::string_view cptrnat, std::string& lptrnat);
    int DameAptrPtr(std::string_view ctpt, std::string_view cptrnat);
    // 0 and the code and text of the group's option; 1 when there is none; the error
    // code on a data-access error. The outputs are empty unless found.
    int DameCodigoPtr(std::string_view ctpt, int aptr, std::string& cptrnat, std::string& lptrnat);
    int DameCodigoPtr(std::string_view ctpt, int aptr, std::string& cptrnat);
    // 1 when a row of the table with that key is valid on the date (dd/mm/yyyy; from
    // inclusive, to exclusive), 0 when none, the error code on a data-access error.
    int LeeRefVigente(std::string_view tabla, std::string_view clave, std::string_view valor,
                      std::string_view fecha, std::string_view desde, std::string_view hasta,
                      Rs& rs);
    // 1 when the query gives rows, 0 when none, the error code on a data-access error.
    int AbreConsulta(std::string_view sql, const std::vector<rt::Variant>& valores, Rs& rs);
    std::string UltimoError() const { return ultimoError_; }

  private:
    int Falla(const rt::Error& e);
    Db db_;
    std::string ultimoError_;
};

// The route of a service in SRV for a main host: its own row, else the "default" row
// (any case; a later one wins). False when the host has no usable row; a failed read
// raises its own error.
bool BuscaSrv(const std::string& mainHost, const std::string& servicio, brumet::IBrumetRW& db,
              std::string& host, std::string& workSpace);
// The same route; a failed read answers false with its text in `error`.
bool BuscaRutaSrv(const std::string& mainHost, const std::string& servicio, brumet::IBrumetRW& db,
                  std::string& host, std::string& workSpace, std::string& error);

// ---- The item table set ----------------------------------------------------------------

class CTablasDdt {
  public:
    CTablasDdt(const Db& db, const std::string& iddt, const std::string& nart);
    bool TraeTabla(brumet::IBrumetRW& db, std::string_view tabla, std::string_view clave,
                   const std::string& valor, const std::string& nart, Rs& rs);
    // Writes every set back in the writing order; the transaction is the caller's.
    void Grabar(brumet::IBrumetRW& db);
    // Closes every open set, the empty slots skipped; failures are dropped.
    void Cerrar();
    // Whether the sub-item set holds real sub-items (its first row is not "0000").
    static bool TieneSubitems(const Rs& rs);

    Rs RsArt, RsBnf, RsCpl, RsDvd, RsLqa, RsSbt, RsSrg, RsSvl, RsDsc, RsDcn, RsAfi;
    std::string ErrText;
    // The item's amounts converted into the liquidation currency.
    double MartFobLiq = 0, MartAjuIncLiq = 0, MartAjuDedLiq = 0, MartUnitarLiq = 0, MartFleLiq = 0,
           MartAssLiq = 0;

  private:
    void GrabarTabla(const Rs& rs);
};

// ---- The declaration work set ----------------------------------------------------------

class CDatosDeclaracion {
  public:
    CDatosDeclaracion() = default;
    CDatosDeclaracion(const Db& db, const std::string& iddt, const std::string& nart);
    virtual ~CDatosDeclaracion() = default;
    CDatosDeclaracion(const CDatosDeclaracion&) = default;
    CDatosDeclaracion& operator=(const CDatosDeclaracion&) = default;

    void Carga(const Db& db, const std::string& iddt);
    bool AbreTabla(brumet::IBrumetRW& db, std::string_view tabla, std::string_view clave,
                   const std::string& valor, const std::string& nart, Rs& miembro);
    // Writes every set and the item set back in one transaction; a failure rolls it
    // back and passes on.
    virtual void Graba(brumet::IBrumetRW& db);
    // Closes every open set and the item set's; empty slots skipped, failures dropped.
    void CierraRecordsets();

    Rs DDT, APL, APT, ARL;
    std::shared_ptr<CTablasDdt> Articulos;
    Rs BNF, BNC, BUL, CPL, DEP, DVD, LCF, LGP, LIQ, LIT, LPP, LQA, SBT, SRG, TPR, TRC, CIB, DIB;
    double ImporteFob = 0, ImporteFlete = 0, ImporteSeguro = 0;
    std::string TextoError;

    struct Tabla {
        const char* nombre;
        const char* clave;
        const char* nart;  // "" or "0000"
        Rs CDatosDeclaracion::*miembro;
    };
    static const std::vector<Tabla>& Tablas();

  private:
    void GrabaTabla(const Rs& rs);
};

// ---- The exchange-rate resolver --------------------------------------------------------

class CCotizador {
  public:
    CCotizador(std::string impExp, std::string fechaOfic, std::string aduana, Db db);
    int AgregaALiq(std::string_view monto, std::string moneda);
    int AgregaDesdeLiq(std::string_view monto, std::string moneda);
    // 1 when every entry is resolved, 0 at the first failure (see UltimoError).
    int Cotizar(const std::string& proposito, const std::string& mainHost,
                const std::string& otro = {});
    double ValorConvertido(int indice) const;
    double TasaEn(int indice) const;
    int UltimoError(std::string& texto) const;
    double TasaConocida(const std::string& moneda);
    int ConsultaImpco(const std::string& moneda, const std::string& proposito,
                      const std::string& mainHost, double& tasa);
    int MensajeErr(int numero, std::string& texto);

  private:
    struct Item {
        std::string moneda;
        double monto;
        double tasa;
        bool resuelta;
        bool multiplica;
    };
    bool MonedaLiq(std::string& codigo);
    std::string impExp_, fechaOfic_, aduana_;
    Db db_;
    std::vector<Item> items_;
    std::string textoError_;
    int codError_ = 0;
};

// ---- The engine state ------------------------------------------------------------------

// The rows of a caller's set by item number (the officialisation's comparison).
using OficGrupos = std::unordered_map<std::string, std::vector<std::vector<rt::Variant>>>;

class CPostEngine {
  public:
    CPostEngine() = default;
    CPostEngine(const CPostEngine&) = delete;
    CPostEngine& operator=(const CPostEngine&) = delete;

    // Binds the engine to the declaration (and item) of the running operation.
    int IniciaOperacion(const Db& db, const std::string& iddt, const std::string& nart,
                        const std::string& fechaOper);
    // The item budget behind PresupuestarItem.
    int PresupuestarArticulos(Rs& recDep, double& pBasimp, double& pBasdiv);
    int PresupuestarArticulo(CCotizador& cot, CDatosDeclaracion& decl, const std::string& oficia,
                             CTablasDdt& art, double& pBasimp, double& pBasdiv);
    int ConvertirMontos(CCotizador& cot, CDatosDeclaracion& decl, CTablasDdt& art);
    int CaratulaValida(CDatosDeclaracion& decl);
    int MarcarCaratula(CDatosDeclaracion& decl, int modo);
    // Whether the declaration presents its invoice (1) or not (0); a failed check
    // raises, with its text in MsgBuf.
    int FacturaPresentada(CDatosDeclaracion& decl, const std::string& fecha);
    int StaExigeFactura(const std::string& ista, const std::string& fecha);
    void DocPorDesignacion(int opcion, std::string& codigo);
    int DocPresentadoCaratula(CDatosDeclaracion& decl, const std::string& documento);

    // The liquidation currency's rate in "PES" into TPR.mtprcotiz (a TPR row added when
    // the declaration has none): 1 on success, 0 on failure with MsgBuf written.
    int CargaCotizacionDdt();

    // Due dates: the base date plus the term, in calendar days when the two kinds are
    // equal, else in working days of the office (Sundays and its DHA days skipped). A
    // failed holiday read raises.
    void CalculaVencimiento(const std::string& tipoDia, const std::string& tipoCorrido,
                            const std::string& oficina, const std::string& fechaBase, int dias,
                            std::string& vence);
    int DiasCorridosAduana(const std::string& oficina, const std::string& fechaBase, int n);
    bool EsFeriadoAduana(const std::string& oficina, const std::string& fechaBase, int i);

    // The guarantee line's due date, the suspensive destination type, the motive's own
    // term and the designated document; failures pass on.
    void VencimientoGarantia(const std::string& motivo, const std::string& fechaBase,
                             std::string& vence);
    bool EsSuspensiva(const std::string& ista);
    void VencimientoMotivo(const std::string& si, const std::string& motivo,
                           const std::string& fechaBase, std::string& vence,
                           const std::string& oficina);
    bool EsDocumentoCodDoc(const std::string& documento, const std::string& fecha);

    // The liquidation lines rebuilt from the items' concepts: the old lines are deleted
    // in the set (written with the save) and one line per tax, type and guarantee motive
    // added. 0, 1 when a concept failed, or the error code.
    int GenerarLit(CDatosDeclaracion& decl, const std::string& fecha);
    int AcumularLqaEnLit(const Rs& lit, const Rs& lqa);

    // One guarantee line when the first not-presented document is the designated one;
    // 1 from DocsSinGarantia when no line is needed.
    int AgregaLineaGarantia(const Rs& lit, CDatosDeclaracion& decl, const std::string& fecha);
    int DocsSinGarantia(const std::string& fecha);

    // The liquidation's one header row in LIQ (pending until the save), its totals the
    // LIT balances of the pay and guarantee types. Failures raise, MsgBuf written.
    void GrabarCabeceraLiq(CDatosDeclaracion& decl);
    // The sum of mlitsal over the rows whose clittyp is exactly the code.
    static double SumarSaldoTipo(const Rs& lineas, const std::string& tipo);

    // The payment stage of the finish: balances of the payments in the liquidation
    // currency, applied to the lines of their tax and type, then across compensable
    // taxes; the rest as deposits; RecLit, RecDep; the amounts back in their currencies.
    int ProcesarPagos();
    void CalcularSaldos(CCotizador& cot);
    void AsignarSaldos();
    bool EsTasaCompensable(const std::string& tax);
    void CompensarSaldos();
    int GrabarDepositos();
    int ArmarRecLit();
    // The general budget's finish. 0 on success.
    int FinalizaPresupuestoGral();

    // The general budget's start: status invalidated, lines, guarantee line and
    // benefits rebuilt, the declaration's amounts converted, the declaration's variables
    // published and the declaration saved. 0 on success.
    int IniciaPresupuestoGral();
    // The declaration's FOB, freight and insurance into the liquidation currency: 0, or 1
    // with the resolver's text in MsgBuf.
    int ConvertirMontosDdt(CCotizador& cot);

    // The declaration-level benefits rebuilt as the sums per tax of the items' benefits.
    int ArmaBeneficiosCaratula(CDatosDeclaracion& decl);
    int AcumulaBeneficioCaratula(const Rs& bnfDecl, const Rs& bnfItem);

    // In-memory copies (no connection): every column of the source with its type, size,
    // attributes and exact numbers, and its rows; the balance copy adds SALDO (double,
    // 0 in every row); the structure copy has no rows. 0 on success.
    int CopiarRecordset(const Rs& origen, Rs& destino);
    int CopiarRecordsetSaldo(const Rs& origen, Rs& destino);
    int CopiarEstructura(const Rs& origen, Rs& destino);
    // The empty changed-items set (NART) of the officialisation, in ListaItems.
    void CrearListaItems();
    // The current APT row of the declaration from the current RecSaldo row.
    void CopiarFilaSaldo();
    // Every APT amount from the liquidation currency into its payment's currency: 0, or
    // the resolver's code with its text in MsgBuf.
    int ConvertirPagos(CCotizador& cot);

    // The officialisation's bookkeeping: every line's balance cleared, the changed items
    // listed in ListaItems, each package's declared count and gross weight set to its
    // fulfilled ones and the declaration's totals to their sums, all in one save. 0,
    // 1 when the comparison failed, or the failure's code; nothing stored on failure.
    int RegistrarOficializacion();
    // Lists in ListaItems each item of RecArt whose item, sub-item, cancellation or
    // input rows differ from the stored ones: the number listed, or -1 on failure
    // (MsgBuf written).
    int CompararItems();
    // The end of the officialisation: the declaration's package and weight totals
    // recomputed from its packages and saved. 0, or 1 with MsgBuf written.
    int TotalizarBultos();

    // MsgBuf := texto when it is still empty (999 characters at most).
    void Mensaje(const std::string& texto);
    // The convention for a caught failure: "%ld - %S" for a data-access error (its
    // status returned), else the pending description or string 106 (1 returned).
    int Falla(const std::exception& e);

    VarsPtr RCom, RGen, RArt, RSuf, RVen;
    std::string SrvHost, WorkSpace;
    std::string MsgBuf, MsgText;
    long ErrCode = 0;
    std::string ErrText;
    Rs RecSaldo, RecPago;
    Db Dbo;
    std::unique_ptr<CDatosDeclaracion> Decl;
    std::string FechaOper;
    // The declaration of the running operation.
    std::string Iddt;
    double CotizDolar = 0;
    std::string TekalId;
    Rs RecLit, RecDep, RecArt, RecSbt, RecDcn, RecAfi;
    Rs ListaItems;
    // Raised with the status texts of the running operation.
    std::function<void(const std::string&)> Estado;

  private:
    // The comparison's checks of one item, each true at its first difference.
    bool OficArticuloCambio(const std::string& nart);
    bool OficSubitemsCambio(const std::string& nart, const OficGrupos& subitems);
};

// The query text followed by the condition that a numeric column holds the value:
// " AND col = ?" with the value bound at the column's scale (-1: as it is), or
// " AND col IS NULL" for an empty value. A value that is no number raises.
std::string AgregarCondicionNumerica(const std::string& texto, std::string_view columna,
                                     const rt::Variant& valor, int escala,
                                     std::vector<rt::Variant>& valores);

// ---- The item valuation ----------------------------------------------------------------

class CValorizaItem {
  public:
    CValorizaItem(const Db& db, CDatosDeclaracion* decl, CTablasDdt* art, std::string fecha);
    // Unit value and the item's FOB share of freight, insurance and adjustments.
    void Valoriza(CDatosDeclaracion& decl, CTablasDdt& art);

  private:
    CConsultaRef ref_;
    std::string fecha_;
    CDatosDeclaracion* decl_;
    CTablasDdt* art_;
};

// ---- The tariff-variable builder -------------------------------------------------------

class CArmaVariables {
  public:
    CArmaVariables(const CDatosDeclaracion& decl, Db db, std::string fecha, std::string srvHost,
                   std::string workSpace);
    // Kind 1: the item's five collections; any other kind: the declaration's.
    void Preparar(int tipo, CPostEngine& motor);

    void ArmaArt();
    void ArmaCpl(melquin::IVars& col, bool igual, const std::string& nart);
    void ArmaComItem();
    void ArmaSufItem();
    void ArmaVenItem();
    void ArmaComGral();
    void ArmaSufGral();
    void ArmaVenGral();
    void ArmaRGenItem();
    void ArmaRGenGeneral(CPostEngine& motor);

    void TotalesLiquidacion(std::string& totp, std::string& totg);
    void TotalBeneficios(std::string& totc);
    void SumaBeneficiosItems(std::string& basimp);
    int CodigoTld(const std::string& fecha, std::string& tld);
    int EstadoEsTipo(const std::string& codigo, const std::string& fecha, int tipo);
    int IndicadorMigco(const std::string& fecha, std::string& migco);
    void NaturalezaBultos(std::string& natur);
    int RevisaCertificadoOrigen(const std::string& fecha);
    int HayCertificadoPendiente(const Rs& documentos, const std::string& fecha);
    int EsCertificadoOrigen(const std::string& documento, const std::string& fecha);
    int MultaPlazo(const std::string& fecha, std::string& mplazo);

    // The "%-18.4Lf" text of the unit value (FOB over the quantity, 0 for none).
    static std::string FormatoUnitario(double fob, double cantidad);

    VarsPtr RCom, RGen, RArt, RSuf, RVen;
    CDatosDeclaracion Datos;
    Db Dbo;
    std::string Fecha, SrvHost, WorkSpace;
    long ErrorCodigo = 0;
    std::string ErrorTexto;

  private:
    // The first failure of the run: a data-access error's description and status, else
    // the pending description or string 106; nothing when one is already recorded.
    void Registra(const std::exception& e);
    template <class F>
    void Registrando(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Registra(e);
            throw;
        }
    }
    // The working days of the office after the start, as the late-filing term counts.
    int DiasHabiles(const std::string& oficina, const std::string& desde, int plazo);
};

}  // namespace murvo
