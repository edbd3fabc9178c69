/*
 * Builds and runs the control viewer. The constructor builds the bound grid, the buttons and the
 * hidden printer, then docks the window on its owner. The first non-spontaneous show runs
 * Form_Activate. Form_Activate reads the sums and the list with the SQL built in Control_ARPDatos,
 * writes the sums into the grid footers and binds the list, which is held in rs_. Cmd_Imprimir
 * walks rs_ into one table per record, adds the footers as a totals row and prints page by page.
 * Cmd_Borrar asks three times, finds the declaration and calls BorrarDDJJ, then reloads through
 * Form_Activate. AbrirControl_ARP checks the period and the operation before showing the window
 * modally.
 */
#include "agents/Control_ARP.h"

#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "shell/Impresion.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace ControlARP;

namespace {
const QString CrLf = QStringLiteral("\r\n");
constexpr qint64 kGrisTabla = RGB(210, 210, 210);
constexpr qint64 kBlanco = RGB(255, 255, 255);
} // namespace

// rs_ starts as an empty Recordset, so RsConstancias and Cmd_Imprimir always have an object to use
// before the first load; Cmd_Imprimir checks its state.
Control_ARP::Control_ARP(const EntradaControlARP& entrada, const QString& filtroPeriodo, QWidget* padre)
    : Ventana(padre), FiltroPeriodo(filtroPeriodo), entrada_(entrada), rs_(std::make_unique<Recordset>())
{
    setObjectName(QStringLiteral("Control_ARP"));
    setWindowTitle(QStringLiteral("Control de la liquidación de Retenciones o Percepciones"));
    // construir runs before colocar because colocar reads the frame geometry and the 800×330 size
    // that construir sets.
    construir();
    // Form_Load: the grid is a read-only list; the viewer sits on its owner's bottom edge.
    colocar();
}

Control_ARP::~Control_ARP() = default;

void Control_ARP::construir()
{
    auto* raiz = new QVBoxLayout(this);
    TDBGrid1 = new GrillaEnlazada(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->SetColumnFooters(true);
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    const struct {
        const char* caption;
        int ancho;
        Qt::Alignment alineacion;
    } columnas[] = {{"Contribuyente", 200, Qt::AlignLeft},   {"Fecha", 90, Qt::AlignHCenter},
                    {"Base Imponible", 110, Qt::AlignRight}, {"Alicuota", 70, Qt::AlignRight},
                    {"Importe", 100, Qt::AlignRight},        {"DDJJ", 90, Qt::AlignHCenter},
                    {"Otra DDJJ", 90, Qt::AlignHCenter}};
    // The seven visible captions follow the order of the fields selected by SentenciaLista: Col1,
    // Col2, Col5 (base), Col4 (rate), Col3 (amount), DDJJ, DDJJOut. That is why footers 2 and 4
    // get the base and amount sums.
    for (int c = 0; c < 7; ++c) {
        ColumnaGrilla& k = TDBGrid1->Columna(c);
        k.Caption = QString::fromUtf8(columnas[c].caption);
        k.Width = columnas[c].ancho;
        k.Alignment = columnas[c].alineacion | Qt::AlignVCenter;
        k.Locked = true;
    }
    TDBGrid1->Columna(1).NumberFormat = QStringLiteral("General Date");
    // The three amount columns are marked for the FormatText event, which formatText handles.
    for (int c = 2; c <= 4; ++c) TDBGrid1->Columna(c).NumberFormat = QStringLiteral("FormatText Event");
    // The declaration's number and date are read by the withdrawal, not shown.
    TDBGrid1->Columna(7).Visible = false;
    TDBGrid1->Columna(8).Visible = false;
    // FormatText passes the cell text by reference, so formatText can rewrite it before it is
    // shown.
    connect(TDBGrid1, &GrillaEnlazada::FormatText, this,
            [this](int col, QString& valor, int fila) { formatText(col, valor, fila); });
    raiz->addWidget(TDBGrid1, 1);

    auto* botones = new QHBoxLayout;
    // Buttons are not auto-default, so a focused button does not become the dialog's default.
    auto boton = [&](const QString& nombre, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        b->setToolTip(hint);
        botones->addWidget(b);
        return b;
    };
    Cmd_Imprimir = boton(QStringLiteral("Cmd_Imprimir"), QStringLiteral("&Imprimir"),
                         QStringLiteral("Guardar e Imprimir los formularios"));
    Cmd_Borrar = boton(QStringLiteral("Cmd_Borrar"), QStringLiteral("&Borrar DDJJ del período visualizado"),
                       QStringLiteral("Borrar el pago seleccionado"));
    botones->addStretch();
    Cmd_Aceptar = boton(QStringLiteral("Cmd_Aceptar"), QStringLiteral("&Salir"), QString());
    raiz->addLayout(botones);

    // Never shown; it only composes and prints the "Constancias" document.
    VSPrinter1 = new VSPrinter(this);
    VSPrinter1->setObjectName(QStringLiteral("VSPrinter1"));
    VSPrinter1->hide();

    connect(Cmd_Imprimir, &QPushButton::clicked, this, &Control_ARP::Cmd_Imprimir_Click);
    connect(Cmd_Borrar, &QPushButton::clicked, this, &Control_ARP::Cmd_Borrar_Click);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &Control_ARP::Cmd_Aceptar_Click);
    resize(800, 330);
}

void Control_ARP::colocar()
{
    // Without a valid owner rectangle, the window keeps the size and position set in construir.
    if (!entrada_.dueno.isValid()) return;
    // The rectangle covers the owner's full width at the window's frame height, so the client
    // width is set to the owner's width minus the frame's side borders. For example, owner 1000,
    // frame 816, client 800 gives 984.
    const QRect r = Ubicacion(entrada_.dueno, frameGeometry().height());
    resize(r.width() - (frameGeometry().width() - width()), height());
    move(r.topLeft());
    // The minimum width is the smaller of the window and the owner, and it never exceeds the
    // current size.
    setMinimumSize(QSize(qMin(width(), r.width()), height()).boundedTo(size()));
}

void Control_ARP::showEvent(QShowEvent* ev)
{
    Ventana::showEvent(ev);
    // Shows that come from the system, such as a restore from minimised, do not reload. activado_
    // limits the load from showEvent to the first show; later reloads call Form_Activate directly.
    if (!ev->spontaneous() && !activado_) {
        activado_ = true;
        Form_Activate();
    }
}

void Control_ARP::Form_Activate()
{
    activado_ = true;
    colocar();
    const Operacion op = OperacionDe(entrada_.operacion, true);
    // With no valid operation, the title, grid and footers stay as they were.
    if (op == Operacion::Ninguna) return;
    setWindowTitle(Titulo(op, entrada_.desdeTexto, entrada_.hastaTexto));

    // Both read before the grid lets go of what it shows: a read that fails
    // leaves the certificates listed, their sums and the current row as they were.
    AccesoDatos& datos = MiModulo::Datos();
    auto sumas = std::make_unique<Recordset>();
    auto lista = std::make_unique<Recordset>();
    // AbrirConsulta must return 1 for both queries. Because of short-circuit evaluation, the list
    // is not read if the sums fail.
    if (datos.AbrirConsulta(SentenciaSumas(op, entrada_.cmdId, FiltroPeriodo), *sumas) != 1 ||
        datos.AbrirConsulta(SentenciaLista(op, entrada_.cmdId, FiltroPeriodo), *lista) != 1) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        return;
    }
    // The grid is detached before the new list replaces rs_ at 419. The move assignment then
    // destroys the old recordset while nothing points at it.
    TDBGrid1->SetDataSource(nullptr);
    // An empty sums result shows a message but the new list is still bound, and the footers keep
    // their previous texts.
    if (!sumas->Eof()) {
        auto suma = [&sumas](const char* campo) {
            const QVariant v = sumas->Campo(QString::fromLatin1(campo));
            // A SUM over no rows comes back null and is shown as a formatted zero, not an empty
            // footer.
            return TextoImporte(v.isNull() ? QVariant(0.0) : v);
        };
        TDBGrid1->SetFooterText(4, suma("SumReten"));
        TDBGrid1->SetFooterText(2, suma("SumBImp"));
    } else {
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
    }
    rs_ = std::move(lista);
    TDBGrid1->SetDataSource(rs_.get());
}

void Control_ARP::formatText(int col, QString& valor, int)
{
    // Only columns 2 to 4 are amounts. When TextoImporte cannot read the value, it returns empty
    // and the grid keeps its own text.
    if (col < 2 || col > 4) return;
    const QString t = TextoImporte(valor);
    if (!t.isEmpty()) valor = t;
}

// ---- "Constancias" --------------------------------------------------------------------

void Control_ARP::Cmd_Imprimir_Click()
{
    Recordset& rs = *rs_;
    // A closed or empty list prints nothing and opens no printer dialog.
    if (rs.State() != Recordset::adStateOpen || rs.Eof() || rs.Bof()) return;
    VSPrinter& vp = *VSPrinter1;
    vp.DocName(QStringLiteral("Constancias"));
    vp.MarginLeft(QStringLiteral("1.5cm"));
    vp.MarginRight(QStringLiteral("1.5cm"));
    vp.MarginBottom(QStringLiteral("1.5cm"));
    vp.MarginTop(QStringLiteral("1.8cm"));
    vp.TableSep(QStringLiteral("|@"));
    vp.PaperSize(9);
    // A cancelled printer dialog returns before StartDoc and before the header connection exists.
    if (!DialogoImpresora(this, NombreArchivoImpreso(QStringLiteral("Constancias")))) return;

    // The page line sits 1.4 cm below the paper's top edge.
    int pagina = 0;
    // The connection lives only for this document and is removed at 481, and pagina, captured by
    // reference, outlives it. The handler restores CurrentX, CurrentY and the font size, so the
    // page body continues where it was.
    auto cabecera = connect(&vp, &VSPrinter::NewPageEvent, this, [&vp, &pagina] {
        ++pagina;
        const double x = vp.CurrentX(), y = vp.CurrentY();
        const double tam = vp.FontSize();
        vp.FontSize(8);
        vp.CurrentY(QStringLiteral("1.4cm"));
        vp.TextAlign(2);
        // The heading text goes at half the page width and the page number at the right margin.
        vp.CurrentX((vp.PageWidth()) / 2);
        vp.Text(QStringLiteral("Tesca Valdora"));
        vp.TextAlign(1);
        vp.CurrentX(vp.PageWidth() - vp.MarginRight());
        vp.Text(QStringLiteral("Pag. %1").arg(pagina));
        vp.TextAlign(0);
        vp.FontSize(tam);
        vp.CurrentX(x);
        vp.CurrentY(y);
    });
    vp.FontName(QStringLiteral("Arial"));
    vp.FontSize(8.25);
    vp.StartDoc();
    // The body starts at the 1.8 cm top margin, below the header line at 1.4 cm.
    vp.CurrentY(vp.MarginTop());
    vp.Paragraph(windowTitle());
    vp.Paragraph(QString());
    bool primera = true;
    // Each record becomes a one-row table built by FilaConstancia; only the first call passes
    // false as the last argument.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        vp.AddTable(kFormatoTabla, kCabeceraTabla, std::vector<QStringList>{FilaConstancia(rs)}, kGrisTabla, kBlanco,
                    !primera);
        primera = false;
    }
    // The totals row copies the grid's footer texts, that is, what Form_Activate computed, not a
    // new sum.
    vp.AddTable(kFormatoTabla, kCabeceraTabla,
                std::vector<QStringList>{FilaTotales(TDBGrid1->FooterText(2), TDBGrid1->FooterText(4))}, kGrisTabla,
                kGrisTabla, true);
    vp.EndDoc();
    disconnect(cabecera);
    // After the walk, the record pointer and the grid selection go back to the first row.
    rs.MoveFirst();
    TDBGrid1->SetBookmark(0);

    // Straight to the printer, page by page, with a way to stop.
    QPrinter& impresora = VSPrinter::Impresora();
    QProgressDialog progreso(this);
    progreso.setWindowTitle(QStringLiteral("Imprimiendo..."));
    const QString donde =
        QStringLiteral("en el %1 en %2")
            .arg(impresora.printerName(),
                 impresora.outputFileName().isEmpty() ? impresora.printerName() : impresora.outputFileName());
    progreso.setCancelButtonText(QStringLiteral("Cancelar"));
    // The bar runs from 0 to the page count; the label shows page i+1 of the total.
    progreso.setRange(0, vp.PageCount());
    progreso.setMinimumDuration(0);
    // The events let in to hear "Cancelar" reach no other control of the
    // window: "Imprimir" pressed again would start a second printout inside
    // this one, over the document being printed.
    progreso.setWindowModality(Qt::WindowModal);
    progreso.show();
    vp.PrintDoc([&](int i) {
        progreso.setLabelText(QStringLiteral("Imprimiendo...") + CrLf + donde + CrLf +
                              QStringLiteral("Página %1 de %2").arg(i + 1).arg(vp.PageCount()));
        progreso.setValue(i);
        QApplication::processEvents(); // paints the progress and hears "Cancelar"
        // Returning false once "Cancelar" is pressed stops the printing.
        return !progreso.wasCanceled();
    });
    // Setting the bar to its maximum closes the dialog, because QProgressDialog auto-closes by
    // default.
    progreso.setValue(vp.PageCount());
}

// ---- Withdrawal --------------------------------------------------------------------------

void Control_ARP::Cmd_Borrar_Click()
{
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar las marcas de la declaración jurada del período "
                                   "seleccionado?..."),
                    Dlg::vbYesNo | Dlg::vbQuestion, QString(), this) != Dlg::vbYes)
        return;
    // The declaration: the current row's, else that of the period's first declared payment.
    DDJJ d = DeLaFila(*rs_);
    // A current row without a declaration number falls back to the period's first declared
    // payment. A database error and "none found" get different messages.
    if (d.estado != DDJJ::Hay) {
        d = PrimeraDelPeriodo(entrada_.operacion, entrada_.cmdId, entrada_.desde, entrada_.hasta);
        if (d.estado == DDJJ::ErrorBase) {
            Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly | Dlg::vbCritical, QString(), this);
            return;
        }
        if (d.estado != DDJJ::Hay) {
            Dlg::MsgBox(QStringLiteral("No tiene DDJJ para borrar..."), Dlg::vbOKOnly | Dlg::vbExclamation, QString(),
                        this);
            return;
        }
    }
    if (Dlg::MsgBox(QStringLiteral("Desea borrar la DDJJ que agrupa a todos éstos pagos...?"),
                    Dlg::vbYesNo | Dlg::vbQuestion, QString(), this) != Dlg::vbYes)
        return;
    // The third question defaults to No. An invalid filing date leaves the text after "el día"
    // empty.
    if (Dlg::MsgBox(QStringLiteral("La DDJJ que está borrar es el N° ") + d.numero +
                        QStringLiteral(" presentada el día ") +
                        (d.fechaPres.isValid() ? VB::CStr(d.fechaPres) : QString()) + CrLf + CrLf +
                        QStringLiteral("Está seguro que desea continuar..."),
                    Dlg::vbYesNo | Dlg::vbCritical | Dlg::vbDefaultButton2, QString(), this) != Dlg::vbYes)
        return;
    QString error;
    const Retiro r =
        BorrarDDJJ(OperacionDe(entrada_.operacion, true), entrada_.operacion, d.numero, entrada_.cmdId, &error);
    // On Retiro::Fallido the list stays as it was; on Retiro::NoEsta it is reloaded before the
    // message.
    if (r != Retiro::Hecho) {
        // Gone, its marks leave the list as they left the file, as after a
        // withdrawal made here: read again, the list no longer offers that
        // declaration to the next withdrawal.
        if (r == Retiro::NoEsta) Form_Activate();
        Dlg::MsgBox(QStringLiteral("No se pudo borrar las DDJJ...") + CrLf + CrLf + error,
                    Dlg::vbOKOnly | Dlg::vbCritical, QString(), this);
        return;
    }
    // The list is reloaded before the success message, so the cleared marks are already visible.
    Form_Activate();
    Dlg::MsgBox(QStringLiteral("DDJJ borradas..."), Dlg::vbOKOnly | Dlg::vbInformation, QString(), this);
}

// "Salir" closes the window through reject.
void Control_ARP::Cmd_Aceptar_Click() { reject(); }

bool AbrirControl_ARP(const EntradaControlARP& entrada, Ventana* dueno)
{
    if (entrada.desde > entrada.hasta) {
        if (dueno) dueno->MostrarMensaje(QStringLiteral("El valor inicial del período es mayor al final..."), 2500);
        return false;
    }
    // The operation is matched ignoring case here, whereas Form_Activate asks for an exact match.
    const Operacion op = OperacionDe(entrada.operacion, false);
    if (op == Operacion::Ninguna) return false;
    // The period filter is built once and kept in FiltroPeriodo, and both queries in Form_Activate
    // reuse it. The window lives on the stack and is destroyed when this function returns.
    Control_ARP v(entrada, FiltroPeriodo(op, entrada.desde, entrada.hasta));
    v.MostrarModal(dueno);
    return true;
}
