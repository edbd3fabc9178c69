/*
 * Lets the user pick, for one taxpayer, the CP01 filing to work on, and opens the registration
 * window on it. Three pages (kinds, person kind and stored filings) sit in a tab widget whose bar
 * is hidden, so only "Previo" and "Próximo" change pages. Cmd_Prox_Click reads the kind of the
 * taxpayer's latest filing, and CP01::DecidirTramite then chooses whether to list the filings,
 * refuse, ask the person kind or start from the latest filing. The hidden CP01_ID label is the
 * shared choice: the list, its row changes, quitarFilas and the "Próximo" paths write it, and
 * tramiteParaActuar and abrirRegistro read it. listaSinLeer_ marks a list that a failed re-read
 * left trimmed by hand, and it makes the next action on a filing read the list again first.
 */
#include "registration/Frm_CP01Menu.h"

#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/FilaGuardada.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "registration/Frm_CP01.h"
#include "registration/ReglasCP01.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Joins the lines of the message boxes of the delete path.
const QString CrLf = QStringLiteral("\r\n");
// These numbers must follow the order of the addTab calls below: kinds, then person kind, then
// list.
enum { PaginaTramites = 0, PaginaPersonas = 1, PaginaListado = 2 };
// Every cell of a row carries the filing id, its kind caption and the taxpayer name under these
// roles; the code reads them back from column 0.
enum { ColId = Qt::UserRole, ColTramite = Qt::UserRole + 1, ColNombre = Qt::UserRole + 2 };

// Turns TrigerIngreso (the query's CP01_FechaPres * 1) into display text; an invalid, null or
// empty value gives "". int() drops the fraction first, so 45000.75 is formatted as serial 45000.
QString fechaIngreso(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || VB::CStr(v).isEmpty()) return QString();
    const double serie = v.toDouble();
    return VB::Format(QVariant(VB::FechaDeSerial(int(serie))), QStringLiteral("General Date"));
}
} // namespace

Frm_CP01Menu::Frm_CP01Menu(qlonglong cmdId, const QString& contribuyente, QWidget* padre)
    : Ventana(padre), cmdId_(cmdId), contribuyente_(contribuyente)
{
    setObjectName(QStringLiteral("Frm_CP01Menu"));
    // The same help context as Com_Help_Click.
    SetHelpContextID(690);
    auto* raiz = new QVBoxLayout(this);

    vsIndexTab1 = new QTabWidget(this);
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    // The buttons choose the page: the tabs are hidden and take no focus (the
    // window's keys would otherwise go to a bar nobody sees).
    vsIndexTab1->tabBar()->hide();
    vsIndexTab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    vsIndexTab1->setFocusPolicy(Qt::NoFocus);
    raiz->addWidget(vsIndexTab1, 1);

    // Kinds.
    auto* pag0 = new QWidget;
    auto* l0 = new QVBoxLayout(pag0);
    auto* marco = new QGroupBox(QStringLiteral("Seleccione el tipo de trámite que necesita realizar"), pag0);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto* lm = new QVBoxLayout(marco);
    // Seven options: i 0..5 are the kinds with those indexes, and i 6 is the list option, whose
    // caption and object name use CP01::kOpcionListado rather than 6. The internal-use note goes
    // just above it.
    for (int i = 0; i < 7; ++i) {
        const int indice = i < 6 ? i : CP01::kOpcionListado;
        Option1[i] = new QRadioButton(CP01::CaptionTramite(indice), marco);
        Option1[i]->setObjectName(NombreControl(QStringLiteral("Option1"), indice));
        if (i == 6) {
            auto* nota = new QLabel(QStringLiteral("Solo uso interno del contribuyente"), marco);
            nota->setObjectName(QStringLiteral("Label_Interno"));
            lm->addSpacing(8);
            lm->addWidget(nota);
        }
        lm->addWidget(Option1[i]);
    }
    // The first kind starts checked; its caption is also what the person page and the delete path
    // compare with to recognise an Inscripción.
    Option1[0]->setChecked(true);
    l0->addWidget(marco);
    l0->addStretch();
    vsIndexTab1->addTab(pag0, QStringLiteral("Trámite"));

    // Person kind of an Inscripción.
    auto* pag1 = new QWidget;
    auto* l1 = new QVBoxLayout(pag1);
    auto* marcoP = new QGroupBox(QStringLiteral("Inscripción"), pag1);
    marcoP->setObjectName(QStringLiteral("Frame2"));
    auto* lp = new QVBoxLayout(marcoP);
    Personas[0] = new QRadioButton(QStringLiteral("Personas Físicas"), marcoP);
    Personas[1] = new QRadioButton(QStringLiteral("Personas Jurídicas"), marcoP);
    for (int i = 0; i < 2; ++i) {
        Personas[i]->setObjectName(NombreControl(QStringLiteral("Personas"), i));
        lp->addWidget(Personas[i]);
    }
    Personas[0]->setChecked(true);
    l1->addWidget(marcoP);
    l1->addStretch();
    vsIndexTab1->addTab(pag1, QStringLiteral("Personas"));

    // The stored filings.
    auto* pag2 = new QWidget;
    auto* l2 = new QVBoxLayout(pag2);
    // Four read-only columns with one whole row selected at a time; the row identity lives in the
    // item data roles, not in the text.
    TDBGrid1 = new QTableWidget(0, 4, pag2);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Contribuyente"), QStringLiteral("Tramite"),
                                         QStringLiteral("Ingreso"), QStringLiteral("Nombre Fantasía")});
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->setTabKeyNavigation(false); // a list: Tab goes on to the next control, the arrows choose the row
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->setColumnWidth(0, 220);
    TDBGrid1->setColumnWidth(1, 200);
    TDBGrid1->setColumnWidth(2, 110);
    l2->addWidget(TDBGrid1, 1);
    auto* lb = new QHBoxLayout;
    Cmd_ModTram = new QPushButton(QStringLiteral("&Modificar/Imprimir el trámite selecc."), pag2);
    Cmd_ModTram->setObjectName(QStringLiteral("Cmd_ModTram"));
    Cmd_BorrarTramite = new QPushButton(QStringLiteral("&Borrar el trámite seleccionado..."), pag2);
    Cmd_BorrarTramite->setObjectName(QStringLiteral("Cmd_BorrarTramite"));
    lb->addWidget(Cmd_ModTram);
    lb->addWidget(Cmd_BorrarTramite);
    lb->addStretch();
    l2->addLayout(lb);
    vsIndexTab1->addTab(pag2, QStringLiteral("Listado"));

    // Holds the id of the chosen filing as text; "" means none chosen, or a new filing on the
    // person path.
    CP01_ID = new QLabel(this);
    CP01_ID->setObjectName(QStringLiteral("CP01_ID"));
    CP01_ID->hide();

    auto* botones = new QHBoxLayout;
    Com_Help = new QPushButton(QStringLiteral("&Ayuda"), this);
    Com_Help->setObjectName(QStringLiteral("Com_Help"));
    Cmd_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    Cmd_Cancelar->setObjectName(QStringLiteral("Cmd_Cancelar"));
    FijarCausaValidacion(Cmd_Cancelar, false);
    Cmd_Previo = new QPushButton(QStringLiteral("Previo"), this);
    Cmd_Previo->setObjectName(QStringLiteral("Cmd_Previo"));
    Cmd_Prox = new QPushButton(QStringLiteral("Próximo"), this);
    Cmd_Prox->setObjectName(QStringLiteral("Cmd_Prox"));
    botones->addWidget(Com_Help);
    botones->addStretch();
    botones->addWidget(Cmd_Previo);
    botones->addWidget(Cmd_Prox);
    botones->addWidget(Cmd_Cancelar);
    raiz->addLayout(botones);

    connect(Cmd_Prox, &QPushButton::clicked, this, &Frm_CP01Menu::Cmd_Prox_Click);
    connect(Cmd_Previo, &QPushButton::clicked, this, &Frm_CP01Menu::Cmd_Previo_Click);
    connect(Cmd_ModTram, &QPushButton::clicked, this, &Frm_CP01Menu::Cmd_ModTram_Click);
    connect(Cmd_BorrarTramite, &QPushButton::clicked, this, &Frm_CP01Menu::Cmd_BorrarTramite_Click);
    connect(Cmd_Cancelar, &QPushButton::clicked, this, &Frm_CP01Menu::Cmd_Cancelar_Click);
    connect(Com_Help, &QPushButton::clicked, this, &Frm_CP01Menu::Com_Help_Click);
    // Only a change of row updates CP01_ID; moving between columns of the same row does nothing.
    connect(TDBGrid1, &QTableWidget::currentCellChanged, this, [this](int fila, int, int filaAnterior, int) {
        if (fila != filaAnterior) TDBGrid1_RowChanged();
    });

    // Tab goes through the page's choice, then the buttons from left to right
    // ("Previo", "Próximo", "Cancelar") and on to "Ayuda".
    QWidget* orden[] = {Option1[0], Option1[1], Option1[2], Option1[3], Option1[4], Option1[5], Option1[6],
                        Personas[0], Personas[1], TDBGrid1, Cmd_ModTram, Cmd_BorrarTramite,
                        Cmd_Previo, Cmd_Prox, Cmd_Cancelar, Com_Help};
    // Chains each pair of neighbours, so the order is exactly the array's.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);

    // Form_Load.
    setWindowTitle(QStringLiteral("Formulario CP01 ") + contribuyente_);
    resize(620, 400);
    // Opens on the kinds page, where "Previo" has nowhere to go back to.
    mostrarPagina(PaginaTramites);
    Cmd_Previo->setEnabled(false);
    asegurarFoco();
    MiModulo::Util().PrepararFormulario(this);
}

void Frm_CP01Menu::showEvent(QShowEvent* ev)
{
    Ventana::showEvent(ev);
    // A wizard worked by keys: the control that has the keyboard is drawn
    // with its focus frame from the moment the menu opens, as the main
    // window's "Salir" is. The style draws it only in a window marked as
    // worked by keys, a mark Qt takes off each time a window is shown and
    // puts back only at the first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

// Example: on the person page the user presses "Previo"; Cmd_Previo_Click disables that button, so
// `antes` is disabled and the focus moves to the checked kind even if Qt had left it on a control
// that still takes keys.
void Frm_CP01Menu::asegurarFoco(const QWidget* antes)
{
    // The keyboard stays where the user left it while that control still
    // takes keys; a button the step disabled (wherever Qt sent the focus from
    // it: on to "Cancelar", or nowhere), or a page gone, hands it to the
    // choice of the page shown: the chosen kind, the person kind, the list.
    QWidget* f = focusWidget();
    const bool tomaTeclas =
        f && f != this && f->isEnabled() && f->isVisibleTo(this) && f->focusPolicy() != Qt::NoFocus;
    if (tomaTeclas && !(antes && !antes->isEnabled())) return;
    // The list page, and any page not matched below, sends the focus to the grid.
    QWidget* destino = TDBGrid1;
    if (vsIndexTab1->currentIndex() == PaginaTramites) {
        destino = Option1[0];
        // The last checked option wins; with none checked the focus goes to the first kind.
        for (QRadioButton* o : Option1)
            if (o->isChecked()) destino = o;
    } else if (vsIndexTab1->currentIndex() == PaginaPersonas) {
        destino = Personas[1]->isChecked() ? Personas[1] : Personas[0];
    }
    destino->setFocus(Qt::OtherFocusReason);
}

// Maps an option index to its button: 0..5 directly, CP01::kOpcionListado to the seventh, anything
// else to nullptr.
QRadioButton* Frm_CP01Menu::Opcion(int indice) const
{
    if (indice >= 0 && indice < 6) return Option1[indice];
    return indice == CP01::kOpcionListado ? Option1[6] : nullptr;
}

// The inverse of Opcion: the index of the checked option, or -1 when none is checked.
int Frm_CP01Menu::OpcionElegida() const
{
    for (int i = 0; i < 7; ++i)
        if (Option1[i]->isChecked()) return i < 6 ? i : CP01::kOpcionListado;
    return -1;
}

void Frm_CP01Menu::mostrarPagina(int pagina) { vsIndexTab1->setCurrentIndex(pagina); }

int Frm_CP01Menu::filaActual() const
{
    // -1 when the grid has no current row or it lies past the end.
    const int f = TDBGrid1->currentRow();
    return f >= 0 && f < TDBGrid1->rowCount() ? f : -1;
}

// Rebuilds the list from the taxpayer's filings in CP01::OrdenActual's order and returns false,
// with the list untouched, when the query fails. Selects the row whose id is `elegir`, else row 0:
// with elegir 0, or an id no longer present, row 0 is chosen, which tramiteParaActuar detects by
// comparing ids.
bool Frm_CP01Menu::CargarGrilla(qlonglong elegir)
{
    AccesoDatos& datos = MiModulo::Datos();
    const QString sql =
        QStringLiteral("Select CP01_ID, CP01_Contribuyente, CP01_Tramite, CP01_Activ_Nombre , CP01_FechaPres * 1 as "
                       "TrigerIngreso from Form_Cp01  ") +
        QStringLiteral(" WHERE Cmd_ID = ") + QString::number(cmdId_) + CP01::OrdenActual();
    Recordset rs;
    if (datos.AbrirConsulta(sql, rs) != 1) {
        // The filings that could not be read leave the list and the filing
        // chosen as they were.
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        return false;
    }
    const bool abierto = true;
    // Blocking the grid keeps the rebuild from firing TDBGrid1_RowChanged for every row; CP01_ID
    // is set once at the end instead.
    const QSignalBlocker bloqueo(TDBGrid1);
    TDBGrid1->setRowCount(0);
    if (abierto) {
        for (int f = 0; !rs.Eof(); rs.MoveNext(), ++f) {
            TDBGrid1->insertRow(f);
            const QStringList celdas = {
                rs.Texto(QStringLiteral("CP01_Contribuyente")), rs.Texto(QStringLiteral("CP01_Tramite")),
                fechaIngreso(rs.Campo(QStringLiteral("TrigerIngreso"))), rs.Texto(QStringLiteral("CP01_Activ_Nombre"))};
            for (int c = 0; c < 4; ++c) {
                auto* item = new QTableWidgetItem(celdas[c]);
                item->setData(ColId, rs.Campo(QStringLiteral("CP01_ID")).toLongLong());
                item->setData(ColTramite, celdas[1]);
                item->setData(ColNombre, celdas[0]);
                TDBGrid1->setItem(f, c, item);
            }
        }
    }
    // A successful read clears the mark that the list was trimmed without a read.
    listaSinLeer_ = false;
    // An empty list is announced and leaves CP01_ID empty.
    if (TDBGrid1->rowCount() == 0) Dlg::MsgBox(QStringLiteral("No hay registros..."), Dlg::vbOKOnly, QString(), this);
    if (TDBGrid1->rowCount() > 0) {
        int fila = 0;
        for (int f = 0; f < TDBGrid1->rowCount(); ++f)
            if (elegir > 0 && TDBGrid1->item(f, 0)->data(ColId).toLongLong() == elegir) fila = f;
        TDBGrid1->setCurrentCell(fila, 0);
        CP01_ID->setText(QString::number(TDBGrid1->item(fila, 0)->data(ColId).toLongLong()));
    } else {
        CP01_ID->setText(QString());
    }
    return true;
}

void Frm_CP01Menu::TDBGrid1_RowChanged()
{
    const int f = filaActual();
    CP01_ID->setText(f >= 0 ? QString::number(TDBGrid1->item(f, 0)->data(ColId).toLongLong()) : QString());
}

// The scope guard runs asegurarFoco at every return, but only while the menu is still visible,
// since abrirRegistro accepts and hides it.
void Frm_CP01Menu::Cmd_Prox_Click()
{
    // Whatever the step disabled, the keyboard ends on a control that takes it.
    const QPointer<QWidget> antes = focusWidget();
    const QScopeGuard foco([this, antes] {
        if (isVisible()) asegurarFoco(antes);
    });
    AccesoDatos& datos = MiModulo::Datos();
    // Saved so that a failed read can put "Previo" back exactly as it was.
    const bool previoAntes = Cmd_Previo->isEnabled();
    // A read that fails moves nothing on: the page and its buttons stay as they were.
    const auto noLeido = [&] {
        Cmd_Previo->setEnabled(previoAntes);
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
    };
    // nullopt means the latest kind could not be read; "Previo" is enabled only after a successful
    // read.
    const std::optional<int> leido = CP01::TipoUltimoTramite(datos, cmdId_);
    if (!leido) {
        Dlg::MsgBox(QStringLiteral("Error al acceder a la base de datos...") + QStringLiteral("\r\n") +
                        datos.UltimoError(),
                    Dlg::vbOKOnly, QString(), this);
        return;
    }
    Cmd_Previo->setEnabled(true);
    const int tipoUltimo = *leido;

    // On the person page "Próximo" means a new Inscripción: it refuses when a filing with the
    // first kind's caption exists, and otherwise clears CP01_ID so that the registration starts a
    // new filing.
    if (vsIndexTab1->currentIndex() == PaginaPersonas) {
        const QString sql = QStringLiteral("Select CP01_ID from Form_Cp01 Where Cmd_ID = ") + QString::number(cmdId_) +
            QStringLiteral(" AND CP01_Tramite = ") + SqlTexto(Option1[0]->text()) + QLatin1Char(' ');
        Recordset rs;
        if (datos.AbrirConsulta(sql, rs) != 1) {
            noLeido();
            return;
        }
        if (!rs.Eof()) {
            Dlg::MsgBox(QStringLiteral("Ya está inscripto el contribuyente..."), Dlg::vbOKOnly, QString(), this);
            return;
        }
        CP01_ID->setText(QString());
        abrirRegistro();
        return;
    }

    // The decision uses the checked option and the latest kind just read.
    switch (CP01::DecidirTramite(OpcionElegida(), tipoUltimo)) {
    case CP01::Paso::Listado: {
        // The list page is shown before the read and given back when the read fails.
        const int pagina = vsIndexTab1->currentIndex();
        mostrarPagina(PaginaListado);
        if (!CargarGrilla()) {
            // A list that could not be read is not shown: the menu stays where it was.
            mostrarPagina(pagina);
            Cmd_Previo->setEnabled(previoAntes);
            return;
        }
        // On the list the buttons of that page act; "Próximo" stays off until "Previo" returns to
        // the kinds page.
        Cmd_Prox->setEnabled(false);
        return;
    }
    case CP01::Paso::SoloReinscripcion:
        Dlg::MsgBox(QStringLiteral("Sólo se acepta el trámite Reinscripción luego de un Cese..."), Dlg::vbOKOnly,
                    QString(), this);
        return;
    case CP01::Paso::PaginaPersonas:
        mostrarPagina(PaginaPersonas);
        return;
    // The new filing starts from the first filing in CP01::OrdenActual's order; its id is what the
    // registration receives as the menu's CP01_ID.
    case CP01::Paso::DesdeUltimo: {
        Dlg::MsgBox(QStringLiteral("Deberá presentar el CP01 en la Tesca con carácter obligatorio..."),
                    Dlg::vbInformation, QString(), this);
        const QString sql = QStringLiteral("Select CP01_ID from Form_Cp01 Where Cmd_ID = ") + QString::number(cmdId_) +
            CP01::OrdenActual();
        Recordset rs;
        if (datos.AbrirConsulta(sql, rs) != 1) {
            noLeido();
            return;
        }
        // With no stored filing nothing can be copied; the menu stays on the kinds page, so
        // "Previo" is turned off again.
        if (rs.Eof()) {
            CP01_ID->setText(QString());
            Cmd_Previo->setEnabled(false);
            Dlg::MsgBox(QStringLiteral("No se encontró el trámite de Inscripción..."), Dlg::vbOKOnly, QString(), this);
            return;
        }
        CP01_ID->setText(QString::number(rs.Campo(QStringLiteral("CP01_ID")).toLongLong()));
        abrirRegistro();
        return;
    }
    }
}

// From either later page, goes back to the kinds page and re-enables "Próximo".
void Frm_CP01Menu::Cmd_Previo_Click()
{
    const QPointer<QWidget> antes = focusWidget();
    mostrarPagina(PaginaTramites);
    Cmd_Prox->setEnabled(true);
    Cmd_Previo->setEnabled(false);
    asegurarFoco(antes);
}

// Returns the chosen filing's id once it is confirmed to be still stored, or 0 after a message
// box. A list marked unread is read again first, and a filing another program deleted is removed
// from the list.
qlonglong Frm_CP01Menu::tramiteParaActuar(const QString& sinElegir)
{
    const qlonglong id = CP01_ID->text().toLongLong();
    if (id <= 0 || filaActual() < 0) {
        Dlg::MsgBox(sinElegir, Dlg::vbOKOnly, QString(), this);
        return 0;
    }
    AccesoDatos& datos = MiModulo::Datos();
    if (listaSinLeer_) {
        // Read first (its box says why it cannot be); the filing chosen stays
        // chosen when it is still listed.
        if (!CargarGrilla(id)) return 0;
        // CargarGrilla falls back to row 0 when `id` is gone, so a different id here means the
        // filing was deleted.
        if (CP01_ID->text().toLongLong() != id) {
            Dlg::MsgBox(CP01::TramiteBorrado(), Dlg::vbOKOnly, QString(), this);
            return 0;
        }
    }
    // nullopt is a failed read and true or false tell whether the row exists; only a definite
    // false removes the row.
    const std::optional<bool> hay = FilaGuardada(datos, QStringLiteral("Form_Cp01"), QStringLiteral("CP01_ID"), id);
    if (!hay) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        return 0;
    }
    if (!*hay) {
        // Deleted by another program: named so, and it leaves the list.
        Dlg::MsgBox(CP01::TramiteBorrado(), Dlg::vbOKOnly, QString(), this);
        quitarFilas(id, false);
        return 0;
    }
    return id;
}

// Removes the rows of `id`, or every row when `todas` is set, and keeps the current row on the
// same filing or a neighbour. Example with 5 rows and current row 2: removing row 1 gives row 1
// (the same filing); removing row 2 keeps index 2 (the next filing); removing row 4 while on row 4
// gives row 3.
void Frm_CP01Menu::quitarFilas(qlonglong id, bool todas)
{
    const QSignalBlocker bloqueo(TDBGrid1);
    int fila = filaActual();
    for (int f = TDBGrid1->rowCount() - 1; f >= 0; --f)
        if (todas || TDBGrid1->item(f, 0)->data(ColId).toLongLong() == id) {
            TDBGrid1->removeRow(f);
            if (f < fila || fila >= TDBGrid1->rowCount()) --fila;
        }
    fila = qBound(-1, fila, TDBGrid1->rowCount() - 1);
    if (fila >= 0)
        TDBGrid1->setCurrentCell(fila, 0);
    else
        TDBGrid1->setCurrentCell(-1, -1);
    // Signals are blocked, so CP01_ID is brought in line with the new current row here.
    TDBGrid1_RowChanged();
}

void Frm_CP01Menu::Cmd_ModTram_Click()
{
    if (tramiteParaActuar(QStringLiteral("Seleccione el trámite que desea modificar o imprimir...")) <= 0) return;
    abrirRegistro();
}

void Frm_CP01Menu::Cmd_BorrarTramite_Click()
{
    // Deleting the Inscripción deletes every filing of the taxpayer, so the count of other
    // documents uses 0 (all filings) instead of the id.
    const qlonglong id = tramiteParaActuar(QStringLiteral("Seleccione el trámite que desea borrar..."));
    if (id <= 0) return;
    const int f = filaActual();
    const QString tramite = TDBGrid1->item(f, 0)->data(ColTramite).toString();
    const QString nombre = TDBGrid1->item(f, 0)->data(ColNombre).toString();
    // A row counts as an Inscripción when its kind caption equals the first kind's caption.
    const bool inscripcion = tramite == CP01::CaptionTramite(0);
    int r;
    if (inscripcion) {
        Dlg::MsgBox(
            QStringLiteral("Advertencia: al borrar el trámite de Inscripción se borrarán todos los otros trámites..."),
            Dlg::vbInformation, QString(), this);
        r = Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar todos los trámites del contribuyente ") + nombre +
                            QStringLiteral(" ..."),
                        Dlg::vbYesNo | Dlg::vbDefaultButton2, QString(), this);
    } else {
        r = Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar el trámite ") + tramite +
                            QStringLiteral(" del contribuyente ") + nombre + QStringLiteral(" ..."),
                        Dlg::vbYesNo | Dlg::vbDefaultButton2, QString(), this);
    }
    // The database's delete rule takes the taxpayer's returns, agents' rows and
    // plans with the last filing: the user is told how many before anything
    // goes, and the delete goes only while those are what would go.
    CP01::DocumentosQueSeBorran docs;
    // Dependent documents are counted only after the first Yes, and a second confirmation is asked
    // only when the count is above zero; the counts go to the delete.
    if (r == Dlg::vbYes) {
        docs = CP01::ContarDocumentosQueSeBorran(MiModulo::Datos(), cmdId_, inscripcion ? 0 : id);
        if (!docs.ok) {
            Dlg::MsgBox(QStringLiteral("Error al acceder a la base de datos...") + CrLf + docs.error, Dlg::vbOKOnly,
                        QString(), this);
            return;
        }
        if (docs.Total() > 0)
            r = Dlg::MsgBox(CP01::PreguntaDocumentosQueSeBorran(docs, nombre, inscripcion),
                            Dlg::vbYesNo | Dlg::vbExclamation | Dlg::vbDefaultButton2, QString(), this);
    }
    // A No to either question, or closing either box, cancels.
    if (r != Dlg::vbYes) {
        Dlg::MsgBox(QStringLiteral("Operación cancelada por el operador..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    // The filing goes with its activity lines and store openings, all or nothing.
    const QString res = inscripcion ? CP01::BorrarTodosLosTramites(MiModulo::Datos(), cmdId_, &docs)
                                    : CP01::BorrarTramite(MiModulo::Datos(), id, cmdId_, &docs);
    // The delete returns TramiteBorrado, DocumentosCambiados, "OK" or an error text; a leading
    // "Error: " (7 characters) is stripped before the reason is shown.
    if (res == CP01::TramiteBorrado()) {
        // Deleted by another program meanwhile: named so, and it leaves the list.
        Dlg::MsgBox(res, Dlg::vbOKOnly, QString(), this);
        quitarFilas(id, false);
    } else if (res == CP01::DocumentosCambiados()) {
        Dlg::MsgBox(res, Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
    } else if (res == QLatin1String("OK")) {
        // After a delete the list is read again; if that fails it is trimmed locally and marked
        // unread, so the next action reads it before acting.
        if (!CargarGrilla()) {
            // Unread, the list drops what the delete took: no deleted filing
            // stays listed or chosen.
            quitarFilas(id, inscripcion);
            listaSinLeer_ = true;
        }
        Dlg::MsgBox(inscripcion ? QStringLiteral("Trámites borrado...") : QStringLiteral("Trámite borrado..."),
                    Dlg::vbOKOnly, QString(), this);
    } else {
        const QString motivo = res.startsWith(QLatin1String("Error: ")) ? res.mid(7) : res;
        Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("Error al intentar borrar el trámite...") + CrLf +
                                       QStringLiteral("El trámite seleccionado no pudo ser eliminado..."),
                                   motivo),
                    Dlg::vbOKOnly, QString(), this);
    }
}

// Closes the menu without opening a filing.
void Frm_CP01Menu::Cmd_Cancelar_Click() { reject(); }

void Frm_CP01Menu::Com_Help_Click() { Ayuda::Mostrar(690); }

// Builds the registration's input from the menu's state: CP01_ID as the filing to open or copy,
// the person kind (0, 1, or -1 when neither is checked) and the chosen kind's caption, which stays
// "" when the list option is checked. It then runs the registration modally and accepts the menu,
// whatever the registration did.
void Frm_CP01Menu::abrirRegistro()
{
    // The wait cursor covers the registration's construction and load; it is reset only after the
    // window closes.
    setCursor(Qt::WaitCursor);
    EntradaCP01 e;
    e.cmdId = cmdId_;
    e.contribuyente = contribuyente_;
    e.menuCP01Id = CP01_ID->text();
    e.personas = Personas[0]->isChecked() ? 0 : (Personas[1]->isChecked() ? 1 : -1);
    // The caption of the first selected kind (0..5); none for the list's option.
    for (int i = 0; i < 6; ++i)
        if (Option1[i]->isChecked()) {
            e.tramiteElegido = Option1[i]->text();
            break;
        }
    {
        // Shown without owner, as its own window.
        Frm_CP01 registro(e, nullptr);
        MiModulo::Util().PrepararFormulario(&registro);
        registro.exec();
    }
    unsetCursor();
    accept();
}
