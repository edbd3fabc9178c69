// The annual-return window's save and print commands: the checks before the
// save, the save of the return with its lines in one transaction, the form
// number, the printer set-up, and the two pages drawn by ImpresionCP02 from
// the tables of PaginasCP02.
#include "annual/Frm_CP02.h"

#include "annual/AlmacenCP02.h"
#include "annual/ImpresionCP02.h"
#include "annual/PaginasCP02.h"
#include "annual/ReglasCP02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "shell/Formularios.h"
#include "shell/Impresion.h"
#include "shell/MiModulo.h"
#include "shell/Presentacion.h"
#include "shell/SecuenciaImpresion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {
const QString CrLf = QStringLiteral("\r\n");

// Puts a value back when the scope ends, whichever way it ends.
template <typename T>
class Restaurar {
public:
    Restaurar(T& v, T despues) : v_(v), despues_(despues) {}
    ~Restaurar() { v_ = despues_; }

private:
    T& v_;
    T despues_;
};
} // namespace

void Frm_CP02::prepararImpresion()
{
    VSPrinter1 = new VSPrinter(this);
    VSPrinter1->setObjectName(QStringLiteral("VSPrinter1"));
    VSPrinter1->hide();
    connect(Cmd_Guardar, &QPushButton::clicked, this, &Frm_CP02::Cmd_Guardar_Click);
    connect(Cmd_Imprimir, &QPushButton::clicked, this, &Frm_CP02::Cmd_Imprimir_Click);
    connect(Cmd_PreviewPrint, &QPushButton::clicked, this, &Frm_CP02::Cmd_PreviewPrint_Click);
    connect(Cmd_PreviewCancel, &QPushButton::clicked, this, &Frm_CP02::Cmd_PreviewCancel_Click);
}

void Frm_CP02::resizeEvent(QResizeEvent* ev)
{
    Ventana::resizeEvent(ev);
    if (VSPrinter1 && VSPrinter1->isVisible()) VSPrinter1->setGeometry(vsIndexTab1->geometry());
}

PaginasCP02::Fuente Frm_CP02::FuentePaginas() const
{
    PaginasCP02::Fuente f;
    f.numero = NumeroFormulario;
    f.texto = [this](const QString& nombre) {
        const auto* e = findChild<QLineEdit*>(nombre);
        return e ? e->text() : QString();
    };
    f.actividades = &TablaImpAnual;
    f.meses = &TablaAnticipo;
    f.pie = [this](int grilla, int col) { return (grilla == 1 ? TDBGrid1 : TDBGrid2)->FooterText(col); };
    f.separadorFecha = MiModulo::Util().SeparadorFecha();
    f.titulo = [this](int grilla, int col) { return (grilla == 1 ? TDBGrid1 : TDBGrid2)->Columna(col).Caption; };
    f.rotulo = [this](const QString& nombre) {
        const QWidget* control = findChild<QWidget*>(nombre);
        for (const QLabel* l : findChildren<QLabel*>())
            if (control && l->buddy() == control) return l->text();
        return QString();
    };
    return f;
}

bool Frm_CP02::Imp_Pag1(QString* error)
{
    return ImpresionCP02::ImprimirPagina(*VSPrinter1, 1, PaginasCP02::Hoja1(FuentePaginas()), NumeroFormulario, error);
}

bool Frm_CP02::Imp_Pag2(QString* error)
{
    return ImpresionCP02::ImprimirPagina(*VSPrinter1, 2, PaginasCP02::Hoja2(FuentePaginas()), NumeroFormulario, error);
}

// ---- Checks --------------------------------------------------------------------------------

bool Frm_CP02::revisarAntesDeGuardar()
{
    if (!VB::IsNumeric(Entero(0)->text())) {
        Dlg::MsgBox(QStringLiteral("Ingrese el período..."), Dlg::vbOKOnly, QString(), this);
        vsIndexTab1->setCurrentIndex(0);
        Entero(0)->setFocus();
        return false;
    }
    if (!VB::IsNumeric(NumEmpleados->text())) {
        vsIndexTab1->setCurrentIndex(1);
        Dlg::MsgBox(QStringLiteral("Debe ingresar la cantidad de empleados..."), Dlg::vbOKOnly | Dlg::vbExclamation,
                    QString(), this);
        return false;
    }
    // Rows 4 and 5 are not checked.
    for (int k = 1; k <= 3; ++k) {
        const QString inicio = Fecha(10 * k)->text(), fin = Fecha(10 * k + 1)->text();
        if (VB::IsDate(inicio) && VB::IsDate(fin) && VB::CDate(inicio) > VB::CDate(fin)) {
            Dlg::MsgBox(QStringLiteral("Error la fecha de Inicio es mayor a la fecha de Finalización..."),
                        Dlg::vbOKOnly, QString(), this);
            return false;
        }
    }
    double maximo = 0;
    for (int r = 0; r < CP02::kFilasImpAnual; ++r) {
        const QString codigo = VB::CStr(TablaImpAnual.Value(r, CP02::ColCodigo));
        if (codigo.trimmed().isEmpty()) continue;
        const QString empleados = VB::CStr(TablaImpAnual.Value(r, CP02::ColNumEmp));
        const std::optional<double> n = CP02::NumeroTexto(empleados);
        if (!n) {
            // The line's cell, in view on its page, where the number is typed.
            vsIndexTab1->setCurrentIndex(vsIndexTab1->indexOf(TDBGrid1->parentWidget()));
            TDBGrid1->MostrarCelda(r, CP02::ColNumEmp);
            Dlg::MsgBox(QStringLiteral("Debe completar el número de empleados de la actividad:") + CrLf + codigo +
                            QStringLiteral(" - ") + VB::CStr(TablaImpAnual.Value(r, CP02::ColActividad)) +
                            QStringLiteral(" - "),
                        Dlg::vbOKOnly, QString(), this);
            return false;
        }
        maximo = std::max(maximo, *n);
    }
    if (CP02::NumeroTexto(NumEmpleados->text()).value_or(0) < maximo) {
        vsIndexTab1->setCurrentIndex(1);
        Dlg::MsgBox(QStringLiteral("La cantidad de empleados totales no puede ser menor al máximo número de empleados "
                                   "declarado en una actividad..."),
                    Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
        return false;
    }
    return true;
}

// ---- Save ----------------------------------------------------------------------------------

bool Frm_CP02::guardar()
{
    AccesoDatos& datos = MiModulo::Datos();
    const QString anterior = CP02_ID->text();
    // The query names CP02_ID twice (once among the bound columns): the bound save takes it.
    const QString sql = QStringLiteral("Select ") + datos.ListaCampos(this, QStringLiteral("CP02")) +
        QStringLiteral(", CP02_ID, CP01_ID FROM CP02 WHERE CP02_ID = ") + QString::number(clave(CP02_ID));
    auto falla = [&](const QString& texto) {
        // Rolled back: the former key stays, so the next save does not make a second return.
        CP02_ID->setText(anterior);
        if (!texto.isEmpty()) Dlg::MsgBox(texto, Dlg::vbOKOnly | Dlg::vbCritical, QString(), this);
        return false;
    };
    // The return and both sets of lines are stored as a whole or not at all.
    Transaccion t(datos);
    if (!t.Iniciada()) return falla(Dlg::ConMotivo(QStringLiteral("Error al guardar los datos..."), t.Error()));
    if (clave(CP02_ID) > 0) {
        // A return another program deleted is not stored again under a new key.
        Recordset rs;
        if (datos.AbrirConsulta(QStringLiteral("Select CP02_ID FROM CP02 WHERE CP02_ID = ") +
                                    QString::number(clave(CP02_ID)),
                                rs) != 1)
            return falla(Dlg::ConMotivo(QStringLiteral("Error al guardar los datos..."), datos.UltimoError()));
        if (rs.Eof()) {
            // The list no longer offers it; the window keeps what it shows.
            if (const int fila = filaDe(clave(CP02_ID)); fila >= 0) delete Cbox_Buscar->takeItem(fila);
            elegirFila(-1);
            return falla(QStringLiteral("El período ya no está almacenado: otro programa lo borró..."));
        }
    }
    // The period and kind were accepted against the returns stored then: a
    // new return's year and kind may have been stored since, and a period or
    // kind typed again after the acceptance was never checked.
    const CP02::Identidad escrita = identidad();
    const std::optional<QString> regla =
        CP02::ReglaDelPeriodo(datos, clave(Cmd_ID), clave(CP02_ID), escrita, aceptado_ && *aceptado_ == escrita,
                              Option3D1[0]->text(), Option3D1[1]->text());
    if (!regla) return falla(Dlg::ConMotivo(QStringLiteral("Error al guardar los datos..."), datos.UltimoError()));
    if (!regla->isEmpty()) return falla(*regla);
    const qlonglong k = datos.GuardarControles(this, sql, QStringLiteral("CP02_ID"), QStringLiteral("CP01_ID"),
                                               clave(CP01_ID), QStringLiteral("CP02"));
    if (k == 0) return falla(Dlg::ConMotivo(QStringLiteral("Error al guardar los datos..."), datos.UltimoError()));
    CP02_ID->setText(QString::number(k));
    MostrarMensaje(Mensaje()->property("text").toString(), 0);
    repaint();
    // Each saver shows its own message when it fails.
    if (!Guardar_TablaImpAnual() || !Guardar_TablaAnticipo()) return falla(QString());
    // The lines as stored, read back before the save ends: nothing another
    // program writes once it is over reaches the grids, nor the print that
    // follows. Unread (the cause said once it is over), the grids keep what
    // was just stored from them.
    XArrayDB actividades, meses;
    QString sinLeer;
    releida_ = leerImpAnual(k, Entero(0)->text(), actividades, &sinLeer) && leerAnticipo(k, meses, &sinLeer);
    if (!t.Confirmar()) return falla(Dlg::ConMotivo(QStringLiteral("Error al guardar los datos..."), t.Error()));
    aceptado_ = escrita;
    CP02_ID_Change();
    if (releida_) {
        ponerImpAnual(actividades);
        ponerAnticipo(meses);
    } else {
        Dlg::MsgBox(sinLeer, Dlg::vbOKOnly, QString(), this);
    }
    return true;
}

void Frm_CP02::Cmd_Guardar_Click()
{
    repaint();
    // Activities that could not be read for the period on screen are another
    // return's: they are read now, or nothing is stored.
    if (!actividadesLeidas_) {
        if (!Cargar_TablaImpAnual()) return;
        actividadesLeidas_ = true;
    }
    if (!revisarAntesDeGuardar()) return;
    setCursor(Qt::WaitCursor);
    vsIndexTab1->setCurrentIndex(1);
    if (guardar()) {
        const bool leido = !ImprimirAlGuardar || imprimir();
        // After a read that failed, the file is not asked again: its cause
        // was said once.
        bool listada = false;
        if (releida_ && leido) {
            listada = llenarLista(ConsultaLista());
            if (!listada) Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        }
        if (!listada) listarGuardada();
    }
    OcultarMensaje();
    unsetCursor();
}

void Frm_CP02::listarGuardada()
{
    // The list that was not read again names the return as the save wrote
    // it: under its key, with its period and kind, in the list's order (the
    // newest period first); chosen as after a list read, that is not at all.
    const qlonglong id = clave(CP02_ID);
    if (id <= 0) return;
    const qlonglong periodo = qlonglong(VB::Val(Entero(0)->text()));
    const QString texto =
        QStringLiteral("Período ") + QString::number(periodo) + QStringLiteral(" ") + OptionResul0->text();
    const bool antes = Procesando();
    Procesando() = true;
    if (const int fila = filaDe(id); fila >= 0) delete Cbox_Buscar->takeItem(fila);
    int fila = 0;
    while (fila < Cbox_Buscar->count() &&
           qlonglong(VB::Val(Cbox_Buscar->item(fila)->text().section(QLatin1Char(' '), 1, 1))) >= periodo)
        ++fila;
    auto* item = new QListWidgetItem(texto);
    item->setData(Qt::UserRole, id);
    Cbox_Buscar->insertItem(fila, item);
    FijarTag(Cbox_Buscar, Cbox_Buscar->count());
    Cbox_Buscar->setCurrentRow(-1);
    Procesando() = antes;
}

void Frm_CP02::Cmd_Imprimir_Click()
{
    Restaurar<bool> fin(ImprimirAlGuardar, false);
    ImprimirAlGuardar = true;
    Cmd_Guardar_Click();
}

// ---- Print ---------------------------------------------------------------------------------

bool Frm_CP02::imprimir()
{
    VSPrinter& vp = *VSPrinter1;
    // Page 1 and the file's line name the taxpayer: a registration row that
    // could not be read when the window opened is read now, or nothing is
    // printed (its load said why).
    if (!registroLeido_) {
        registroLeido_ = leerRegistro();
        if (!registroLeido_) return false;
    }
    // A figure cut short on the page would be handed in as another amount:
    // the print is refused before a number is drawn or anything written.
    PaginasCP02::Fuente fuente = FuentePaginas();
    fuente.numero = QString(ImpresionCP02::kMascara.size(), QLatin1Char('9'));
    const QString motivo = ImpresionCP02::MotivoRechazo(vp, fuente);
    if (!motivo.isEmpty()) {
        unsetCursor();
        SecuenciaImpresion::RechazarImpresion(this, motivo);
        setCursor(Qt::WaitCursor);
        return true;
    }
    SecuenciaImpresion::PrepararDocumento(vp, QStringLiteral("Formulario CP02"));
    VSPrinter1->raise();
    NumeroFormulario = Formularios::NumeroFormulario(ImpresionCP02::kMultiplicador, ImpresionCP02::kMascara);
    // The return stays stored when the printer dialog is cancelled.
    if (!DialogoImpresora(this, NombreArchivoImpreso(QStringLiteral("CP02"), Entero(0)->text()))) return true;

    OcultarMensaje();
    Cmd_PreviewPrint->show();
    Cmd_PreviewPrint->raise();
    Cmd_PreviewCancel->show();
    Cmd_PreviewCancel->raise();
    VSPrinter1->setGeometry(vsIndexTab1->geometry());
    VSPrinter1->show();
    VSPrinter1->raise();
    // The keyboard goes to the preview's print button: the controls under the
    // preview are not what the user acts on next.
    Cmd_PreviewPrint->setFocus(Qt::OtherFocusReason);
    vp.Preview(true);
    QString error;
    const bool bien = SecuenciaImpresion::ProducirPresentacion(
        vp, this, ImpresionCP02::kPrefijo, NumeroFormulario,
        [this, &vp](QString* e) {
            if (!Imp_Pag1(e)) return false;
            vp.NewPage();
            return Imp_Pag2(e);
        },
        &error);
    if (!bien) {
        Cmd_PreviewCancel_Click();
        Dlg::MsgBox(QStringLiteral("No se pudo imprimir el formulario CP02...") + CrLf + error, Dlg::vbCritical,
                    QString(), this);
    }
    return true;
}

void Frm_CP02::Cmd_PreviewPrint_Click() { VSPrinter1->PrintDoc(); }

void Frm_CP02::Cmd_PreviewCancel_Click()
{
    VSPrinter1->hide();
    Cmd_PreviewPrint->hide();
    Cmd_PreviewCancel->hide();
}
