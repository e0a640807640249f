// libFuzzer target: any bytes as an interface file through the structural phases (syntax,
// table order, fields, values, repeated keys) and the error file. A crash, a hang, a
// sanitizer report or an error escaping as another failure than the data layer's is a find.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "declaration/BCompartido.h"
#include "forms/form.h"
#include "forms/host.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/error.h"
#include "testsupport/test_database.h"

namespace {

namespace fs = std::filesystem;

// A host without a user: boxes take their default answer, windows close at once.
class HostSinUsuario : public forms::Host {
  public:
    void FormLoaded(forms::Form&) override {}
    void FormUnloaded(forms::Form&) override {}
    void ShowForm(forms::Form&, forms::Form*) override {}
    void ShowModal(forms::Form& form, forms::Form*) override { form.Unload(); }
    void HideForm(forms::Form&) override {}
    forms::Menu* PopupMenu(forms::Form&, forms::Menu&, std::optional<int>,
                           std::optional<int>) override {
        return nullptr;
    }
    void TimerChanged(forms::Timer&) override {}
    forms::Answer MsgBox(const forms::MsgBoxRequest&) override { return forms::Answer::OK; }
    std::optional<std::string> InputBox(const forms::InputBoxRequest&) override {
        return std::nullopt;
    }
    bool FileDialog(forms::FileDialogRequest&) override { return false; }
    void DoEvents() override {}
    void SetMousePointer(forms::MousePointer p) override { pointer_ = p; }
    forms::MousePointer GetMousePointer() const override { return pointer_; }
    void Beep() override {}
    int ScreenWidth() const override { return 19200; }
    int ScreenHeight() const override { return 12000; }
    double TextWidth(const forms::Font&, std::string_view t) override { return 90.0 * t.size(); }
    double TextHeight(const forms::Font&) override { return 195; }

  private:
    forms::MousePointer pointer_ = forms::MousePointer::Default;
};

struct Entorno {
    testsupport::TestDatabase tdb;  // the Tekal folder and its database, built from db/
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();
    HostSinUsuario host;
    fs::path archivo;
    fs::path errores;

    Entorno() {
        forms::Host::SetCurrent(&host);
        db->SetOperDate("30/12/3000");
        if (!db->OpenDB("")) std::abort();
        Globales::SetDataBase(db);
        later::BCompartido::TextoAntesDeBarra.Install(BCompartido::TextoAntesDeBarra);
        archivo = tdb.Root().Path() / "FUZZ.TXT";
        errores = tdb.Root().Path() / "FUZZ.ERR";
    }
};

Entorno& Env() {
    static Entorno* e = new Entorno();  // lives for the process: libFuzzer exits without unwinding
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Entorno& e = Env();
    {
        std::ofstream out(e.archivo, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LeeArchivo::ReiniciaCorrida();
    LeeArchivo::LiberaErrores();
    ado::RecordsetPtr rs;
    try {
        if (LeeArchivo::VerificaSintaxis(e.archivo.string(), rs) && LeeArchivo::VerificaTablas(rs) &&
            LeeArchivo::VerificaCampos(rs) && LeeArchivo::VerificaDatos(rs))
            LeeArchivo::VerificaRegistros(rs);
        LeeArchivo::GrabaErrores(e.errores.string());
    } catch (const rt::Error&) {
        std::abort();  // the phases record findings; they never raise on a file's content
    }
    return 0;
}
