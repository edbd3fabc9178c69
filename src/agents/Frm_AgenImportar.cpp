/*
 * Runs the import window. On its first showing it defers Form_Activate to the event loop. That
 * call reads the register's column structure, lays out the preview grid, asks for a file and fills
 * up to kFilasMuestra checked rows into ArrayMuestra. Com_IngresarDatos_Click then runs an
 * Importacion::Importador over the chosen file, wiring its callbacks to the progress bar, the
 * remaining-time label and the cancel check box. While importando_ is set, the window refuses to
 * close. The Cerrar button, reject and every failure path leave through cerrar.
 */
#include "agents/Frm_AgenImportar.h"

#include "platform/ArchivoSeguro.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "shell/AbrirModulos.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {
const QString kErrores = QStringLiteral("Se detectaron errores...");
const QString kErrorBase = QStringLiteral("Error al acceder a la base de datos...");
// Column widths are given in twips and turned into pixels at 15 per pixel, so the 1000-twip width
// below becomes 66 pixels after integer division.
constexpr int kTwipsPorPixel = 15;
} // namespace

Frm_AgenImportar::Frm_AgenImportar(QWidget* padre) : Ventana(padre)
{
    setObjectName(QStringLiteral("Frm_AgenImportar"));
    setWindowTitle(QStringLiteral("Importar Datos"));
    setModal(true);

    CP01_ID = new QLabel(this);
    CP01_ID->setObjectName(QStringLiteral("CP01_ID"));
    CP01_ID->hide();
    Lab_FuenteDatos = new QLabel(QStringLiteral("Fuente de Datos: "), this);
    Lab_FuenteDatos->setObjectName(QStringLiteral("Lab_FuenteDatos"));
    Lab_NumReg = new QLabel(QStringLiteral("Registros: "), this);
    Lab_NumReg->setObjectName(QStringLiteral("Lab_NumReg"));
    TDBGridMuestra = new Grilla(this);
    TDBGridMuestra->setObjectName(QStringLiteral("TDBGridMuestra"));
    TDBGridMuestra->SetReadOnly(true);
    TDBGridMuestra->setWordWrap(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    TiempoRest = new QLabel(this);
    TiempoRest->setObjectName(QStringLiteral("TiempoRest"));
    CancelImport = new QCheckBox(QStringLiteral("Cancelar Importación de datos"), this);
    CancelImport->setObjectName(QStringLiteral("CancelImport"));
    CancelImport->hide();
    // Each button has autoDefault off, so a focused button does not take Return as its own press.
    auto boton = [this](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        return b;
    };
    Com_IngresarDatos = boton("Com_IngresarDatos", "&Ingresar Datos");
    Command1 = boton("Command1", "&Información");
    ComHelpProceso = boton("ComHelpProceso", "&Ayuda");
    Command2 = boton("Command2", "&Cerrar");

    auto* lay = new QGridLayout(this);
    lay->addWidget(Lab_FuenteDatos, 0, 0, 1, 4);
    lay->addWidget(TDBGridMuestra, 1, 0, 1, 4);
    lay->addWidget(Lab_NumReg, 2, 0, 1, 4);
    lay->addWidget(ProgressBar1, 3, 0, 1, 3);
    lay->addWidget(TiempoRest, 3, 3);
    lay->addWidget(CancelImport, 4, 0, 1, 4);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {Com_IngresarDatos, Command1, ComHelpProceso, Command2}) botones->addWidget(b);
    lay->addLayout(botones, 5, 0, 1, 4);
    lay->setRowStretch(1, 1);
    resize(820, 520);

    connect(Com_IngresarDatos, &QPushButton::clicked, this, &Frm_AgenImportar::Com_IngresarDatos_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_AgenImportar::Command1_Click);
    connect(ComHelpProceso, &QPushButton::clicked, this, &Frm_AgenImportar::ComHelpProceso_Click);
    connect(Command2, &QPushButton::clicked, this, &Frm_AgenImportar::Command2_Click);
    MiModulo::Util().PrepararFormulario(this);
}

Frm_AgenImportar::~Frm_AgenImportar() = default;

QString Frm_AgenImportar::TituloDialogo(const QString& tabla)
{
    if (tabla.compare(QLatin1String("Form_AgentRetencion"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Agentes de Retención [Importar datos]");
    if (tabla.compare(QLatin1String("Form_AgentPercepcion"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Agentes de Percepción [Importar datos]");
    return QStringLiteral("[Importar datos]");
}

// mostrada_ makes the preview run only on the first showing. The zero-delay timer runs
// Form_Activate once the show has finished, and the isVisible check skips it if the window was
// closed in between.
void Frm_AgenImportar::showEvent(QShowEvent* ev)
{
    Ventana::showEvent(ev);
    if (mostrada_) return;
    mostrada_ = true;
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) Form_Activate();
    });
}

// QDialog::reject is called directly so that this class's reject override, which calls cerrar, is
// not entered again. A window that is already hidden is left alone.
void Frm_AgenImportar::cerrar()
{
    cerrando_ = true;
    if (isVisible()) QDialog::reject();
}

bool Frm_AgenImportar::Form_Activate()
{
    // Marking style: every cell holding "Requerido" or "Error" (and so "Error Cálculo").
    const QColor rojo = ColorOle(255), blanco = ColorOle(16777215);
    TDBGridMuestra->AgregarEstiloPatron(QStringLiteral("Requerido"), rojo, blanco);
    TDBGridMuestra->AgregarEstiloPatron(QStringLiteral("Error"), rojo, blanco);

    // When the structure cannot be read, the window closes before any file is asked for, and the
    // message carries the database's reason.
    if (!Importacion::LeerEstructura(MiModulo::Datos(), MiTabla, MiAg_ID, estructura_)) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(kErrorBase), Dlg::vbOKOnly, QString(), this);
        cerrar();
        return false;
    }
    const int columnas = estructura_.DatosCount(); // the marks come last and get no column
    // The bounds are inclusive: rows 0 to 199, and one column per data column, so 8 data columns
    // give 0 to 7.
    ArrayMuestra.ReDim(0, kFilasMuestra - 1, 0, columnas - 1);
    TDBGridMuestra->SetArray(&ArrayMuestra);
    int g = 0;
    // Marks are skipped without advancing g. Grid column g therefore matches data index g, which
    // is also the index the preview cells are written to below.
    for (const Importacion::Columna& c : estructura_.columnas) {
        if (c.marca) continue;
        ColumnaGrilla& col = TDBGridMuestra->Columna(g++);
        // The caption replaces underscores with spaces, so "Base_Imp" shows as "Base Imp".
        col.Caption = Importacion::Sufijo(c.nombre).replace(QLatin1Char('_'), QLatin1Char(' '));
        col.Visible = true;
        col.Width = 1000 / kTwipsPorPixel;
        // A date's data width is its size plus two and a number's is a fixed 18. A column of any
        // other type keeps its default width and alignment.
        if (c.tipo == Importacion::Tipo::Fecha) {
            col.DataWidth = c.tamano + 2;
            col.Alignment = Qt::AlignCenter;
        } else if (c.tipo == Importacion::Tipo::Numero) {
            col.DataWidth = 18;
            col.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        } else if (c.tipo == Importacion::Tipo::Texto) {
            col.DataWidth = c.tamano;
            col.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
    }
    TDBGridMuestra->AplicarColumnas();

    // The file dialog opens in MiModulo::MiPath and offers the process help topic. An empty name
    // means the dialog was cancelled, and the window closes.
    const QString archivo = Dlg::AbrirArchivo(TituloDialogo(MiTabla), QString(), MiModulo::MiPath, this, kAyudaProceso);
    if (archivo.isEmpty()) {
        cerrar();
        return false;
    }
    ArchivoElegido = archivo;
    Lab_FuenteDatos->setText(QStringLiteral("Orígen: ") + archivo);

    QFile f(archivo);
    // The message joins kErrores with the system's reason for the failed open.
    if (!f.open(QIODevice::ReadOnly)) {
        Dlg::MsgBox(Dlg::ConMotivo(kErrores, ArchivoSeguro::MotivoSistema(f.errorString())), Dlg::vbOKOnly, QString(),
                    this);
        cerrar();
        return false;
    }
    ProgressBar1->setRange(0, kFilasMuestra);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    setCursor(Qt::WaitCursor);
    Importacion::LectorLineas lector(f);
    QString linea;
    int n = 0;
    // Reading stops after 200 counted records or at end of file. Blank lines are skipped without
    // counting, so they take no grid row. Cells past either the grid's columns or the line's own
    // cells are not written.
    while (n < kFilasMuestra && lector.Siguiente(linea)) {
        if (Importacion::LineaEnBlanco(linea)) continue;
        const Importacion::Revision r = Importacion::RevisarLinea(estructura_, linea);
        for (int c = 0; c < columnas && c < r.celdas.size(); ++c) ArrayMuestra.SetValue(n, c, r.celdas[c]);
        ++n;
        Lab_NumReg->setText(QStringLiteral("%1 registros...").arg(n));
        ProgressBar1->setValue(n);
    }
    ProgressBar1->hide();
    unsetCursor();
    TDBGridMuestra->ReBind();
    // A read failure is reported only after the rows read so far have been bound to the grid; then
    // the window closes.
    if (lector.Fallo()) {
        Dlg::MsgBox(kErrores + QStringLiteral("\r\n") + lector.Error(), Dlg::vbOKOnly, QString(), this);
        cerrar();
        return false;
    }
    // Exactly 200 rows reads "Primeros 200 registros..." even when the file holds no more. Fewer
    // rows read plainly, for example "37 registros...". The file's modification time follows,
    // formatted by VB::CStr.
    QString cuenta = n == kFilasMuestra ? QStringLiteral("Primeros %1 registros...").arg(n)
                                        : QStringLiteral("%1 registros...").arg(n);
    cuenta += QStringLiteral("   Archivo actualizado el ") + VB::CStr(QVariant(QFileInfo(archivo).lastModified()));
    Lab_NumReg->setText(cuenta);
    return true;
}

void Frm_AgenImportar::habilitar(bool si)
{
    // CancelImport is not in this list, so it stays usable while everything else is disabled
    // during an import.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Com_IngresarDatos, Command2, Command1, ComHelpProceso, TDBGridMuestra})
        w->setEnabled(si);
}

void Frm_AgenImportar::Com_IngresarDatos_Click()
{
    // Ceder processes events during the import, so a queued click could land here again;
    // importando_ turns it away.
    if (importando_) return;
    Importacion::Estructura e;
    // The structure is read again for the import itself, not taken from the preview's estructura_.
    if (!Importacion::LeerEstructura(MiModulo::Datos(), MiTabla, MiAg_ID, e)) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(kErrorBase), Dlg::vbOKOnly, QString(), this);
        cerrar();
        return;
    }
    importando_ = true;
    habilitar(false);
    CancelImport->setChecked(false);
    CancelImport->show();
    CancelImport->setFocus();
    TiempoRest->clear();

    // The hidden CP01_ID caption supplies the numeric registration row that the imported rows hang
    // on.
    Importacion::Importador imp(MiModulo::Datos(), e, AbrirModulos::ValorNumerico(CP01_ID->text()));
    imp.Preguntar = [this](const QString& texto, int estilo, const QString& titulo) {
        return Dlg::MsgBox(texto, estilo, titulo, this);
    };
    imp.Progreso = [this](qint64 valor, qint64 maximo) {
        // The bar counts in thousandths so that files past 2 GB still fit its int range.
        ProgressBar1->setRange(0, 1000);
        // Worked case: 500 MB done of 2000 MB gives 500·1000/2000 = 250 of 1000. The product is
        // computed in qint64 before it is narrowed to int.
        ProgressBar1->setValue(maximo > 0 ? int(valor * 1000 / maximo) : 0);
        if (!ProgressBar1->isVisible()) {
            setCursor(Qt::BusyCursor);
            ProgressBar1->show();
        }
    };
    imp.TiempoRestante = [this](const QString& t) { TiempoRest->setText(t); };
    // Ceder lets clicks reach CancelImport while the import runs. Cancelado polls the box, and
    // MarcarCancelado lets the importer tick it itself.
    imp.Ceder = [] { QApplication::processEvents(); };
    imp.Cancelado = [this] { return CancelImport->isChecked(); };
    imp.MarcarCancelado = [this] { CancelImport->setChecked(true); };
    // resultado_ keeps the outcome for UltimoResultado. The screen is restored afterwards, and
    // importando_ is cleared last so that closing becomes possible only once everything is back.
    resultado_ = imp.Importar(ArchivoElegido);

    CancelImport->setChecked(false);
    CancelImport->hide();
    ProgressBar1->hide();
    TiempoRest->clear();
    unsetCursor();
    habilitar(true);
    importando_ = false;
}

void Frm_AgenImportar::Command1_Click()
{
    // Statistics are taken from the file chosen for the preview. An error is shown as is, and an
    // empty summary shows no message.
    const Importacion::Estadisticas e = Importacion::CalcularEstadisticas(ArchivoElegido);
    if (!e.ok) {
        Dlg::MsgBox(e.error, Dlg::vbOKOnly, QString(), this);
        return;
    }
    const QString texto = Importacion::MensajeEstadisticas(e);
    if (!texto.isEmpty()) Dlg::MsgBox(texto, Dlg::vbInformation, QString(), this);
}

void Frm_AgenImportar::ComHelpProceso_Click() { Ayuda::Mostrar(kAyudaProceso); }

void Frm_AgenImportar::Command2_Click()
{
    // The Cerrar button does nothing while an import is running.
    if (!importando_) cerrar();
}

void Frm_AgenImportar::reject()
{
    // An import holds an open transaction: the window stays until it ends.
    if (importando_) return;
    cerrar();
}

void Frm_AgenImportar::closeEvent(QCloseEvent* ev)
{
    // Ignoring the event keeps the window open when its frame's close box is used during an
    // import.
    if (importando_) {
        ev->ignore();
        return;
    }
    Ventana::closeEvent(ev);
}

// The window lives on the stack for the whole modal run. Its fields are set before showing because
// the first activation reads MiTabla and MiAg_ID.
void AbrirImportacion(QWidget* dueno, const QString& cp01Id, const QString& tabla, const QString& clave)
{
    Frm_AgenImportar f(dueno);
    f.CP01_ID->setText(cp01Id);
    f.MiTabla = tabla;
    f.MiAg_ID = clave;
    f.MostrarModal(dueno);
}
