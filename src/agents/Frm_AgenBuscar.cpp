/*
 * Searches one agent register for counterparties and hands the chosen name, CUIT and gross-income
 * number back through MiModulo::ValorAuxiliar. BuscarRegistroContrapartes maps the BaseDatos value
 * to a table and its three columns, SentenciaBusqueda turns the typed text into a LIKE query over
 * them, and Command1_Click reads that query into a fresh recordset before swapping it into the
 * grid. Every activation and every Enter in the text box runs the search again. "&Aceptar" joins
 * the current row's fields with "@", while "&Cancelar" or any other way of closing leaves an empty
 * answer; Elegir wraps the whole cycle for callers.
 */
#include "agents/Frm_AgenBuscar.h"

#include "platform/AccesoDatos.h"
#include "platform/AnchoTextos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Utilidades.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

const RegistroContrapartes* BuscarRegistroContrapartes(const QString& baseDatos)
{
    // Static storage, so the pointer returned stays valid for the life of the program.
    static const RegistroContrapartes registros[] = {
        {QStringLiteral("Retencion"), QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_Contribuyente"),
         QStringLiteral("AgRet_CUIT"), QStringLiteral("AgRet_IBrutos")},
        {QStringLiteral("Percepcion"), QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer_Contribuyente"),
         QStringLiteral("AgPer_CUIT"), QStringLiteral("AgPer_IBrutos")},
    };
    // Case is ignored, so "percepcion" finds the second entry; any other text yields nullptr, and
    // SentenciaBusqueda then returns an empty statement.
    for (const RegistroContrapartes& r : registros)
        if (r.baseDatos.compare(baseDatos, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

Frm_AgenBuscar::Frm_AgenBuscar(QWidget* padre) : Ventana(padre), rs_(std::make_unique<Recordset>())
{
    setObjectName(QStringLiteral("Frm_AgenBuscar"));
    setWindowTitle(QStringLiteral("Buscar Contribuyentes"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Ingrese Contribuyento o Cuit o Ing. Brutos."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto boton = [this](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        return b;
    };
    Command1 = boton("Command1", "&Buscar");
    Command2 = boton("Command2", "&Aceptar");
    Command3 = boton("Command3", "&Cancelar");

    // Read-only, one row per line, the current row shown whole.
    TDBGrid1 = new GrillaEnlazada(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->verticalHeader()->setVisible(false);
    // Columns from content, as every list: a name at the registers' width of
    // 35 and both numbers as their masks write them whole; the name takes
    // the room left. The list is as wide as they need.
    const QStringList muestras[] = {{QString(35, QLatin1Char('N'))},
                                    {QStringLiteral("00-00000000/0")},
                                    {QStringLiteral("000-000000/00")}};
    int ancho = 0;
    for (int c = 0; c < 3; ++c) {
        TDBGrid1->Columna(c).Muestras = muestras[c];
        TDBGrid1->Columna(c).Width = 0; // no least of its own: as wide as its content
        // Sums each column's width for its longest sample, which sets the grid's least width
        // below.
        ancho += AnchoParaCelda(TDBGrid1, muestras[c].front());
    }
    TDBGrid1->Columna(0).Elastica = true;
    // The scroll bar, both frame edges and 2 pixels are added so the three columns fit without a
    // horizontal scroll bar.
    TDBGrid1->setMinimumWidth(ancho + TDBGrid1->verticalScrollBar()->sizeHint().width() +
                              2 * TDBGrid1->frameWidth() + 2);

    auto* lay = new QGridLayout(this);
    lay->addWidget(Label1, 0, 0, 1, 3);
    lay->addWidget(Text1, 1, 0, 1, 2);
    lay->addWidget(Command1, 1, 2);
    lay->addWidget(TDBGrid1, 2, 0, 1, 3);
    lay->addWidget(Command2, 3, 1);
    lay->addWidget(Command3, 3, 2);
    // At least 560 wide, or wider when the layout needs more for the grid's minimum.
    resize(qMax(560, minimumSizeHint().width()), 380);

    connect(Command1, &QPushButton::clicked, this, &Frm_AgenBuscar::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frm_AgenBuscar::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Frm_AgenBuscar::Command3_Click);
    // Every activation lists again with the text as it stands.
    AlActivar([this] { Form_Activate(); });
}

Frm_AgenBuscar::~Frm_AgenBuscar()
{
    // The grid lets go of the recordset before it is closed, so it never shows a closed source.
    TDBGrid1->SetDataSource(nullptr);
    if (rs_->State() == Recordset::adStateOpen) rs_->Close();
}

QString Frm_AgenBuscar::SentenciaBusqueda(const QString& baseDatos, const QString& texto)
{
    const RegistroContrapartes* r = BuscarRegistroContrapartes(baseDatos);
    if (!r) return QString();
    // A name matches from its start; a CUIT or a gross-income number anywhere.
    const QString dentro = SqlTexto(QStringLiteral("%") + texto + QStringLiteral("%"));
    return QStringLiteral(" Select Distinct %1 as Contribuyente , %2 as CUIT, %3 as Brutos  From %4 "
                          " Where %1 like %5     or %2 like %6     or %3 like %6  Order By %1 ")
        .arg(r->nombre, r->cuit, r->ingBrutos, r->tabla, SqlTexto(texto + QStringLiteral("%")), dentro);
}

void Frm_AgenBuscar::showEvent(QShowEvent* ev)
{
    Ventana::showEvent(ev);
    // Only the first show clears the answer, so a later re-show does not wipe a value already set.
    if (mostrada_) return;
    mostrada_ = true;
    MiModulo::ValorAuxiliar = QString(); // closed in any way but "&Aceptar": nothing picked
}

void Frm_AgenBuscar::Form_Activate()
{
    MiModulo::Util().PrepararFormulario(this);
    Command1_Click();
}

void Frm_AgenBuscar::Command1_Click()
{
    const QString sql =
        SentenciaBusqueda(BaseDatos, MiModulo::Util().PrepararBusqueda(Text1->text(), QStringLiteral("%")).trimmed());
    // An unknown register searches nothing, and the grid keeps what it showed.
    if (sql.isEmpty()) return;
    setCursor(Qt::WaitCursor);
    // Read before the grid lets go of what it shows: a search that cannot be
    // read leaves the names found before, and the one chosen, as they were.
    auto nuevo = std::make_unique<Recordset>();
    // A read counts only when AbrirConsulta returns 1 and the recordset is open; otherwise the
    // current rs_ and grid are left untouched.
    if (MiModulo::Datos().AbrirConsulta(sql, *nuevo) != 1 || nuevo->State() != Recordset::adStateOpen) {
        unsetCursor();
        MostrarFalla(MiModulo::ConMotivoBase(QStringLiteral("Error al acceder a la base de datos...")));
        return;
    }
    // The grid is detached, the old recordset closed, and only then the new one moved in and
    // bound, so the grid never points at a destroyed recordset.
    TDBGrid1->SetDataSource(nullptr);
    if (rs_->State() == Recordset::adStateOpen) rs_->Close();
    rs_ = std::move(nuevo);
    TDBGrid1->SetDataSource(rs_.get());
    // Captions are set only when the query returned at least three columns.
    if (TDBGrid1->Columnas() >= 3) {
        TDBGrid1->Columna(0).Caption = QStringLiteral("Contribuyente");
        TDBGrid1->Columna(1).Caption = QStringLiteral("CUIT");
        TDBGrid1->Columna(2).Caption = QStringLiteral("Ing. Brutos");
        TDBGrid1->AplicarColumnas();
    }
    // The first row becomes current, so "&Aceptar" picks it unless the user moves.
    if (rs_->State() == Recordset::adStateOpen && !rs_->Eof()) TDBGrid1->SetBookmark(0);
    unsetCursor();
}

void Frm_AgenBuscar::Command2_Click()
{
    MiModulo::ValorAuxiliar = QString();
    // An answer is built only from an open recordset sitting on a row; otherwise it stays "".
    if (rs_->State() == Recordset::adStateOpen && !(rs_->Bof() && rs_->Eof()) && !rs_->Eof()) {
        MiModulo::ValorAuxiliar = rs_->Texto(QStringLiteral("Contribuyente")) + QStringLiteral("@") +
            rs_->Texto(QStringLiteral("CUIT")) + QStringLiteral("@") + rs_->Texto(QStringLiteral("Brutos"));
    }
    accept();
}

void Frm_AgenBuscar::Command3_Click()
{
    MiModulo::ValorAuxiliar = QString();
    reject();
}

void Frm_AgenBuscar::Control_KeyPress(QWidget* control, int& tecla)
{
    // Key code 13 is Enter: it is consumed (set to 0) so the base class does not act on it, and
    // the search runs instead.
    if (control == Text1 && tecla == 13) {
        tecla = 0;
        Command1_Click();
        return;
    }
    Ventana::Control_KeyPress(control, tecla);
}

QString Frm_AgenBuscar::Elegir(QWidget* dueno, const QString& baseDatos)
{
    // Cleared before showing, so an answer from an earlier picker is never returned.
    MiModulo::ValorAuxiliar = QString();
    Frm_AgenBuscar f(dueno);
    f.BaseDatos = baseDatos;
    f.MostrarModal(dueno);
    // Returns whatever the closing button left: "name@CUIT@number", or "" when nothing was chosen.
    return MiModulo::ValorAuxiliar.toString();
}
