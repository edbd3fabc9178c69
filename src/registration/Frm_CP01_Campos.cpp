// The registration window's field behaviours, activity rows, store openings
// and tabs: the window only hands its controls to the rules that live in
// CamposCP01, ControlesCP01, ArrayActividades and AperturasCP01.
#include "registration/Frm_CP01.h"

#include "platform/Grilla.h"
#include "registration/AperturasCP01.h"
#include "registration/ArrayActividades.h"
#include "registration/CamposCP01.h"
#include "registration/ControlesCP01.h"
#include "registration/ModifAct.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {
// Builds the callbacks AperturasCP01 uses to reach back into window v: save the filing without
// printing, load and fill grid 4, write table 4 for a store key, and show or hide the status
// message. Each lambda holds the raw window pointer, so the returned Enlaces must not be kept
// beyond the window's life.
AperturasCP01::Enlaces enlaces(Frm_CP01* v)
{
    AperturasCP01::Enlaces e;
    e.guardarCP01 = [v] { v->GuardarCP01(false); };
    e.cargarTabla4 = [v] { v->Cargar_Tabla4(); };
    e.ponerTabla4 = [v](const XArrayDB& lineas) { v->PonerLineas(4, lineas); };
    e.escribirTabla4 = [v](qlonglong comId) { return v->EscribirTabla(4, comId); };
    e.mostrarMensaje = [v](const QString& t, int ms) { v->MostrarMensaje(t, ms); };
    e.ocultarMensaje = [v] { v->OcultarMensaje(); };
    return e;
}

CamposCP01::EnlacesCombos enlacesCombos(Frm_CP01* v)
{
    CamposCP01::EnlacesCombos e;
    e.personas = [v] { return v->Lab_Personas->text(); };
    e.ponerPersonas = [v](const QString& p) {
        // Only a change that differs ignoring case reaches PonerPersonas: "fisicas" against a
        // shown "FISICAS" leaves the label and what PonerPersonas does untouched.
        if (p.compare(v->Lab_Personas->text(), Qt::CaseInsensitive) != 0) v->PonerPersonas(p);
    };
    e.firma = [v] { return v->OptionResul[0]->text(); };
    e.ponerFirma = [v](const QString& f) { v->PonerOptionResul(0, f); };
    // A copy of the window's descriptions taken when the links are built, so each handler below
    // builds fresh links.
    e.descripcionesTipoDoc = v->DescripcionesTipoDoc;
    return e;
}
} // namespace

bool Frm_CP01::Control_Campos() { return ControlesCP01::Control_Campos(this); }
bool Frm_CP01::Control_Campos_Excluyente() { return ControlesCP01::Control_Campos_Excluyente(this); }

// Fields and combos are prepared before any signal is wired. Grids 1..4 get their handlers, the
// three activity button pairs map to grids 1..3 (index n gives grid n+1), the store-opening pair
// maps to grid 4, and the store buttons map to comercios codes 0 new, 1 save, 2 delete, 3 list
// pick.
void Frm_CP01::conectarCampos()
{
    CamposCP01::PrepararCampos(this);
    CamposCP01::PrepararCombos(this);
    for (int n = 1; n <= 4; ++n) AperturasCP01::ConectarGrilla(GrillaNumero(n), n);
    for (int n = 0; n < 3; ++n) {
        connect(AgregActCom[n], &QPushButton::clicked, this, [this, n] { agregarActividad(n + 1); });
        connect(BorrarActcom[n], &QPushButton::clicked, this, [this, n] { borrarActividad(n + 1); });
    }
    connect(Cmd_ApCom_AgreAct, &QPushButton::clicked, this, [this] { agregarActividad(4); });
    connect(Cmd_ApCom_BorrAct, &QPushButton::clicked, this, [this] { borrarActividad(4); });
    connect(Cmd_Com_Nuevo, &QPushButton::clicked, this, [this] { comercios(0); });
    connect(Cmd_Com_Guardar, &QPushButton::clicked, this, [this] { comercios(1); });
    connect(Cmd_Com_Borrar, &QPushButton::clicked, this, [this] { comercios(2); });
    connect(Lst_Com, &ListaDatos::Elegido, this, [this] { comercios(3); });

    connect(vsIndexTab1, &QTabWidget::currentChanged, this,
            [this](int) { AperturasCP01::vsIndexTab1_TabSwitched(this); });
    connect(vsIndexTab3, &QTabWidget::currentChanged, this, [this](int) { vsIndexTab3_Cambio(); });

    // Combos 0 and 3 react only to a user's pick (activated); combos 100..105 react to every index
    // change, including ones set by code.
    for (int i : {0, 3})
        connect(Combo1(i), qOverload<int>(&QComboBox::activated), this,
                [this, i](int) { CamposCP01::Combo1_Click(this, i, enlacesCombos(this)); });
    for (int i = 100; i <= 105; ++i)
        connect(Combo1(i), qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, i](int) { CamposCP01::Combo1_Click(this, i, enlacesCombos(this)); });
}

// A partial modification shows only its own page, whichever way the user asks for another.
bool Frm_CP01::Tab_Switching(QTabWidget* tabs, int pagina)
{
    // Only vsIndexTab1 is vetted; a switch on any other tab widget is always allowed.
    return tabs != vsIndexTab1 || AperturasCP01::vsIndexTab1_TabSwitching(this, pagina);
}

void Frm_CP01::vsIndexTab3_Cambio()
{
    // Still preparing itself: the first activation enters the page once it is
    // done, when it leaves the page current (Form_Activate).
    if (vsIndexTab3->currentIndex() == 3 && (!DatosCargados || !TapaPict->isHidden() || activando_)) return;
    // AperturasCP01 works on a copy of the three store fields; they are written back afterwards so
    // its changes reach the window.
    AperturasCP01::Estado e{CamposComercio, SQLComercios, ListaComerciosSinLeer};
    AperturasCP01::vsIndexTab3_TabSwitched(this, e, enlaces(this));
    CamposComercio = e.camposComercio;
    SQLComercios = e.sqlComercios;
    ListaComerciosSinLeer = e.listaSinLeer;
}

// Codes: 0 new, 1 save, 4 save keeping the shown store chosen, 2 delete, anything else a list
// pick. Only a save or delete can return true; new and list pick always return false. The store
// state is copied back whatever the outcome.
bool Frm_CP01::comercios(int boton)
{
    AperturasCP01::Estado e{CamposComercio, SQLComercios, ListaComerciosSinLeer};
    const AperturasCP01::Enlaces en = enlaces(this);
    bool hecho = false;
    switch (boton) {
    case 0:
        AperturasCP01::Cmd_Com_Nuevo_Click(this, en);
        break;
    case 1:
    case 4:
        hecho = AperturasCP01::Cmd_Com_Guardar_Click(this, e, en, boton == 4);
        break;
    case 2:
        hecho = AperturasCP01::Cmd_Com_Borrar_Click(this, e, en);
        break;
    default:
        AperturasCP01::Lst_Com_Click(this, e, en);
        break;
    }
    CamposComercio = e.camposComercio;
    SQLComercios = e.sqlComercios;
    ListaComerciosSinLeer = e.listaSinLeer;
    return hecho;
}

void Frm_CP01::agregarActividad(int grilla)
{
    // Ignored while another process is running, like borrarActividad.
    if (MiModulo::Procesando) return;
    // Rows are added only to lines that were read: a save writes the grid whole.
    if (!asegurarLineas(grilla)) return;
    // Only grid 1 passes true; the callback opens ModifAct as a modal picker when the activity
    // needs choosing.
    Actividades::AgregarActividad(ArrayNumero(grilla), grilla == 1, [this] {
        ModifAct picker(this);
        picker.MostrarModal(this);
    });
    // Refresh and then ReBind so the grid shows the added row.
    GrillaNumero(grilla)->Refresh();
    GrillaNumero(grilla)->ReBind();
}

void Frm_CP01::borrarActividad(int grilla)
{
    if (MiModulo::Procesando) return;
    if (!asegurarLineas(grilla)) return;
    // The grid's current bookmark names the row; the grid is rebound only when a row was actually
    // removed.
    if (Actividades::BorrarActividad(ArrayNumero(grilla), GrillaNumero(grilla)->Bookmark()))
        GrillaNumero(grilla)->ReBind();
}

// Dispatches on the control's base name and index; controls of any other family are ignored.
void Frm_CP01::camposGotFocus(QWidget* control)
{
    const QString base = NombreBase(control);
    const int i = IndiceControl(control);
    if (base == QLatin1String("Entero"))
        CamposCP01::Entero_GotFocus(this, i);
    else if (base == QLatin1String("Combo1"))
        CamposCP01::Combo1_GotFocus(this, i);
}

void Frm_CP01::camposLostFocus(QWidget* control)
{
    const QString base = NombreBase(control);
    const int i = IndiceControl(control);
    if (base == QLatin1String("Entero"))
        CamposCP01::Entero_LostFocus(this, i);
    else if (base == QLatin1String("Combo1"))
        CamposCP01::Combo1_LostFocus(this, i);
}

// Returns true in every branch except a Fecha or DiaMes field with an index other than 100, where
// Fecha_Validate decides. A Text1 is rewritten only when trimming changes it: "  ab " becomes
// "ab", "ab" is left alone.
bool Frm_CP01::camposValidate(QWidget* control)
{
    const QString base = NombreBase(control);
    const int i = IndiceControl(control);
    if (base == QLatin1String("Entero")) {
        CamposCP01::Entero_Validate(this, i);
    } else if (base == QLatin1String("Fantasia")) {
        CamposCP01::Fantasia_Validate(this, i);
    } else if (base == QLatin1String("Text1")) {
        if (QLineEdit* t = Text1(i); t && t->text() != t->text().trimmed()) t->setText(t->text().trimmed());
    } else if (base == QLatin1String("Fecha") || base == QLatin1String("DiaMes")) {
        if (i != 100) return CamposCP01::Fecha_Validate(control);
    } else if (base == QLatin1String("Combo1")) {
        const CamposCP01::EnlacesCombos e = enlacesCombos(this);
        CamposCP01::Combo1_Validate(this, i, e);
        // The item the match selected is the person kind, as a pick from the list would make it.
        if ((i == 0 || i == 3) && !Combo1(i)->currentText().isEmpty()) CamposCP01::Combo1_Click(this, i, e);
    }
    return true;
}

// tecla is passed by reference; 13 is Enter. Entero and Fecha/DiaMes let Enter through untouched
// to the base handler, and Fecha_KeyPress may replace the key before Ventana sees it.
void Frm_CP01::Control_KeyPress(QWidget* control, int& tecla)
{
    const QString base = NombreBase(control);
    const int i = IndiceControl(control);
    if (base == QLatin1String("Combo1")) {
        // A key Combo1_KeyPress reports as handled never reaches Ventana; a non-empty match is
        // applied like a pick from the list.
        if (CamposCP01::Combo1_KeyPress(this, i, tecla, enlacesCombos(this))) {
            if (!Combo1(i)->currentText().isEmpty()) CamposCP01::Combo1_Click(this, i, enlacesCombos(this));
            return;
        }
    } else if (base == QLatin1String("Entero")) {
        if (tecla != 13) CamposCP01::Entero_KeyPress(this, i, tecla);
    } else if ((base == QLatin1String("Fecha") || base == QLatin1String("DiaMes")) && tecla != 13) {
        tecla = CamposCP01::Fecha_KeyPress(control, tecla);
    } else if (base == QLatin1String("Option3d1") && tecla == 13) {
        // An option button takes Enter as a move to the next field (Space selects).
        tecla = 0;
        EnviarTab();
        return;
    }
    Ventana::Control_KeyPress(control, tecla);
}
