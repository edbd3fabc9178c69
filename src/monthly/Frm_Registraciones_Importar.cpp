// The import panel of the registers dialog: choosing the file, the preview,
// the statistics and the run. The rules are ImportacionRegistros'.
#include "monthly/Frm_Registraciones.h"
#include "monthly/ImportacionRegistros.h"
#include "monthly/PanelImportacion.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "shell/AbrirModulos.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

PanelImportacion::PanelImportacion(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("vsImport"));
    setAutoFillBackground(true);
    auto* raiz = new QVBoxLayout(this);
    Lab_FuenteDatos = new QLabel(QStringLiteral("Fuente de Datos: "), this);
    Lab_FuenteDatos->setObjectName(QStringLiteral("Lab_FuenteDatos"));
    raiz->addWidget(Lab_FuenteDatos);
    TDBGridMuestra = new Grilla(this);
    TDBGridMuestra->setObjectName(QStringLiteral("TDBGridMuestra"));
    // The preview grid shows this array: rows 0 to kFilasMuestra - 1 and columns 0 to 4, one for
    // each of the five captions below. Importar_Click fills it and then calls ReBind, so the grid
    // never holds data of its own.
    Muestra.ReDim(0, ImportacionRegistros::kFilasMuestra - 1, 0, 4);
    TDBGridMuestra->SetArray(&Muestra);
    TDBGridMuestra->SetReadOnly(true);
    const char* const kCaptions[5] = {"Fecha", "Concepto", "Monto", "Responsable", "CUIT"};
    const int kAnchos[5] = {80, 260, 100, 220, 110};
    for (int c = 0; c < 5; ++c) {
        TDBGridMuestra->Columna(c).Caption = QString::fromLatin1(kCaptions[c]);
        TDBGridMuestra->Columna(c).Width = kAnchos[c];
    }
    TDBGridMuestra->Columna(2).Alignment = Qt::AlignRight | Qt::AlignVCenter;
    TDBGridMuestra->AplicarColumnas();
    raiz->addWidget(TDBGridMuestra, 3);
    Lab_NumReg = new QLabel(QStringLiteral("Registros: "), this);
    Lab_NumReg->setObjectName(QStringLiteral("Lab_NumReg"));
    raiz->addWidget(Lab_NumReg);
    Lst_Rechazos = new QListWidget(this);
    Lst_Rechazos->setObjectName(QStringLiteral("Lst_Rechazos"));
    raiz->addWidget(Lst_Rechazos, 1);
    auto* avance = new QHBoxLayout;
    CancelImport = new QCheckBox(QStringLiteral("Cancelar Importación de datos"), this);
    CancelImport->setObjectName(QStringLiteral("CancelImport"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    TiempoRest = new QLabel(this);
    TiempoRest->setObjectName(QStringLiteral("TiempoRest"));
    TiempoRest->setMinimumWidth(80);
    avance->addWidget(CancelImport);
    avance->addWidget(ProgressBar1, 1);
    avance->addWidget(TiempoRest);
    raiz->addLayout(avance);
    // The cancel box and the bar stay hidden until a run starts. Com_IngresarDatos_Click shows
    // them for the run and hides them again once ImportacionRegistros::Importar returns.
    CancelImport->hide();
    ProgressBar1->hide();
    auto* botones = new QHBoxLayout;
    auto boton = [&](const char* nombre, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(nombre));
        botones->addWidget(b);
        return b;
    };
    Com_IngresarDatos = boton("Com_IngresarDatos", QStringLiteral("&Ingresar Datos"));
    Command1 = boton("Command1", QStringLiteral("&Información"));
    ComHelpProceso = boton("ComHelpProceso", QStringLiteral("&Ayuda"));
    Command2 = boton("Command2", QStringLiteral("&Cerrar"));
    botones->addStretch(1);
    raiz->addLayout(botones);
}

// The panel is set to the dialog's whole rect so it covers every control beneath it. Nothing
// happens before crearImportacion has made the panel.
void Frm_Registraciones::ajustarImportacion()
{
    if (vsImport) vsImport->setGeometry(rect());
}

void Frm_Registraciones::crearImportacion()
{
    // The panel is made only once. A second pass would connect the buttons again, and each click
    // would then run its slot twice.
    if (vsImport) return;
    vsImport = new PanelImportacion(this);
    vsImport->hide();
    connect(vsImport->Command1, &QPushButton::clicked, this, &Frm_Registraciones::Command1_Click);
    connect(vsImport->Com_IngresarDatos, &QPushButton::clicked, this, &Frm_Registraciones::Com_IngresarDatos_Click);
    connect(vsImport->Command2, &QPushButton::clicked, this, &Frm_Registraciones::Command2_Click);
    connect(vsImport->ComHelpProceso, &QPushButton::clicked, this, [] { Ayuda::Mostrar(520); });
}

void Frm_Registraciones::Importar_Click()
{
    crearImportacion();
    ajustarImportacion();
    const QString archivo = Dlg::AbrirArchivo(QString(), QString(), MiModulo::MiPath, this, 500);
    // If the chooser is cancelled (empty name) or the name is not a regular file, nothing else
    // happens. The panel stays hidden and the dialog's buttons stay enabled.
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile()) return;
    vsImport->archivo = archivo;
    vsImport->Lab_FuenteDatos->setText(QStringLiteral("Orígen: ") + QFileInfo(archivo).absoluteFilePath());
    vsImport->Lst_Rechazos->clear();
    vsImport->raise();
    vsImport->show();
    // The dialog's own buttons stay disabled while the panel is up. Command2_Click ("Cerrar")
    // enables them again.
    botones(false);
    const ImportacionRegistros::Muestra m = ImportacionRegistros::LeerMuestra(archivo);
    XArrayDB& a = vsImport->Muestra;
    // The sample is cleared before filling, so rows left from a longer earlier file do not linger
    // under a shorter one.
    a.Clear();
    for (int f = 0; f < int(m.filas.size()); ++f)
        for (int c = 0; c < 5; ++c) a.SetValue(f, c, m.filas[size_t(f)][c]);
    vsImport->TDBGridMuestra->ReBind();
    const int n = int(m.filas.size());
    // A sample that fills all kFilasMuestra rows may be only the start of the file, so it reads
    // "Primeros n registros...". A file of 7 lines gives a shorter sample and reads "7
    // registros...".
    vsImport->Lab_NumReg->setText(n == ImportacionRegistros::kFilasMuestra
                                      ? QStringLiteral("Primeros ") + QString::number(n) +
                                          QStringLiteral(" registros...")
                                      : QString::number(n) + QStringLiteral(" registros..."));
}

void Frm_Registraciones::Command1_Click()
{
    const QString texto = ImportacionRegistros::Estadisticas(vsImport->archivo);
    // An empty text from Estadisticas opens no message box.
    if (!texto.isEmpty()) Dlg::MsgBox(texto, Dlg::vbOKOnly, QString(), this);
}

void Frm_Registraciones::Command2_Click()
{
    vsImport->hide();
    botones(true);
    // The register list is read again here, after any rows a run may have written.
    VerTabla();
}

void Frm_Registraciones::Com_IngresarDatos_Click()
{
    PanelImportacion* p = vsImport;
    // Everything on the panel is disabled for the run. The progress callback pumps events, so a
    // click could otherwise start a second run or close the panel midway.
    for (QWidget* w : std::initializer_list<QWidget*>{p->Com_IngresarDatos, p->Command2, p->Command1, p->ComHelpProceso,
                                                      p->TDBGridMuestra})
        w->setEnabled(false);
    p->Lst_Rechazos->clear();
    p->CancelImport->setChecked(false);
    p->CancelImport->show();
    p->CancelImport->setFocus();
    p->ProgressBar1->setRange(0, 1000);
    p->ProgressBar1->setValue(0);
    p->ProgressBar1->show();
    p->TiempoRest->clear();
    setCursor(Qt::BusyCursor);
    // Closing the dialog clears importando_ while a run is going on. The progress callback then
    // returns false, which stops the run.
    importando_ = true;

    QElapsedTimer reloj, ultimo, entrada;
    reloj.start();
    ultimo.start();
    entrada.start();
    ImportacionRegistros::Avance avance;
    // The callback returns whether the run goes on. The bar counts in thousandths, with leidos
    // capped at total. For example, 250 of 1000 records gives 250, and a total of 0 keeps the bar
    // at 0.
    avance.progreso = [&, p](qint64 leidos, qint64 total) {
        // The bar follows every record; it is drawn whenever events run.
        p->ProgressBar1->setValue(total > 0 ? int(qMin(leidos, total) * 1000 / total) : 0);
        if (ultimo.elapsed() >= 2000) {
            // Every two seconds: the remaining time, and the screen painted.
            ultimo.restart();
            // The remaining time is the elapsed time scaled by the part still unread. For example,
            // 10 s for 250 of 1000 records gives 10 × (1000/250 − 1) = 30, shown as "30 seg.".
            // Values are padded to two digits, so 5 shows as "05 seg.".
            const double resto = total > 0 && leidos > 0 ? reloj.elapsed() / 1000.0 * (double(total) / leidos - 1) : 0;
            p->TiempoRest->setText(QStringLiteral("%1 seg.").arg(qlonglong(resto), 2, 10, QLatin1Char('0')));
            QApplication::processEvents();
        } else if (entrada.elapsed() >= 100) {
            // A tick in the cancel box is seen within a tenth of a second.
            entrada.restart();
            // This light pump between the two-second repaints is what lets a tick in the cancel
            // box reach isChecked.
            QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        }
        return importando_ && !p->CancelImport->isChecked();
    };
    // continuar asks the user about the given reason, and the run goes on only on "Yes".
    avance.continuar = [this](qint64, const QString& motivo) {
        return Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("Desea continuar..."), motivo),
                           Dlg::vbYesNo + Dlg::vbInformation, QString(), this) == Dlg::vbYes;
    };
    const ImportacionRegistros::Resultado r = ImportacionRegistros::Importar(
        MiModulo::Datos(), entrada_.tabla, claveSid(), Txt_Mes->text(), Txt_Anio->text(), p->archivo, avance);
    // cerrada has to be read before importando_ is reset. After the reset, a run stopped by
    // closing can no longer be told from one that ended.
    const bool cerrada = !importando_; // the dialog was closed meanwhile: it is touched no more
    importando_ = false;
    // A run the closing stopped is rolled back: the totals handed back then
    // were the stored ones. Otherwise it wrote rows, and the totals shown
    // are no stored ones until read again (closing reads them, however the
    // dialog is closed).
    if (!cerrada) totalesLeidos_ = false;
    if (cerrada) {
        // For a dialog that was closed, only the run's messages are shown, with no parent. The
        // panel and its widgets are not used again.
        for (const QString& m : ImportacionRegistros::Mensajes(r)) Dlg::MsgBox(m, Dlg::vbOKOnly);
        return;
    }

    p->CancelImport->hide();
    p->ProgressBar1->hide();
    p->TiempoRest->clear();
    unsetCursor();
    // Each kept rejection becomes one line, "Línea n: motivo". Rejections beyond those kept are
    // summed up in a single "... y n líneas más" line.
    for (const ImportacionRegistros::Rechazo& x : r.avisos)
        p->Lst_Rechazos->addItem(QStringLiteral("Línea %1: %2").arg(x.linea).arg(x.motivo));
    if (r.avisosOmitidos > 0) p->Lst_Rechazos->addItem(QStringLiteral("... y %1 líneas más").arg(r.avisosOmitidos));
    for (const QString& m : ImportacionRegistros::Mensajes(r)) Dlg::MsgBox(m, Dlg::vbOKOnly, QString(), this);
    // The cancel tick is cleared so the next run does not stop as soon as it starts.
    p->CancelImport->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{p->Command2, p->Command1, p->ComHelpProceso, p->TDBGridMuestra,
                                                      p->Com_IngresarDatos})
        w->setEnabled(true);
    // The cancel box that had the keyboard is gone: it goes to "Cerrar", the
    // panel's way back to the register (Enter on "Ingresar Datos" would read
    // the file in again).
    p->Command2->setFocus(Qt::OtherFocusReason);
}
