// The exchange-rate resolver: entries of amounts to convert into or out of the
// liquidation currency, their rates taken from an entry already resolved, 1 for the
// liquidation currency, else one "sd_impco" request per currency.
#include "brumet/brumet.h"
#include "com/com.h"
#include "engine.h"
#include "wendar32/srvbuf.h"

namespace murvo {

// Converts amounts in two phases: callers queue entries and keep the returned index, Cotizar fills
// in the rates, and ValorConvertido then applies them by that index. The shared state is items_,
// which only grows, so an index stays valid; it also serves as the rate cache that TasaConocida
// searches before ConsultaImpco asks the service. Failures are left in codError_ and textoError_,
// to be read through UltimoError once Cotizar has returned 0.
CCotizador::CCotizador(std::string impExp, std::string fechaOfic, std::string aduana, Db db)
    : impExp_(impExp.empty() ? "I" : std::move(impExp)),
      fechaOfic_(std::move(fechaOfic)),
      aduana_(std::move(aduana)),
      db_(std::move(db)) {}

// Commas become points before parsing, so "1234,50" is stored as 1234.5; a text with no leading
// number counts as 0.
int CCotizador::AgregaALiq(std::string_view monto, std::string moneda) {
    items_.push_back(
        {std::move(moneda), NumeroInicial(ConPunto(std::string(monto))), 1.0, false, true});
    return static_cast<int>(items_.size()) - 1;
}

// These entries are divided by their rate: 100 at a rate of 2.5 gives 40 here and 250 through
// AgregaALiq. The rate is -1 until Cotizar replaces it, so convert only afterwards.
int CCotizador::AgregaDesdeLiq(std::string_view monto, std::string moneda) {
    items_.push_back(
        {std::move(moneda), NumeroInicial(ConPunto(std::string(monto))), -1.0, false, false});
    return static_cast<int>(items_.size()) - 1;
}

int CCotizador::Cotizar(const std::string& proposito, const std::string& mainHost,
                        const std::string&) {
    for (Item& item : items_) {
        double x = TasaConocida(item.moneda);
        // -1 is TasaConocida's mark for an unknown rate. Marking each entry resolved as the loop
        // goes lets a later one in the same currency reuse its rate.
        if (x == -1.0 && !ConsultaImpco(item.moneda, proposito, mainHost, x)) return 0;
        item.tasa = x;
        item.resuelta = true;
    }
    return 1;
}

double CCotizador::ValorConvertido(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= items_.size()) return 0;
    const Item& it = items_[static_cast<size_t>(i)];
    return it.multiplica ? it.monto * it.tasa : it.monto / it.tasa;
}

double CCotizador::TasaEn(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= items_.size()) return 0;
    return items_[static_cast<size_t>(i)].tasa;
}

int CCotizador::UltimoError(std::string& texto) const {
    texto = textoError_;
    return codError_;
}

bool CCotizador::MonedaLiq(std::string& codigo) {
    CConsultaRef ref(db_);
    const int r = ref.DameCodigoPtr("DEVLIQ", 1, codigo);
    if (r != 0) {
        codError_ = r;
        textoError_ = ref.UltimoError();
        return false;
    }
    codError_ = 0;
    return true;
}

double CCotizador::TasaConocida(const std::string& moneda) {
    double r = -1;
    for (const Item& it : items_) {
        if (it.resuelta && it.moneda == moneda) {
            r = it.tasa;
            break;
        }
    }
    std::string liq;
    // Checked last, so the liquidation currency gets 1 even when an entry already holds a rate for
    // it.
    if (MonedaLiq(liq) && moneda == liq) r = 1;
    return r;
}

int CCotizador::ConsultaImpco(const std::string& moneda, const std::string& proposito,
                              const std::string& mainHost, double& tasa) {
    std::string host, workSpace, error;
    if (db_) BuscaRutaSrv(mainHost, "sd_impco", *db_, host, workSpace, error);
    try {
        std::shared_ptr<wendar32::ISrvBuf> buf;
        // A creation failure is held back here so that a failed currency lookup is reported first;
        // FaltaPuntero then turns the null buffer into an error for the outer catch.
        try {
            buf = com::Create<wendar32::ISrvBuf>(wendar32::kProgId);
        } catch (const rt::Error&) {
            buf.reset();
        }
        std::string liq;
        if (!MonedaLiq(liq)) return 0;
        if (!buf) FaltaPuntero();
        buf->Clear();
        buf->SetHost(host);
        buf->SetService("sd_impco");
        buf->SetWorkSpace(workSpace);
        // The service receives these by position, 0 to 7 in row 0, so their order and the loop
        // bound must change together.
        const std::string campos[] = {moneda,    liq,     fechaOfic_, "100",
                                      proposito, impExp_, "P",        aduana_};
        for (int16_t i = 0; i < 8; ++i) buf->SetField(0, i, campos[i]);
        buf->Call();
        // A status line without its text field fails as the buffer's own error.
        if (buf->GetField(0, 0) != "OK") {
            textoError_ = buf->GetField(0, 1);
            if (textoError_.empty()) MensajeErr(16, textoError_);
            codError_ = -1;
            return 0;
        }
        // A reply holding just the status line has no row 1 to read a rate from.
        if (buf->MaxLine() == 1) {
            textoError_ = buf->GetField(0, 1);
            if (textoError_.empty()) MensajeErr(15, textoError_);
            codError_ = -1;
            return 0;
        }
        // Read with "." whatever the process's numeric locale; the locale is not touched.
        tasa = NumeroInicial(buf->GetField(1, 1));
        return 1;
    } catch (const rt::Error& e) {
        textoError_ = e.Description();
        codError_ = static_cast<int>(e.Number());
        return 0;
    }
}

int CCotizador::MensajeErr(int numero, std::string& texto) {
    try {
        if (!db_) FaltaPuntero();
        Rs rs = Consulta(*db_, "SELECT mensaje FROM ERR WHERE numero = ?",
                         {rt::Variant(static_cast<int32_t>(numero))});
        if (Vacio(*rs)) {
            texto = "No existe codigo de error en tabla ERR";
            return -1;
        }
        rs->MoveFirst();
        texto = CampoTexto(rs, "MENSAJE");
        return 0;
    } catch (const rt::Error& e) {
        // ConsultaImpco passes textoError_ itself as the output, so a failed read leaves its own
        // description there.
        textoError_ = e.Description();
        return static_cast<int>(e.Number());
    }
}

}  // namespace murvo
