// Printing of the monthly return: the print button's sequence, the CP03 page
// with its box strip, stamp and submission file, and the annex of the four
// registers. The page's tables live in ImpresionSid3; this file draws them.
#include "monthly/CalculoSid3.h"
#include "monthly/Frm_SID3.h"
#include "monthly/ImpresionSid3.h"
#include "monthly/RegistrosSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/FinPedido.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/VistaImpresion.h"
#include "shell/Formularios.h"
#include "shell/Impresion.h"
#include "shell/Mancha.h"
#include "shell/MiModulo.h"
#include "shell/SecuenciaImpresion.h"
#include "shell/TextoImpreso.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <utility>
#include <exception>
#include <new>
#include <stdexcept>

using namespace ImpresionSid3;

namespace {

// A read the document cannot do without failed: it is discarded, and the
// database's reason is told.
struct LecturaFallida : std::runtime_error {
    QString motivo;
    explicit LecturaFallida(const QString& m) : std::runtime_error("lectura fallida"), motivo(m) {}
};

// The page's own drawing origin: 12 mm from the left, 10 mm from the top.
double X(double mm) { return (mm + 12) * TwipsPorMm; }
double Y(double mm) { return (mm + 10) * TwipsPorMm; }

void rectangulo(VSPrinter& vp, double izq, double arriba, double der, double abajo, qint64 relleno)
{
    vp.BrushColor(relleno);
    vp.DrawRectangle(izq, arriba, der, abajo, "0.15cm", "0.15cm");
}

void marco(VSPrinter& vp, int n)
{
    const Marco& m = Marcos().at(n - 1);
    rectangulo(vp, X(m.izq), Y(m.arriba), X(m.der), Y(m.abajo), m.relleno);
}

void texto(VSPrinter& vp, const QString& t, double xTw, double yTw, double tamano, bool negrita)
{
    vp.FontName(QStringLiteral("Arial"));
    vp.TextAngle(0);
    vp.FontSize(tamano);
    vp.FontBold(negrita);
    vp.CurrentX(xTw);
    vp.CurrentY(yTw);
    vp.Text(t);
}

void textoFijo(VSPrinter& vp, int i)
{
    const Texto& t = TextosFijos().at(i);
    texto(vp, t.texto, X(t.x), Y(t.y), t.tamano, t.negrita);
}

void textosFijos(VSPrinter& vp, int desde, int hasta)
{
    for (int i = desde; i <= hasta; ++i) textoFijo(vp, i);
}

void reglas(VSPrinter& vp, const QVector<Regla>& r)
{
    for (const Regla& l : r) {
        vp.PenWidth(l.grosor * TwipsPorCm);
        vp.DrawLine(X(l.x1), Y(l.y1), X(l.x2), Y(l.y2));
    }
    vp.PenWidth("0.01cm");
}

void valor(VSPrinter& vp, double x, double y, const QString& v, double tamano, bool negrita, const QString& mascara,
           double izquierda = 0, double derecha = 0)
{
    if (v.isEmpty()) return;
    vp.FontSize(tamano);
    vp.FontBold(negrita);
    // Where the page puts it: ending where the mask ends, or starting at x.
    const double fin = x * TwipsPorMm + vp.TextWidth(mascara.isEmpty() ? v : mascara);
    const double inicio = fin - vp.TextWidth(v);
    const bool cabe =
        derecha <= 0 || (inicio >= (izquierda - 0.01) * TwipsPorMm - 1 && fin <= derecha * TwipsPorMm + 1);
    if (cabe) {
        if (mascara.isEmpty())
            alinear(vp, x, y, v, tamano, negrita);
        else
            alinear(vp, x, y, v, tamano, negrita, QVariant(mascara));
        return;
    }
    // Too wide for its column: smaller, within the column's edges.
    vp.CurrentY((y + 6) * TwipsPorMm);
    if (mascara.isEmpty()) {
        vp.CurrentX(X(x));
        PonerAjustado(vp, v, (derecha - x) * TwipsPorMm, tamano);
    } else {
        const double hasta = std::min(fin / TwipsPorMm, derecha);
        vp.CurrentX(X(izquierda));
        PonerAjustado(vp, v, (hasta - izquierda) * TwipsPorMm, tamano, 2);
    }
    vp.FontSize(tamano);
}

const QString CrLf = QStringLiteral("\r\n");

double cm(double c) { return c * TwipsPorCm; }

} // namespace

VSPrinter* Frm_SID3::VSPrinter1() const { return Vista->VSPrinter1(); }
QPushButton* Frm_SID3::Cmd_PreviewPrint() const { return Vista->Cmd_PreviewPrint(); }
QPushButton* Frm_SID3::Cmd_PreviewCancel() const { return Vista->Cmd_PreviewCancel(); }

void Frm_SID3::construirVista()
{
    Vista = new VistaImpresion(this);
    Vista->CubrirVentana(); // filled: the window's boxes must not show through the buttons' row
    Vista->hide();
    Cmd_PreviewPrint()->hide();
    Cmd_PreviewCancel()->hide();
    VSPrinter1()->hide();
    // The preview's cancel hides its own parts; the frame that holds them goes too.
    connect(Cmd_PreviewCancel(), &QPushButton::clicked, Vista, &QWidget::hide);
    connect(VSPrinter1(), &VSPrinter::NewPageEvent, this, &Frm_SID3::VSPrinter1_NewPage);
}

void Frm_SID3::Cmd_Imprimir_Click()
{
    // The annex lets the window's events run (its cancel points): a second
    // press meanwhile is no second print inside the first.
    if (imprimiendo_) return;
    const QScopedValueRollback<bool> enCurso(imprimiendo_, true);
    if (TasasIncompatibles) {
        Dlg::MsgBox(MensajeTasasIncompatibles(), Dlg::vbOKOnly, QString(), this);
        return;
    }
    if (ImporteDepositado->text().trimmed().isEmpty()) {
        Dlg::MsgBox(QStringLiteral("Ingrese el importe que desea depositar..."), Dlg::vbOKOnly, QString(), this);
        ImporteDepositado->setFocus();
        return;
    }
    if (!VB::IsDate(FechaPago->text())) {
        Dlg::MsgBox(QStringLiteral("Ingrese la fecha de pago para imprimir el formulario..."), Dlg::vbOKOnly, QString(),
                    this);
        FechaPago->setFocus();
        return;
    }
    if (VB::CDate(FechaPago->text()) < Entorno::Hoy()) {
        Dlg::MsgBox(QStringLiteral("La fecha de pago es anterior a la de su sistema..."), Dlg::vbInformation, QString(),
                    this);
        if (Dlg::MsgBox(QStringLiteral("Desea imprimir el formulario CP03/SID3 con fecha anterior a la de su sistema"),
                        Dlg::vbYesNo + Dlg::vbExclamation + Dlg::vbDefaultButton2, QString(), this) == Dlg::vbNo) {
            FechaPago->setFocus();
            return;
        }
    }
    // The balance, the interest and the total printed, filed and stored are
    // those of the return as it stands now; one that cannot be computed (the
    // box said why) is neither printed nor stored beside figures it no longer fits.
    if (!CalcularSaldos()) return;
    if (VB::CDbl(ImporteDepositado->text()) != VB::CDbl(TotalContrib->text())) {
        if (Dlg::MsgBox(
                QStringLiteral("Está seguro que desea depositar un importe distinto al \"Total a Depositar\"..."),
                Dlg::vbYesNo + Dlg::vbInformation, QString(), this) == Dlg::vbNo)
            return;
    }

    setCursor(Qt::WaitCursor);
    const bool guardado = Guardar_Sid3();
    // The window is given up only for a list that could be read again.
    auto recargar = [this] {
        Cargar_List_FormSid3();
        unsetCursor();
    };
    if (!guardado || VB::Val(Sid_ID->text()) == 0) {
        // The print stops where its save was refused, and the return stays on
        // screen as typed (emptying and reloading the window would lose it,
        // and read again the file that just refused): once the cause is gone
        // it is printed, and so saved, again.
        unsetCursor();
        MostrarMensaje(QStringLiteral("Impresión cancelada ..."), 2000);
        return;
    }
    VSPrinter& vp = *VSPrinter1();
    try {
        // Page 1's register figures and the annex's rows come from one read:
        // when the registers no longer hold what the window shows (another
        // program added or deleted rows), the figures read are shown and
        // stored, and nothing is printed until the user has looked at them.
        std::vector<RegistrosSid3::Filas> anexo;
        if (!leerRegistrosImpresion(anexo)) {
            unsetCursor();
            Dlg::MsgBox(QStringLiteral("Se leyeron los datos de los registros: revíselos y vuelva a imprimir..."),
                        Dlg::vbInformation, QString(), this);
            return;
        }
        // What the page, the stamp, the file and the annex's headings carry is
        // taken here, once: nothing read or shown later (another program
        // writing while the printer is chosen, another return chosen while the
        // annex is made) changes it.
        Valores v = ValoresImpresion();
        // A record that would not have its fixed width is never stamped nor handed in.
        v.numero = QStringLiteral("000000000");
        if (Registro(v).isEmpty()) {
            unsetCursor();
            SecuenciaImpresion::RechazarImpresion(this, MotivoRechazo(v));
            setCursor(Qt::WaitCursor);
            recargar();
            return;
        }
        Vista->hide();
        vp.Preview(false);
        NumeroFormulario = Formularios::NumeroFormulario(999999999, QStringLiteral("000000000"));
        v.numero = NumeroFormulario;
        vp.Titulo2(QStringLiteral("Formulario ") + v.sistemaPago);
        SecuenciaImpresion::PrepararDocumento(vp, QStringLiteral("Formulario CP03"));
        Vista->raise();
        if (DialogoImpresora(this, NombreArchivoImpreso(QStringLiteral("CP03"), v.periodo))) {
            Vista->Mostrar();
            vp.Preview(true);
            MostrarMensaje(QStringLiteral("Imprimiendo..."), 0);
            encabezadoAnexo_ = {v.numero, v.sistemaPago};
            vp.StartDoc();
            QString error;
            if (!Imp_Sid3(v, &error)) {
                // A stamped form is handed in with its file: without the file
                // the document is discarded before anything of it is shown,
                // and the sequence ends as after a refused printer dialog.
                vp.KillDoc();
                Vista->hide();
                OcultarMensaje();
                unsetCursor();
                Dlg::MsgBox(QStringLiteral("No se pudo imprimir el formulario CP03...") + CrLf + error,
                            Dlg::vbOKOnly + Dlg::vbCritical, QString(), this);
                recargar();
                return;
            }
            Imp_Anexo(anexo);
            if (vp.Cancel())
                vp.KillDoc();
            else if (vp.Produciendo())
                vp.EndDoc();
            OcultarMensaje();
            // Only the return's page carries a stamp; the annex pages never do.
            if (!vp.Cancel() && vp.PageCount() > 0) SecuenciaImpresion::AvisarSinSello(vp, this, 1);
        }
    } catch (const std::exception& e) {
        vp.KillDoc();
        OcultarMensaje();
        unsetCursor();
        const auto* lectura = dynamic_cast<const LecturaFallida*>(&e);
        const QString motivo = lectura ? lectura->motivo
            : dynamic_cast<const std::bad_alloc*>(&e)
            ? QStringLiteral("No hay memoria suficiente para armar el documento")
            : QStringLiteral("Falla interna al armar el documento");
        Dlg::MsgBox(
            Dlg::ConMotivo(QStringLiteral("Error al imprimir el formulario, el documento fue descartado..."), motivo),
            Dlg::vbOKOnly + Dlg::vbCritical, QString(), this);
        if (lectura) {
            // The file that refused the print's read is not read again for
            // a second box: the return stays as saved, listed under its key.
            const bool antes = std::exchange(MiModulo::Procesando, true);
            nombrarMostrado();
            MiModulo::Procesando = antes;
            return;
        }
    }
    recargar();
}

bool Frm_SID3::leerRegistrosImpresion(std::vector<RegistrosSid3::Filas>& leidos)
{
    AccesoDatos& datos = MiModulo::Datos();
    const qlonglong sid = qlonglong(VB::Val(Sid_ID->text()));
    leidos.clear();
    for (int i = 0; i < 4; ++i) {
        RegistrosSid3::Filas r = RegistrosSid3::LeerFilas(datos, TablaDeRegistro(i), sid);
        if (!r.leido) throw LecturaFallida(datos.UltimoError());
        leidos.push_back(std::move(r));
    }
    bool iguales = true;
    for (int i = 0; i < 4; ++i) {
        const RegistrosSid3::Filas& r = leidos[size_t(i)];
        if (CalculoSid3::Importe(r.total) != CalculoSid3::Importe(CalculoSid3::Numero(Contrib(i)->text())) ||
            r.Cantidad() != qlonglong(VB::Val(Contrib_Reg(i)->text()))) {
            iguales = false;
            Contrib(i)->setText(CalculoSid3::Importe(r.total));
            Contrib_Reg(i)->setText(QString::number(r.Cantidad()));
            Contrib_Reg_Change(i);
        }
    }
    if (!iguales) {
        leidos.clear();
        // As after the registers dialog: the balance, the interest and the
        // total follow the figures read, and the return stores them all
        // together (a refused save says why; the next print saves again).
        if (CalcularSaldos()) Guardar_Sid3();
        return false;
    }
    return true;
}

Valores Frm_SID3::ValoresImpresion() const
{
    Valores v;
    v.numero = NumeroFormulario;
    v.sistemaPago = Forma_de_Pago->text();
    v.nombre = Text1(0)->text();
    v.ingBrut = Text1(1)->text();
    v.cuit = Text1(2)->text();
    v.tramiteDesc = Txt_Tramite_Desc->text();
    v.tramiteNum = VB::Format(Txt_Tramite_Num->text(), QStringLiteral("00"));
    v.periodo = VB::Format(Txt_Mes->text(), QStringLiteral("00")) + QStringLiteral("/") +
        VB::Format(Txt_Anio->text(), QStringLiteral("0000"));
    v.vencimiento = FechaVto->text();

    AccesoDatos& datos = MiModulo::Datos();
    const qlonglong sid = qlonglong(VB::Val(Sid_ID->text()));
    int cantidad = 0;
    {
        Recordset rs;
        // An unread count is not "no lines": the page would be printed and filed without them.
        if (datos.AbrirConsulta(QStringLiteral("Select count(*) as Cantidad from Form_Sid3_Act Where Sid_ID = ?"), rs,
                                {sid}) != 1)
            throw LecturaFallida(datos.UltimoError());
        if (!rs.Eof()) cantidad = rs.Campo(QStringLiteral("Cantidad")).toInt();
    }
    // More than six lines are grouped by rate; a rate's code and denomination
    // are those of its first line in entry order. The denomination is taken
    // whole, so that its business tag is dropped up to the ":" like a single
    // line's (cutting a fixed five characters first left no ":" to find).
    const QString sql = cantidad <= 6
        ? QStringLiteral("Select SidAct_Codigo as Codigo, SidAct_Denominacion as Denominacion, "
                         " SidAct_Alicuota as Alicuota, SidAct_BaseMinimo as BaseMinimo, SidAct_BaseImp as BaseImp, "
                         " SidAct_Zirodozo As Zirodozo FROM Form_Sid3_Act Where Sid_ID = ? Order by SidAct_ID")
        : QStringLiteral(
              "SELECT (Select TOP 1 A1.SidAct_Codigo FROM Form_Sid3_Act as A1 "
              "   Where A1.SidAct_Alicuota = A.SidAct_Alicuota And A1.Sid_ID = A.Sid_ID Order by A1.SidAct_ID) as "
              "Codigo, "
              " (Select TOP 1 A2.SidAct_Denominacion FROM Form_Sid3_Act as A2 "
              "   Where A2.SidAct_Alicuota = A.SidAct_Alicuota And A2.Sid_ID = A.Sid_ID Order by A2.SidAct_ID) "
              "   as Denominacion, "
              " A.SidAct_Alicuota as Alicuota, Max(A.SidAct_BaseMinimo) as BaseMinimo, "
              " Sum(A.SidAct_BaseImp) as BaseImp, Sum(A.SidAct_Zirodozo) As Zirodozo, Min(A.SidAct_ID) as Primera "
              " FROM Form_Sid3_Act as A Where A.Sid_ID = ? GROUP BY A.Sid_ID, A.SidAct_Alicuota Order by 7");
    {
        Recordset rs;
        // Unread lines are no lines either: the page would be filed without them.
        if (datos.AbrirConsulta(sql, rs, {sid}) != 1) throw LecturaFallida(datos.UltimoError());
        {
            Utilidades& u = MiModulo::Util();
            v.agrupadas = cantidad > 6;
            for (Linea& l : v.lineas) {
                if (rs.Eof()) break;
                l.codigo = rs.Texto(QStringLiteral("Codigo"));
                l.denominacion = u.TextoDespues(rs.Texto(QStringLiteral("Denominacion")), QStringLiteral(":"));
                l.alicuota = ImporteDe(rs.Texto(QStringLiteral("Alicuota")));
                l.base = ImporteDe(rs.Texto(QStringLiteral("BaseImp")));
                l.impuesto = ImporteDe(rs.Texto(QStringLiteral("Zirodozo")));
                rs.MoveNext();
            }
        }
    }

    auto numero = [](QLineEdit* e) { return VB::IsNumeric(e->text()) ? VB::CDbl(e->text()) : 0.0; };
    v.gravado = numero(Gravado);
    v.noGravado = numero(NoGravado);
    v.exento = numero(Exento);
    v.totalImpuesto = TDBGrid1->FooterText(CalculoSid3::ColZirodozo);
    v.minimo = TDBGrid1->FooterText(CalculoSid3::ColMinimo);
    v.impuestoPeriodo = Max_ImpMin->text();
    for (int i = 0; i < 4; ++i) {
        v.cantidad[i] = Contrib_Reg(i)->text();
        v.total[i] = Contrib(i)->text();
    }
    v.deducciones = Alias(1)->text();
    v.favorContrib = Lab_FavContrib->text();
    v.favorTesca = Alias(2)->text();
    v.interes = Interes->text();
    v.totalDepositar = TotalContrib->text();
    v.fechaPago = FechaPago->text();
    v.depositado = ImporteDepositado->text();
    v.enLetras = MiModulo::Util().NumeroEnLetras(ImporteDepositado->text());
    return v;
}

bool Frm_SID3::Imp_Sid3(const Valores& v, QString* error)
{
    ImprimiendoAnexo = false;
    VSPrinter& vp = *VSPrinter1();

    vp.PenWidth("0.01cm");
    vp.BrushStyle(0);
    for (int n = 1; n <= 6; ++n) marco(vp, n);
    // The emblem in its box (27 mm wide at 23, 6), above the first heading line's capitals.
    Formularios::DibujarEmblema(vp, QRectF(X(23), Y(6), 27 * TwipsPorMm, 14.3 * TwipsPorMm));
    vp.BrushStyle(0);
    for (int n = 7; n <= 15; ++n) marco(vp, n);

    textosFijos(vp, 0, 8);
    const QString marca = MarcaSistema(v.sistemaPago);
    texto(vp, marca, X(marca == QStringLiteral("SID3") ? 140 : 133), Y(26), 24, true);
    textosFijos(vp, 9, 18);
    reglas(vp, ReglasActividades());
    textosFijos(vp, 19, 20);
    reglas(vp, ReglasSaldo());
    marco(vp, 16);
    marco(vp, 17);
    textoFijo(vp, 21);
    marco(vp, 18);
    marco(vp, 19);
    textosFijos(vp, 22, 26);
    marco(vp, 20);
    marco(vp, 21);
    textosFijos(vp, 27, 38);
    reglas(vp, ReglasImporte());
    textosFijos(vp, 39, 41);
    marco(vp, 22);
    textosFijos(vp, 42, 44);
    marco(vp, 23);
    textosFijos(vp, 45, 47);
    for (const ValorImpreso& p : ValoresPagina(v))
        valor(vp, p.x, p.y, p.valor, p.tamano, p.negrita, p.mascara, p.izquierda, p.derecha);
    marco(vp, 24);

    // The box strip: every label, then every value.
    const QVector<Casilla> tira = Tira(v);
    for (const Casilla& c : tira) alinear(vp, c.xEtiqueta, c.y, c.caja + QStringLiteral("="), 7, true);
    for (const Casilla& c : tira) valor(vp, c.xValor, c.y, c.valor, 7, true, c.mascara);

    // Signature box, in the font the strip left.
    rectangulo(vp, X(92), Y(229), X(185), Y(259), kGris);
    rectangulo(vp, X(94), Y(230), X(183), Y(258), kBlanco);
    vp.CurrentX(X(96));
    vp.CurrentY(Y(247));
    vp.Text(QStringLiteral("Firma del Contribuyente") + QString(27, QLatin1Char('_')));
    vp.CurrentX(X(96));
    vp.CurrentY(Y(253));
    vp.Text(QStringLiteral("Aclaración") + QString(38, QLatin1Char('_')));

    // The record was checked before the printer dialog; an empty one is never
    // handed in, and neither is a page without it.
    QString registro = Registro(v);
    if (registro.isEmpty()) {
        if (error) *error = MotivoRechazo(v);
        return false;
    }
    Imp_Mancha(vp, registro, AjustesMancha::Mensual());
    vp.TextColor(qint64(0));
    return Diskette_Sid3(registro, v.numero, error);
}

bool Frm_SID3::Diskette_Sid3(QString& linea, const QString& numero, QString* error)
{
    const QString nombre = NombreArchivo(numero);
    if (!MiModulo::EscribeLineaPresentacion(nombre, linea, numero, true, error)) return false;
    linea.clear();
    MiModulo::CopiaDisquete(nombre);
    return true;
}

void Frm_SID3::tablaTitulo(const QString& titulo)
{
    VSPrinter& vp = *VSPrinter1();
    vp.FontBold(true);
    vp.AddTable(kFormatoTitulo, titulo + QStringLiteral("@"), QString(), kGris, kBlanco);
    vp.FontBold(false);
}

void Frm_SID3::Imp_Anexo(const std::vector<RegistrosSid3::Filas>& anexo)
{
    VSPrinter& vp = *VSPrinter1();
    vp.MarginLeft("12mm");
    vp.MarginBottom("5mm");
    ImprimiendoAnexo = true;
    // The only points where the preview's cancel button can be pressed while the document is made.
    auto cancelado = [&vp] {
        QApplication::processEvents();
        if (!vp.Cancel()) return false;
        vp.KillDoc();
        return true;
    };
    if (cancelado()) {
        ImprimiendoAnexo = false;
        return;
    }
    bool iniciada = false;
    const QVector<RegistroAnexo>& registros = RegistrosAnexo();
    for (int i = 0; i < registros.size(); ++i) {
        // The rows page 1's figures were checked against, read once for both.
        const RegistrosSid3::Filas* leido = nullptr;
        for (int k = 0; k < 4 && size_t(k) < anexo.size(); ++k)
            if (TablaDeRegistro(k) == registros[i].tabla) leido = &anexo[size_t(k)];
        if (!leido || leido->filas.empty()) continue;
        RegistroEnCurso = 0;
        if (!iniciada) {
            vp.NewPage();
            iniciada = true;
        } else {
            vp.Paragraph(QString());
        }
        tablaTitulo(registros[i].titulo);
        RegistroEnCurso = i + 1;
        vp.AddTable(kFormatoRegistro, kCabeceraRegistro, QString(), kGris, kBlanco);
        // Rows of values: a concept holding the table's separators stays in its cell.
        std::vector<QStringList> cuerpo;
        for (const RegistrosSid3::Fila& f : leido->filas) {
            FinPedido::Atender(); // a register of a million rows is one long step
            cuerpo.push_back(
                {f.fecha.canConvert<QDate>() && f.fecha.toDate().isValid() ? VB::CStr(f.fecha.toDate()) : QString(),
                 f.concepto, ImporteDe(f.monto), f.mes, f.anio, f.responsable, f.cuit});
        }
        vp.AddTable(kFormatoRegistro, QString(), cuerpo, kGris, kBlanco, true);
        // A register whose amounts are all empty has no sum: its totals row
        // is "Totales" and six empty cells.
        vp.AddTable(kFormatoRegistro, QString(),
                    QStringLiteral("Totales||") + (leido->hayTotal ? Importe(leido->total) : QString()) +
                        QStringLiteral("||||@"),
                    kGris, kGris, true);
        if (i < 3 && cancelado()) break;
    }
    ImprimiendoAnexo = false;
}

void Frm_SID3::VSPrinter1_NewPage()
{
    if (!ImprimiendoAnexo) return;
    VSPrinter& vp = *VSPrinter1();
    vp.PenWidth("0.01cm");
    vp.BrushStyle(0);
    struct Caja {
        double i, a, d, b;
        qint64 relleno;
    };
    // The number and tax boxes reach nearer the outer frame's edge than the
    // form's 19.5 cm, so that the 10-point caption ends inside them.
    for (const Caja& c :
         {Caja{1.2, 1.3, 19.7, 4.8, kPanel}, Caja{1.3, 1.5, 8.2, 4.6, kBlanco}, Caja{8.3, 1.5, 12.7, 4.6, kGris},
          Caja{8.5, 1.7, 12.5, 4.4, kBlanco}, Caja{12.8, 1.5, 19.62, 2.7, kBlanco}, Caja{12.8, 2.8, 19.62, 4.6, kGris}})
        rectangulo(vp, cm(c.i), cm(c.a), cm(c.d), cm(c.b), c.relleno);
    // The emblem in its box (2.7 cm wide at 3.5, 1.6), above the first heading line's capitals.
    Formularios::DibujarEmblema(vp, QRectF(cm(3.5), cm(1.6), cm(2.7), cm(1.4)));
    vp.BrushStyle(0);
    const QStringList lineas = Formularios::LineasEncabezado();
    const double xLineas[3] = {3.0, 2.6, 1.8};
    for (int i = 0; i < 3; ++i) texto(vp, lineas.value(i), cm(xLineas[i]), cm(3.0 + 0.3 * i), 8, true);
    texto(vp, QStringLiteral("TESCA"), cm(2.3), cm(3.9), 8, true);
    texto(vp, QStringLiteral("PROVINCIA DEL VALDORA"), cm(2.9), cm(4.2), 8, true);
    texto(vp, QStringLiteral("Sello y Firma del Cajero"), cm(8.6), cm(3.9), 9, true);
    texto(vp, QStringLiteral("Comprobante Nº"), cm(12.9), cm(2.0), 10, true);
    texto(vp, QStringLiteral("ZIRODOZO S/ LOS INGRESOS BRUTOS"), cm(12.9), cm(2.9), 10, true);
    // The number and the mark of the page this annex belongs to, as taken when the print began.
    texto(vp, encabezadoAnexo_.numero, cm(15.8), cm(2.0), 10, true);
    texto(vp, QStringLiteral("ANEXO"), cm(15.4), cm(3.3), 12, true);
    const QString marca = MarcaSistema(encabezadoAnexo_.sistemaPago);
    texto(vp, marca, cm(marca == QStringLiteral("SID3") ? 15.2 : 14.5), cm(3.6), 24, true);

    vp.FontSize(10);
    vp.FontBold(false);
    vp.CurrentY(cm(4.8));
    vp.Paragraph(QString());
    vp.TableSep(QStringLiteral("|@"));
    if (RegistroEnCurso >= 1 && RegistroEnCurso <= 4) tablaTitulo(RegistrosAnexo().at(RegistroEnCurso - 1).titulo);
    vp.FontBold(false);
    vp.PenWidth(0.0);
}
