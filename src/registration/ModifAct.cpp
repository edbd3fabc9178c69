/*
 * A three-step picker for an activity, run as a modal dialog. Step 1 lists the nomenclature and
 * narrows it as the user types. Step 2 lists manufacturers, and is used only when Decidir sends
 * the choice there. Step 3 shows the rate and the minimum for a count, and also shows a second
 * activity when Decidir returned one. Both grids and every step-3 look-up share the one recordset
 * `rs_`, so each query first detaches both grids and closes it. Command6_Click copies the labels
 * into MiModulo::ActividadElegida, but only when the last step-3 look-up (Cargar_Alicuota_Minimos)
 * succeeded.
 */
#include "registration/ModifAct.h"

#include "platform/AnchoTecleo.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "registration/ModifActOption.h"
#include "shell/MiModulo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ReglasActividad;

namespace {
// Makes a button owned by `padre`. Its object name is the control's name, and it gets a tooltip
// only when help text is given.
QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda = QString())
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    if (!ayuda.isEmpty()) b->setToolTip(ayuda);
    return b;
}

QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto = QString())
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

const QString kDesplazamiento = QStringLiteral("Desplazamiento dentro del asistente");
const QString kSalirSin = QStringLiteral("Salir sin incorporar actividades");
const QString kIngrese = QStringLiteral("Ingrese el código o la descripción de la actividad");
} // namespace

// The dialog title is fixed here. Help context 1000 is what Com_Help_Click later opens.
ModifAct::ModifAct(QWidget* padre) : Ventana(padre)
{
    setObjectName(QStringLiteral("ModifAct"));
    setWindowTitle(QStringLiteral("Actividades"));
    SetHelpContextID(1000);
    // Decidir calls this when an activity needs a manufacturing option. ValorAuxiliar is emptied
    // before the option dialog runs, so the answer is whatever that dialog left there, or empty if
    // it left nothing.
    DialogoFabricacion = [this](int codigo, const QString& opcion3) {
        MiModulo::ValorAuxiliar = QString();
        ModifActOption dialogo(this);
        if (!opcion3.isEmpty()) dialogo.PonerOpcion3(opcion3);
        dialogo.setWindowTitle(QStringLiteral("Código de Actividad ") + QString::number(codigo) +
                               QStringLiteral("..."));
        dialogo.MostrarModal(this);
        return MiModulo::ValorAuxiliar;
    };
    construir();
    // Form_Load: no code yet, no fixed rate, page 1 with the whole nomenclature.
    MiModulo::Util().PrepararFormulario(this);
    AlicuotaActividad = -1;
    CodigoActividad = 0;
    vsIndexTab1->setCurrentIndex(0);
    // The tab widget is already on page 0, so setCurrentIndex emits no currentChanged. The handler
    // is called directly so the first grid is filled when the window opens.
    vsIndexTab1_TabSwitched(0);
    // The picker opens on its search box, not on its tabs: what the user
    // types at once looks the activity up.
    MiActividad->setFocus();
}

// The grids are detached before the shared recordset is closed, so neither is left bound to a
// closed source.
ModifAct::~ModifAct()
{
    TDBGrid1->SetDataSource(nullptr);
    TDBGrid2->SetDataSource(nullptr);
    if (rs_.State() == Recordset::adStateOpen) rs_.Close();
}

// Builds the three tab pages, with their buttons and signal connections. The widgets for a second
// activity start hidden; Cargar_Alicuota_Minimos shows them only when CodigoActividad2 is set.
void ModifAct::construir()
{
    auto* lay = new QVBoxLayout(this);
    vsIndexTab1 = new QTabWidget(this);
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    lay->addWidget(vsIndexTab1);

    // Page 1.
    auto* p1 = new QWidget;
    auto* l1 = new QVBoxLayout(p1);
    l1->addWidget(new QLabel(kIngrese, p1));
    MiActividad = new QLineEdit(p1);
    MiActividad->setObjectName(QStringLiteral("MiActividad"));
    l1->addWidget(MiActividad);
    TDBGrid1 = new GrillaEnlazada(p1);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    l1->addWidget(TDBGrid1, 1);
    auto* b1 = new QHBoxLayout;
    Command9 = boton(p1, "Command9", QStringLiteral("&Cargar Act."),
                     QStringLiteral("Cargar todas las actividades disponibles"));
    Com_Help[0] = boton(p1, "Com_Help_0", QStringLiteral("Ayuda"));
    Command2 = boton(p1, "Command2", QStringLiteral("&Cancelar"), kSalirSin);
    Command1 = boton(p1, "Command1", QStringLiteral("&Siguiente"), kDesplazamiento);
    for (QPushButton* b : {Command9, Com_Help[0], Command2, Command1}) b1->addWidget(b);
    l1->addLayout(b1);
    vsIndexTab1->addTab(p1, QStringLiteral("&1) Actividad"));

    // Page 2.
    auto* p2 = new QWidget;
    auto* l2 = new QVBoxLayout(p2);
    l2->addWidget(new QLabel(kIngrese, p2));
    MiFabricante = new QLineEdit(p2);
    MiFabricante->setObjectName(QStringLiteral("MiFabricante"));
    l2->addWidget(MiFabricante);
    TDBGrid2 = new GrillaEnlazada(p2);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    l2->addWidget(TDBGrid2, 1);
    auto* b2 = new QHBoxLayout;
    Com_Help[1] = boton(p2, "Com_Help_1", QStringLiteral("Ayuda"));
    Command4 = boton(p2, "Command4", QStringLiteral("&Cancelar"), kSalirSin);
    Command5 = boton(p2, "Command5", QStringLiteral("&Anterior"));
    Command3 = boton(p2, "Command3", QStringLiteral("&Siguiente"), kDesplazamiento);
    for (QPushButton* b : {Com_Help[1], Command4, Command5, Command3}) b2->addWidget(b);
    l2->addLayout(b2);
    vsIndexTab1->addTab(p2, QStringLiteral("&2) Fabricantes"));

    // Page 3.
    auto* p3 = new QWidget;
    auto* g = new QGridLayout(p3);
    g->addWidget(new QLabel(QStringLiteral("Actividad"), p3), 0, 0);
    Actividad_Codigo = etiqueta(p3, QStringLiteral("Actividad_Codigo"));
    Actividad_Descripcion = etiqueta(p3, QStringLiteral("Actividad_Descripcion"));
    Actividad_Descripcion->setWordWrap(true);
    g->addWidget(Actividad_Codigo, 0, 1);
    g->addWidget(Actividad_Descripcion, 0, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Alicuota"), p3), 1, 0);
    Txt_Alicuota = etiqueta(p3, QStringLiteral("Txt_Alicuota"));
    g->addWidget(Txt_Alicuota, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Mínimo"), p3), 1, 2);
    Txt_Minimo = etiqueta(p3, QStringLiteral("Txt_Minimo"));
    g->addWidget(Txt_Minimo, 1, 3);
    const char* const etiq[3] = {"Actividad", "Alicuota", "Mínimo"};
    for (int i = 0; i < 3; ++i)
        Etiq_2[i] = etiqueta(p3, NombreControl(QStringLiteral("Etiq_2"), i), QString::fromUtf8(etiq[i]));
    Actividad_Codigo_2 = etiqueta(p3, QStringLiteral("Actividad_Codigo_2"));
    Actividad_Descripcion_2 = etiqueta(p3, QStringLiteral("Actividad_Descripcion_2"));
    Actividad_Descripcion_2->setWordWrap(true);
    Txt_Alicuota_2 = etiqueta(p3, QStringLiteral("Txt_Alicuota_2"));
    Txt_Minimo_2 = etiqueta(p3, QStringLiteral("Txt_Minimo_2"));
    g->addWidget(Etiq_2[0], 2, 0);
    g->addWidget(Actividad_Codigo_2, 2, 1);
    g->addWidget(Actividad_Descripcion_2, 2, 2, 1, 3);
    g->addWidget(Etiq_2[1], 3, 0);
    g->addWidget(Txt_Alicuota_2, 3, 1);
    g->addWidget(Etiq_2[2], 3, 2);
    g->addWidget(Txt_Minimo_2, 3, 3);
    CaptionNum = etiqueta(p3, QStringLiteral("CaptionNum"));
    Txt_NumEmp = new QLineEdit(p3);
    Txt_NumEmp->setObjectName(QStringLiteral("Txt_NumEmp"));
    // Five digits, as the registration's grid shows the count; a longer
    // paste is refused whole, since its cut start would be another count.
    FijarAnchoTecleo(Txt_NumEmp, 5);
    MarcarImporte(Txt_NumEmp);
    g->addWidget(CaptionNum, 4, 0, 1, 2);
    g->addWidget(Txt_NumEmp, 4, 2);
    auto* b3 = new QHBoxLayout;
    Com_Help[2] = boton(p3, "Com_Help_2", QStringLiteral("Ayuda"));
    Command7 = boton(p3, "Command7", QStringLiteral("&Cancelar"), kSalirSin);
    Command8 = boton(p3, "Command8", QStringLiteral("&Anterior"), kDesplazamiento);
    Command6 = boton(p3, "Command6", QStringLiteral("&Aceptar"),
                     QStringLiteral("Salir e incorporar la actividad seleccionada"));
    for (QPushButton* b : {Com_Help[2], Command7, Command8, Command6}) b3->addWidget(b);
    g->addLayout(b3, 5, 0, 1, 5);
    // Enter in the count moves on as Tab does, to "&Aceptar": a second
    // Enter accepts the activity (not the help, the first button built).
    setTabOrder(Txt_NumEmp, Command6);
    g->setRowStretch(6, 1);
    vsIndexTab1->addTab(p3, QStringLiteral("&3) Alicuota"));
    for (QWidget* w :
         {static_cast<QWidget*>(Etiq_2[0]), static_cast<QWidget*>(Etiq_2[1]), static_cast<QWidget*>(Etiq_2[2]),
          static_cast<QWidget*>(Actividad_Codigo_2), static_cast<QWidget*>(Actividad_Descripcion_2),
          static_cast<QWidget*>(Txt_Alicuota_2), static_cast<QWidget*>(Txt_Minimo_2)})
        w->setVisible(false);

    for (QPushButton* b : {Command2, Command4, Command7}) {
        // Cancelling must not trigger the count's validation, which would reload the minimums and
        // could show an error box just before the dialog is rejected.
        FijarCausaValidacion(b, false);
        connect(b, &QPushButton::clicked, this, &ModifAct::Cancelar_Click);
    }
    connect(Command5, &QPushButton::clicked, this, &ModifAct::Anterior_Click);
    connect(Command8, &QPushButton::clicked, this, &ModifAct::Anterior_Click);
    for (QPushButton* b : Com_Help) connect(b, &QPushButton::clicked, this, &ModifAct::Com_Help_Click);
    connect(Command1, &QPushButton::clicked, this, &ModifAct::Command1_Click);
    // A double click on a row acts as "&Siguiente" for that grid.
    connect(TDBGrid1, &GrillaEnlazada::DoubleClick, this, &ModifAct::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &ModifAct::Command3_Click);
    connect(TDBGrid2, &GrillaEnlazada::DoubleClick, this, &ModifAct::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &ModifAct::Command6_Click);
    connect(Command9, &QPushButton::clicked, this, &ModifAct::Command9_Click);
    connect(MiActividad, &QLineEdit::textChanged, this, &ModifAct::MiActividad_Change);
    connect(MiFabricante, &QLineEdit::textChanged, this, &ModifAct::MiFabricante_Change);
    connect(vsIndexTab1, &QTabWidget::currentChanged, this, &ModifAct::vsIndexTab1_TabSwitched);
    // The count's validation never refuses. It normalizes the text and reloads the rate and
    // minimum for it.
    AlValidar(Txt_NumEmp, [this] { return txtNumEmpValidate(); });
}

// Detaches both grids and reopens `rs_` with `sql`, then binds only `grilla`. The other grid is
// left without data, which is why Command1_Click and Command3_Click check which grid `rs_` feeds.
// When rows came back, the first row is bookmarked and the name cell (column 1) is made current.
void ModifAct::llenar(GrillaEnlazada* grilla, const QString& sql)
{
    TDBGrid1->SetDataSource(nullptr);
    TDBGrid2->SetDataSource(nullptr);
    if (rs_.State() == Recordset::adStateOpen) rs_.Close();
    // A statement that fails leaves the list without rows and says nothing.
    MiModulo::Datos().AbrirConsulta(sql, rs_);
    grilla->SetDataSource(&rs_);
    anchoNombres(grilla);
    if (rs_.State() == Recordset::adStateOpen && rs_.RecordCount() > 0) {
        grilla->SetBookmark(0);
        grilla->setCurrentIndex(grilla->model()->index(0, 1));
    }
}

void ModifAct::anchoNombres(GrillaEnlazada* grilla)
{
    // Whole activity names: the code column as wide as its codes, the name
    // column takes the rest of the list, and the list asks for the room of the
    // widest name seen so far (the window grows, up to the screen's free
    // width); a name that still does not fit wraps onto more lines.
    if (grilla->model()->columnCount() < 2) return;
    grilla->resizeColumnToContents(0);
    grilla->horizontalHeader()->setStretchLastSection(true);
    grilla->setWordWrap(true);
    const QFontMetrics fm = grilla->fontMetrics();
    // The padding added to each name is twice the focus frame's margin plus one, plus 8 pixels.
    // For example, a 2-pixel margin gives 2*(2+1)+8 = 14 pixels.
    const int margen = 2 * (grilla->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grilla) + 1) + 8;
    int nombre = 0;
    for (int f = 0; f < grilla->model()->rowCount(); ++f)
        nombre = qMax(nombre, fm.horizontalAdvance(grilla->TextoCelda(f, 1)) + margen);
    const int resto = 2 * grilla->frameWidth() + grilla->verticalHeader()->width() + grilla->columnWidth(0) +
        grilla->verticalScrollBar()->sizeHint().width();
    int ancho = qMax(grilla->minimumWidth(), nombre + resto);
    // The width is capped at nine tenths of the screen's free width. For example, 1920 pixels of
    // free width gives 1728; a longer name wraps instead.
    if (QScreen* s = screen()) ancho = qMin(ancho, s->availableGeometry().width() * 9 / 10);
    grilla->setMinimumWidth(ancho);
    grilla->resizeRowsToContents();
}

// Selecting the tab that is already current emits no currentChanged. In that case the handler is
// called directly, so the page is still refilled or its rate reloaded.
void ModifAct::irAPagina(int pagina)
{
    if (vsIndexTab1->currentIndex() == pagina)
        vsIndexTab1_TabSwitched(pagina);
    else
        vsIndexTab1->setCurrentIndex(pagina);
}

// Each step refills when it is entered. Step 1 lists from the last chosen code (0 at first), and
// step 2 lists manufacturers. Step 3 proposes a count of 1 when the box is empty, shows the code,
// and loads the rate and minimum.
void ModifAct::vsIndexTab1_TabSwitched(int pagina)
{
    if (pagina == 0) {
        llenar(TDBGrid1, SqlPagina1(CodigoActividad));
    } else if (pagina == 1) {
        llenar(TDBGrid2, SqlPagina2());
    } else if (pagina == 2) {
        if (Txt_NumEmp->text().isEmpty()) Txt_NumEmp->setText(QStringLiteral("1"));
        // A rate fixed by Decidir is put in place before the look-up. Cargar_Alicuota_Minimos then
        // leaves it alone, and it decides both whether the count shows and whether the minimum is
        // 0.
        if (AlicuotaActividad >= 0) PonerAlicuota(TextoAlicuota(AlicuotaActividad));
        Actividad_Codigo->setText(QString::number(CodigoActividad));
        Cargar_Alicuota_Minimos();
        // However the page was reached (the wizard's step, its tab, Alt+3,
        // Ctrl+Tab), the count it proposes or kept is typed over.
        Txt_NumEmp->setFocus();
        Txt_NumEmp->selectAll();
    }
}

// "&Cargar Act." lists with code 0, whatever activity was chosen before.
void ModifAct::Command9_Click() { llenar(TDBGrid1, SqlPagina1(0)); }

// The shared Procesando flag makes a text change arriving while it is set do nothing. This covers
// changes fired during this fill and changes fired while other code of the module has the flag
// set.
void ModifAct::MiActividad_Change()
{
    if (MiModulo::Procesando) return;
    MiModulo::Procesando = true;
    const QString t = MiModulo::Util().PrepararBusqueda(MiActividad->text(), QStringLiteral("%"));
    llenar(TDBGrid1, SqlBusquedaPagina1(t));
    MiModulo::Procesando = false;
}

// The manufacturer search has no such guard and refills on every change.
void ModifAct::MiFabricante_Change() { llenar(TDBGrid2, SqlBusquedaPagina2(MiFabricante->text())); }

void ModifAct::Command1_Click()
{
    // This returns without a message when `rs_` is closed or empty, or when it currently feeds the
    // other grid, as it does after a step-2 or step-3 look-up.
    if (rs_.State() != Recordset::adStateOpen || rs_.RecordCount() == 0 || TDBGrid1->DataSource() != &rs_) return;
    const QString texto =
        TDBGrid1->Bookmark() >= 0 ? TDBGrid1->TextoCelda(TDBGrid1->Bookmark(), 0).trimmed() : QString();
    if (texto.isEmpty()) {
        Dlg::MsgBox(QStringLiteral("Seleccione una actividad..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    const int codigo = int(VB::Val(texto));
    // The previous choice is cleared before Decidir runs. Decidir may open the manufacturing
    // dialog, and its Decision then replaces all three values.
    CodigoActividad = 0;
    AlicuotaActividad = -1;
    CodigoActividad2.clear();
    const Decision d = Decidir(codigo, DialogoFabricacion, this);
    CodigoActividad = d.codigoActividad;
    AlicuotaActividad = d.alicuota;
    CodigoActividad2 = d.codigo2;
    CaptionNum->setText(d.captionNum);
    // A Decision for page 2 goes to the manufacturers tab (index 1). Any other Decision goes to
    // the rate step (index 2).
    irAPagina(d.pagina == 2 ? 1 : 2);
}

void ModifAct::Command3_Click()
{
    if (rs_.State() != Recordset::adStateOpen || rs_.RecordCount() == 0 || TDBGrid2->DataSource() != &rs_) return;
    // The caption and code are cleared before the selection is read. An empty row then leaves
    // CodigoActividad at 0, and "&Aceptar" refuses it.
    CaptionNum->setText(QString());
    CodigoActividad = 0;
    const QString texto =
        TDBGrid2->Bookmark() >= 0 ? TDBGrid2->TextoCelda(TDBGrid2->Bookmark(), 0).trimmed() : QString();
    if (texto.isEmpty()) {
        Dlg::MsgBox(QStringLiteral("Seleccione una actividad..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    CodigoActividad = int(VB::Val(texto));
    // A manufacturer always gets the employees caption, which drives both the minimum's column and
    // whether the count is shown.
    CaptionNum->setText(CaptionEmpleados());
    irAPagina(2);
}

// A QLabel emits no change signal. The handler is called by hand, and only when the text really
// changes.
void ModifAct::PonerAlicuota(const QString& texto)
{
    const bool cambia = Txt_Alicuota->text() != texto;
    Txt_Alicuota->setText(texto);
    if (cambia) Txt_Alicuota_Change();
}

void ModifAct::Txt_Alicuota_Change()
{
    // Read in the regional format, so that a rate under 1 ("0,5") keeps the count.
    const bool mostrar = MostrarCantidad(Txt_Alicuota->text());
    Txt_NumEmp->setVisible(mostrar);
    CaptionNum->setVisible(mostrar);
}

// Loads the rate, minimum and description for the count shown, into the shared `rs_`. The
// minimum's column depends on the caption and the count. A failed query reports the database
// reason. No rows sets sinActividad_ and shows nothing. Either case sets consultaFallida_, which
// Command6_Click checks.
void ModifAct::Cargar_Alicuota_Minimos()
{
    const QString columna = ColumnaMinimo(CaptionNum->text(), Txt_NumEmp->text());
    TDBGrid1->SetDataSource(nullptr);
    TDBGrid2->SetDataSource(nullptr);
    if (rs_.State() == Recordset::adStateOpen) rs_.Close();
    MiModulo::Datos().AbrirConsulta(SqlPagina3(columna, CodigoActividad), rs_);
    // sinActividad_ is cleared only here, once per load. Both look-ups below can set it again.
    sinActividad_ = false;
    if (rs_.State() != Recordset::adStateOpen) {
        consultaFallida_ = true;
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
    } else if (rs_.RecordCount() == 0) {
        consultaFallida_ = true;
        sinActividad_ = true;
    } else {
        consultaFallida_ = false;
        // The rate is read from the nomenclature only when Decidir fixed none (-1). A fixed rate
        // is kept as it is.
        if (AlicuotaActividad < 0) PonerAlicuota(VB::CStr(rs_.Campo(QStringLiteral("Alicuota"))).trimmed());
        // A rate that reads as zero shows a minimum of "0" rather than the column's value.
        Txt_Minimo->setText(LeerAlicuota(Txt_Alicuota->text()) == 0 ? QStringLiteral("0")
                                                                    : VB::CStr(rs_.Campo(columna)).trimmed());
        Actividad_Descripcion->setText(rs_.Texto(QStringLiteral("Actividad")));
    }

    const bool segunda = !CodigoActividad2.isEmpty();
    for (QWidget* w :
         {static_cast<QWidget*>(Etiq_2[0]), static_cast<QWidget*>(Etiq_2[1]), static_cast<QWidget*>(Etiq_2[2]),
          static_cast<QWidget*>(Actividad_Codigo_2), static_cast<QWidget*>(Actividad_Descripcion_2),
          static_cast<QWidget*>(Txt_Alicuota_2), static_cast<QWidget*>(Txt_Minimo_2)})
        w->setVisible(segunda);
    // Without a second activity, its labels are emptied so Command6_Click cannot take stale
    // values.
    if (!segunda) {
        for (QLabel* l : {Actividad_Codigo_2, Actividad_Descripcion_2, Txt_Alicuota_2, Txt_Minimo_2}) l->clear();
        return;
    }
    // The first activity's values are already in the labels, so `rs_` is reused for the second
    // code.
    rs_.Close();
    MiModulo::Datos().AbrirConsulta(SqlPagina3(columna, VB::Val(CodigoActividad2)), rs_);
    if (rs_.State() != Recordset::adStateOpen) {
        consultaFallida_ = true;
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        return;
    }
    if (rs_.RecordCount() == 0) {
        consultaFallida_ = true;
        sinActividad_ = true;
        return;
    }
    Actividad_Codigo_2->setText(CodigoActividad2);
    Actividad_Descripcion_2->setText(rs_.Texto(QStringLiteral("Actividad")));
    Txt_Alicuota_2->setText(VB::CStr(rs_.Campo(QStringLiteral("Alicuota"))).trimmed());
    // The second activity follows the same zero-rate rule for its minimum, using the same count
    // and column as the first.
    Txt_Minimo_2->setText(LeerAlicuota(Txt_Alicuota_2->text()) == 0 ? QStringLiteral("0")
                                                                    : VB::CStr(rs_.Campo(columna)).trimmed());
}

// Always returns true, so focus can leave the count box. Its side effect is the reload of the
// minimums.
bool ModifAct::txtNumEmpValidate()
{
    Txt_NumEmp->setText(NormalizarCantidad(Txt_NumEmp->text()));
    Cargar_Alicuota_Minimos();
    return true;
}

// Key 13 is Enter, and setting `tecla` to 0 swallows the key. In the count box, any other key is
// passed through TeclaEntero, which can change or drop it.
void ModifAct::Control_KeyPress(QWidget* control, int& tecla)
{
    Ventana::Control_KeyPress(control, tecla);
    // Enter in a search box lists by the text it shows; it presses no button.
    if (tecla == 13 && (control == MiActividad || control == MiFabricante)) {
        tecla = 0;
        if (control == MiActividad)
            MiActividad_Change();
        else
            MiFabricante_Change();
        return;
    }
    if (control != Txt_NumEmp) return;
    if (tecla == 13) {
        tecla = 0;
        EnviarTab();
        return;
    }
    tecla = MiModulo::Util().TeclaEntero(Txt_NumEmp, tecla);
}

// Requires a code above 0 and a step-3 look-up that succeeded for the count now shown.
void ModifAct::Command6_Click()
{
    if (CodigoActividad <= 0) {
        Dlg::MsgBox(QStringLiteral("Seleccione una actividad..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    // The minimum always follows the count shown, however the count was left.
    txtNumEmpValidate();
    // A look-up that failed leaves the labels of an earlier activity: they are
    // not taken. A database error has been reported by the look-up itself; an
    // activity the nomenclature does not hold is reported here.
    if (consultaFallida_) {
        if (sinActividad_)
            Dlg::MsgBox(QStringLiteral("No se encontró la actividad..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    // ActividadElegida takes slots 0 to 4 for the first activity and 5 to 9 for the second. Both
    // activities carry the same count. Slots 5 to 9 are emptied when there is no second activity,
    // so an earlier pick is not returned.
    QString* e = MiModulo::ActividadElegida;
    e[0] = Actividad_Codigo->text();
    e[1] = Actividad_Descripcion->text();
    e[2] = Txt_Alicuota->text();
    e[3] = Txt_NumEmp->text();
    e[4] = Txt_Minimo->text();
    if (CodigoActividad2.isEmpty()) {
        for (int i = 5; i < 10; ++i) e[i].clear();
    } else {
        e[5] = Actividad_Codigo_2->text();
        e[6] = Actividad_Descripcion_2->text();
        e[7] = Txt_Alicuota_2->text();
        e[8] = Txt_NumEmp->text();
        e[9] = Txt_Minimo_2->text();
    }
    accept();
}

void ModifAct::Cancelar_Click() { reject(); }

// Both "&Anterior" buttons go back to step 1, not to the previous step. Step 1 then relists from
// CodigoActividad.
void ModifAct::Anterior_Click() { irAPagina(0); }

void ModifAct::Com_Help_Click() { Ayuda::Mostrar(HelpContextID()); }
