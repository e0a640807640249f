/*
 * Sets up the database, the form's entries and the scripted replies, so that a test only has to
 * open the certification form and act on it. SetUp fills the tables and installs the entries; Abre
 * then opens the form through its entry and runs the test's steps inside the modal call. Calls to
 * the line check and the picker are recorded in controles and modos, while the picker's reply is
 * read from elegido, which a test sets before that step. The static helpers drive the open form,
 * and Filas and Prompts read back the stored rows and the message boxes.
 */
#pragma once
// The certification form opened from its entry in the scripted host, over a declaration
// with two items: "0001" (export documents, ROM mark CCROMIZ) and "0002" (export documents
// without a certificate mark, PAC mark), with stand-ins for the line check, the check
// digit and the picker, which later steps build.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "certification/FPacOri.h"
#include "certification/FPacOriComun.h"
#include "certification/Install.h"
#include "certification/PacOriAcceso.h"
#include "certification/tests/textos_fixture.h"
#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/later/PacOrigen.h"
#include "core/testing/puesto.h"
#include "declaration/BCompartido.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/format.h"

namespace pacoriform {

using certification::FPacOri;

inline constexpr const char* kDecl = "24001IC04000123X";
// A second declaration: its rows must neither show up in the form nor be deleted when kDecl is
// stored.
inline constexpr const char* kOtra = "24001IC04000999Z";
inline constexpr const char* kSistema = "Sistema Informático Novra - Error";

class FormPacOriBase : public iniciotest::Puesto {
  protected:
    using iniciotest::Puesto::Puesto;
    // The order matters: certification::Install fills the entries first and the Instala calls
    // below then replace the line check, the check digit and the picker. With the order reversed
    // the scripted versions would be overwritten.
    void SetUp() override {
        Puesto::SetUp();
        AbreBase("15/03/2024");
        certification::Install();
        Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        Globales::gIddt = kDecl;
        // The text is derived from the number, so a box reading "2002 - Mensaje 2002" proves which
        // ERR row was looked up.
        for (int n : {300, 814, 1022, 2001, 2002, 2135, 9159, 9160, 9164, 9168, 9181, 9182})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // Origin marks: nature, mark name, certification.
        Ptr5("MRCMER", 1, "PA", "CCPAC1", "PAC");
        Ptr5("MRCMER", 2, "RO", "CCROMIZ", "ROM");
        Ptr5("MRCMER", 3, "RC", "CCROMCO", "ROM");
        tdb.Insert(
            "PTR",
            {{"ctpt", "MRCCCM"}, {"aptr", int16_t(1)}, {"cptrnat", "CERTDOC"}, {"cptrori", "1"}});
        Ptr5("CCMLST", 1, "FAC", "Factura", rt::Variant());
        Ptr5("PAYMRC", 1, "221", "PARAGUAY", rt::Variant());
        Ptr5("PAYMRC", 2, "999", "OTRO", rt::Variant());
        // The quantities 10 and 5, both in unit 07, are the totals that the PAC/ROM lines of each
        // item must add up to when the form is accepted.
        Item("0001", "221", "07", 10);
        Item("0002", "999", "07", 5);
        Mrk("0001", "DOCEX", 1);
        Mrk("0001", "CERTDOC", 1);
        Mrk("0001", "CCROMIZ", 1);
        Mrk("0002", "DOCEX", 1);
        Mrk("0002", "CCPAC1", 1);
        // A mark that is present with value 0, for testing that it does not count as a ROM mark.
        Mrk("0002", "CCROMCO", 0);
        // The Argentine identifiers: office 001 and the type IC04 in force.
        tdb.Insert("BUR", {{"CBUR", "001"},
                           {"DBUREFF", rt::Date(2000, 1, 1)},
                           {"DBURFIN", rt::Date(2999, 12, 31)}});
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(2999, 12, 31)},
                           {"CSTAIMPEXP", "I"}});
        // Records the item it is given next to what the form's fields hold at that moment, so a
        // test can see that the fields were filled before the check was asked. It refuses the
        // destination kRechazado and shows no box.
        Instala(later::PacOrigen::ControlesPAC, [this](forms::Form& f, const std::string& item) {
            auto& p = static_cast<FPacOri&>(f);
            controles.push_back(item + "|" + p.acDest.Text() + "|" + p.AcItem.Text() + "|" +
                                p.AcPais.Text());
            return p.acDest.Text() != kRechazado;
        });
        // Depends on the last character alone: "…1237" gives 1 (right digit), "…1236" gives -1
        // (wrong digit), and a letter or an empty text gives 0 (no check digit).
        Instala(later::PacOrigen::CheckPACFmtNovra, [](const std::string& d) -> int16_t {
            const char u = d.empty() ? ' ' : d.back();
            if (u < '0' || u > '9') return 0;
            return u == '7' ? 1 : -1;
        });
        Instala(later::PacOrigen::FPacOriBus, [this](forms::Form&, const std::string& modo) {
            modos.push_back(modo);
            return elegido;
        });
        // Comes last so that boxes shown during the setup are not counted as the test's own.
        host.ClearRecord();
    }
    void TearDown() override {
        later::PacOrigen::FPacOri.Install(nullptr);
        later::PacOrigen::MnuCerPACORI.Install(nullptr);
        Puesto::TearDown();
    }

    void Ptr5(const char* grupo, int opcion, const char* cod, const char* nombre,
              const rt::Variant& obj) {
        tdb.Insert("PTR", {{"ctpt", grupo},
                           {"aptr", int16_t(opcion)},
                           {"cptrnat", cod},
                           {"lptrnat", nombre},
                           {"lptrnatobj", obj}});
    }
    void Item(const char* nart, const char* pais, const char* unidad, int cantidad) {
        tdb.Insert("ART", {{"IDDT", kDecl},
                           {"NART", nart},
                           {"NARTEXT", nart},
                           {"CARTPAYPRC", pais},
                           {"CARTUNTEST", unidad},
                           {"QARTUNTEST", cantidad},
                           {"CARTETA", "V"}});
    }
    void Mrk(const char* nart, const char* marca, int valor) {
        tdb.Insert("MRK", {{"IDDT", kDecl}, {"NART", nart}, {"MARCA", marca}, {"VALOR", valor}});
    }

    // Opens the form through its entry; `pasos` is what the broker does. Returns whether
    // it was still open when they ended (then it is cancelled).
    bool Abre(const std::function<void(FPacOri&)>& pasos) {
        // Stays false if the form is never shown, so a test that expects false should also check
        // an effect of the form.
        bool abierta = false;
        host.OnModal("FPacOri", [&](forms::Form& f) {
            auto& p = static_cast<FPacOri&>(f);
            pasos(p);
            // Read before Cancel is clicked, because Cancel closes the form too and the difference
            // would be lost.
            abierta = p.IsLoaded();
            if (abierta) p.CancelarForm.UserClick();
        });
        // Returns once the modal form has closed, which is why the steps had to be registered with
        // OnModal beforehand.
        later::PacOrigen::FPacOri(principal);
        return abierta;
    }

    static std::vector<std::string> Lineas(const forms::ListView& l) {
        return certificaciontest::Lineas(l);
    }
    // Rows count from 1. An `actual` of 0 leaves the current row as it is.
    static void Selecciona(forms::ListView& l, std::vector<int> filas, int actual = 0) {
        for (int i = 1; i <= l.ItemCount(); ++i) l.Item(i).SetSelected(false);
        for (int i : filas) l.Item(i).SetSelected(true);
        if (actual) l.SetSelectedItem(&l.Item(actual));
        // Selected a second time so that the rows in `filas` end up selected whatever
        // SetSelectedItem did to the selection.
        for (int i : filas) l.Item(i).SetSelected(true);
    }
    static void Documento(FPacOri& f, const std::string& item, const std::string& codigo,
                          const std::string& valor, const std::string& itemDE) {
        f.AcNartext.SetText(item);
        f.AcCodigo.SetText(codigo);
        f.AcValor.SetText(valor);
        f.AcItemDE.SetText(itemDE);
        f.aceptar.UserClick();
    }
    static void Pac(FPacOri& f, const std::string& item, const std::string& destino,
                    const std::string& itemPac, const std::string& pais, const std::string& unidad,
                    const std::string& cantidad) {
        // Unlike Documento, this changes to its own tab first, and only when another one is
        // showing.
        if (f.SSTab1.Tab() != 1) f.SSTab1.UserSelectTab(1);
        f.AcNartextPAC.SetText(item);
        f.acDest.SetText(destino);
        f.AcItem.SetText(itemPac);
        f.AcPais.SetText(pais);
        f.AcUEst.SetText(unidad);
        f.AcCEst.SetText(cantidad);
        f.aceptarPAC.UserClick();
    }
    std::vector<std::string> Prompts() const {
        std::vector<std::string> r;
        for (const auto& b : host.Boxes()) r.push_back(b.prompt);
        return r;
    }
    // Rows of a table of the declaration, columns joined by "|", in stored order.
    std::vector<std::string> Filas(const char* sql) {
        // The statement needs exactly one placeholder, which receives kDecl; the row order is
        // whatever its own ORDER BY gives.
        return certificaciontest::Filas(*tdb.Query(sql, {kDecl}));
    }

    static constexpr const char* kRechazado = "RECHAZADO";
    forms::Form principal{"FMain"};
    std::vector<std::string> controles;
    std::vector<std::string> modos;
    // Read when the picker is called, not when it is installed, so a test may set it at any time
    // before that.
    std::string elegido;
};

// The form's cases of every pacori_form_* file, on both engines (instantiated in
// pacori_form_test.cpp).
class FormPacOri : public testsupport::OnEngine<FormPacOriBase> {};

}  // namespace pacoriform
