/*
 * Builds a filled-in window for the host's tests and offers a recorder for what its controls
 * raise. The controls are made by the member initialisers, in declaration order, and the
 * constructor body then adds the menus and sets captions, items and states. Tests show the form
 * through a QtHost and reach its controls by the public members. EventLog is independent of the
 * form: it hears only the controls passed to Watch.
 */
#pragma once
// A form with a control of every kind the model offers, laid out like a window of
// the program, and a log of the events its controls raise.
#include <string>
#include <vector>

#include "dorquin/dorquin.h"
#include "forms/forms.h"

namespace qtui::test {

// The public references and menu pointers are the tests' handles to the controls; the class itself
// deletes none of them.
class FSample : public forms::Form {
  public:
    // When this body starts, the base Form and all the control references below are already set
    // up, so it can configure them in any order the controls allow.
    FSample() : Form("FSample") {
        SetCaption("VOR Versión 6.5 - 001 ADUANA DE PRUEBA");
        // A test that needs another border changes it before showing the form, as the maximising
        // tests do with Sizable.
        SetBorderStyle(forms::FormBorder::FixedSingle);
        // Goes with the Move below, which places the window itself.
        SetStartUpPosition(forms::StartUpPosition::Manual);

        auto& accion = AddMenu("MnuAccion", "&Acciones");
        // The address of the item is kept while further items are added to the same menu, so Add
        // must return a reference that later calls leave valid.
        mnuConex = &accion.Add("MnuConex", "&Conexión con tarjeta", forms::Shortcut::Parse("F2"));
        mnuDescon = &accion.Add("MnuDescon", "&Desconexión", forms::Shortcut::Parse("Shift+F2"));
        accion.Add("MnuSep1", "-");
        // An item takes items of its own through the same Add, which makes it a submenu:
        // mnuInterGenArchivos sits one level below MnuAccion's own entries.
        auto& inter = accion.Add("MnuInterDesp", "&Interfaz Despachantes");
        mnuGen = &inter.Add("mnuInterGenArchivos", "&Generación de archivos");
        accion.Add("MnuSep2", "-");
        mnuSalir = &accion.Add("MnuSalir", "&Salir", forms::Shortcut::Parse("Ctrl+X"));
        auto& despa = AddMenu("MnuDespa", "&Destinación");
        mnuIng = &despa.Add("MnuIng", "&Ingresar Destinación", forms::Shortcut::Parse("F3"));
        despa.Add("mnuModif", "&Modificar Destinación", forms::Shortcut::Parse("F4"));
        AddMenu("MnuVersion", "&Versión");
        // Leaves one disabled item beside enabled ones; a test that needs it must enable it first.
        mnuDescon->SetEnabled(false);

        SetClientSize(12000, 9000);
        // Width() and Height() are read after the client size is set, so this moves the form to
        // the origin and keeps its size.
        Move({0, 0, Width(), Height()});

        lblIddt.SetCaption("&Identificador:");
        chkUrgente.SetCaption("&Urgente");
        cboAduana.SetStyle(forms::ComboStyle::DropDownList);
        for (const char* a : {"001 BUENOS AIRES", "019 CORDOBA", "073 MENDOZA"})
            cboAduana.AddItem(a);
        fraTipo.SetCaption("Tipo de destinación");
        optImp.SetCaption("Importación");
        optExp.SetCaption("Exportación");
        // The checkbox style is in place before an item is selected below.
        lstTablas.SetStyle(forms::ListBoxStyle::Checkbox);
        for (const char* t : {"ADUANA", "MONEDA", "PAIS", "UNIDAD"}) lstTablas.AddItem(t);
        lstTablas.SetSelected(1, true);
        txtObs.SetMultiLine(true);
        txtObs.SetScrollBars(forms::ScrollBars::Vertical);
        txtObs.SetText("Mercadería en tránsito.\r\nSegunda línea.");

        tabItem.SetTabCaption(0, "&General");
        tabItem.SetTabCaption(1, "&Montos");
        tabItem.SetTabCaption(2, "&Bultos");
        lblPos.SetCaption("Posición:");
        lblMonto.SetCaption("Monto FOB:");
        lblBultos.SetCaption("Sin bultos");

        lvwItems.SetFullRowSelect(true);
        lvwItems.SetGridLines(true);
        lvwItems.AddColumn("Tabla", 1800);
        lvwItems.AddColumn("Estado", 1500);
        lvwItems.AddColumn("Cod", 900, forms::Alignment::Right);
        // std::tuple{...} deduces const char* for each literal whatever its length, so the three
        // rows have one type and can stand in one braced list.
        for (auto [t, e, c] :
             {std::tuple{"ADUANA", "Actualizada", "1"}, std::tuple{"MONEDA", "Pendiente", "2"},
              std::tuple{"PAIS", "Actualizada", "3"}}) {
            forms::ListItem& row = lvwItems.AddItem(t);
            // AddItem fills the first column, so subitem 1 is "Estado" and subitem 2 is "Cod": the
            // first row reads ADUANA, Actualizada, 1.
            row.SetSubItem(1, e);
            row.SetSubItem(2, c);
        }

        lblMensajes.SetCaption("Leyendo el archivo de interfaz...");
        lblMensajes.SetAlignment(forms::Alignment::Center);
        pgrLee.SetValue(40);
        cmdDetener.SetCaption("&Cancelar");

        lblMoneda.SetCaption("Moneda:");
        txtMoneda.SetTypeOfList(dorquin::CK_List::TValuesWithoutDB);
        txtMoneda.SetText("DOL");

        cmdAceptar.SetCaption("&Aceptar");
        // cmdAceptar is the form's default button and cmdCancelar its cancel button. Only
        // cmdCancelar has CausesValidation turned off.
        cmdAceptar.SetDefault(true);
        cmdCancelar.SetCaption("Ca&ncelar");
        cmdCancelar.SetCancel(true);
        cmdCancelar.SetCausesValidation(false);

        // Fields not set here keep the defaults of StatusPanel.
        forms::StatusPanel panel;
        panel.text = "Fecha de Operación NOVRA: 15/12/2026";
        panel.width = 4500;
        panel.autoSizeContents = true;
        stbStatus.SetPanel(1, panel);
        TTele.SetInterval(50);
        // The timer has its interval but stays off, so a test that wants ticks must enable it.
        TTele.SetEnabled(false);
    }

    // Null until the constructor body makes the menus, which is why these are pointers while the
    // controls are references.
    forms::Menu* mnuConex = nullptr;
    forms::Menu* mnuDescon = nullptr;
    forms::Menu* mnuGen = nullptr;
    forms::Menu* mnuSalir = nullptr;
    forms::Menu* mnuIng = nullptr;

    // Rectangles are left, top, width, height: this label ends at 120 + 1400 = 1520, just before
    // txtIddt at 1560.
    forms::Label& lblIddt = Add<forms::Label>("lblIddt", {120, 150, 1400, 255});
    forms::TextBox& txtIddt = Add<forms::TextBox>("txtIddt", {1560, 120, 2400, 315});
    forms::CheckBox& chkUrgente = Add<forms::CheckBox>("chkUrgente", {4200, 120, 1500, 315});
    forms::ComboBox& cboAduana = Add<forms::ComboBox>("cboAduana", {5900, 120, 2700, 315});
    // A container must be declared before its children, because their initialisers use it. Child
    // positions count from the container: optExp ends at 1980 + 1700 = 3680, inside the frame's
    // width of 3840.
    forms::Frame& fraTipo = Add<forms::Frame>("fraTipo", {120, 600, 3840, 1000});
    forms::OptionButton& optImp =
        AddTo<forms::OptionButton>(fraTipo, "optImp", {240, 360, 1600, 285});
    forms::OptionButton& optExp =
        AddTo<forms::OptionButton>(fraTipo, "optExp", {1980, 360, 1700, 285});
    forms::ListBox& lstTablas = Add<forms::ListBox>("lstTablas", {4200, 600, 2200, 1000});
    forms::TextBox& txtObs = Add<forms::TextBox>("txtObs", {6600, 600, 5200, 1000});
    // Must come before the controls placed on its pages. Page numbers match the SetTabCaption
    // indexes, so page 1 is "&Montos". lblPos and lblMonto have the same rectangle but lie on
    // different pages.
    forms::TabStrip& tabItem = Add<forms::TabStrip>("tabItem", {120, 1800, 6300, 2600});
    forms::Label& lblPos = AddToPage<forms::Label>(tabItem, 0, "lblPos", {240, 540, 1300, 255});
    forms::TextBox& txtPosicion =
        AddToPage<forms::TextBox>(tabItem, 0, "txtPosicion", {1600, 510, 2000, 315});
    forms::Label& lblMonto = AddToPage<forms::Label>(tabItem, 1, "lblMonto", {240, 540, 1300, 255});
    forms::TextBox& txtMonto =
        AddToPage<forms::TextBox>(tabItem, 1, "txtMonto", {1600, 510, 2000, 315});
    forms::Label& lblBultos =
        AddToPage<forms::Label>(tabItem, 2, "lblBultos", {240, 540, 2000, 255});
    forms::ListView& lvwItems = Add<forms::ListView>("lvwItems", {6600, 1800, 5200, 2600});
    // Holds the message, the progress bar and its cancel button, so it is declared before them.
    forms::PictureBox& picCancelar = Add<forms::PictureBox>("picCancelar", {120, 4560, 5055, 1815});
    forms::Label& lblMensajes =
        AddTo<forms::Label>(picCancelar, "lblMensajes", {120, 120, 4800, 255});
    forms::ProgressBar& pgrLee =
        AddTo<forms::ProgressBar>(picCancelar, "pgrLee", {120, 480, 4800, 255});
    forms::CommandButton& cmdDetener =
        AddTo<forms::CommandButton>(picCancelar, "cmdDetener", {1800, 1000, 1455, 435});
    forms::Label& lblMoneda = Add<forms::Label>("lblMoneda", {120, 6580, 1400, 255});
    dorquin::Dorquin& txtMoneda = Add<dorquin::Dorquin>("txtMoneda", {1560, 6500, 2880, 420});
    forms::MonthCalendar& calFecha =
        Add<forms::MonthCalendar>("calFecha", {5400, 4560, 3900, 2850});
    forms::Image& imgLogo = Add<forms::Image>("imgLogo", {9600, 4560, 480, 480});
    forms::FileListBox& filePreDesp =
        Add<forms::FileListBox>("filePreDesp", {9600, 5160, 2200, 1200});
    forms::CommandButton& cmdAceptar =
        Add<forms::CommandButton>("cmdAceptar", {9600, 6600, 1095, 435});
    forms::CommandButton& cmdCancelar =
        Add<forms::CommandButton>("cmdCancelar", {10740, 6600, 1095, 435});
    // Spans the bottom of the client area: 8670 + 330 = 9000, and 12000 wide.
    forms::StatusBar& stbStatus = Add<forms::StatusBar>("stbStatus", {0, 8670, 12000, 330});
    // The timer, the dialog and the image list take up no room, hence the empty rectangles, but
    // are added by name like the rest.
    forms::Timer& TTele = Add<forms::Timer>("TTele", {0, 0, 0, 0});
    forms::CommonDialog& Dialogo = Add<forms::CommonDialog>("Dialogo", {0, 0, 0, 0});
    forms::ImageList& imlIconos = Add<forms::ImageList>("imlIconos", {0, 0, 0, 0});
};

// Records the events of controls as "name.Event" lines.
struct EventLog {
    // One list for all the watched controls, in the order the events arrive, so a test can check
    // the order between controls too.
    std::vector<std::string> lines;
    // The handlers keep a pointer to this log, so it must stay at its address and outlive the
    // events of c. The name is copied into each handler; a click on cmdAceptar adds
    // "cmdAceptar.Click".
    void Watch(forms::Control& c) {
        const std::string n = c.Name();
        c.OnGotFocus.Connect([this, n] { lines.push_back(n + ".GotFocus"); });
        c.OnLostFocus.Connect([this, n] { lines.push_back(n + ".LostFocus"); });
        // The flag is passed by reference, as are the key codes below; the log leaves them
        // unchanged, so recording does not alter how an event is handled.
        c.OnValidate.Connect([this, n](bool&) { lines.push_back(n + ".Validate"); });
        c.OnClick.Connect([this, n] { lines.push_back(n + ".Click"); });
        c.OnDblClick.Connect([this, n] { lines.push_back(n + ".DblClick"); });
        c.OnMouseDown.Connect([this, n](int, int, int, int) { lines.push_back(n + ".MouseDown"); });
        c.OnMouseUp.Connect([this, n](int, int, int, int) { lines.push_back(n + ".MouseUp"); });
        c.OnKeyDown.Connect([this, n](int&, int&) { lines.push_back(n + ".KeyDown"); });
        c.OnKeyPress.Connect([this, n](int&) { lines.push_back(n + ".KeyPress"); });
        c.OnKeyUp.Connect([this, n](int&, int&) { lines.push_back(n + ".KeyUp"); });
    }
};

}  // namespace qtui::test
