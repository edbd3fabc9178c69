/*
 * Builds the fixture the exit tests run on and the rows they walk. SetUp adds agent numbers, a
 * Rectificativa with one activity line and a payment plan to the base taxpayer, then points the
 * main window's single instance at that taxpayer. Casos gives one Caso per window and box: a
 * factory that makes the window without showing it, the text its check refuses, the start of the
 * notice, the exit, the start over and their access keys, and an optional step that brings the box
 * into view. Huella and FilaMensual read what is stored, so a test can compare it before and after
 * an exit.
 */
#include "helper_salidas.h"

#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "agents/Frm_Claves.h"
#include "annual/Frm_CP02.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "platform/AccesoDatos.h"
#include "registration/Frm_CP01.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Principal.h"
#include "shell/Inicia.h"
#include "support/Tecleo.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace Salidas {

// Text for failure messages, one per Via; the empty string after the switch is returned only for a
// value outside the eight listed.
const char* Nombre(Via via)
{
    switch (via) {
    case Via::Salir:
        return "click on the exit";
    case Via::TeclaSalir:
        return "the exit's access key";
    case Via::Escape:
        return "Escape";
    case Via::Cierre:
        return "the frame's close box";
    case Via::Nuevo:
        return "click on Nuevo";
    case Via::TeclaNuevo:
        return "Nuevo's access key";
    case Via::AltF4:
        return "Alt+F4";
    case Via::Gestor:
        return "the window manager's close request";
    }
    return "";
}

// Matched by the prefix of the row's name, so both "Frm_SID3 (interest)" and "Frm_SID3 (payment
// date)" count as monthly.
bool EsMensual(const Caso& c) { return QLatin1String(c.ventana).startsWith(QLatin1String("Frm_SID3")); }

} // namespace Salidas

void ConSalidas::SetUp()
{
    // The base SetUp comes first: it makes the database and the cmd, cp01 and sid keys every
    // statement below uses.
    ConPerezJuan::SetUp();
    AccesoDatos& d = base->Datos();
    const auto ejecutar = [&d](const QString& sql) {
        // An ASSERT inside this lambda leaves only the lambda: a failing statement is reported
        // with its SQL, and SetUp goes on to the next one.
        ASSERT_EQ(d.Ejecutar(sql, QStringLiteral("OK")), "OK") << sql.toStdString();
    };
    // The same number 1234/1 that the retention and perception windows are opened with in Casos.
    ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = '1234/1', CMD_NumAgentePercepcion = '1234/1' "
                            "WHERE CMD_ID = %1")
                 .arg(cmd));
    // Interest 7 plus balance 60 gives the total 67 stored here; the dates use the same
    // #MM/DD/YYYY# literal form as the seeded filing.
    ejecutar(QStringLiteral("UPDATE Form_Sid3 SET Sid_Tramite = 5, Sid_Tramite_Descrip = 'Rectificativa', "
                            "Sid_Interes = 7, Sid_Saldo_Tesca = 60, Sid_Total_Depositar = 67, "
                            "Sid_Fh_Vto = #11/15/2004#, Sid_Fecha_Pago = #11/15/2004# WHERE Sid_ID = %1")
                 .arg(sid));
    // The line's base 2000 at rate 3 gives 2000 * 3 / 100 = 60, the balance stored in Form_Sid3
    // above.
    ejecutar(QStringLiteral("INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo, SidAct_Denominacion, SidAct_Exento, "
                            "SidAct_NumEmp, SidAct_BaseMinimo, SidAct_Alicuota, SidAct_BaseImp, SidAct_Zirodozo) "
                            "VALUES (%1, '11111', 'Com1:VENTA', 0, 1, 0, 3, 2000, 60)")
                 .arg(sid));
    // Twelve instalments of 100 with no advance cover the debt of 1200 (12 * 100 = 1200).
    ejecutar(QStringLiteral("INSERT INTO Form_PFP (CP01_ID, PFP_TipoForm, PFP_Tasa, PFP_FechaAprob, PFP_FechaVtoCta2, "
                            "PFP_ImporteDeuda, PFP_ImporteAnticipo, PFP_ImporteCuota, PFP_NumPFP, PFP_CantCuotas) "
                            "VALUES (%1, 'PFP01', 2, #08/15/2004#, #10/15/2004#, 1200, 0, 100, 'PFP-1', 12)")
                 .arg(cp01));
    // TearDown deletes this instance when Frm_Principal::Cargada() says it exists. Casos reads
    // `principal`, so it must be called after SetUp.
    principal = Frm_Principal::Instancia();
    principal->CargarGrilla();
    principal->PonerCmdID(QString::number(cmd));
    Inicia::Descargar();
}

// Hashes the whole file. When the file cannot be opened, the result is an empty array.
QByteArray ConSalidas::Huella() const
{
    QFile f(base->Archivo());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every column of the return's row is converted to text and joined with '|'. When no row has that
// Sid_ID, the result is an empty string.
QString ConSalidas::FilaMensual()
{
    QStringList l;
    for (const QVariantList& fila :
         base->Crudo().Filas(QStringLiteral("SELECT * FROM Form_Sid3 WHERE Sid_ID = %1").arg(sid)))
        for (const QVariant& v : fila) l << v.toString();
    return l.join(QLatin1Char('|'));
}

std::vector<Salidas::Caso> ConSalidas::Casos()
{
    const QString id = QString::number(cp01);
    const QString nombre = QStringLiteral("  PEREZ JUAN");
    const auto registros = [=, this] {
        // Static, so they outlive every window the factory makes, since Frm_Registraciones is
        // given their addresses. All rows share the same two widgets. They are built on the first
        // call, after main has made the QApplication.
        static QLineEdit monto;
        static QLabel cantidad;
        // Period 10/2004 and key sid: the monthly return seeded by ConPerezJuan, whose registers
        // open.
        return std::make_unique<Frm_Registraciones>(EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad,
                                                                     QString::number(sid), QStringLiteral("10"),
                                                                     QStringLiteral("2004")});
    };
    const auto retenciones = [=, this] {
        return std::make_unique<Frm_AgenRet>(EntradaAgenRet{cmd, nombre, QStringLiteral("1234/1"), id});
    };
    const auto percepciones = [=, this] {
        return std::make_unique<Frm_AgenPer>(EntradaAgenPer{cmd, nombre, QStringLiteral("1234/1"), id});
    };
    const auto mensual = [=, this] {
        auto f = std::make_unique<Frm_SID3>(EntradaSid3{cmd, nombre});
        f->CP01_ID->setText(id);
        return f;
    };
    // The box sits on the return's third tab (index 2). Quietud then lets the queued focus and
    // paint events run before the test types.
    const auto paginaFechas = [](Ventana& v) {
        static_cast<Frm_SID3&>(v).vsIndexTab1->setCurrentIndex(2);
        Tecleo::Quietud();
    };
    // A plain pointer, copied into the factories that capture it by value.
    Frm_Principal* p = principal;
    const QString fechaMala = QStringLiteral("La fecha ingresada no es válida...");
    const QString cuitMalo = QStringLiteral("El N° de CUIT ingresado");
    const QString salir = QStringLiteral("Cmd_Aceptar");
    // Each row follows Caso's field order: window, factory, box, text, notice, exit, exit key,
    // start over, its key, escape, question, preparation. Fields left off at the end keep their
    // defaults.
    return {
        {"Frm_Id_Contrib",
         [] {
             // The name typed is the seeded taxpayer's own, so the check refuses it as a
             // duplicate. This is the only row that sets `escape`.
             auto d = std::make_unique<Frm_Id_Contrib>(nullptr, 0);
             d->Activar();
             return d;
         },
         QStringLiteral("Text1_0"),
         QStringLiteral("PEREZ JUAN"),
         QStringLiteral("Ya existe un identificador con éste nombre..."),
         QStringLiteral("Cmd_Cancelar"),
         Qt::Key_C,
         {},
         Qt::Key_unknown,
         true},
        {"Frm_CP01",
         [=, this] {
             // The only row with a question: its exit asks "Está seguro que desea salir..." before
             // leaving, and the test answers Yes.
             return std::make_unique<Frm_CP01>(
                 EntradaCP01{cmd, nombre, QString(), 1, QStringLiteral("1 - Inscripción")});
         },
         QStringLiteral("CUIT_0"),
         QStringLiteral("20123456780"),
         cuitMalo,
         salir,
         Qt::Key_S,
         {},
         Qt::Key_unknown,
         false,
         QStringLiteral("Está seguro que desea salir...")},
        {"Frm_CP02",
         [=, this] {
             // This window takes the taxpayer key as text; the other windows take `cmd` as a
             // number.
             return std::make_unique<Frm_CP02>(EntradaCP02{QString::number(cmd), nombre, id});
         },
         QStringLiteral("Entero_0"), QStringLiteral("1800"), QStringLiteral("El período"), salir, Qt::Key_S,
         QStringLiteral("Cmd_Alta"), Qt::Key_N},
        {"Frm_SID3 (interest)",
         mensual,
         QStringLiteral("Interes"),
         QString(),
         QStringLiteral("Ingrese el importe del interés..."),
         QStringLiteral("Salir"),
         Qt::Key_S,
         QStringLiteral("Cmb_NuevoPer"),
         Qt::Key_N,
         false,
         {},
         paginaFechas},
        {"Frm_SID3 (payment date)",
         mensual,
         QStringLiteral("FechaPago"),
         QStringLiteral("32/13/2004"),
         QStringLiteral("El formato para la fecha es: 09/11/2004"),
         QStringLiteral("Salir"),
         Qt::Key_S,
         QStringLiteral("Cmb_NuevoPer"),
         Qt::Key_N,
         false,
         {},
         paginaFechas},
        // "&Agregar" shares its letter with "&Ayuda": Alt+A takes the focus
        // from one to the other and presses neither.
        {"Frm_Registraciones (CUIT)", registros, QStringLiteral("CUIT"), QStringLiteral("20123456780"), cuitMalo, salir,
         Qt::Key_S, QStringLiteral("Nuevo")},
        {"Frm_Registraciones (agent)", registros, QStringLiteral("IngBrut"), QStringLiteral("12345"),
         QStringLiteral("El N° de Agente ingresado"), salir, Qt::Key_S, QStringLiteral("Nuevo")},
        {"Frm_ARP",
         [=, this] {
             // Month 13 in "132004" is what the check refuses.
             return std::make_unique<Frm_ARP>(EntradaARP{cmd, nombre, id});
         },
         QStringLiteral("MaskDesde"), QStringLiteral("132004"), QStringLiteral("Error en la especificación del mes..."),
         salir, Qt::Key_S, QStringLiteral("Cmd_Alta"), Qt::Key_N},
        {"Frm_Claves",
         [=, this] {
             return std::make_unique<Frm_Claves>(EntradaClaves{cmd, nombre, id});
         },
         QStringLiteral("IngBrut_0"), QStringLiteral("12345"), QStringLiteral("El N° de Agente ingresado"), salir,
         Qt::Key_S},
        {"Frm_AgenRet (CUIT)", retenciones, QStringLiteral("CUIT_0"), QStringLiteral("20123456780"), cuitMalo, salir,
         Qt::Key_S, QStringLiteral("Cmd_Alta"), Qt::Key_N},
        {"Frm_AgenRet (date)", retenciones, QStringLiteral("Fecha_0"), QStringLiteral("32/13/2004"), fechaMala, salir,
         Qt::Key_S, QStringLiteral("Cmd_Alta"), Qt::Key_N},
        {"Frm_AgenPer (CUIT)", percepciones, QStringLiteral("CUIT_0"), QStringLiteral("20123456780"), cuitMalo, salir,
         Qt::Key_S, QStringLiteral("Cmd_Alta"), Qt::Key_N},
        {"Frm_AgenPer (gross income)", percepciones, QStringLiteral("IngBrut_0"), QStringLiteral("90123456799"),
         QStringLiteral("El N° de Ingresos Brutos ingresado"), salir, Qt::Key_S, QStringLiteral("Cmd_Alta"), Qt::Key_N},
        {"Frm_AgenCredAdd",
         [] {
             // Numero(102) holds 100,00, so the 200 typed into Numero_0 is larger; the notice says
             // a credit may not exceed the Ret/Per amount.
             auto d = std::make_unique<Frm_AgenCredAdd>();
             d->Numero(102)->setText(QStringLiteral("100,00"));
             return d;
         },
         QStringLiteral("Numero_0"), QStringLiteral("200"),
         QStringLiteral("El crédito no puede ser mayor al importe Ret/Per..."), QStringLiteral("Command3"), Qt::Key_C},
        // The plan being entered: "Cancelar" gives it up, back to the list
        // ("Salir" is hidden meanwhile).
        {"Frm_PFP",
         [p] { return std::make_unique<Frm_PFP>(p); },
         QStringLiteral("Fecha_0"),
         QStringLiteral("32/13/2004"),
         fechaMala,
         QString(),
         Qt::Key_unknown,
         QStringLiteral("ComCancelar"),
         Qt::Key_C,
         false,
         {},
         [](Ventana& v) {
             // The click goes through the top-level window, as a user's would. Command2 starts
             // entering a plan, which shows the date box and the Cancelar button.
             Tecleo::Clic(v.findChild<QPushButton*>(QStringLiteral("Command2")));
             Tecleo::Quietud();
         }},
        {"Frm_IB09",
         [p] { return std::make_unique<Frm_IB09>(p); },
         QStringLiteral("Fecha_0"),
         QStringLiteral("32/13/2004"),
         fechaMala,
         salir,
         Qt::Key_S,
         {},
         Qt::Key_unknown,
         false,
         {},
         [](Ventana& v) {
             // An instalment chosen, as a click on the list does: the dates then take the focus.
             auto* cuotas = v.findChild<QComboBox*>(QStringLiteral("Combo1_0"));
             // Relies on the plan of twelve instalments inserted in SetUp. On failure, the ASSERT
             // stops only this preparation step.
             ASSERT_TRUE(cuotas && cuotas->count() > 0);
             cuotas->setCurrentIndex(0);
             // setCurrentIndex alone does not emit activated, which Qt sends only for a user's
             // choice, so it is emitted here to run the window's handler.
             emit cuotas->activated(0);
             Tecleo::Quietud();
         }},
        // Loaded as the main window loads it: the taxpayer's numbers, so the
        // slip's boxes show (not the blank slip's cover).
        {"Frm_IB08",
         [p] {
             auto v = std::make_unique<Frm_IB08>(p);
             // An EXPECT, so a failed load is recorded but the window is still returned to the
             // test.
             EXPECT_TRUE(v->Form_Load());
             return v;
         },
         QStringLiteral("DiaMes_0"), QStringLiteral("99"), QStringLiteral("El formato de ingreso es mes/año"), salir,
         Qt::Key_S},
    };
}
