// The CP01 menu and the registration window under the offscreen platform:
// a new Inscripción saved, a kind-3 copy of the latest filing, the rules after
// a Cese, the presentation-date prompt, the deletes and the failed save.
#include "helper_registro.h"
#include "platform/MaskEdBox.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/VB.h"
#include "registration/Frm_CP01.h"
#include "registration/Frm_CP01Menu.h"
#include "registration/ReglasCP01.h"
#include "support/BaseTemporal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class VentanaCP01 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 4, 15)); // a Tuesday
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    AccesoDatos& D() { return base->Datos(); }
    SqliteCrudo& C() { return base->Crudo(); }

    // Opens the registration window from the menu's Próximo and runs `accion` in it.
    void ProximoCon(Frm_CP01Menu& menu, std::function<void(Frm_CP01&)> accion)
    {
        bool abierta = false;
        // Acts once the first activation has finished (it yields to the event loop).
        std::function<void(QWidget*)> actuar = [&](QWidget* w) {
            auto* f = qobject_cast<Frm_CP01*>(w);
            if (!f->DatosCargados || !f->TapaPict->isHidden()) {
                QTimer::singleShot(10, w, [&actuar, w] { actuar(w); });
                return;
            }
            abierta = true;
            accion(*f);
            f->reject();
        };
        AlAbrirseVentana(QStringLiteral("Frm_CP01"), actuar);
        menu.Cmd_Prox_Click();
        EXPECT_TRUE(abierta);
    }

    static void PonerActividad(Frm_CP01& f, int fila, const QStringList& valores)
    {
        for (int c = 0; c < 8; ++c) f.ArrayComercio1.SetValue(fila, c, valores.value(c));
        f.TDBGrid1->ReBind();
    }
};

TEST_F(VentanaCP01, NewInscripcionOfANaturalPersonIsSavedWithItsActivity)
{
    const qlonglong cmd = NuevoContribuyente(D());
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QStringLiteral("  PEREZ JUAN"));
    menu.Option1[0]->setChecked(true);
    menu.Cmd_Prox_Click();
    ASSERT_EQ(menu.vsIndexTab1->currentIndex(), 1); // the person page
    menu.Personas[0]->setChecked(true);
    QString clave;
    ProximoCon(menu, [&](Frm_CP01& f) {
        EXPECT_TRUE(f.CP01_ID->text().isEmpty());
        EXPECT_EQ(f.Lab_TipoTramite->text(), QStringLiteral("1 - Inscripción"));
        EXPECT_EQ(f.Lab_Personas->text(), QStringLiteral("FISICAS"));
        EXPECT_FALSE(f.Pict_Personas[0]->isHidden());
        EXPECT_TRUE(f.Pict_Personas[1]->isHidden());
        EXPECT_EQ(f.vsIndexTab1->tabText(0), QStringLiteral("Personas Físicas"));
        EXPECT_FALSE(f.vsIndexTab3->isTabVisible(3)); // no store openings in an Inscripción
        EXPECT_TRUE(f.TDBGrid1->Columna(CP01::ColFhCese).Locked);
        EXPECT_EQ(f.OptionResul[1]->text(), QStringLiteral("CP03"));
        EXPECT_TRUE(f.Option3d1(10)->isChecked());
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" - (1 - Inscripción)")));

        f.Contribuyente(1)->setText(QStringLiteral("PEREZ JUAN"));
        f.Combo1(100)->setCurrentIndex(0);
        f.Entero(71)->setText(QStringLiteral("20123456"));
        f.Fecha(0)->setText(QStringLiteral("01/02/1960"));
        f.Combo1(200)->setCurrentText(QStringLiteral("M"));
        f.Fecha(5)->setText(QStringLiteral("01/03/2003")); // the business's start date
        PonerActividad(f, 0, {"353019", "FABRICA DE PASTAS", "1,5", "2", "25,5", "01/03/2003", "", ""});
        f.Guardar_Click();
        clave = f.CP01_ID->text();
        EXPECT_GT(clave.toLongLong(), 0);
        EXPECT_EQ(f.Fecha(100)->text(), QStringLiteral("15/04/2003"));
        EXPECT_EQ(f.ArrayComercio1.Value(0, 0).toString(), QStringLiteral("353019")); // reloaded as stored
        EXPECT_EQ(f.TDBGrid1->TextoCelda(0, 7), QStringLiteral("0")); // "Exenta" is a number, never "False"
    });
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();

    const auto filas =
        C().Filas(QStringLiteral("SELECT CMD_ID, CP01_Tramite, CP01_Personas, CP01_FechaPres, CP01_FormCP01, "
                                 "CP01_Contribuyente, CP01_PerFis_NumDoc FROM Form_Cp01"));
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0].toLongLong(), cmd);
    EXPECT_EQ(filas[0][1].toString(), QStringLiteral("1 - Inscripción"));
    EXPECT_EQ(filas[0][2].toString(), QStringLiteral("FISICAS"));
    EXPECT_DOUBLE_EQ(filas[0][3].toDouble(), VB::SerialFecha(QDate(2003, 4, 15)));
    EXPECT_EQ(filas[0][4].toInt(), 1);
    EXPECT_EQ(filas[0][5].toString(), QStringLiteral("PEREZ JUAN"));
    EXPECT_EQ(filas[0][6].toString(), QStringLiteral("20123456"));
    const auto lineas =
        C().Filas(QStringLiteral("SELECT CP01_ID, Act_Codigo, Act_Alicuota, Act_NumEmp, Act_BaseMinimo, Act_Fecha, "
                                 "Act_FhCese, Act_Exento FROM Form_Cp01_Act"));
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0][0].toString(), clave);
    EXPECT_EQ(lineas[0][1].toString(), QStringLiteral("353019"));
    EXPECT_DOUBLE_EQ(lineas[0][2].toDouble(), 1.5);
    EXPECT_EQ(lineas[0][3].toInt(), 2);
    EXPECT_DOUBLE_EQ(lineas[0][4].toDouble(), 25.5);
    EXPECT_DOUBLE_EQ(lineas[0][5].toDouble(), VB::SerialFecha(QDate(2003, 3, 1)));
    EXPECT_EQ(lineas[0][6].toString(), QString());
    EXPECT_EQ(lineas[0][7].toInt(), 0);
}

TEST_F(VentanaCP01, AKindThreeFilingStartsAsACopyOfTheLatest)
{
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong viejo = NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"),
                                         QStringLiteral("JURIDICAS"), QStringLiteral("ACME SA"));
    D().Ejecutar(
        QStringLiteral("UPDATE Form_Cp01 SET CP01_DomFisc_Localidad = 'CAPITAL', CP01_InfComp_SistemaPago = 'sid3', "
                       "CP01_PerJur_Resp1_Firma = 'Conjunta' WHERE CP01_ID = %1")
            .arg(viejo),
        "OK");
    D().Ejecutar(
        QStringLiteral("INSERT INTO Form_Cp01_Act (CP01_ID, Act_Codigo, Act_Denominacion, Act_Alicuota, Act_Fecha) "
                       "VALUES (%1, '620100', 'VENTA', 3, 37622)")
            .arg(viejo),
        "OK");
    D().Ejecutar(
        QStringLiteral(
            "INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Com_ID, Com_Activ_Nombre) VALUES (%1, 77, 'SUCURSAL')")
            .arg(viejo),
        "OK");

    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QStringLiteral("  ACME SA"));
    menu.Option1[2]->setChecked(true);
    ProximoCon(menu, [&](Frm_CP01& f) {
        EXPECT_EQ(menu.CP01_ID->text(), QString::number(viejo));
        EXPECT_TRUE(f.CP01_ID->text().isEmpty());
        EXPECT_TRUE(f.Fecha(100)->text().isEmpty());
        EXPECT_EQ(f.Lab_TipoTramite->text(), QStringLiteral("3 - Modificar Datos"));
        EXPECT_EQ(f.Contribuyente(0)->text(), QStringLiteral("ACME SA"));
        EXPECT_EQ(f.Txt_Only(42)->text(), QStringLiteral("CAPITAL"));
        EXPECT_EQ(f.Lab_Personas->text(), QStringLiteral("JURIDICAS"));
        EXPECT_FALSE(f.Pict_Personas[1]->isHidden());
        EXPECT_TRUE(f.Option3d1(11)->isChecked());
        EXPECT_EQ(f.OptionResul[1]->text(), QStringLiteral("SID3"));
        EXPECT_TRUE(f.Option3d1(1)->isChecked());
        EXPECT_EQ(f.ArrayComercio1.Value(0, 0).toString(), QStringLiteral("620100"));
        EXPECT_TRUE(f.vsIndexTab3->isTabVisible(3));
        EXPECT_FALSE(f.TDBGrid1->Columna(CP01::ColFhCese).Locked);
        // A company needs its own CUIT apart from its responsables', and business 1 its start date.
        f.CUIT(0)->SetText(QStringLiteral("20-12345678/6"));
        f.Fecha(5)->setText(QStringLiteral("01/01/2003"));
        f.Guardar_Click();
        EXPECT_GT(f.CP01_ID->text().toLongLong(), viejo);
    });
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("Deberá presentar el CP01 en la Tesca con carácter obligatorio...")});
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 2);
    const qlonglong nuevo = C().Valor(QStringLiteral("SELECT MAX(CP01_ID) FROM Form_Cp01")).toLongLong();
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_Tramite FROM Form_Cp01 WHERE CP01_ID = %1").arg(nuevo)).toString(),
              QStringLiteral("3 - Modificar Datos"));
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_InfComp_SistemaPago FROM Form_Cp01 WHERE CP01_ID = %1").arg(nuevo))
                  .toString(),
              QStringLiteral("SID3"));
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Act"), QStringLiteral("CP01_ID = %1").arg(nuevo)), 1);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Act"), QStringLiteral("CP01_ID = %1").arg(viejo)), 1);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Comercios"),
                         QStringLiteral("Cp01_ID = %1 AND Com_Com_ID = 77").arg(nuevo)),
              1);
}

TEST_F(VentanaCP01, AfterACeseOnlyAReinscripcionIsAccepted)
{
    const qlonglong cmd = NuevoContribuyente(D());
    NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
    NuevoTramite(D(), cmd, QStringLiteral("6 - Cese Total"), QStringLiteral("04/10/2003"));
    for (int opcion : {0, 2, 3, 4, 5}) {
        Dlg::Guion guion;
        Frm_CP01Menu menu(cmd, QString());
        menu.Option1[opcion]->setChecked(true);
        menu.Cmd_Prox_Click();
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{QStringLiteral("Sólo se acepta el trámite Reinscripción luego de un Cese...")})
            << opcion;
        EXPECT_EQ(menu.vsIndexTab1->currentIndex(), 0);
    }
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    menu.Option1[1]->setChecked(true);
    ProximoCon(menu, [](Frm_CP01& f) { EXPECT_EQ(f.Lab_TipoTramite->text(), QStringLiteral("2 - Reinscripción")); });
}

TEST_F(VentanaCP01, MenuWithoutFilings)
{
    const qlonglong cmd = NuevoContribuyente(D());
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    menu.Option1[3]->setChecked(true);
    menu.Cmd_Prox_Click();
    EXPECT_EQ(guion.Mensajes(),
              (QStringList{QStringLiteral("Deberá presentar el CP01 en la Tesca con carácter obligatorio..."),
                           QStringLiteral("No se encontró el trámite de Inscripción...")}));
    EXPECT_FALSE(menu.Cmd_Previo->isEnabled());
    guion.Olvidar();
    menu.Option1[6]->setChecked(true);
    menu.Cmd_Prox_Click();
    EXPECT_EQ(menu.vsIndexTab1->currentIndex(), 2);
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("No hay registros...")});
    EXPECT_FALSE(menu.Cmd_Prox->isEnabled());
}

TEST_F(VentanaCP01, AnInscripcionIsRefusedWhenAlreadyRegistered)
{
    const qlonglong cmd = NuevoContribuyente(D());
    NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    menu.Cmd_Prox_Click();
    menu.Cmd_Prox_Click();
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Ya está inscripto el contribuyente...")});
}

TEST_F(VentanaCP01, DeletingTheInscripcionDeletesEveryFiling)
{
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong ins = NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
    const qlonglong mod =
        NuevoTramite(D(), cmd, QStringLiteral("5 - Alta/Baja Actividades"), QStringLiteral("04/10/2003"));
    D().Ejecutar(
        QStringLiteral("INSERT INTO Form_Cp01_Act (CP01_ID, Act_Codigo, Act_Fecha) VALUES (%1, '1', 37622)").arg(mod),
        "OK");
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    menu.Option1[6]->setChecked(true);
    menu.Cmd_Prox_Click();
    ASSERT_EQ(menu.TDBGrid1->rowCount(), 2);
    EXPECT_EQ(menu.CP01_ID->text(), QString::number(mod)); // the newest first
    menu.TDBGrid1->setCurrentCell(1, 0);
    EXPECT_EQ(menu.CP01_ID->text(), QString::number(ins));
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbNo);
    menu.Cmd_BorrarTramite_Click();
    EXPECT_EQ(guion.Mensajes().last(), QStringLiteral("Operación cancelada por el operador..."));
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 2);
    guion.Olvidar();
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes);
    menu.Cmd_BorrarTramite_Click();
    EXPECT_EQ(
        guion.Mensajes(),
        (QStringList{
            QStringLiteral("Advertencia: al borrar el trámite de Inscripción se borrarán todos los otros trámites..."),
            QStringLiteral("Está seguro que desea borrar todos los trámites del contribuyente PEREZ JUAN ..."),
            QStringLiteral("No hay registros..."), QStringLiteral("Trámites borrado...")}));
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 0);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Act")), 0);
    EXPECT_TRUE(menu.CP01_ID->text().isEmpty());
}

TEST_F(VentanaCP01, PresentationDatePrompt)
{
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong id = NuevoTramite(D(), cmd, QStringLiteral("2 - Reinscripción"), QStringLiteral("04/01/2003"));
    EntradaCP01 e;
    e.cmdId = cmd;
    e.menuCP01Id = QString::number(id);
    Frm_CP01 f(e);
    f.Form_Activate();
    const QVariant antes = C().Valor(QStringLiteral("SELECT CP01_FechaPres FROM Form_Cp01"));
    {
        Dlg::Guion guion;
        guion.Texto(QStringLiteral("190403"));
        f.GuardarCP01(true);
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{QStringLiteral(
                      "El día 19/04/2003 es sábado solo se admiten días hábiles de Lunes a Viernes...")});
        EXPECT_EQ(guion.Preguntas().front().porDefecto, QStringLiteral("01/04/2003"));
        EXPECT_EQ(qobject_cast<QLabel*>(f.Mensaje())->text(), QStringLiteral("Operación cancelada por el sistema..."));
        EXPECT_TRUE(f.FechaPresentacion.isEmpty());
        EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_FechaPres FROM Form_Cp01")), antes);
    }
    {
        Dlg::Guion guion;
        guion.Texto(QStringLiteral("abc"));
        f.GuardarCP01(true);
        EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El formato para la fecha es: 15/04/2003")});
    }
    {
        Dlg::Guion guion;
        guion.Texto(QStringLiteral("18 04 2003")).Boton(Dlg::vbYes);
        f.GuardarCP01(true);
        ASSERT_EQ(guion.Mensajes().size(), 1);
        EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral("Ud. presentará el formulario el ")));
        EXPECT_EQ(f.FechaPresentacion, QStringLiteral("18/04/2003"));
        EXPECT_EQ(f.CP01_ID->text(), QString::number(id)); // an update of the stored filing
        EXPECT_DOUBLE_EQ(C().Valor(QStringLiteral("SELECT CP01_FechaPres FROM Form_Cp01")).toDouble(),
                         VB::SerialFecha(QDate(2003, 4, 18)));
        EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 1);
    }
}

TEST_F(VentanaCP01, AFailedSaveKeepsTheFormerKeyAndIsReported)
{
    const qlonglong cmd = NuevoContribuyente(D());
    EntradaCP01 e;
    e.cmdId = cmd;
    e.tramiteElegido = CP01::CaptionTramite(0);
    Frm_CP01 f(e);
    f.Form_Activate();
    f.Contribuyente(1)->setText(QStringLiteral("PEREZ"));
    ASSERT_TRUE(C().Ejecutar(
        QStringLiteral("CREATE TRIGGER NoAlta BEFORE INSERT ON Form_Cp01 BEGIN SELECT RAISE(ABORT, 'no'); END")));
    D().RefrescarEsquema();
    {
        Dlg::Guion guion;
        f.GuardarCP01(false);
        ASSERT_EQ(guion.Mensajes().size(), 1);
        EXPECT_TRUE(
            guion.Mensajes()[0].startsWith(QStringLiteral("Error al guardar los datos del formulario CP01...")));
        EXPECT_TRUE(f.CP01_ID->text().isEmpty());
        EXPECT_TRUE(f.Fecha(100)->text().isEmpty());
    }
    ASSERT_TRUE(C().Ejecutar(QStringLiteral("DROP TRIGGER NoAlta")));
    D().RefrescarEsquema();
    Dlg::Guion guion;
    f.GuardarCP01(false);
    f.GuardarCP01(false);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 1);
    // An empty name stops the save before anything else.
    f.Contribuyente(1)->setText(QString());
    f.GuardarCP01(false);
    EXPECT_EQ(guion.Mensajes().last(),
              QStringLiteral("Para poder almacenar los datos es necesario tener completo el Apellido y Nombre "
                             "o Razón Social del Contribuyente..."));
}

TEST_F(VentanaCP01, AFilingCopiedFromAnAgentsIdentityRowReadsOne)
{
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong agente = NuevoTramite(D(), cmd, QStringLiteral("-"), QStringLiteral("04/01/2003"));
    D().Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_FormCP01 = 0 WHERE CP01_ID = %1").arg(agente), "OK");
    EntradaCP01 e;
    e.cmdId = cmd;
    e.menuCP01Id = QString::number(agente);
    e.tramiteElegido = CP01::CaptionTramite(1);
    Frm_CP01 f(e);
    f.Form_Activate();
    Dlg::Guion guion;
    f.GuardarCP01(false);
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_FormCP01 FROM Form_Cp01 WHERE CP01_ID = %1").arg(f.CP01_ID->text()))
                  .toInt(),
              1);
}

TEST_F(VentanaCP01, StoreOpeningFilingOpensLocked)
{
    const qlonglong cmd = NuevoContribuyente(D());
    NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    menu.Option1[3]->setChecked(true);
    ProximoCon(menu, [](Frm_CP01& f) {
        EXPECT_EQ(f.vsIndexTab1->currentIndex(), 3);
        EXPECT_EQ(f.vsIndexTab3->currentIndex(), 3);
        EXPECT_FALSE(f.Guardar->isEnabled());
        EXPECT_FALSE(f.Picture3[0]->isEnabled());
        EXPECT_FALSE(f.Text1(35)->isEnabled());
        EXPECT_TRUE(f.Fantasia(3)->isEnabled());
        EXPECT_TRUE(f.TDBGrid1->Columna(CP01::ColFhCese).Locked);
    });
    EXPECT_EQ(guion.Mensajes().value(1),
              QStringLiteral("Ud. seleccionó apertura de comercio, no podrá actualizar otro tipo de datos\r\n"
                             "que no esté relacionado con la misma..."));
}

} // namespace
