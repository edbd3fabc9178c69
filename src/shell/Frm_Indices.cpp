/*
 * The window where the monthly rate is typed and the index history is brought up to date. Activar
 * reads the proposed month (CargaTasa) and then the history grid (CargarGrilla); either failure
 * sets error_ and keeps the window from opening. ActualizaIdx_Click checks the month and year,
 * asks Indices::Evaluar what the month's state is, then writes the month or deletes from it
 * through Indices. Refrescar then reloads the boxes and the grid, rebuilding the rows locally when
 * the reads fail. Command1_Click reads the proposal again before closing, and AbrirIndices builds,
 * activates and runs the window.
 */
#include "shell/Frm_Indices.h"

#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/SeleccionAlEntrar.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/Indices.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <cmath>
#include <vector>

namespace {
const QString CrLf = QStringLiteral("\r\n");

// The action run when the rate history turns out empty. It is one function-local static shared by
// every instance and set through FijarFin; while it is empty, ActualizaIdx_Click ends the
// application with exit code 1 instead.
std::function<void()>& finPrograma()
{
    static std::function<void()> f;
    return f;
}

// A whole number typed in a box, or -1 when the box holds none.
int entero(const QString& texto)
{
    // "7" gives 7, while "7.5" and any text VB::CDbl cannot read give -1, which every caller
    // treats as below the valid range.
    bool ok = false;
    const double v = VB::CDbl(texto, &ok);
    if (!ok || v != std::floor(v)) return -1;
    return static_cast<int>(v);
}

// Shows the wait cursor for one scope. The destructor puts the cursor back on every return path,
// including the early returns inside ActualizaIdx_Click.
class Espera {
public:
    explicit Espera(QWidget* w) : w_(w) { w_->setCursor(Qt::WaitCursor); }
    ~Espera() { w_->unsetCursor(); }

private:
    QWidget* w_;
};
} // namespace

// The grid's rows: day, index and rate as the regional profile writes them.
class ModeloIndices : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // fecha, indice and tasa are display texts. dia keeps the day itself so Refrescar can compare
    // rows by date; it is invalid when the stored date was null.
    struct Fila {
        QString fecha, indice, tasa;
        QDate dia;
    };
    std::vector<Fila> filas;

    // Replaces all rows in one model reset, so the view drops its old rows and selection together.
    void Poner(std::vector<Fila> nuevas)
    {
        beginResetModel();
        filas = std::move(nuevas);
        endResetModel();
    }
    // A flat table: valid parents have no children, and the root has one row per entry in filas.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(filas.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!i.isValid() || i.row() >= int(filas.size())) return {};
        if (rol == Qt::TextAlignmentRole)
            return i.column() == 0 ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
        if (rol != Qt::DisplayRole) return {};
        const Fila& f = filas[i.row()];
        // Column 0 is the day, 1 the index, and any other column the rate.
        return i.column() == 0 ? f.fecha : i.column() == 1 ? f.indice : f.tasa;
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        if (o != Qt::Horizontal || rol != Qt::DisplayRole) return {};
        static const char* t[] = {"Fecha", "Indice", "Tasa"};
        return (s >= 0 && s < 3) ? QString::fromLatin1(t[s]) : QVariant();
    }
};

// Help context 840 is the same topic Com_Help_Click opens.
Frm_Indices::Frm_Indices(QWidget* dueno) : Ventana(dueno)
{
    setObjectName(QStringLiteral("Frm_Indices"));
    setWindowTitle(QStringLiteral("Actualización de Indices"));
    setModal(true);
    SetHelpContextID(840);

    auto* marco = new QGroupBox(QStringLiteral("Actualización de Indices"), this);
    auto* lm = new QGridLayout(marco);
    static const char* etiquetas[3] = {"Tasa", "Mes", "Año"};
    for (int i = 0; i < 3; ++i) {
        Tasa[i] = new QLineEdit(marco);
        Tasa[i]->setObjectName(QStringLiteral("Tasa_%1").arg(i));
        Tasa[i]->setProperty("Index", i);
        // Tasa_Validate rewrites or clears the box. It never refuses, so a bad value cannot trap
        // the focus.
        AlValidar(Tasa[i], [this, i] {
            Tasa_Validate(i);
            return true; // the focus always moves on
        });
        // The window proposes the next month, its year and the last rate:
        // typed over, unless a click puts the caret.
        SeleccionarAlEntrar(Tasa[i], EntradaPorClic::DejaElCursor);
    }
    // Month, year, rate: the order in which they are typed.
    const int orden[3] = {1, 2, 0};
    // Tasa keeps its indices (0 rate, 1 month, 2 year); only the on-screen columns follow orden.
    // The setTabOrder calls below repeat that order for Tab.
    for (int c = 0; c < 3; ++c) {
        lm->addWidget(new QLabel(QString::fromUtf8(etiquetas[orden[c]]), marco), 0, c);
        lm->addWidget(Tasa[orden[c]], 1, c);
    }
    ActualizaIdx = new QPushButton(QStringLiteral("Actualizar &Indice"), marco);
    ActualizaIdx->setObjectName(QStringLiteral("ActualizaIdx"));
    ActualizaIdx->setAutoDefault(false);
    lm->addWidget(ActualizaIdx, 1, 3);
    setTabOrder(Tasa[1], Tasa[2]);
    setTabOrder(Tasa[2], Tasa[0]);
    setTabOrder(Tasa[0], ActualizaIdx);

    modelo_ = new ModeloIndices(this);
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(modelo_);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setTabKeyNavigation(false); // a list: Tab goes on to the next control, the arrows choose the row
    TDBGrid1->verticalHeader()->setVisible(false);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);

    Command1 = new QPushButton(QStringLiteral("&Salir"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Com_Help = new QPushButton(QStringLiteral("&Ayuda"), this);
    Com_Help->setObjectName(QStringLiteral("Com_Help"));
    Com_Help->setAutoDefault(false);

    auto* lay = new QGridLayout(this);
    lay->addWidget(marco, 0, 0, 1, 2);
    lay->addWidget(TDBGrid1, 1, 0, 1, 2);
    lay->addWidget(Com_Help, 2, 0);
    lay->addWidget(Command1, 2, 1);

    connect(ActualizaIdx, &QPushButton::clicked, this, &Frm_Indices::ActualizaIdx_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_Indices::Command1_Click);
    connect(Com_Help, &QPushButton::clicked, this, &Frm_Indices::Com_Help_Click);
}

// Stored in the shared static, so it applies to every Frm_Indices, including ones built later.
void Frm_Indices::FijarFin(std::function<void()> fin) { finPrograma() = std::move(fin); }

int Frm_Indices::FilasGrilla() const { return modelo_->rowCount(); }

QString Frm_Indices::TextoGrilla(int fila, int columna) const
{
    return modelo_->data(modelo_->index(fila, columna), Qt::DisplayRole).toString();
}

// CargaTasa runs before CargarGrilla, and the grid is not read when the proposal failed. Either
// failure returns false so AbrirIndices does not show the window.
bool Frm_Indices::Activar()
{
    MiModulo::Util().QuitarResaltado(this, false);
    Espera espera(this);
    MiModulo::Util().PrepararFormulario(this);
    error_ = false;
    CargaTasa();
    if (error_) return false;
    CargarGrilla();
    return !error_;
}

namespace {

// A null index or rate gives an empty text instead of a zero. The index is written with four
// decimals and the rate with two.
ModeloIndices::Fila filaDe(const QDate& dia, const QVariant& indice, const QVariant& tasa)
{
    return {dia.isValid() ? VB::CStr(dia) : QString(),
            indice.isNull() ? QString() : VB::Format(indice.toDouble(), QStringLiteral("0.0000")),
            tasa.isNull() ? QString() : VB::Format(tasa.toDouble(), QStringLiteral("0.00")), dia};
}

// The history, newest day first; false when it could not be read.
bool leerHistorico(std::vector<ModeloIndices::Fila>& filas)
{
    // "Fecha * 1" may reach the loop below as a date, a date-time or a number. A number is taken
    // as a serial day, and its fraction (the time of day) is dropped by floor.
    const QString sql = QStringLiteral("Select Fecha * 1 as MiFecha, Indice, Tasa from Indices order by Fecha Desc ");
    Recordset rs;
    // Anything but a return of 1 with an open recordset counts as unread, and filas is left
    // untouched.
    if (MiModulo::Datos().AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return false;
    // A negative RecordCount (count unknown) reserves nothing instead of a huge size.
    filas.reserve(rs.RecordCount() > 0 ? rs.RecordCount() : 0);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant f = rs.Campo(QStringLiteral("MiFecha"));
        QDate dia;
        if (f.typeId() == QMetaType::QDate)
            dia = f.toDate();
        else if (f.typeId() == QMetaType::QDateTime)
            dia = f.toDateTime().date();
        else if (!f.isNull())
            dia = VB::FechaDeSerial(static_cast<int>(std::floor(f.toDouble())));
        filas.push_back(filaDe(dia, rs.Campo(QStringLiteral("Indice")), rs.Campo(QStringLiteral("Tasa"))));
    }
    rs.Close();
    return true;
}

} // namespace

void Frm_Indices::CargarGrilla()
{
    std::vector<ModeloIndices::Fila> filas;
    if (!leerHistorico(filas)) {
        // The history that could not be read keeps the rows it showed.
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        error_ = true;
        return;
    }
    modelo_->Poner(std::move(filas));
}

// Box 0 takes the rate, box 1 the month and box 2 the year, the same indices Tasa_Validate uses.
void Frm_Indices::PonerPropuesta(int mes, int anio, double tasa)
{
    Tasa[0]->setText(VB::CStr(tasa));
    Tasa[1]->setText(QString::number(mes));
    Tasa[2]->setText(QString::number(anio));
}

void Frm_Indices::CargaTasa()
{
    const Indices::Propuesta p = Indices::MesPropuesto();
    if (!p.leido) {
        // The month and rate shown (or typed) stay as they were.
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        error_ = true;
        return;
    }
    Tasa[0]->clear();
    if (p.hay) {
        PonerPropuesta(p.mes, p.anio, p.tasa);
    } else {
        // No history: there is no month to propose.
        Tasa[1]->clear();
        Tasa[2]->clear();
    }
}

// Called after every step of ActualizaIdx_Click. conPropuesta is false when the write was refused,
// so the boxes keep what the user typed and only the history is read again. When both reads fail,
// motivo keeps the first message, and that one message is shown at the end.
void Frm_Indices::Refrescar(const Escrito& escrito, bool conPropuesta)
{
    QString motivo;
    Indices::Propuesta p;
    if (conPropuesta) {
        p = Indices::MesPropuesto();
        if (!p.leido) motivo = MiModulo::ConMotivoBase();
    }
    std::vector<ModeloIndices::Fila> filas;
    const bool historico = leerHistorico(filas);
    if (!historico && motivo.isEmpty()) motivo = MiModulo::ConMotivoBase();

    if (conPropuesta && p.leido) {
        Tasa[0]->clear();
        if (p.hay)
            PonerPropuesta(p.mes, p.anio, p.tasa);
        else {
            Tasa[1]->clear();
            Tasa[2]->clear();
        }
    }
    // A failed history read leaves the previous rows in the model. The branches below start from
    // those rows.
    if (historico) modelo_->Poner(std::move(filas));

    // Unread, what was just written or deleted is shown as the file now holds
    // it: the month written is no longer proposed, nor listed as missing, and
    // the days deleted are no longer listed as stored.
    const QDate primero(escrito.anio, escrito.mes, 1);
    // For a written month whose proposal could not be read, the next month is proposed: month 12
    // goes to month 1 of the following year through addMonths.
    if (escrito.tipo == Escrito::Mes) {
        if (conPropuesta && !p.leido) {
            const QDate siguiente = primero.addMonths(1);
            // The rate proposed is the last month's, as it was stored: two decimals.
            PonerPropuesta(siguiente.month(), siguiente.year(), Indices::TextoTasa(escrito.tasa).toDouble());
        }
        if (!historico) {
            std::vector<ModeloIndices::Fila> nuevas;
            // CalcularMes gives one value per day from the first of the month. Walking it
            // backwards puts the newest day first, matching the "order by Fecha Desc" of
            // leerHistorico.
            const std::vector<float> dias = Indices::CalcularMes(escrito.indiceAnterior, escrito.tasa, escrito.mes,
                                                                 escrito.anio);
            const double tasa = Indices::TextoTasa(escrito.tasa).toDouble();
            for (int i = int(dias.size()) - 1; i >= 0; --i)
                nuevas.push_back(filaDe(primero.addDays(i), Indices::TextoIndice(dias[size_t(i)]).toDouble(), tasa));
            // Old rows on or after the month's first day are dropped, so the month just written
            // never appears twice. Rows with no valid day are kept.
            for (const ModeloIndices::Fila& f : modelo_->filas)
                if (!f.dia.isValid() || f.dia < primero) nuevas.push_back(f);
            modelo_->Poner(std::move(nuevas));
        }
    } else if (escrito.tipo == Escrito::Borrado) {
        // After a delete, only rows before the deleted month's first day, or with no day, stay in
        // the grid when the history could not be read again.
        std::vector<ModeloIndices::Fila> quedan;
        if (!historico) {
            for (const ModeloIndices::Fila& f : modelo_->filas)
                if (!f.dia.isValid() || f.dia < primero) quedan.push_back(f);
            modelo_->Poner(quedan);
        }
        if (conPropuesta && !p.leido) {
            // The deleted month is the next to enter, at the rate of the last day kept.
            Tasa[0]->setText(modelo_->filas.empty() ? QString() : VB::CStr(VB::CDbl(modelo_->filas.front().tasa)));
            Tasa[1]->setText(QString::number(escrito.mes));
            Tasa[2]->setText(QString::number(escrito.anio));
        }
    }
    // Shown only after the boxes and grid are updated, so the message appears over the state the
    // window keeps.
    if (!motivo.isEmpty()) {
        error_ = true;
        Dlg::MsgBox(motivo, Dlg::vbOKOnly, QString(), this);
    }
}

// Gives false when either box holds no whole number of at least 1. Otherwise it gives true when
// Indices::MesesDesde from today to that month is 0 or less.
bool Frm_Indices::MesVencido() const
{
    const int mes = entero(Tasa[1]->text());
    const int anio = entero(Tasa[2]->text());
    if (mes < 1 || anio < 1) return false;
    return Indices::MesesDesde(Entorno::Hoy(), mes, anio) <= 0;
}

// The month's name comes from the month box; the year is shown exactly as typed.
QString Frm_Indices::AvisoActualizar() const
{
    return QStringLiteral("Ud. necesita actualizar el índice correspondinte a ") +
        VB::NombreMes(entero(Tasa[1]->text())) + QStringLiteral(" de ") + Tasa[2]->text() + CrLf +
        QStringLiteral("Para ello debe ingresar la tasa correspondiente al período y luego hacer click en el "
                       "botón \"Actualizar\"");
}

void Frm_Indices::EnfocarTasa()
{
    Tasa[0]->setFocus();
    Tasa[0]->selectAll();
}

void Frm_Indices::ActualizaIdx_Click()
{
    const QString sep = MiModulo::Util().SeparadorFecha();
    const int mes = entero(Tasa[1]->text());
    const int anio = entero(Tasa[2]->text());
    // The -1 that entero returns for an unreadable box fails these same bounds.
    if (mes < 1 || mes > 12 || anio < 1950) {
        // Nothing can be computed from an empty box: say so rather than write nothing.
        Dlg::MsgBox(QStringLiteral("Debe ingresar el mes, el año y la tasa a actualizar..."), Dlg::vbExclamation,
                    QString(), this);
        return;
    }
    // ActualizaIdx_Click refuses when MesesDesde is 2 or more, while MesVencido warns at 0 or
    // less.
    if (Indices::MesesDesde(Entorno::Hoy(), mes, anio) >= 2) {
        Dlg::MsgBox(QStringLiteral("Según la fecha de su sistema Ud. está tratando de actualizar el índice de un més "
                                   "que aún no se ha publicado..."),
                    Dlg::vbExclamation, QString(), this);
        return;
    }
    bool ok = false;
    // The rate is parsed here but only needed in the Continua case, which is the one place a bad
    // rate (ok false) is reported.
    const double tasa = VB::CDbl(Tasa[0]->text(), &ok);
    bool rechazado = false; // a write the database refused keeps the month and rate typed
    Escrito escrito;

    {
        Espera espera(this);
        // Disabled while the database is read and written. Each path out of the switch enables it
        // again before returning or refreshing.
        ActualizaIdx->setEnabled(false);
        const Indices::Evaluacion e = Indices::Evaluar(mes, anio, Entorno::Hoy());
        switch (e.resultado) {
        case Indices::Resultado::ErrorBase:
            // Nothing was read, so nothing was done: the month and rate typed
            // and the history shown stay as they were.
            Dlg::MsgBox(MiModulo::ConMotivoBase(QStringLiteral("Error al acceder a la base...")), Dlg::vbOKOnly,
                        QString(), this);
            ActualizaIdx->setEnabled(true);
            EnfocarTasa();
            return;
        case Indices::Resultado::TablaVacia:
            Dlg::MsgBox(QStringLiteral("Error en el histórico de tasas... ") + CrLf +
                            QStringLiteral("Comuníquese con el proveedor del programa..."),
                        Dlg::vbOKOnly, QString(), this);
            ActualizaIdx->setEnabled(true);
            // An empty history ends the program, through the action set with FijarFin when there
            // is one.
            if (finPrograma())
                finPrograma()();
            else
                QCoreApplication::exit(1);
            return;
        case Indices::Resultado::Continua:
            if (!ok) {
                Dlg::MsgBox(QStringLiteral("Debe ingresar el mes, el año y la tasa a actualizar..."),
                            Dlg::vbExclamation, QString(), this);
                ActualizaIdx->setEnabled(true);
                EnfocarTasa();
                return;
            }
            // A refused write leaves escrito at its default and sets rechazado, so Refrescar keeps
            // the typed boxes.
            if (QString motivo; !Escribio(Indices::GrabarMes(e.ultimo, tasa, mes, anio, &motivo), motivo, false))
                rechazado = true;
            else
                escrito = {Escrito::Mes, mes, anio, tasa, e.ultimo.indice};
            break;
        case Indices::Resultado::Hueco: {
            // The missing month is the one after the last day just read.
            const QDate falta = e.ultimo.fecha.addDays(1);
            // The boxes are rewritten only when the day after the last stored one is a valid date.
            // Otherwise the message names the month and year as the user typed them.
            if (falta.isValid()) {
                Tasa[0]->clear();
                PonerPropuesta(falta.month(), falta.year(), e.ultimo.tasa);
            }
            Dlg::MsgBox(QStringLiteral("Falta ingresar la tasa del mes ") + Tasa[1]->text() + sep + Tasa[2]->text(),
                        Dlg::vbOKOnly, QString(), this);
            break;
        }
        case Indices::Resultado::YaCargado:
            if (Dlg::MsgBox(QStringLiteral("Desea calcular nuevamente la tasa del mes ") + QString::number(mes) + sep +
                                QString::number(anio) + QStringLiteral(" y todos los posteriores..."),
                            Dlg::vbYesNo | Dlg::vbInformation, QString(), this) == Dlg::vbYes) {
                // After the delete, Refrescar proposes that same month again, so the user can type
                // its new rate next.
                if (QString motivo; !Escribio(Indices::BorrarDesde(mes, anio, &motivo), motivo, true))
                    rechazado = true;
                else
                    escrito = {Escrito::Borrado, mes, anio, 0, 0};
            }
            break;
        case Indices::Resultado::PrimerMes:
            // Deleting from there would empty the history, which this window cannot refill.
            Dlg::MsgBox(QStringLiteral("El mes ") + QString::number(mes) + sep + QString::number(anio) +
                            QStringLiteral(" es el primero del histórico de tasas y no puede calcularse "
                                           "nuevamente..."),
                        Dlg::vbExclamation, QString(), this);
            break;
        // No message is shown for these two results; the window just refreshes.
        case Indices::Resultado::NoPublicado:
        case Indices::Resultado::Incompleto:
            break;
        }
        // Cleared so that error_ afterwards reflects only the refresh below.
        error_ = false;
        ActualizaIdx->setEnabled(true);
        Refrescar(escrito, !rechazado);
    }
    if (rechazado) {
        EnfocarTasa();
        return;
    }

    // After a step that went through, a proposed month that MesVencido flags is announced, and the
    // caret goes to the rate.
    if (!Tasa[1]->text().isEmpty() && !Tasa[2]->text().isEmpty() && MesVencido()) {
        Dlg::MsgBox(AvisoActualizar(), Dlg::vbOKOnly, QString(), this);
        EnfocarTasa();
    }
}

// Returns true only for Hecha. Cambiada gets the history-changed text for a delete or a write,
// chosen by borrar, and any other result gets the database error with its cause.
bool Frm_Indices::Escribio(Indices::Escritura e, const QString& motivo, bool borrar)
{
    if (e == Indices::Escritura::Hecha) return true;
    Dlg::MsgBox(e == Indices::Escritura::Cambiada
                    ? Indices::HistoricoCambiado(borrar)
                    : Dlg::ConMotivo(QStringLiteral("Error al acceder a la base..."), motivo),
                Dlg::vbOKOnly, QString(), this);
    return false;
}

// The proposal is read again before closing. When the month is overdue and the user answers Yes,
// the window stays open with the caret in the rate box. A failed read still closes the window,
// after its own message.
void Frm_Indices::Command1_Click()
{
    error_ = false;
    CargaTasa();
    const bool fallo = error_;
    if (!fallo && MesVencido()) {
        if (Dlg::MsgBox(AvisoActualizar() + CrLf +
                            QStringLiteral("Desea comenzar el proceso de actualización ahora..."),
                        Dlg::vbYesNo | Dlg::vbExclamation, QString(), this) == Dlg::vbYes) {
            EnfocarTasa();
            return;
        }
    }
    if (fallo)
        Dlg::MsgBox(QStringLiteral("Se ha producido un error en la consulta de índices..."), Dlg::vbOKOnly, QString(),
                    this);
    accept();
}

void Frm_Indices::Com_Help_Click() { Ayuda::Mostrar(840); }

// The rate is rewritten with two decimals or cleared. The month keeps only a whole number from 1
// to 12, so "13" or "2.5" empties it. The year adds 2000 below 100 and keeps whole numbers from
// 1950 up, clearing the rest: "5" becomes 2005 and "1949" is cleared. By the same rule an empty
// year box becomes 2000.
void Frm_Indices::Tasa_Validate(int indice)
{
    QLineEdit* caja = Tasa[indice];
    const QString t = caja->text().trimmed();
    bool ok = false;
    const double v = VB::CDbl(t, &ok);
    switch (indice) {
    case 0:
        caja->setText(ok ? VB::Format(v, QStringLiteral("0.00")) : QString());
        break;
    case 1:
        caja->setText(ok && v >= 1 && v <= 12 && v == std::floor(v) ? QString::number(int(v)) : QString());
        break;
    case 2: {
        const double anio = (ok || t.isEmpty()) ? v : -1; // an empty box counts as 0
        if (anio < 0 || anio != std::floor(anio))
            caja->clear();
        else if (anio < 100)
            caja->setText(QString::number(int(anio) + 2000));
        else if (anio >= 1950)
            caja->setText(QString::number(int(anio)));
        else
            caja->clear();
        break;
    }
    }
}

// Only the three boxes get this handling: Enter moves on like Tab, and other keys pass through
// TeclaNumero. Every other control keeps the base handling.
void Frm_Indices::Control_KeyPress(QWidget* control, int& tecla)
{
    for (QLineEdit* caja : Tasa)
        if (control == caja) {
            if (tecla == 13) {
                tecla = 0;
                EnviarTab();
            } else {
                tecla = MiModulo::Util().TeclaNumero(control, tecla);
            }
            return;
        }
    Ventana::Control_KeyPress(control, tecla);
}

void AbrirIndices(QWidget* dueno)
{
    // A stand-in registered under the window's name takes its place (tests).
    if (Modulos::Abrir(QStringLiteral("Frm_Indices"), dueno)) return;
    Frm_Indices w(dueno);
    if (!w.Activar()) return;
    w.exec();
    // The owner is shown again once the modal window closes, whether or not anything was written.
    if (dueno) dueno->setVisible(true);
}
