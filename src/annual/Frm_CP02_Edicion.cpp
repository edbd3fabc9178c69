// The annual-return window's editing: its key rule, the key filters, focus
// and leave checks of its fields and grid cells, and the computations each
// edit starts (the rules themselves are in ReglasCP02).
#include "annual/Frm_CP02.h"

#include "annual/ReglasCP02.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {
bool esExencion13(int indice) { return indice == 10 || indice == 20 || indice == 30; }
} // namespace

// ---- Computations -------------------------------------------------------------------------------

void Frm_CP02::CalculaZirodozo()
{
    // A cell being typed is committed first: the steps below read what the
    // cell shows and rewrite the array, never the open editor. A cell its
    // check refused stays in editing, its figure kept, and nothing is
    // computed from it.
    if (!TDBGrid1->TerminarEdicion()) return;
    Calculando = true;
    const int c = TDBGrid1->Col(), r = TDBGrid1->Bookmark();
    if (r >= 0 && c >= 0) {
        // Run from the commit of an edit, the cell's value before the typing;
        // from a move or a load, its value as it stands (nothing was typed).
        QString texto = TDBGrid1->Text();
        if (CP02::PasoCeldaImpAnual(TablaImpAnual, r, c, texto, TDBGrid1->ValorAlAbrir())) TDBGrid1->Refresh();
    }
    const CP02::TotalesImpAnual t = CP02::TotalesActividades(TablaImpAnual);
    TDBGrid1->SetFooterText(CP02::ColBase, CP02::DosDecimales(t.base));
    Gravado->setText(CP02::DosDecimales(t.gravado));
    Exento->setText(CP02::DosDecimales(t.exento));
    TasaCero->setText(CP02::DosDecimales(t.tasaCero));
    TDBGrid1->SetFooterText(CP02::ColZirodozo, CP02::DosDecimales(t.zirodozo));
    SumTotal();
    Calculando = false;
}

void Frm_CP02::SumTotal()
{
    const CP02::Distribucion d = CP02::SumTotal(NoGravado->text(), Gravado->text(), Exento->text(), TasaCero->text());
    TotalZirodozos->setText(d.total);
    Exento->setText(d.exento);
    NoGravado->setText(d.noGravado);
    Gravado->setText(d.gravado);
    TasaCero->setText(d.tasaCero);
}

void Frm_CP02::mostrarMensajes(const QStringList& mensajes)
{
    for (const QString& m : mensajes) Dlg::MsgBox(m, Dlg::vbOKOnly, QString(), this);
}

void Frm_CP02::CalculaTotalGrid2()
{
    // A cell its check refused stays in editing, its figure kept (the
    // editor's text is none), and nothing is computed from it.
    if (!TDBGrid2->TerminarEdicion()) return;
    const int c = TDBGrid2->Col(), r = TDBGrid2->Bookmark();
    if (r >= 0 && c >= 0) {
        QString texto = TDBGrid2->Text();
        QStringList mensajes;
        CP02::PasoCeldaAnticipo(TablaAnticipo, r, c, texto, Entorno::Hoy(), &mensajes);
        mostrarMensajes(mensajes);
    }
    int opcion = -1;
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked()) opcion = i;
    const CP02::TotalesAnticipo t = CP02::CalcularMeses(TablaAnticipo, opcion);
    TDBGrid2->Refresh();
    TDBGrid2->SetFooterText(CP02::ColFechaPago, QStringLiteral("Totales"));
    for (int col = CP02::ColBaseMes; col <= CP02::ColDepositos; ++col)
        TDBGrid2->SetFooterText(col, CP02::DosDecimales(t.columna[col]));
    if (t.zirodozo) Numero(4)->setText(CP02::DosDecimales(*t.zirodozo));
    Numero(5)->setText(CP02::DosDecimales(t.retenciones));
    Numero(7)->setText(CP02::DosDecimales(t.depositos));
    const CP02::Saldo s = CP02::SaldoFinal(Numero(4)->text(), Numero(5)->text(), Numero(7)->text());
    Numero(0)->setText(s.favorTesca);
    Numero(1)->setText(s.favorContribuyente);
}

// ---- The window key rule --------------------------------------------------------------------------

void Frm_CP02::Form_KeyPress(int& tecla)
{
    // Capitals in every control, grids, lists and multi-line boxes included.
    if (tecla >= 32) tecla = QChar(char16_t(tecla)).toUpper().unicode();
    if (tecla != 13) return;
    QWidget* c = ControlActivo();
    if (c &&
        (qobject_cast<Grilla*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QPlainTextEdit*>(c) ||
         qobject_cast<QTextEdit*>(c)))
        return;
    // Single-line boxes, option buttons, lists and the rest: Enter moves on.
    tecla = 0;
    EnviarTab();
}

// ---- Fields --------------------------------------------------------------------------------------

void Frm_CP02::Control_GotFocus(QWidget* control)
{
    Ventana::Control_GotFocus(control);
    const QString base = NombreBase(control);
    const int i = IndiceControl(control);
    if (base == QLatin1String("Entero")) {
        Ventana::ValorAuxiliar() = static_cast<QLineEdit*>(control)->text();
        if (i == 0) {
            cambioPeriodo_ = false;
            aplicarTipoPorDefecto();
        }
    } else if (control == Exento || control == NoGravado || control == Gravado) {
        static_cast<QLineEdit*>(control)->selectAll();
    }
}

void Frm_CP02::Control_LostFocus(QWidget* control)
{
    Ventana::Control_LostFocus(control);
    const QString base = NombreBase(control);
    const int i = IndiceControl(control);
    if (base == QLatin1String("Entero") && i == 0) {
        aplicarTipoPorDefecto();
    } else if (base == QLatin1String("Numero")) {
        auto* e = static_cast<QLineEdit*>(control);
        e->setText(CP02::SalidaNumero(e->text(), esExencion13(i)));
    } else if (control == NumEmpleados) {
        NumEmpleados->setText(CP02::SalidaNumEmpleados(NumEmpleados->text()));
    }
}

bool Frm_CP02::Control_Validate(QWidget* control)
{
    const QString base = NombreBase(control);
    const int i = IndiceControl(control);
    if (base == QLatin1String("Entero") && (i == 0 || esExencion13(i))) {
        auto* e = static_cast<QLineEdit*>(control);
        const CP02::Salida s =
            i == 0 ? CP02::SalidaPeriodo(e->text(), Entorno::Hoy().year()) : CP02::SalidaAnioExencion(e->text());
        if (s.texto != e->text()) e->setText(s.texto);
        if (s.rechazar) {
            Dlg::MsgBox(s.motivo, Dlg::vbOKOnly + Dlg::vbExclamation, QString(), this);
            return false;
        }
    } else if (base == QLatin1String("Fecha")) {
        if (MiModulo::Util().ValidarFecha(control)) return false;
    } else if (control == Exento || control == NoGravado || control == Gravado) {
        SumTotal();
    }
    return Ventana::Control_Validate(control);
}

void Frm_CP02::Control_KeyPress(QWidget* control, int& tecla)
{
    Ventana::Control_KeyPress(control, tecla);
    if (tecla == 0) return;
    const QString base = NombreBase(control);
    Utilidades& u = MiModulo::Util();
    if (base == QLatin1String("Entero") || control == NumEmpleados)
        tecla = u.TeclaEntero(control, tecla);
    else if (base == QLatin1String("Numero") || control == Exento || control == NoGravado || control == Gravado)
        tecla = u.TeclaNumero(control, tecla);
    else if (base == QLatin1String("Fecha"))
        tecla = u.TeclaFecha(control, tecla);
}

// ---- Activities grid -------------------------------------------------------------------------------

void Frm_CP02::TDBGrid1_KeyDown(int& tecla)
{
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) tecla = Qt::Key_Down;
}

void Frm_CP02::TDBGrid1_KeyPress(int& tecla)
{
    const int r = TDBGrid1->Bookmark();
    const bool sinCodigo = r < 0 || VB::CStr(TablaImpAnual.Value(r, CP02::ColCodigo)).isEmpty();
    if (tecla == 13) {
        // The key going down already became the move to the next row; this
        // grid sends that move only when the character is let through.
        if (!sinCodigo) CalculaZirodozo();
        return;
    }
    tecla =
        CP02::TeclaGrillaImpAnual(sinCodigo, TDBGrid1->Col(), TDBGrid1->Text(), tecla, CP02::Separadores::Actuales());
}

void Frm_CP02::TDBGrid1_FormatText(int col, QString& valor, int bookmark)
{
    if (col != CP02::ColExento || Calculando) return;
    if (valor.compare(VB::CStr(TablaImpAnual.Value(bookmark, CP02::ColExento)), Qt::CaseInsensitive) == 0) return;
    TablaImpAnual.SetValue(bookmark, CP02::ColExento, valor);
    Calculando = true;
    CalculaZirodozo();
    Calculando = false;
}

// ---- Monthly grid ----------------------------------------------------------------------------------

void Frm_CP02::TDBGrid2_KeyDown(int& tecla)
{
    const int c = TDBGrid2->Col();
    if (c == CP02::ColTotalComp || c == CP02::ColSaldo) return;
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return;
    EnterGrid2 = true;
    const int r = TDBGrid2->Bookmark();
    if (c == TablaAnticipo.UpperBound(2)) {
        // The typing is committed (its own accepted-edit rule runs), then the
        // cell is rewritten from what it shows; the cursor stays. A text the
        // cell refused stays in its editor, the figure stored as it was.
        tecla = 0;
        if (!TDBGrid2->TerminarEdicion()) return;
        QString texto = TDBGrid2->Text();
        CP02::ImporteCelda(TablaAnticipo, r, c, texto, CP02::kEnterosImporte);
        TDBGrid2->Refresh();
        return;
    }
    if (c == CP02::ColFechaPago && TDBGrid2->Editando()) {
        // The date completion of the key filter: Enter never reaches the
        // filter here, since its move to the next column comes first.
        QString mensaje;
        TDBGrid2->SetText(CP02::CompletarFechaPago(TDBGrid2->Text(), Entorno::Hoy(), &mensaje));
        if (!mensaje.isEmpty()) Dlg::MsgBox(mensaje, Dlg::vbOKOnly, QString(), this);
    }
    // The next column: as Tab, which accepts the edit of this cell first.
    tecla = Qt::Key_Tab;
}

void Frm_CP02::TDBGrid2_KeyPress(int& tecla)
{
    const int r = TDBGrid2->Bookmark(), c = TDBGrid2->Col();
    if (r < 0 || VB::CStr(TablaAnticipo.Value(r, CP02::ColMes)).isEmpty()) {
        tecla = 0;
        return;
    }
    if (EnterGrid2) {
        EnterGrid2 = false;
        // The Enter itself: let through, the grid sends the move the key
        // going down asked for in its place; any other character is swallowed.
        if (tecla != 13) tecla = 0;
        return;
    }
    if (c == CP02::ColFechaPago && tecla == 13) {
        QString mensaje;
        const QString texto = CP02::CompletarFechaPago(TDBGrid2->Text(), Entorno::Hoy(), &mensaje);
        TDBGrid2->SetText(texto);
        if (!mensaje.isEmpty()) Dlg::MsgBox(mensaje, Dlg::vbOKOnly, QString(), this);
        tecla = 0;
        return;
    }
    tecla = CP02::TeclaGrillaAnticipo(c, TDBGrid2->Text(), tecla, CP02::Separadores::Actuales());
}

void Frm_CP02::TDBGrid2_CellEdited()
{
    const int r = TDBGrid2->Bookmark(), c = TDBGrid2->Col();
    if (r < 0 || c <= CP02::ColMes) return;
    QString texto = VB::CStr(TablaAnticipo.Value(r, c));
    if (c == CP02::ColFechaPago) {
        const QDate d = VB::CDate(texto);
        TablaAnticipo.SetValue(r, c, d.isValid() && CP02::FechaPagoEnRango(d) ? VB::CStr(d) : QString());
    } else {
        CP02::ImporteCelda(TablaAnticipo, r, c, texto, CP02::kEnterosImporte);
    }
    TDBGrid2->Refresh();
    if (c == CP02::ColRetenciones || c == CP02::ColSaldo || c == CP02::ColDepositos) CalculaTotalGrid2();
}
