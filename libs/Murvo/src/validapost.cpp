// The ValidaPost control: its properties, the frame of the five operations and the way
// a failure reaches the host.
#include <atomic>
#include <cstdlib>

#include "ado/conntext.h"
#include "brumet/brumet.h"
#include "com/com.h"
#include "engine.h"
#include "rt/text.h"

namespace murvo {

namespace detail {
// Number of ValidaPost objects alive, raised in the constructor and lowered in the destructor. It
// is atomic so that objects made and released on different threads keep the count exact.
std::atomic<long> gVivos{0};
}

namespace {

// Throws the failure as the host sees it, with the thread's error information.
[[noreturn]] void Reporta(long status, const std::string& descripcion) {
    com::SetErrorInfo({descripcion, kProgId, kInterfaceName});
    throw rt::Error(status, kProgId, descripcion);
}

// The connection text without its password.
std::string SinClave(const std::string& conexion) {
    return ado::ConnectionTextWithoutPassword(conexion);
}

// The control keeps the connection text and one engine, and the engine holds the inputs and
// results between calls. Each of the five operations runs through Operacion, which opens a
// data-access object for that call alone. The results stay in motor_ after the connection is
// closed, so the host reads them through the getters once the operation has returned.
class ValidaPost final : public IValidaPost, public com::ISupportErrorInfo {
  public:
    ValidaPost() {
        ++detail::gVivos;
        // The callback holds this object's address, so the object must stay where it was built.
        // The event gets a local copy of the text, which keeps a handler's changes away from the
        // engine's string.
        motor_.Estado = [this](const std::string& texto) {
            std::string t = texto;
            WhenMsgOccurs(t);
        };
    }
    ~ValidaPost() override { --detail::gVivos; }

    bool InterfaceSupportsErrorInfo(std::string_view nombre) const override {
        return nombre == kInterfaceName;
    }

    // The getter strips the password but the setter stores the text whole, and Operacion opens
    // with the stored text. A host that reads this property and writes it back therefore loses the
    // password.
    std::string ConnectionString() const override { return SinClave(conexion_); }
    void SetConnectionString(const std::string& v) override { conexion_ = v; }
    double ContizacionDolar() const override { return motor_.CotizDolar; }
    void SetContizacionDolar(double v) override { motor_.CotizDolar = v; }
    std::string SrvHost() const override { return motor_.SrvHost; }
    void SetSrvHost(const std::string& v) override { motor_.SrvHost = v; }
    std::string WorkSpace() const override { return motor_.WorkSpace; }
    void SetWorkSpace(const std::string& v) override { motor_.WorkSpace = v; }
    std::string TekalId() const override { return motor_.TekalId; }
    void SetTekalId(const std::string& v) override { motor_.TekalId = v; }

    ado::RecordsetPtr RecLit() const override { return Presente(motor_.RecLit); }
    ado::RecordsetPtr RecDep() const override { return Presente(motor_.RecDep); }
    VarsPtr RCom() const override { return Presente(motor_.RCom); }
    VarsPtr RSuf() const override { return Presente(motor_.RSuf); }
    VarsPtr RVen() const override { return Presente(motor_.RVen); }
    VarsPtr RArt() const override { return Presente(motor_.RArt); }
    VarsPtr RGen() const override { return Presente(motor_.RGen); }

    void PresupuestarItem(const std::string& pIddt, const std::string& pNart,
                          const std::string& pFechaOper, double& pBasdiv,
                          double& pBasimp) override {
        Operacion(pIddt, pNart, pFechaOper, kNoDataAccess, [&] {
            // The previous call's set is dropped first, so a worker that fails does not leave
            // another item's rows to be read through RecDep.
            motor_.RecDep.reset();
            double basimp = 0, basdiv = 0;
            const int r = motor_.PresupuestarArticulos(motor_.RecDep, basimp, basdiv);
            // The worker fills local amounts, which reach the host only on result 0; when the
            // worker fails, the host's variables keep their values. Note the order: the worker
            // takes basimp before basdiv, the interface the reverse.
            if (r == 0) {
                pBasdiv = basdiv;
                pBasimp = basimp;
            }
            return r;
        });
    }
    void IniciarPresupuestoGeneral(const std::string& pIddt,
                                   const std::string& pFechaOper) override {
        // An empty item stands for the whole declaration. This operation alone passes
        // kNoDataAccessGeneral, which also changes the text reported when no data-access object
        // can be made.
        Operacion(pIddt, "", pFechaOper, kNoDataAccessGeneral,
                  [&] { return motor_.IniciaPresupuestoGral(); });
    }
    void FinalizaPresupuestoGeneral(const std::string& pIddt,
                                    const std::string& pFechaOper) override {
        Operacion(pIddt, "", pFechaOper, kNoDataAccess,
                  [&] { return motor_.FinalizaPresupuestoGral(); });
    }
    ado::RecordsetPtr OficializarPostEmbarque(const std::string& pIddt,
                                              const std::string& pFechaOper,
                                              const ado::RecordsetPtr& pRecArt,
                                              const ado::RecordsetPtr& pRecSbt,
                                              const ado::RecordsetPtr& pRecDcn,
                                              const ado::RecordsetPtr& pRecAfi) override {
        // The host's sets are placed in the engine before the operation starts, since the worker
        // passes no arguments to RegistrarOficializacion.
        motor_.RecArt = pRecArt;
        motor_.RecSbt = pRecSbt;
        motor_.RecDcn = pRecDcn;
        motor_.RecAfi = pRecAfi;
        Operacion(pIddt, "", pFechaOper, kNoDataAccess, [&] {
            motor_.CrearListaItems();
            return motor_.RegistrarOficializacion();
        });
        // Reached only when Operacion did not throw, so a failed registration hands no list to the
        // host.
        return motor_.ListaItems;
    }
    void FinalizarOficializacion(const std::string& pIddt, const std::string& pFechaOper) override {
        Operacion(pIddt, "", pFechaOper, kNoDataAccess, [&] { return motor_.TotalizarBultos(); });
    }

  private:
    template <class T>
    static T Presente(const T& v) {
        // A result that no operation has filled yet is reported as an error instead of being
        // returned as a null pointer.
        if (!v) Reporta(E_POINTER, "Puntero no válido");
        return v;
    }

    // Steps 1 and 3 to 8 of every operation around its worker.
    template <class F>
    void Operacion(const std::string& iddt, const std::string& nart, const std::string& fecha,
                   long sinAcceso, F&& trabajo) {
        // The buffer becomes the failure's description further down, so a message left by an
        // earlier operation must be gone before this one starts.
        motor_.MsgBuf.clear();
        Db db;
        try {
            // A failed creation ends as a null db, reported below with the caller's own code.
            // Nothing has been opened at that point, so there is nothing to close.
            db = com::Create<brumet::IBrumetRW>(brumet::kProgIdIndependent);
        } catch (const std::exception&) {
            db.reset();
        }
        if (!db) {
            const std::string texto = Cadena(kStrErrorPost);
            motor_.MsgBuf = sinAcceso == kNoDataAccessGeneral ? "1000 - " + texto : texto;
            Reporta(sinAcceso, motor_.MsgBuf);
        }
        // The data layer would open its default database on an empty text.
        if (conexion_.empty())
            Reporta(brumet::kInvalidArgument, "Invalid Argument: no ConnectionString was set");
        // From here on a failure is kept in status and descripcion and thrown only at the end, so
        // that the connection is closed before the host sees the error. Status 0 means success.
        long status = 0;
        std::string descripcion;
        try {
            db->Open(conexion_);
            int r = motor_.IniciaOperacion(db, iddt, nart, fecha);
            // The worker runs only when IniciaOperacion returned 0; otherwise its code is the
            // operation's result.
            if (r == 0) r = trabajo();
            if (r != 0) {
                // The host gets a negative code whatever the sign the engine used: results 3 and
                // -3 both become -3.
                status = -std::labs(static_cast<long>(r));
                descripcion = motor_.MsgBuf.empty() ? Cadena(kStrNoDocumentado) : motor_.MsgBuf;
            }
        } catch (const rt::Error& e) {
            // An error numbered 0 is given kEFail, as a zero status would pass for success at the
            // end.
            status = e.Number() == 0 ? kEFail : e.Number();
            descripcion = e.Description().empty() ? "Unknown Error" : e.Description();
        } catch (const std::exception&) {
            status = kEFail;
            descripcion = TextoPendiente().value_or(Cadena(kStrNoDocumentado));
            motor_.MsgBuf = descripcion;
        }
        // The engine's references to the connection go with it.
        motor_.Dbo.reset();
        // Close runs after success and failure alike. Its own error is reported only when the
        // operation had succeeded, so it does not replace the first failure; exceptions other than
        // rt::Error are dropped here.
        try {
            db->Close();
        } catch (const rt::Error& e) {
            if (status == 0) {
                status = e.Number();
                descripcion = e.Description().empty() ? "Unknown Error" : e.Description();
            }
        } catch (const std::exception&) {
        }
        if (status != 0) Reporta(status, descripcion);
    }

    std::string conexion_;
    mutable CPostEngine motor_;
};

}  // namespace

// The class is local to this file's unnamed namespace, so callers build the control here and hold
// it by its interface.
std::shared_ptr<IValidaPost> CreateValidaPost() {
    return std::make_shared<ValidaPost>();
}

}  // namespace murvo
