// The monthly-return window's ways out into its dialogs and between its
// pages: a new period through NuevoTramite, the registers dialog of a
// deduction box, the dates page, help, the calculator.
#include "monthly/CalculoSid3.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/NuevoTramite.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "shell/AbrirModulos.h"
#include "shell/Calculadora.h"
#include "shell/MiModulo.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>

using namespace CalculoSid3;

namespace {
qlonglong clave(const QLabel* l) { return l ? AbrirModulos::ValorNumerico(l->text()) : 0; }
} // namespace

void Frm_SID3::Cmb_NuevoPer_Click()
{
    NuevoPeriodoOfrecido = true;
    if (TasasIncompatibles) {
        Dlg::MsgBox(MensajeTasasIncompatibles(), Dlg::vbOKOnly, QString(), this);
        return;
    }
    const bool habilitado = vsIndexTab1->isEnabled();
    if (clave(CP01_ID) == 0) {
        Dlg::MsgBox(QStringLiteral("Seleccione un contribuyente..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    // The new period is filed under the registration's own numbers: without
    // them read, nothing of the return shown is given up (the box said why).
    if (!cargarEncabezadoInscripcion()) return;
    // The return shown is given up from here: what was typed in it and not
    // yet checked goes with it, but for a typed interest its check accepts,
    // stored with its return as on leaving the box.
    DejarInteres();
    OlvidarPendiente();
    setCursor(Qt::WaitCursor);
    MiModulo::Procesando = true; // the list's emptying loads nothing
    Sid_ID->setText(QString());
    // The returns listed come back if the period is cancelled and the list
    // cannot be read again then.
    QList<QListWidgetItem*> listados;
    while (Lst_Periodos->count() > 0) listados << Lst_Periodos->takeItem(0);
    BorrarTabla();
    vsIndexTab1->setCurrentIndex(0);

    DestinoNuevoTramite destino{Txt_Tasa,        Txt_Mes,       Txt_Anio,      Txt_Tramite_Desc,
                                Txt_Tramite_Num, clave(Cmd_ID), clave(CP01_ID)};
    {
        NuevoTramite dialogo(destino);
        dialogo.MostrarModal(this);
    }

    if (Txt_Tasa->text().isEmpty()) {
        for (QListWidgetItem* item : std::as_const(listados)) Lst_Periodos->addItem(item);
        listados.clear();
        Lst_Periodos->setCurrentRow(-1);
        // The list's first return is loaded once read; unread, none is chosen
        // over the emptied window.
        MiModulo::Procesando = false;
        Cargar_List_FormSid3();
        MiModulo::Procesando = true;
        vsIndexTab1->setEnabled(habilitado);
    } else {
        qDeleteAll(listados);
        Lst_Periodos->addItem(QStringLiteral("Ingresando datos..."));
        Lst_Periodos->addItem(Txt_Mes->text() + QStringLiteral(" / ") + Txt_Anio->text() + QStringLiteral(" ") +
                              Txt_Tramite_Desc->text());
        CerrarVentana = false;
        ModoInteres();
        CargarTablaNew();
        vsIndexTab1->setEnabled(true);
    }
    MiModulo::Procesando = false;
    unsetCursor();
}

void Frm_SID3::Pic_IngNuevoPer_Click()
{
    if (vsIndexTab1->isEnabled()) return;
    if (Dlg::MsgBox(QStringLiteral("Desea liquidar un nuevo período..."), Dlg::vbYesNo + Dlg::vbInformation, QString(),
                    this) == Dlg::vbYes)
        Cmb_NuevoPer_Click();
}

QString Frm_SID3::TablaDeRegistro(int indice)
{
    static const char* const kTablas[4] = {"Retenciones", "Percepciones", "PagoACuenta", "Compensaciones"};
    return indice >= 0 && indice < 4 ? QString::fromLatin1(kTablas[indice]) : QString();
}

void Frm_SID3::CallRegistraciones(int indice)
{
    // The registers hang on a stored return.
    if (clave(CP01_ID) == 0 || clave(Sid_ID) == 0) return;
    if (Lst_Periodos->count() == 0) {
        Dlg::MsgBox(QStringLiteral("Debe ingresar un nuevo período para poder continuar..."), Dlg::vbOKOnly, QString(),
                    this);
        return;
    }
    setCursor(Qt::WaitCursor);
    MiModulo::Procesando = true;
    static const char* const kTitulos[4] = {"Retenciones...", "Percepciones...", "Otros Pagos...", "Compensaciones..."};
    if (indice >= 0 && indice < 4) {
        EntradaRegistros e;
        e.tabla = TablaDeRegistro(indice);
        e.monto = Contrib(indice);
        e.cantidad = Contrib_Reg(indice);
        e.sidId = Sid_ID->text();
        e.mes = Txt_Mes->text();
        e.anio = Txt_Anio->text();
        Frm_Registraciones dialogo(e);
        dialogo.setWindowTitle(QString::fromUtf8(kTitulos[indice]));
        dialogo.setGeometry(geometry());
        dialogo.MostrarModal(this);
        if (!dialogo.TotalesDevueltos()) {
            // The register's totals could not be read (its box said why): the
            // return keeps its stored figures and is not saved with guesses.
            MiModulo::Procesando = false;
            unsetCursor();
            return;
        }
        Contrib_Reg_Change(indice);
    }
    MostrarMensaje(QStringLiteral("Actualizando..."), 0);
    // The register's figures carry the balance, the interest and the total
    // with them; they are stored together or, when the interest could not
    // follow (said why), not at all.
    if (CalcularSaldos()) Guardar_Sid3();
    MiModulo::Procesando = false;
    unsetCursor();
    OcultarMensaje();
}

void Frm_SID3::ModoInteres()
{
    const bool tipeado = Txt_Tramite_Num->text() == QLatin1String("5");
    Interes->setReadOnly(!tipeado);
    QPalette p = Interes->palette();
    p.setColor(QPalette::Base, tipeado ? QColor(Qt::white) : Saldo_Tesca->palette().color(QPalette::Base));
    Interes->setPalette(p);
}

void Frm_SID3::vsIndexTab1_Cambio(int pagina)
{
    // Before the page shows: the interest is typed only on a Rectificativa.
    if (pagina == 2) {
        ModoInteres();
        Recordset rs;
        if (MiModulo::Datos().AbrirConsulta(QStringLiteral("Select Sid_Interes From Form_Sid3 Where Sid_ID = ?"), rs,
                                            {clave(Sid_ID)}) == 1 &&
            !rs.Eof()) {
            const QVariant v = rs.Campo(QStringLiteral("Sid_Interes"));
            Interes->setText(Importe(EsNumero(v) ? Numero(v) : 0));
        }
    }
    // After it changed.
    if (vsIndexTab1->currentIndex() == 2) {
        setCursor(Qt::WaitCursor);
        CalculaDefault();
        unsetCursor();
    }
}

void Frm_SID3::Com_Help_Click() { Ayuda::Mostrar(HelpContextID()); }

QString Frm_SID3::BuscarCalculadora() { return Calculadora::Buscar(); }

void Frm_SID3::Cmd_CallAccesorios_Click()
{
    const QString programa = BuscarCalculadora();
    if (programa.isEmpty() || !QProcess::startDetached(programa, {})) {
        Dlg::MsgBox(QStringLiteral("No se encontró una calculadora para abrir..."), Dlg::vbOKOnly, QString(), this);
    }
}
