/*
 * Inserts taxpayers, registration filings, activity lines, store openings and annual returns
 * through AccesoDatos. Each insert hands back the new row's key from UltimaClave, so a test builds
 * rows parent first: the taxpayer, then its filing, then the filing's lines, stores and returns. A
 * small main window carries the labels and the named CP 02 button. ConVentanaCP02 presses that
 * button and runs the test's action inside the modal window once that window has finished
 * activating.
 */
#include "helper_cp02.h"

#include "annual/Frm_CP02.h"
#include "annual/ModuloCP02.h"
#include "platform/AccesoDatos.h"
#include "platform/VB.h"
#include "shell/Acciones.h"
#include "shell/MiModulo.h"
#include "support/Modal.h"

#include <QFrame>
#include <QPushButton>
#include <QTimer>

// Runs during static initialization, before any test, so every window these tests open shares
// MiModulo's processing flag, saved pointer and auxiliary value.
static const bool compartidos = [] {
    Ventana::FijarCompartidos(&MiModulo::Procesando, &MiModulo::PunteroGuardado, &MiModulo::ValorAuxiliar);
    return true;
}();

namespace {
// An invalid date becomes the SQL literal Null, unquoted; a valid one becomes its VB serial number
// as text.
QString fecha(const QDate& d) { return d.isValid() ? QString::number(VB::SerialFecha(d)) : QStringLiteral("Null"); }

// The first number of the mask's shape whose check passes.
QString conDigito(const QString& cuerpo, bool (*correcto)(const QString&), int digitos)
{
    // Tries check digits 0–9 for one digit, or 00–99 zero-padded for two, and returns the first
    // body-plus-digits that `correcto` accepts. For example, it tries "20-12345678/0" and then
    // "/1" onward. It returns an empty string when none passes.
    for (int d = 0; d < (digitos == 1 ? 10 : 100); ++d) {
        const QString t = cuerpo + QStringLiteral("%1").arg(d, digitos, 10, QLatin1Char('0'));
        if (correcto(t)) return t;
    }
    return QString();
}
} // namespace

qlonglong NuevoContribuyente(AccesoDatos& datos, const QString& nombre)
{
    datos.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES (") + SqlTexto(nombre) +
                       QStringLiteral(")"),
                   QStringLiteral("OK"));
    return datos.UltimaClave();
}

qlonglong NuevaInscripcion(AccesoDatos& datos, qlonglong cmdId, const QDate& presentada)
{
    // The CUIT and gross-income numbers are built with a check digit found by search, so the
    // filing passes the module's own validation.
    const QString cuit = conDigito(QStringLiteral("20-12345678/"), MiModulo::CUITCorrecto, 1);
    const QString ib = conDigito(QStringLiteral("901-234567/"), MiModulo::IngBrutosCorrecto, 2);
    datos.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_Personas, "
                                  "CP01_Contribuyente, CP01_CUIT, CP01_IngBrut, CP01_DomFisc_Localidad) VALUES (") +
                       QString::number(cmdId) + QStringLiteral(", '1 - Inscripción', ") + fecha(presentada) +
                       QStringLiteral(", 'FISICAS', 'PEREZ JUAN', ") + SqlTexto(cuit) + QStringLiteral(", ") +
                       SqlTexto(ib) + QStringLiteral(", 'SAN PEDRO')"),
                   QStringLiteral("OK"));
    return datos.UltimaClave();
}

void NuevaActividad(AccesoDatos& datos, int negocio, qlonglong padre, const QString& codigo,
                    const QString& denominacion, const QDate& inicio, const QDate& cese, double alicuota, int empleados,
                    bool exento)
{
    // `negocio` picks both the table and its key column: 0 is the store opening's activity table
    // keyed by Com_ID, and 1 to 3 are the filing's business tables keyed by CP01_ID.
    static const char* tablas[] = {"Form_Cp01_Com_Act", "Form_Cp01_Act", "Form_Cp01_Act2", "Form_Cp01_Act3"};
    const QString clave = negocio == 0 ? QStringLiteral("Com_ID") : QStringLiteral("CP01_ID");
    // An invalid start or cease date is bound as a null QVariant, so the column stays empty.
    datos.Ejecutar(QStringLiteral("INSERT INTO %1 (%2, Act_Codigo, Act_Denominacion, Act_Alicuota, Act_NumEmp, "
                                  "Act_Fecha, Act_FhCese, Act_Exento) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(QString::fromLatin1(tablas[negocio]), clave),
                   QStringLiteral("OK"),
                   {padre, codigo, denominacion, alicuota, empleados, inicio.isValid() ? QVariant(inicio) : QVariant(),
                    cese.isValid() ? QVariant(cese) : QVariant(), exento});
}

qlonglong NuevoComercio(AccesoDatos& datos, qlonglong cp01Id, const QString& numero)
{
    datos.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_ComerNum) VALUES (?, ?)"),
                   QStringLiteral("OK"), {cp01Id, numero});
    const qlonglong id = datos.UltimaClave();
    // The key exists only after the insert, so a second statement points Com_Com_ID at the row's
    // own Com_ID.
    datos.Ejecutar(QStringLiteral("Update Form_Cp01_Comercios Set Com_Com_ID = Com_ID Where Com_ID = ") +
                       QString::number(id),
                   QStringLiteral("OK"));
    return id;
}

qlonglong NuevaDeclaracion(AccesoDatos& datos, qlonglong cp01Id, int periodo, const QString& tramite)
{
    datos.Ejecutar(QStringLiteral("INSERT INTO CP02 (CP01_ID, CP02_Periodo, CP02_Tramite) VALUES (?, ?, ?)"),
                   QStringLiteral("OK"), {cp01Id, periodo, tramite});
    return datos.UltimaClave();
}

// The object names matter: AccionBoton finds the button by its name Cmd_Cp02, and the labels carry
// the names the button's code reads.
PrincipalCP02::PrincipalCP02()
{
    setObjectName(QStringLiteral("Frm_Principal"));
    Cmd_ID = new QLabel(this);
    Cmd_ID->setObjectName(QStringLiteral("Cmd_ID"));
    Cmd_ID->hide();
    Lab_Contribuyente_Selecc = new QLabel(this);
    Lab_Contribuyente_Selecc->setObjectName(QStringLiteral("Lab_Contribuyente_Selecc"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture2"));
    auto* boton = new QPushButton(QStringLiteral("CP 02"), panel);
    boton->setObjectName(QStringLiteral("Cmd_Cp02"));
    RegistrarAnual();
}

bool ConVentanaCP02(PrincipalCP02& principal, std::function<void(Frm_CP02&)> accion)
{
    bool abierta = false;
    // When the modal opens, `actuar` runs. While the window's first activation hasn't ended
    // (Activado is false), it retries every 10 ms on a timer tied to the window.
    std::function<void(QWidget*)> actuar = [&](QWidget* w) {
        auto* f = static_cast<Frm_CP02*>(w);
        if (!f->Activado) {
            QTimer::singleShot(10, w, [&actuar, w] { actuar(w); });
            return;
        }
        // `abierta` turns true only once the window got far enough to run `accion`.
        abierta = true;
        accion(*f);
        // Rejecting closes the modal, so the window never stays open past the action.
        f->reject();
    };
    AlAbrirseModal(QStringLiteral("Frm_CP02"), actuar);
    AccionBoton(&principal, QStringLiteral("Cmd_Cp02"));
    return abierta;
}
