// Every form of the program opened in the Qt host (offscreen) on the road's workstation:
// each label, caption and button must show its whole text in its box with the font the
// host gives it, and each control must lie inside its container (frame, tab strip, user
// control) or the form's client area, clear of the border its frame or tab strip draws.
// The test lists every finding with the size the text or control needs and the size it
// has; with $TEKAL_SCREENSHOT_DIR set, it saves each form's picture there too
// (form-<form>.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextLayout>
#include <QWidget>

#include "arancel/control.h"
#include "arancel/dialogs.h"
#include "budget/FrmLMan.h"
#include "budget/frmConPosAra.h"
#include "budget/frmPresup.h"
#include "budget/frmPresupGral.h"
#include "budget/frmPresupLQA.h"
#include "certification/FConCtc.h"
#include "certification/FCtcDetalle.h"
#include "certification/FPacOri.h"
#include "certification/FPacOriBus.h"
#include "certification/FPostPac.h"
#include "certification/FTrfDec.h"
#include "certification/frmCtc.h"
#include "core/FMain.h"
#include "core/frmError.h"
#include "core/frmErroresComp.h"
#include "core/frmInputBox.h"
#include "core/frmSplash.h"
#include "core/frmVerErrores.h"
#include "core/frmVersion.h"
#include "core/testing/instalaciones.h"
#include "declaration/FCaratula.h"
#include "declaration/FDdtModelo.h"
#include "declaration/FEligeIddt.h"
#include "declaration/FIngBrutos.h"
#include "declaration/FrmLapi.h"
#include "declaration/frmIC05aIC04.h"
#include "dorquin/fo_day.h"
#include "dorquin/frm_lista.h"
#include "interface/frmRecupASCII_DDT.h"
#include "items/FDescItem.h"
#include "items/FItem.h"
#include "items/frmBatch.h"
#include "items/frmConCodProd.h"
#include "items/frmConTerOrg.h"
#include "items/frmDescrip.h"
#include "items/frmSufijos.h"
#include "operations/frmAnuDdt.h"
#include "operations/frmAvCarga.h"
#include "operations/frmConCupos.h"
#include "operations/frmConsResCupos.h"
#include "operations/frmCruceExpo.h"
#include "operations/frmHistorico.h"
#include "operations/frmIngDbk.h"
#include "operations/frmMercaderia.h"
#include "operations/frmPosiCuit.h"
#include "operations/frmPreDdt.h"
#include "packages/FBultos.h"
#include "packages/FEligeIdso.h"
#include "packages/frmConBultos.h"
#include "pendrix/dialog.h"
#include "postshipment/FPostCar.h"
#include "postshipment/FPostItem.h"
#include "postshipment/fPresupPost.h"
#include "print/frmImpArchivo.h"
#include "print/frmNewImpresion.h"
#include "print/frmPreviewImpresion.h"
#include "qtui/qt_host.h"
#include "rt/decimal.h"
#include "rt/format.h"
#include "retrieval/frmReimpresion.h"
#include "revenue/frmConGtias.h"
#include "revenue/frmConstitGtias.h"
#include "revenue/frmDeposito.h"
#include "revenue/frmDetGar.h"
#include "revenue/frmLiqMan.h"
#include "revenue/frmSubCuenta.h"
#include "server/FConexion.h"
#include "server/FConexionLDAP.h"
#include "server/frmMsgs.h"
#include "server/frmReadMsg.h"
#include "tables/FrmPrgAux.h"
#include "tables/frmTablas.h"
#include "tests/camino.h"
#include "trelvin/card_forms.h"
#include "upload/frmDecOfic.h"

namespace {

using namespace caminotest;

// One thing a person would see as broken.
struct Hallazgo {
    std::string forma;
    std::string control;
    std::string texto;  // what is wrong, with the sizes in pixels
};

std::string Tam(const QSize& s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// A control's name as reported: a part of a user control after the control's name.
std::string NombreDe(const forms::Control& c) {
    std::string n = c.Name();
    if (c.Index() >= 0) n += "(" + std::to_string(c.Index()) + ")";
    const forms::Control* dueno = c.Container();
    if (dueno && dueno->GetKind() == forms::Kind::UserControl) n = NombreDe(*dueno) + "." + n;
    return n;
}

std::string Leyenda(const forms::Control& c) {
    switch (c.GetKind()) {
        case forms::Kind::Label:
            return static_cast<const forms::Label&>(c).Caption();
        case forms::Kind::CommandButton:
            return static_cast<const forms::CommandButton&>(c).Caption();
        case forms::Kind::CheckBox:
            return static_cast<const forms::CheckBox&>(c).Caption();
        case forms::Kind::OptionButton:
            return static_cast<const forms::OptionButton&>(c).Caption();
        case forms::Kind::Frame:
            return static_cast<const forms::Frame&>(c).Caption();
        default:
            return {};
    }
}

// A caption as shown: the access key's "&" gone, "&&" one "&".
QString SinAcceso(const QString& texto) {
    QString out;
    for (int i = 0; i < texto.size(); ++i) {
        if (texto[i] == '&' && i + 1 < texto.size()) ++i;
        out += texto[i];
    }
    return out;
}

// A text wrapped at words in a box of that width, as a label draws it: the width of its
// longest line, and its height down to the lowest ink of its last line (the descent
// below a last line without descenders may be cropped unseen).
QSize EnCaja(const QFont& font, const QString& texto, int ancho) {
    QTextLayout layout(SinAcceso(texto), font);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opcion);
    layout.beginLayout();
    qreal y = 0, w = 0, fondo = 0;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(ancho);
        l.setPosition({0, y});
        const QString t = layout.text().mid(l.textStart(), l.textLength()).trimmed();
        fondo = y + l.ascent() + QFontMetricsF(font).tightBoundingRect(t).bottom();
        w = std::max(w, l.naturalTextWidth());
        y += l.height();
    }
    layout.endLayout();
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(fondo))};
}

// Overflows that are meant, each with its reason. `forma` is the form as reported (""
// for every form); `control` the control as reported, or ".Part" for that part of
// every user control; `cuando`, when given, limits it to the overflow it explains.
struct Excepcion {
    const char* forma;
    const char* control;
    const char* razon;
    bool (*cuando)(const forms::Control&, const QRect& lugar, const QSize& contenedor) = nullptr;
};

bool BotonOculto(const forms::Control& c, const QRect&, const QSize&) {
    const auto* campo = dynamic_cast<const dorquin::Dorquin*>(c.Container());
    return campo && !campo->ButtonVisible();
}

bool UnaFilaMasAbajo(const forms::Control&, const QRect& g, const QSize& en) {
    return g.left() >= 0 && g.right() < en.width() && g.top() >= 0 && g.bottom() == en.height();
}

// Inside its container, over the border only.
bool SobreElBorde(const forms::Control&, const QRect& g, const QSize& en) {
    return QRect(QPoint(0, 0), en).contains(g);
}

const Excepcion kExcepciones[] = {
    {"", ".BotonLista",
     "a hidden list button: the entry field moves it past its right edge, where the field "
     "crops it",
     BotonOculto},
    {"", ".BotonLista",
     "the entry field lays its list button 5 twips below its own top, so the field crops "
     "the button's lowest pixel row where the rounding gives it one",
     UnaFilaMasAbajo},
    {"FConexionLDAP", "Picture1",
     "the window is sized by the original's rule, the viewport's width and 110 twips of "
     "frame, a pixel less than this host's frame takes: the viewport's last column, over the "
     "page, is cropped"},
    {"frmPresupGral", "LvBen", "as laid out: the list reaches the tab strip's right edge",
     SobreElBorde},
    {"frmPresupGral", "LvSubCta", "as laid out: the list reaches the tab strip's right edge",
     SobreElBorde},
    {"frmPresupGral", "LVGar", "as laid out: the list reaches the tab strip's right edge",
     SobreElBorde},
    {"fPresupPost", "LvBen", "as laid out: the list reaches the tab strip's right edge",
     SobreElBorde},
    {"FPostItem", "AcQartde", "as laid out: the field reaches the frame's bottom edge",
     SobreElBorde},
    {"FPostItem widest values", "AcQartde",
     "as laid out: the field reaches the frame's bottom edge", SobreElBorde},
    {"FODay", "Calendario",
     "as designed: the borderless frame crops the month calendar's own edges"},
    {"frmError", "txtDetails",
     "below the collapsed dialog: \"&Detalles >>\" grows the window over it (measured "
     "expanded too)"},
    {"frmNewImpresion", "fraDetalles", "below the collapsed dialog (measured expanded too)"},
    {"frmNewImpresion", "lblTitDesde", "below the collapsed dialog (measured expanded too)"},
    {"frmNewImpresion", "dqnDesde", "below the collapsed dialog (measured expanded too)"},
    {"frmNewImpresion", "lblTitHasta", "below the collapsed dialog (measured expanded too)"},
    {"frmNewImpresion", "dqnHasta", "below the collapsed dialog (measured expanded too)"},
    {"frmNewImpresion", "cmdDesdeHasta", "below the collapsed dialog (measured expanded too)"},
};

bool Excepto(const std::string& forma, const forms::Control& c, const QRect& g, const QSize& en) {
    const std::string nombre = NombreDe(c);
    for (const Excepcion& e : kExcepciones) {
        const std::string control = e.control;
        const bool esEse = control[0] == '.'
                               ? nombre.size() > control.size() && nombre.ends_with(control)
                               : nombre == control;
        if (!esEse || (*e.forma && forma != e.forma)) continue;
        if (!e.cuando || e.cuando(c, g, en)) return true;
    }
    return false;
}

// Measures the texts and places of a shown form's controls, with the widgets' own fonts
// and the style's own margins.
class Medidor {
  public:
    Medidor(qtui::QtHost& qt, std::string forma, std::vector<Hallazgo>& hallazgos)
        : qt_(qt), forma_(std::move(forma)), out_(hallazgos) {}

    void Mide(const forms::Form& f) {
        for (const forms::Control* c : f.Controls()) MideControl(*c);
    }

  private:
    void MideControl(const forms::Control& c) {
        if (QWidget* w = qt_.WidgetOf(c)) {
            Contenido(c, *w);
            Texto(c, *w);
        }
        if (c.GetKind() == forms::Kind::UserControl)
            for (const forms::Control* p : c.Children()) MideControl(*p);
    }

    void Anota(const forms::Control& c, std::string texto) {
        out_.push_back({forma_, NombreDe(c), std::move(texto)});
    }

    // The control's widget lies inside its container's widget (the form's client area
    // for a control placed on the form).
    void Contenido(const forms::Control& c, QWidget& w) {
        QWidget* padre = w.parentWidget();
        if (!padre || w.isWindow()) return;
        const QRect g = w.geometry();
        const std::string donde = c.Container() ? NombreDe(*c.Container()) : "the form";
        const std::string lugar = Tam(g.size()) + " at " + std::to_string(g.x()) + "," +
                                  std::to_string(g.y()) + " in " + Tam(padre->size());
        if (!padre->rect().contains(g)) {
            if (!Excepto(forma_, c, g, padre->size()))
                Anota(c, "reaches outside " + donde + ": " + lugar);
            return;
        }
        const QRect borde = Borde(*padre);
        if (!borde.isNull() && !borde.contains(g) && !Excepto(forma_, c, g, padre->size()))
            Anota(c, "covers the border of " + donde + " (inside " + Tam(borde.size()) + " at " +
                         std::to_string(borde.x()) + "," + std::to_string(borde.y()) +
                         "): " + lugar);
    }

    // What lies inside the border a frame or a tab strip draws (null for none): a
    // control there does not paint over it.
    static QRect Borde(const QWidget& padre) {
        const QRect marco = padre.property("borderRect").toRect();
        if (!marco.isNull()) return marco.adjusted(2, 2, -2, -2);
        if (auto* pagina = padre.findChild<QFrame*>("page", Qt::FindDirectChildrenOnly)) {
            const int f = pagina->frameWidth();
            return pagina->geometry().adjusted(f, f, -f, -f);
        }
        return {};
    }

    void NoCabe(const forms::Control& c, const QString& texto, QSize necesita, QSize tiene) {
        if (necesita.width() <= tiene.width() && necesita.height() <= tiene.height()) return;
        Anota(c,
              "\"" + texto.toStdString() + "\" needs " + Tam(necesita) + " px, has " + Tam(tiene));
    }

    void Texto(const forms::Control& c, QWidget& w) {
        const QFontMetrics fm(w.font());
        QStyle* st = w.style();
        switch (c.GetKind()) {
            case forms::Kind::Label: {
                const QString texto = QString::fromStdString(Leyenda(c));
                if (texto.isEmpty()) return;
                // Drawn at the top of its box, wrapped at words.
                const QRect area = static_cast<QFrame&>(w).contentsRect();
                const QSize envuelto = EnCaja(w.font(), texto, area.width());
                if (envuelto.width() <= area.width() && envuelto.height() <= area.height()) return;
                Anota(c, "\"" + texto.toStdString() + "\" needs " +
                             Tam(EnCaja(w.font(), texto, 1 << 20)) + " px on one line, " +
                             Tam(envuelto) + " wrapped; has " + Tam(area.size()));
                return;
            }
            case forms::Kind::CommandButton: {
                // Inside the button's frame, with the style's margin beside the text.
                auto& b = static_cast<QPushButton&>(w);
                if (b.text().isEmpty()) return;
                QStyleOptionButton o;
                o.initFrom(&b);
                o.text = b.text();
                const QRect area = st->subElementRect(QStyle::SE_PushButtonContents, &o, &b);
                QSize n = fm.size(Qt::TextShowMnemonic, b.text());
                n.rwidth() += st->pixelMetric(QStyle::PM_ButtonMargin, &o, &b);
                if (!b.icon().isNull()) n.rwidth() += b.iconSize().width() + 4;
                NoCabe(c, b.text(), n, area.size());
                return;
            }
            case forms::Kind::CheckBox:
            case forms::Kind::OptionButton: {
                // Beside the indicator.
                auto& b = static_cast<QAbstractButton&>(w);
                if (b.text().isEmpty()) return;
                QStyleOptionButton o;
                o.initFrom(&b);
                o.text = b.text();
                const bool check = c.GetKind() == forms::Kind::CheckBox;
                const QRect area = st->subElementRect(
                    check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &o, &b);
                NoCabe(c, b.text(), fm.size(Qt::TextShowMnemonic, b.text()), area.size());
                return;
            }
            case forms::Kind::Frame: {
                // The caption keeps as much room on the right as it has on the left.
                const QString texto = QString::fromStdString(Leyenda(c));
                const QRect l = w.property("captionRect").toRect();
                if (texto.isEmpty() || l.isNull()) return;
                NoCabe(c, texto, {l.right() + 1 + l.left(), l.height()}, w.size());
                return;
            }
            case forms::Kind::TabStrip: {
                // Every tab in the strip's one row, none behind the scroll arrows.
                auto* bar = w.findChild<QTabBar*>();
                if (!bar || bar->count() == 0) return;
                QStringList tabs;
                for (int i = 0; i < bar->count(); ++i) tabs << bar->tabText(i);
                NoCabe(c, tabs.join(" | "), {bar->tabRect(bar->count() - 1).right() + 1, 0},
                       {bar->width(), 0});
                return;
            }
            default:
                return;
        }
    }

    qtui::QtHost& qt_;
    std::string forma_;
    std::vector<Hallazgo>& out_;
};

// How each form of the program opens: made fresh and shown modally (a dialog of a
// library through its own call); the shown hook runs `prepara` (a form measured in
// another of its states, reported as `vista`), measures it and hides it.
struct Apertura {
    std::string nombre;  // the form's Name
    std::function<void()> abre;
    std::string vista;  // "" for the form as it opens
    std::function<void(forms::Form&)> prepara;
};

template <class T>
Apertura Forma(const std::string& nombre, std::string vista = "",
               std::function<void(forms::Form&)> prepara = {}) {
    return {nombre,
            [] {
                T f;
                f.Show(forms::ShowMode::Modal);
            },
            std::move(vista), std::move(prepara)};
}

// A form made for the form that opens it (its parent, made fresh too).
template <class Padre, class T>
Apertura ConPadre(const std::string& nombre) {
    return {nombre, [] {
                Padre padre;
                T f(padre);
                f.Show(forms::ShowMode::Modal);
            }};
}

std::vector<Apertura> Formas(Puesto& puesto) {
    return {
        Forma<dorquin::FODay>("FODay"),
        Forma<dorquin::frmLista>("frmLista"),
        Forma<trelvin::FIngresTarj>("FIngresTarj"),
        Forma<trelvin::FTarjExt>("FTarjExt"),
        Forma<trelvin::FBienvenido>("FBienvenido"),
        Forma<trelvin::FChkPasswd>("FChkPasswd"),
        {"CSeleccionDlg",
         [] {
             static const std::vector<std::vector<std::string>> filas = {
                 {"1", "8471.30.12.000 - Máquinas portátiles de peso inferior a 10 kg"}};
             arancel::CSeleccionDlg d(nullptr, 0, true, filas);
             d.DoModal();
         }},
        {"CDatoCompDlg",
         [] {
             arancel::CVedidozCtrl c;
             arancel::CDatoCompDlg d(c, "PESO NETO", nullptr);
             d.DoModal();
         },
         "arancel CDatoCompDlg"},
        {"CDatoCompDlg",
         [] {
             forms::Event<bool&, const std::string&, std::string&> ev;
             pendrix::CDatoCompDlg d(ev, "PESO NETO");
             d.DoModal(nullptr);
         },
         "pendrix CDatoCompDlg"},
        Forma<budget::FrmLMan>("FrmLMan"),
        ConPadre<budget::FrmLMan, budget::frmBNF>("frmBNF"),
        ConPadre<budget::FrmLMan, budget::frmDVD>("frmDVD"),
        Forma<budget::frmConPosAra>("frmConPosAra"),
        Forma<budget::frmBenef>("frmBenef"),
        ConPadre<items::FItem, budget::frmPresup>("frmPresup"),
        Forma<budget::frmPresupGral>("frmPresupGral"),
        Forma<budget::frmPresupLQA>("frmPresupLQA"),
        Forma<FConCtc>("FConCtc"),
        Forma<FCtcDetalle>("FCtcDetalle"),
        Forma<certification::FPacOri>("FPacOri"),
        ConPadre<certification::FPacOri, certification::FPacOriBus>("FPacOriBus"),
        Forma<certification::FPostPac>("FPostPac"),
        Forma<certification::FTrfDec>("FTrfDec"),
        Forma<certification::frmCtc>("frmCtc"),
        Forma<frmError>("frmError"),
        Forma<frmError>("frmError", "frmError expanded",
                        [](forms::Form& f) { static_cast<frmError&>(f).cmdDet.UserClick(); }),
        Forma<frmErroresComp>("frmErroresComp"),
        Forma<frmInputBox>("frmInputBox"),
        Forma<frmSplash>("frmSplash"),
        Forma<frmVerErrores>("frmVerErrores"),
        Forma<frmVersion>("frmVersion"),
        Forma<FCaratula>("FCaratula"),
        Forma<declaration::FrmIngMod>("FrmIngMod"),
        Forma<declaration::FDdtModelo>("FDdtModelo"),
        Forma<declaration::FEligeIddt>("FEligeIddt"),
        Forma<FIngBrutos>("FIngBrutos"),
        {"frmLAPI",
         [] {
             declaration::FrmLapi f(true);
             f.Show(forms::ShowMode::Modal);
         }},
        {"frmLAPI2",
         [] {
             declaration::FrmLapi f(false);
             f.Show(forms::ShowMode::Modal);
         }},
        Forma<declaration::frmIC05aIC04>("frmIC05aIC04"),
        Forma<frmRecupASCII_DDT>("frmRecupASCII_DDT"),
        Forma<items::FDescItem>("FDescItem"),
        Forma<items::FItem>("FItem"),
        Forma<items::frmBatch>("frmBatch"),
        Forma<items::frmConCodProd>("frmConCodProd"),
        Forma<items::frmConTerOrg>("frmConTerOrg"),
        Forma<frmDescrip>("frmDescrip"),
        Forma<items::frmSufijos>("frmSufijos"),
        Forma<frmAnuDdt>("frmAnuDdt"),
        Forma<frmAvCarga>("frmAvCarga"),
        Forma<frmConCupos>("frmConCupos"),
        Forma<frmConsResCupos>("frmConsResCupos"),
        Forma<frmCruceExpo>("frmCruceExpo"),
        Forma<frmHistorico>("frmHistorico"),
        Forma<frmIngDbk>("frmIngDbk"),
        Forma<frmMercaderia>("frmMercaderia"),
        Forma<frmPosiCuit>("frmPosiCuit"),
        Forma<frmPreDdt>("frmPreDdt"),
        Forma<packages::FBultos>("FBultos"),
        Forma<packages::FEligeIdso>("FEligeIdso"),
        Forma<packages::frmConBultos>("frmConBultos"),
        Forma<FPostCar>("FPostCar"),
        Forma<FPostItem>("FPostItem"),
        // The FOB frame's values at their columns' widest: 14 whole digits.
        Forma<FPostItem>("FPostItem", "FPostItem widest values",
                         [](forms::Form& f) {
                             auto& p = static_cast<FPostItem&>(f);
                             const std::string importe =
                                 rt::Format(rt::Decimal::Parse("99999999999999.99"), "#,##0.00");
                             for (forms::Label* l :
                                  {&p.LaMartfobDesc, &p.LaMartFleDesc, &p.LaMartAssDesc})
                                 l->SetCaption(importe);
                             p.LaMartunitarDesc.SetCaption(rt::Format(
                                 rt::Decimal::Parse("99999999999999.99999"), "#,##0.00000"));
                         }),
        Forma<fPresupPost>("fPresupPost"),
        Forma<print::frmImpArchivo>("frmImpArchivo"),
        Forma<print::frmNewImpresion>("frmNewImpresion"),
        Forma<print::frmNewImpresion>("frmNewImpresion", "frmNewImpresion expanded",
                                      [](forms::Form& f) {
                                          // One copy, as the print of a declaration
                                          // fills it in.
                                          auto& g = static_cast<print::frmNewImpresion&>(f);
                                          g.dqnCopias.SetText("1");
                                          g.cmdMasInfo.UserClick();
                                      }),
        Forma<print::frmPreviewImpresion>("frmPreviewImpresion"),
        Forma<frmReimpresion>("frmReimpresion"),
        Forma<frmConGtias>("frmConGtias"),
        Forma<frmConstitGtias>("frmConstitGtias"),
        ConPadre<frmConstitGtias, frmDeposito>("frmDeposito"),
        Forma<frmDetGar::Ventana>("frmDetGar"),
        Forma<frmLiqMan>("frmLiqMan"),
        Forma<frmSubCuenta>("frmSubCuenta"),
        Forma<FConexion>("FConexion"),
        {"FConexionLDAP",
         [&puesto] {
             // The logon pages' row of the user's type, with the viewport of the form's
             // layout and no page to open.
             Globales::gTipoUsuario = "T";
             puesto.tdb.Insert("URLTEKAL", {{"curltiptrj", "T"},
                                            {"nbrowseralto", 4500},
                                            {"nbrowserancho", 9015},
                                            {"fdesde", rt::Date(2000, 1, 1)},
                                            {"fhasta", rt::Date(3000, 1, 1)}});
             FConexionLDAP f;
             f.Show(forms::ShowMode::Modal);
         }},
        Forma<frmMsgs>("frmMsgs"),
        Forma<frmReadMsg>("frmReadMsg"),
        Forma<FrmPrgAux>("FrmPrgAux"),
        Forma<frmTablas>("frmTablas"),
        Forma<frmDecOfic>("frmDecOfic"),
        {"FMain", [] { FMain::Principal().Show(forms::ShowMode::Modal); }},
    };
}

class Encaje : public ::testing::Test {
  protected:
    void SetUp() override {
        db = std::make_shared<CDataBase>();
        db->SetOperDate(kFechaOperacion);
        ASSERT_TRUE(db->OpenDB(""));
        Globales::SetDataBase(db);
        // A box a form shows while it opens is answered with its default button.
        qt.SetBoxHook([this](QDialog& d) {
            auto* caja = qobject_cast<QMessageBox*>(&d);
            if (!caja) return d.reject();
            cajas.push_back(abriendo->nombre + ": " + caja->text().toStdString());
            QAbstractButton* b = caja->defaultButton();
            if (!b && !caja->buttons().isEmpty()) b = caja->buttons().front();
            if (b) b->click();
        });
        qt.SetShownHook([this](forms::Form& f) {
            forms::DoEvents();
            if (f.Name() == abriendo->nombre && !medida) {
                medida = true;
                if (abriendo->prepara) {
                    abriendo->prepara(f);
                    forms::DoEvents();
                }
                const std::string vista =
                    abriendo->vista.empty() ? abriendo->nombre : abriendo->vista;
                Medidor(qt, vista, hallazgos).Mide(f);
                // For a person's look: the form's picture, when a folder is given.
                if (const char* dir = std::getenv("TEKAL_SCREENSHOT_DIR"); dir && *dir)
                    qtui::SaveScreenshot(f, std::string(dir) + "/form-" + vista + ".png");
            }
            f.Hide();
        });
    }
    void TearDown() override {
        qt.SetShownHook(nullptr);
        qt.SetBoxHook(nullptr);
        FMain::Reinicia();
        Globales::SetDataBase(nullptr);
    }

    Puesto puesto;
    coretest::PuestoPrueba instalacion;  // the print files' register is this workstation's
    qtui::QtHost qt;
    std::shared_ptr<CDataBase> db;
    const Apertura* abriendo = nullptr;
    bool medida = false;
    std::vector<Hallazgo> hallazgos;
    std::vector<std::string> cajas;
};

TEST_F(Encaje, EveryTextFitsItsControlAndEveryControlItsContainer) {
    std::vector<std::string> sinAbrir;
    const std::vector<Apertura> formas = Formas(puesto);
    for (const Apertura& a : formas) {
        abriendo = &a;
        medida = false;
        try {
            a.abre();
        } catch (const std::exception& e) {
            sinAbrir.push_back(a.nombre + " (" + e.what() + ")");
            continue;
        }
        for (int i = 0; i < 20 && !medida; ++i) forms::DoEvents();
        if (!medida) sinAbrir.push_back(a.nombre);
    }
    std::ostringstream informe;
    for (const Hallazgo& h : hallazgos)
        informe << "\n  " << h.forma << " " << h.control << ": " << h.texto;
    EXPECT_TRUE(hallazgos.empty()) << hallazgos.size() << " findings:" << informe.str();
    std::ostringstream no;
    for (const std::string& s : sinAbrir) no << "\n  " << s;
    for (const std::string& s : cajas) no << "\n  box of " << s;
    EXPECT_TRUE(sinAbrir.empty()) << "not shown:" << no.str();
}

}  // namespace
