// The monthly-return window's due date, payment date and late interest: the
// handlers of the date, interest and deposited-amount boxes. The rules are
// FechasSid3's; the window reads and writes its boxes.
#include "monthly/CalculoSid3.h"
#include "monthly/FechasSid3.h"
#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/LecturaValores.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/AbrirModulos.h"
#include "shell/MiModulo.h"

#include <QLabel>
#include <QLineEdit>

using namespace CalculoSid3;

namespace {
const QString CrLf = QStringLiteral("\r\n");
QString textoFecha(const QDate& d) { return d.isValid() ? VB::CStr(d) : QString(); }
} // namespace

bool Frm_SID3::CalculaDefault()
{
    if (Txt_Anio->text().isEmpty() || Txt_Mes->text().isEmpty()) return true;
    if (FechaVto->text().isEmpty()) {
        VtoPropuesto = FechasSid3::VencimientoPropuesto(int(VB::Val(Txt_Mes->text())), int(VB::Val(Txt_Anio->text())));
        FechaVto->setText(textoFecha(VtoPropuesto));
    }
    if (FechaPago->text().isEmpty()) {
        const QDate vto = VB::CDate(FechaVto->text());
        if (vto.isValid()) FechaPago->setText(textoFecha(FechasSid3::PagoPropuesto(vto, Entorno::Hoy())));
    }
    return CalcularSaldos();
}

bool Frm_SID3::CalculaInteres()
{
    double indiceVto = 0, indicePago = 0;
    if (FechasSid3::TramiteConIndice(int(VB::Val(Txt_Tramite_Num->text())))) {
        const QDate vto = VB::CDate(FechaVto->text());
        if (!vto.isValid()) return true;
        const QDate pago = VB::CDate(FechaPago->text());
        if (!pago.isValid()) {
            MostrarMensaje(QStringLiteral("Ingrese fecha de pago..."), 1500);
            FechaPago->setFocus();
            return false;
        }
        AccesoDatos& datos = MiModulo::Datos();
        struct Paso {
            QDate dia;
            QLineEdit* caja;
            const char* que;
            double* indice;
        };
        for (const Paso& p :
             {Paso{vto, FechaVto, "vencimiento", &indiceVto}, Paso{pago, FechaPago, "pago", &indicePago}}) {
            const FechasSid3::Indice i = FechasSid3::LeerIndice(datos, p.dia);
            if (i.estado == FechasSid3::Indice::Error) {
                // Going on would use an index that was never read: both boxes stay.
                Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
                return false;
            }
            if (i.estado == FechasSid3::Indice::Falta) {
                Dlg::MsgBox(QStringLiteral("Ud. está tratando de ingresar una fecha de %1 para la cual no existe el "
                                           "índice de actualiazación en el sistema...")
                                    .arg(QString::fromLatin1(p.que)) +
                                CrLf +
                                QStringLiteral("Ud. debe tener cargado el índice correspondiente al mes de pago..."),
                            Dlg::vbOKOnly, QString(), this);
                // The return holds unsaved typing: the date is emptied and
                // typed again, the window stays. Interest and total stay as
                // they were; the next date that reads computes them again.
                p.caja->setText(QString());
                // After the focus move that led here has ended.
                QMetaObject::invokeMethod(
                    p.caja, [c = p.caja] { c->setFocus(); }, Qt::QueuedConnection);
                return false;
            }
            *p.indice = i.valor;
        }
    }
    const double saldo = Saldo_Tesca->text().isEmpty() ? 0 : Numero(Saldo_Tesca->text());
    const bool bloqueado = Interes->isReadOnly();
    const FechasSid3::Resultado r = FechasSid3::Calcular(saldo, indiceVto, indicePago, bloqueado, Interes->text());
    if (bloqueado) Interes->setText(r.interes);
    TotalContrib->setText(r.total);
    return true;
}

void Frm_SID3::conectarFechas()
{
    Interes->setReadOnly(true); // computed until the dates page says it is a Rectificativa
    AlValidar(FechaVto, [this] {
        const QString t = FechaVto->text();
        const QDate d = VB::CDate(t);
        if (d.isValid()) {
            FechaVto->setText(textoFecha(d));
            return true;
        }
        if (t.trimmed().isEmpty()) {
            Dlg::MsgBox(QStringLiteral("Ingrese una fecha de vencimiento válida..."), Dlg::vbOKOnly, QString(), this);
            CalculaDefault();
            return false;
        }
        // A text that is no date stays for the user to mend; the focus stays
        // with it. CalculaDefault fills only an empty payment date, and the
        // interest of a due date that is no date is left as it was.
        Dlg::MsgBox(Utilidades::AvisoFormatoFecha(), Dlg::vbOKOnly, QString(), this);
        CalculaDefault();
        return false;
    });
    AlValidar(FechaPago, [this] {
        const QString t = FechaPago->text();
        if (t.trimmed().isEmpty()) return true;
        const QDate d = VB::CDate(t);
        if (d.isValid()) {
            FechaPago->setText(textoFecha(d));
            return true;
        }
        // Kept for the user to mend, as the due date's; nothing is computed from it.
        Dlg::MsgBox(Utilidades::AvisoFormatoFecha(), Dlg::vbOKOnly, QString(), this);
        return false;
    });
    AlValidar(ImporteDepositado, [this] {
        // A figure past what the box takes is refused as the base's is, never
        // stored or printed as another amount (0,00 is for a text that is no number).
        const QString rechazo = CalculoSid3::RechazoImporte(QStringLiteral("Importe depositado"),
                                                            ImporteDepositado->text(), CalculoSid3::kEnterosDeposito);
        if (!rechazo.isEmpty()) {
            Dlg::MsgBox(rechazo, Dlg::vbOKOnly + Dlg::vbExclamation, QString(), this);
            return false;
        }
        ImporteDepositado->setText(CalculoSid3::Deposito(ImporteDepositado->text()));
        return true;
    });
    AlValidar(Interes, [this] {
        // A computed interest can always be left, even while it is empty; a
        // typed one that is no amount keeps the focus, saying why.
        if (InteresAceptado()) return true;
        QString rechazo =
            CalculoSid3::RechazoImporte(QStringLiteral("Interés"), Interes->text(), CalculoSid3::kEnterosInteres);
        if (rechazo.isEmpty()) rechazo = QStringLiteral("Ingrese el importe del interés...");
        Dlg::MsgBox(rechazo, Dlg::vbOKOnly + Dlg::vbExclamation, QString(), this);
        return false;
    });
}

bool Frm_SID3::fechasKeyPress(QWidget* control, int& tecla)
{
    if (control == FechaVto || control == FechaPago) {
        tecla = MiModulo::Util().TeclaFecha(control, tecla);
        return true;
    }
    if (control == ImporteDepositado || control == Interes) {
        tecla = MiModulo::Util().TeclaNumero(control, tecla);
        return true;
    }
    return false;
}

void Frm_SID3::fechasGotFocus(QWidget* control)
{
    if (control == FechaVto) MiModulo::ValorAuxiliar = FechaVto->text();
}

void Frm_SID3::fechasLostFocus(QWidget* control)
{
    if (control == FechaVto)
        FechaVto_LostFocus();
    else if (control == FechaPago)
        FechaPago_LostFocus();
    else if (control == ImporteDepositado)
        CalcularSaldos();
    else if (control == Interes)
        Interes_LostFocus();
}

void Frm_SID3::FechaVto_LostFocus()
{
    // An empty or unreadable due date is its check's to answer, not this
    // handler's.
    if (!VB::IsDate(FechaVto->text())) return;
    const QDate d = VB::CDate(FechaVto->text());
    if (d.isValid() && VtoPropuesto.isValid() && d.month() == VtoPropuesto.month() && d.year() == VtoPropuesto.year()) {
        if (FechaVto->text() != MiModulo::ValorAuxiliar.toString()) {
            Dlg::MsgBox(QStringLiteral("Recuerde que ud. está completando una declaración jurada y la fecha de "
                                       "vencimiento debe coincidir con la que publica la Tesca, que se fijó para el "
                                       "día 15 de cada mes salvo los días Sábados, Domingos y Feriados..."),
                        Dlg::vbOKOnly, QString(), this);
            CalcularSaldos();
        }
        return;
    }
    Dlg::MsgBox(QStringLiteral("Ud. solo puede modificar el día de vencimiento.") + CrLf +
                    QStringLiteral("La modificación de la fecha es aceptada si el día propuesto por el sistema es "
                                   "feriado..."),
                Dlg::vbOKOnly, QString(), this);
    FechaVto->setText(QString());
    // The due date proposed again, and everything that follows it (once).
    CalculaDefault();
}

void Frm_SID3::FechaPago_LostFocus()
{
    // A text the check refuses is that check's to answer, not this handler's.
    if (!FechaPago->text().trimmed().isEmpty() && !VB::IsDate(FechaPago->text())) return;
    if (FechaPago->text().trimmed().isEmpty()) {
        if (FechaVto->text().isEmpty() && !Txt_Anio->text().isEmpty() && !Txt_Mes->text().isEmpty()) {
            VtoPropuesto =
                FechasSid3::VencimientoPropuesto(int(VB::Val(Txt_Mes->text())), int(VB::Val(Txt_Anio->text())));
            FechaVto->setText(textoFecha(VtoPropuesto));
        }
        const QDate vto = VB::CDate(FechaVto->text());
        if (!vto.isValid()) {
            // No due date to start from: the window stays, with its typing.
            Dlg::MsgBox(QStringLiteral("Error calculo de fechas..."), Dlg::vbOKOnly, QString(), this);
            return;
        }
        FechaPago->setText(textoFecha(FechasSid3::PagoPropuesto(vto, Entorno::Hoy())));
    }
    AccesoDatos& datos = MiModulo::Datos();
    const FechasSid3::Indice i = FechasSid3::LeerIndice(datos, VB::CDate(FechaPago->text()));
    if (i.estado == FechasSid3::Indice::Error) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
    } else if (i.estado == FechasSid3::Indice::Falta) {
        const QDate ultimo = FechasSid3::UltimoDiaIndice(datos);
        if (ultimo.isValid()) {
            Dlg::MsgBox(QStringLiteral("La fecha de Pago debe ser menor al ") + textoFecha(ultimo) +
                            QStringLiteral(" según las tasas ingresadas..."),
                        Dlg::vbOKOnly, QString(), this);
            FechaPago->setText(textoFecha(ultimo));
        } else {
            Dlg::MsgBox(MiModulo::ConMotivoBase(QStringLiteral("Error en la apertura de la tabla de tasas...")),
                        Dlg::vbOKOnly, QString(), this);
        }
    }
    CalcularSaldos();
}

bool Frm_SID3::InteresAceptado() const
{
    return Interes->isReadOnly() ||
        LecturaValores::LeerTecleado(Interes->text(), {CalculoSid3::kEnterosInteres}).Ok();
}

// "Salir", the frame's close box and "Nuevo Per." leave the box as Tab
// would where its check accepts what it holds: a typed interest is stored
// with the return it was typed in. One the check refuses is given up
// without a word, as the exits give up every refused box. A computed
// interest is never stored on the way out: it follows dates that may not
// be saved.
void Frm_SID3::DejarInteres()
{
    if (ControlSinDejar() != Interes || Interes->isReadOnly() || !InteresAceptado()) return;
    Interes_LostFocus();
}

// Runs once the box's check let the leave go (a window that closes, or an
// exit, leaves the box without it): the interest stored is never one the
// check refused.
void Frm_SID3::Interes_LostFocus()
{
    const LecturaValores::Tecleado v = LecturaValores::LeerTecleado(Interes->text(), {CalculoSid3::kEnterosInteres});
    Interes->setText(v.Ok() ? v.Texto() : Cero());
    if (!Interes->isReadOnly()) CalcularSaldos();
    const qlonglong sid = AbrirModulos::ValorNumerico(Sid_ID->text());
    if (sid > 0) {
        // The typed interest is stored at once, apart from the save button; a
        // return another program deleted takes nothing, and says so.
        const QVariant valor = EsNumero(Interes->text()) ? QVariant(Numero(Interes->text())) : QVariant();
        QString motivo;
        const qlonglong filas = EjecutarUnaEnTransaccion(
            MiModulo::Datos(), QStringLiteral("Update Form_Sid3 Set Sid_Interes = ? Where Sid_ID = ?"), {valor, sid},
            &motivo);
        if (filas == 0) motivo = AccesoDatos::TextoBorrado(AccesoDatos::Borrado::Fila);
        if (filas <= 0)
            Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("Error al actualizar los intereses..."), motivo), Dlg::vbOKOnly,
                        QString(), this);
    }
}
