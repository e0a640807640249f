#pragma once
// CDataBase: the main program's one gateway to the local database "TekalSQL":
// queries, statements, transactions, stored procedures with an argument list,
// reference rows valid at a date, the parameter-table lookups and the operation date.
//
// Every member that reaches the database raises a failure again with the same number
// and description and the source extended by " - CDataBase.<member>". Values given to
// the reference and parameter lookups travel as bound parameters; the table and column
// names they take come from the program and are checked against the schema.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "farlo/farlo.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace brumet {
class IBrumetRW;
}

class CDataBase {
  public:
    // Command types and record-set types callers pass.
    static constexpr long kCmdText = 1;
    static constexpr long kCmdSP = 4;
    static constexpr long kRsReadOnly = 0;
    static constexpr long kRsReadWrite = 1;

    CDataBase();
    ~CDataBase();
    CDataBase(const CDataBase&) = delete;
    CDataBase& operator=(const CDataBase&) = delete;

    // Opens the connection (the default connection text when pStrConn is empty). A
    // connection the database server lost is opened again with the same text at the next
    // use outside a transaction; inside one every use fails until it is rolled back.
    bool OpenDB(const std::string& pStrConn);
    void Disconnect();
    void BeginTrans();
    void CommitTrans();
    void RollBackTrans();

    // One multi-step write: begins a transaction when none is open, otherwise joins the
    // open one through a savepoint. Confirma() commits (or keeps the joined work in the
    // caller's transaction); leaving the scope without it rolls back what was done here,
    // so a failure leaves the database as it was. Requires an open database; the object
    // must not outlive it.
    class Transaccion {
      public:
        explicit Transaccion(CDataBase& db);
        ~Transaccion();
        Transaccion(const Transaccion&) = delete;
        Transaccion& operator=(const Transaccion&) = delete;
        void Confirma();
        // True when it joined a caller's transaction.
        bool Unida() const { return unida_; }

      private:
        CDataBase& db_;
        bool unida_ = false;
        bool terminada_ = false;
    };
    // Whether a transaction is open on the database.
    bool EnTransaccion() const;

    // Runs a query; pRs receives the record set, open in both cases. True when it has
    // at least one row. args are bound to the "?" markers of pSQL in order.
    bool GetRs(const std::string& pSQL, ado::RecordsetPtr& pRs, long pType = kCmdText,
               long pRsType = kRsReadOnly);
    bool GetRs(const std::string& pSQL, const std::vector<rt::Variant>& args,
               ado::RecordsetPtr& pRs, long pType = kCmdText, long pRsType = kRsReadOnly);

    // Asks for the rows of queries opened next with GetRs (the same text and args), in one
    // round trip on a database server within a broker's action; nothing on the file. A
    // failure is dropped: each query is asked again when it is opened.
    void ReadAhead(const std::vector<ado::Connection::Query>& queries);

    // The SQL expression of a date: an empty date becomes the operation date and an
    // eight-character "yyyymmdd" becomes "dd/mm/yyyy", both written back. A text that
    // is no date raises type mismatch (13).
    std::string DBDate(std::string& pDate);

    const std::string& OperDate() const { return operDate_; }
    void SetOperDate(std::string date) { operDate_ = std::move(date); }

    // Stored procedures, called after ClearParamSP and the AddParamSP of the return
    // value ("RETURN_VALUE", 3, 4, 0) and of each argument in the procedure's order.
    bool ExecSP(const std::string& pSP);
    ado::RecordsetPtr ExecSPRs(const std::string& pSP);
    void AddParamSP(const std::string& pName, long pType, long pDirection, long pSize,
                    const rt::Variant& pValue);
    void ClearParamSP();
    // The argument list as it stands (what the next procedure call passes).
    const ado::Parameters& Params() const { return *gParams; }

    // Parameter-table lookups.
    std::string NatLNat(const std::string& pCtpt, const std::string& pCptrnat);
    int16_t NatPtr(const std::string& pCtpt, const std::string& pCptrnat);
    std::string PtrCNat(const std::string& pCtpt, int16_t pAptr);
    std::string PtrLNat(const std::string& pCtpt, int16_t pAptr);
    std::string PtrNat(const std::string& pCtpt, int16_t pAptr, std::string& pCptrnat);

    // "Driver={SQL SERVER};Server=…;Database=…; UID=…;PWD=…;" with the defaults for
    // empty parts: the settings' server or "(local)", "TekalSQL", "TEKAL" and the
    // installation's database password, each value in braces where it holds ";", a brace
    // or blanks at its ends. On a database server "ServerCA=…;" after it (the office's
    // authority, CertificadoDeLaOficina()), or "Encrypt=no;" when the settings opt out
    // (kTlsSetting kTlsSinVerificar), then "WSID=…;": the installation identifier
    // (IdentificadorDelPuesto()), which the data layer holds on the server while this
    // workstation is connected and refuses to a second one (or when empty).
    std::string GetSConnectAdo(const std::string& pServer, const std::string& pBase,
                               const std::string& pUser, const std::string& pPass);
    // The database server of the settings; "" on any failure.
    std::string GetServer();

    bool ExecuteSQL(const std::string& pSQL);
    bool ExecuteSQL(const std::string& pSQL, const std::vector<rt::Variant>& args);
    // The same, the values moved into the command's parameters (writes of many rows).
    bool ExecuteSQL(const std::string& pSQL, std::vector<rt::Variant>&& args);

    // Adds the row unless the table has one with the same key: one statement
    // (INSERT … SELECT … WHERE NOT EXISTS), so that of two workstations adding the same new
    // row at once neither fails and the first one's row stays. `clave` gives the key
    // columns and their values, `otros` the other columns written. True when this call
    // added the row. The names are checked against the schema.
    using Columnas = std::vector<std::pair<std::string, rt::Variant>>;
    bool InsertaSiFalta(const std::string& tabla, const Columnas& clave,
                        const Columnas& otros = {});

    ado::ConnectionPtr Connection();

    // The rows of a reference table whose key equals the value and whose validity range
    // holds the date (from inclusive, to exclusive). pDate as in DBDate.
    bool ValidaRef(const std::string& pTable, const std::string& pField,
                   const std::string& pFieldValue, std::string& pDate, const std::string& pDateIni,
                   const std::string& pDateEnd, ado::RecordsetPtr& pRs);
    bool ValidaRefCompuestos(const std::string& pTable, const std::string& pField1,
                             const std::string& pFieldValue1, const std::string& pField2,
                             const std::string& pFieldValue2, std::string& pDate,
                             const std::string& pDateIni, const std::string& pDateEnd,
                             ado::RecordsetPtr& pRs);
    bool ValidaRefSimple(const std::string& pTable, const std::string& pField,
                         const std::string& pFieldValue, std::string& pDate,
                         const std::string& pDateIni, const std::string& pDateEnd);

    // The table's and the column's names as the schema spells them; raises "invalid
    // object name" or "invalid column name" when there is none. The names a member
    // builds into SQL pass here first, so they can never carry SQL of their own.
    std::pair<std::string, std::string> RequireColumn(const std::string& table,
                                                      const std::string& column);

    // The settings value that holds the database password.
    static constexpr const char* kPasswordSetting = "DBPWD";
    // The settings value that lets a workstation on a trusted network opt out of the
    // server's proof: kTlsSinVerificar (in any case, blanks around it ignored) takes any
    // server that answers at SRV, TLS when it offers it; any other value, empty by
    // default, has the server prove who it is by TLS with a certificate of the office's
    // authority (kCaSetting) and takes the password only in SCRAM bound to that channel.
    static constexpr const char* kTlsSetting = "DBTLS";
    static constexpr const char* kTlsSinVerificar = "trusted-network";
    // The settings value naming the office's authority's certificate file, a name in the
    // Tekal folder or a full path; empty: kCaArchivo in the Tekal folder.
    static constexpr const char* kCaSetting = "DBCA";
    static constexpr const char* kCaArchivo = "office-ca.crt";
    // The settings value holding the installation identifier.
    static constexpr const char* kIdSetting = farlo::kValueTekalId;
    // The installation identifier the work tables and locks are keyed by: the connection
    // client's once the main window installed it, else the setting kIdSetting it reads.
    static std::string IdentificadorDelPuesto();
    // The authority's certificate file the settings name, as a full path.
    static std::string CertificadoDeLaOficina();
    // What the broker is told to check after an open of the database failed with `desc`
    // (" Revise …", in Spanish, naming the setting); "" when there is nothing to add or
    // the text says it already.
    static std::string PistaDeConexion(const std::string& desc);
    // Whether `e` is the database server's out of reach, lost or refusing the workstation
    // (an error PistaDeConexion has a hint for, or one that carries it already): no answer
    // of a query, to be shown as it is rather than read as one.
    static bool SinServidor(const rt::Error& e);
    // Whether `e` is no fault of the data: the server out of reach or lost (SinServidor), or
    // a transaction that could not get its locks (a deadlock's victim, a wait timed out).
    // What began is rolled back; the gesture's box tells it and the next try may store.
    static bool FallaPasajera(const rt::Error& e);
    // Whether `e` is a transaction that could not get its locks (part of FallaPasajera), or,
    // on a database server, a row it read to write that another workstation changed first.
    static bool SinBloqueos(const rt::Error& e);
    // Inside a transaction: the lock by name `nombre` (its row of BLQ, added when missing),
    // held to the end of the transaction; another workstation taking it meanwhile waits.
    void BloqueaNombre(const std::string& nombre);
    // What the program owes the database (the delete of a copy that could not be done): once
    // it is owed (Debe), the first use that succeeds with no transaction open (or the commit
    // that ends one) runs it, on this object, before that use returns, and so does each such
    // use after it while the action answers true (still owed): it is tried again each time
    // the database answers, whatever made it fail. Nothing owed costs nothing. It must trap
    // its own failures (one that escapes keeps it owed). nullptr for nothing; one for the
    // program.
    static void AlVolver(std::function<bool()> accion);
    // The AlVolver action is owed.
    static void Debe();
    // What the broker is told to check for a failure whose text is `desc`: the hint the text
    // holds already (from its " Revise " or " Se perdió " on), else PistaDeConexion's; ""
    // for none.
    static std::string PistaDe(const std::string& desc);

  private:
    ado::RecordsetPtr Lookup(const char* sp, const std::string& ctpt, const char* argName,
                             const rt::Variant& arg);
    // A lookup whose answer is the first column as text; "" for no row.
    std::string LookupText(const char* sp, const char* member, const std::string& ctpt,
                           const char* argName, const rt::Variant& arg);
    bool ValidaRefDonde(const char* member, const std::string& pTable,
                        const std::vector<std::pair<std::string, std::string>>& keys,
                        std::string& pDate, const std::string& pDateIni,
                        const std::string& pDateEnd, ado::RecordsetPtr& pRs);

    bool Abre(const std::string& text);
    // Runs a step on the connection: a connection lost earlier is opened again first when
    // no transaction is open, and a loss is noted.
    template <class F>
    auto Conectado(F&& f) -> decltype(f());

    // The data-access operations every member goes through.
    ado::RecordsetPtr GetRecordSet(const std::string& sql, const ado::ParametersPtr& args,
                                   long type, long rsType);
    long Execute(const std::string& sql, const ado::ParametersPtr& args, long type);
    std::string Column(const std::string& table, const std::string& column);

    std::shared_ptr<brumet::IBrumetRW> gDB;
    ado::ParametersPtr gParams;
    std::string operDate_;
    std::string texto_;       // the connection text of the last OpenDB
    bool perdida_ = false;    // the database server lost the connection
    bool volviendo_ = false;  // the AlVolver action runs
    // Once the database answers, the AlVolver action when it is owed.
    void Vuelve();
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> names_;
};

namespace Globales {
// The program's one database object; start-up installs it.
void SetDataBase(std::shared_ptr<CDataBase> db);
// The installed database object; raises 91 (object variable not set) when none is.
CDataBase& DataBase();
bool HasDataBase();
}  // namespace Globales
