// The module buttons of the main window: their checks in order, their
// messages, the key handed to the filing window, the cover and the panel lock.
#include "helper_principal_prueba.h"
#include "support/BaseTemporal.h"

#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "shell/AbrirModulos.h"
#include "shell/Acciones.h"
#include "shell/Contrasenas.h"
#include "shell/Frm_Password.h"
#include "shell/Modulos.h"

#include <QFrame>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// The fixed date is in March 2023, the month that the index messages name.
const QDate kHoy(2023, 3, 15);

class Modulos_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Today's date is fixed before the database is built. TearDown clears it after the
        // database is dropped.
        Entorno::FijarHoy(kHoy);
        base = std::make_unique<BaseTemporal>();
        ASSERT_TRUE(base->Valida()) << base->Error().toStdString();
        // Adds the password column to the taxpayer table so a password can be stored for a
        // taxpayer.
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20)")));
        // The registry is emptied before registering. Each window name gets a callback that
        // records, at the moment of opening, the CP01 key, whether Picture2 is disabled and
        // whether PicTapa shows.
        Modulos::Olvidar();
        for (const char* v :
             {"Frm_CP01Menu", "Frm_SID3", "Frm_CP02", "Frm_ARP", "Frm_Claves", "Frm_PFP", "Frm_IB08", "Frm_Indices"})
            Modulos::Registrar(QString::fromLatin1(v), [this, v](QWidget* dueno) {
                // The lock and cover flags stay false when the owner is not the test window.
                Apertura a{QString::fromLatin1(v), AbrirModulos::CP01_ID(), false, false};
                if (auto* p = dynamic_cast<PrincipalDePrueba*>(dueno)) {
                    a.panelBloqueado = !p->Picture2->isEnabled();
                    a.cubierto = p->PicTapa->isVisibleTo(p);
                }
                abiertas.push_back(a);
            });
        // The password prompt is replaced by a callback that counts each request and returns the
        // current value of clave.
        FijarRespuestaClave([this] {
            ++pedidos;
            return clave;
        });
    }
    void TearDown() override
    {
        // Restores the real prompt and empties the registry so later tests start clean.
        FijarRespuestaClave({});
        Modulos::Olvidar();
        base.reset();
        Entorno::FijarHoy(QDate());
    }

    qlonglong Contribuyente(const QString& nombre, const QString& agenteRet = QString())
    {
        EXPECT_TRUE(base->Crudo().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente, CMD_NumAgenteRetencion) "
                                                          "VALUES ('%1', '%2')")
                                               .arg(nombre, agenteRet)));
        return base->Crudo().UltimaClave();
    }
    qlonglong Inscripcion(qlonglong cmd, const QDate& fecha, const QString& cuit = QStringLiteral("20-12345678-6"),
                          const QString& ib = QStringLiteral("012-345678/90"), int forma = 1)
    {
        // Dates are stored as day counts from 1899-12-30. forma defaults to 1, and 0 marks an
        // identity record.
        EXPECT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres, CP01_CUIT, CP01_IngBrut, CP01_FormCP01) "
                           "VALUES (%1, %2, '%3', '%4', %5)")
                .arg(cmd)
                .arg(QDate(1899, 12, 30).daysTo(fecha))
                .arg(cuit, ib)
                .arg(forma)));
        return base->Crudo().UltimaClave();
    }
    void SinIndiceDelMes()
    {
        // With today at 2023-03-15, this removes every index row from 2023-03-01 on, so the
        // month's rate is missing.
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Indices WHERE Fecha >= %1")
                                               .arg(QDate(1899, 12, 30).daysTo(QDate(kHoy.year(), kHoy.month(), 1)))));
    }
    QStringList Abiertas() const
    {
        QStringList l;
        for (const auto& a : abiertas) l << a.ventana;
        return l;
    }

    // One record per window opened, with the state seen at that moment.
    struct Apertura {
        QString ventana;
        QString cp01;
        bool panelBloqueado;
        bool cubierto;
    };
    std::vector<Apertura> abiertas;
    std::unique_ptr<BaseTemporal> base;
    PrincipalDePrueba p;
    QString clave;
    int pedidos = 0;
};

TEST_F(Modulos_, SinIndiceDelMesElCP03AvisaYAbreLasTasas)
{
    const qlonglong id = Contribuyente(QStringLiteral("Ana"));
    Inscripcion(id, QDate(2022, 5, 1));
    SinIndiceDelMes();
    p.Seleccionar(id);
    Dlg::Guion g;
    // Cmd_Sid3 opens the CP03 module.
    AccionBoton(p, QStringLiteral("Cmd_Sid3"));
    EXPECT_EQ(g.Mensajes(),
              QStringList{QStringLiteral("Ud. no puede ingresar al CP03 sin tener ingresada la tasa "
                                         "actualizada del mes de marzo de 2023...")});
    EXPECT_EQ(Abiertas(), QStringList{QStringLiteral("Frm_Indices")}) << "the monthly return is not opened";
    // After the notice, the panel is enabled again and the cover is hidden.
    EXPECT_TRUE(p.Picture2->isEnabled());
    EXPECT_FALSE(p.PicTapa->isVisibleTo(&p));
}

TEST_F(Modulos_, OrdenDeLasComprobaciones)
{
    SinIndiceDelMes();
    // No taxpayer: the payment plans report the index first, the others the taxpayer.
    struct Caso {
        const char* boton;
        QString mensaje;
    };
    const QString seleccione = QStringLiteral("Debe seleccionar o ingresar un contribuyente...");
    for (const Caso& c : {Caso{"Cmd_PFP",
                               QStringLiteral("Ud. no puede ingresar al Plan de Facilidades de Pago sin tener "
                                              "ingresada la tasa actualizada del mes de marzo de 2023...")},
                          Caso{"Cmd_Sid3", seleccione}, Caso{"Cmd_ARP", seleccione}, Caso{"Cmd_Cp02", seleccione}}) {
        abiertas.clear();
        Dlg::Guion g;
        AccionBoton(p, QString::fromLatin1(c.boton));
        EXPECT_EQ(g.Mensajes().value(0), c.mensaje) << c.boton;
        EXPECT_TRUE(p.Picture2->isEnabled()) << c.boton;
    }
    // A taxpayer with an agent number gets past the taxpayer check, so Cmd_ARP reaches the index
    // check.
    const qlonglong id = Contribuyente(QStringLiteral("Agente"), QStringLiteral("1234/5"));
    p.Seleccionar(id);
    Dlg::Guion g;
    AccionBoton(p, QStringLiteral("Cmd_ARP"));
    EXPECT_EQ(g.Mensajes().value(0),
              QStringLiteral("Ud. no puede ingresar al módulo de Agentes de Retención/Percepción "
                             "sin tener ingresada la tasa actualizada del mes de marzo de 2023..."));
}

TEST_F(Modulos_, SinInscripcionPideElCP01)
{
    const qlonglong id = Contribuyente(QStringLiteral("Nuevo"));
    p.Seleccionar(id);
    // A taxpayer with no filing gets the same request from each button, and nothing opens.
    for (const char* boton : {"Cmd_Sid3", "Cmd_Cp02", "Cmd_PFP"}) {
        Dlg::Guion g;
        AccionBoton(p, QString::fromLatin1(boton));
        EXPECT_EQ(g.Mensajes(),
                  QStringList{QStringLiteral("Debe completar y presentar el CP01 (Formulario de Inscripción)")})
            << boton;
        EXPECT_TRUE(p.Picture2->isEnabled());
    }
    EXPECT_TRUE(abiertas.empty());
}

TEST_F(Modulos_, LaUltimaInscripcionSeEntregaAlaVentana)
{
    const qlonglong id = Contribuyente(QStringLiteral("Dos"));
    Inscripcion(id, QDate(2021, 1, 1));
    Inscripcion(id, QDate(2022, 6, 1));
    // Two filings share the latest date, and the one stored later wins. The 2020 filing is stored
    // last but is older, so it is not chosen.
    const qlonglong ultima = Inscripcion(id, QDate(2022, 6, 1)); // same date, stored last
    Inscripcion(id, QDate(2020, 1, 1));
    p.Seleccionar(id);
    EXPECT_EQ(AbrirModulos::CP01Actual(id), ultima);
    Dlg::Guion g;
    for (const char* boton : {"Cmd_Sid3", "Cmd_Cp02", "Cmd_PFP"}) AccionBoton(p, QString::fromLatin1(boton));
    EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(Abiertas(),
              (QStringList{QStringLiteral("Frm_SID3"), QStringLiteral("Frm_CP02"), QStringLiteral("Frm_PFP")}));
    // Each window receives the chosen filing's key as text. It opens while the panel is disabled
    // and the cover shows, and both are restored afterwards.
    for (const auto& a : abiertas) {
        EXPECT_EQ(a.cp01, QString::number(ultima)) << a.ventana.toStdString();
        EXPECT_TRUE(a.panelBloqueado);
        EXPECT_TRUE(a.cubierto);
    }
    EXPECT_TRUE(p.Picture2->isEnabled());
    EXPECT_FALSE(p.PicTapa->isVisibleTo(&p));
}

TEST_F(Modulos_, FaltaCuitOIngresosBrutos)
{
    const qlonglong id = Contribuyente(QStringLiteral("Incompleto"), QStringLiteral("1234/5"));
    // A filing without a gross-income number blocks all four buttons with the same message.
    Inscripcion(id, QDate(2022, 1, 1), QStringLiteral("20-12345678-6"), QString());
    p.Seleccionar(id);
    const QString falta = QStringLiteral("Falta ingresar el N° de CUIT y/o Ing. Brutos\r\n"
                                         "Ingrese en el último formulario CP01 tarjeta Información Complementaria...");
    for (const char* boton : {"Cmd_Sid3", "Cmd_Cp02", "Cmd_PFP", "Cmd_ARP"}) {
        Dlg::Guion g;
        AccionBoton(p, QString::fromLatin1(boton));
        EXPECT_EQ(g.Mensajes(), QStringList{falta}) << boton;
    }
    EXPECT_TRUE(abiertas.empty());

    // An agent whose latest row is its identity record needs neither.
    const qlonglong agente = Contribuyente(QStringLiteral("Agente"), QStringLiteral("1234/5"));
    // A form-0 row with both numbers blank lets Cmd_ARP open its window.
    Inscripcion(agente, QDate(2022, 1, 1), QString(), QString(), 0);
    p.Seleccionar(agente);
    Dlg::Guion g;
    AccionBoton(p, QStringLiteral("Cmd_ARP"));
    EXPECT_TRUE(g.Mensajes().isEmpty());
    EXPECT_EQ(Abiertas(), QStringList{QStringLiteral("Frm_ARP")});
}

TEST_F(Modulos_, AgenteSinNumerosVaALasClaves)
{
    const qlonglong id = Contribuyente(QStringLiteral("Sin numeros"));
    p.Seleccionar(id);
    {
        Dlg::Guion g;
        g.Boton(Dlg::vbNo);
        AccionBoton(p, QStringLiteral("Cmd_ARP"));
        ASSERT_EQ(g.Mensajes().size(), 2);
        // With no filing, Cmd_ARP first asks a Yes/No question whose default is No. No leads to
        // the explanation and opens nothing.
        EXPECT_EQ(g.Preguntas()[0].estilo, Dlg::vbYesNo | Dlg::vbInformation | Dlg::vbDefaultButton2);
        EXPECT_EQ(g.Mensajes()[1],
                  QStringLiteral("Ud. es un Contribuyente del Zirodozo sobre los Ingresos Brutos Directos "
                                 "y debe completar y presentar el CP01 (Formulario de Inscripción)"));
        EXPECT_TRUE(abiertas.empty());
    }
    {
        Dlg::Guion g;
        g.Boton(Dlg::vbYes);
        AccionBoton(p, QStringLiteral("Cmd_ARP"));
        ASSERT_EQ(Abiertas(), QStringList{QStringLiteral("Frm_Claves")});
        // Yes opens Frm_Claves with no filing key.
        EXPECT_EQ(abiertas[0].cp01, QString()) << "no filing: a new identity record";
    }
    const qlonglong cp01 = Inscripcion(id, QDate(2022, 1, 1));
    abiertas.clear();
    // Once a filing exists, the third press runs with no script, and Frm_Claves receives that
    // filing's key.
    AccionBoton(p, QStringLiteral("Cmd_ARP"));
    ASSERT_EQ(Abiertas(), QStringList{QStringLiteral("Frm_Claves")});
    EXPECT_EQ(abiertas[0].cp01, QString::number(cp01));
    EXPECT_TRUE(p.Picture2->isEnabled());
}

TEST_F(Modulos_, ClaveDelContribuyenteAntesDeCadaModuloSalvoTasas)
{
    const qlonglong id = Contribuyente(QStringLiteral("Protegido"));
    Inscripcion(id, QDate(2022, 1, 1));
    // The stored password is "Clave1". "CLAVE1" is accepted further down, so the comparison
    // ignores letter case.
    ASSERT_TRUE(Contrasenas::GrabarClave(id, QStringLiteral("Clave1")));
    p.Seleccionar(id);

    clave = QStringLiteral("mala");
    for (const char* boton : {"Cmd_Cp01", "Cmd_Sid3", "Cmd_Cp02", "Cmd_PFP", "Cmd_ARP", "Cmd_IB08"}) {
        Dlg::Guion g;
        AccionBoton(p, QString::fromLatin1(boton));
        EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("La clave ingresada es inválida...")}) << boton;
    }
    // Each of the six buttons asked once and refused the wrong password.
    EXPECT_EQ(pedidos, 6);
    EXPECT_TRUE(abiertas.empty());
    EXPECT_TRUE(p.Picture2->isEnabled());

    // The index button skips the password and still opens with the panel locked and the cover
    // shown.
    AccionBoton(p, QStringLiteral("Cmd_Indices"));
    EXPECT_EQ(pedidos, 6) << "the index table asks no password";
    EXPECT_EQ(Abiertas(), QStringList{QStringLiteral("Frm_Indices")});
    EXPECT_TRUE(abiertas[0].panelBloqueado && abiertas[0].cubierto);

    clave = QStringLiteral("CLAVE1");
    abiertas.clear();
    Dlg::Guion g;
    g.Boton(Dlg::vbNo); // the registration warning
    // The registration warning is a Yes/No question. Answering No opens nothing.
    AccionBoton(p, QStringLiteral("Cmd_Cp01"));
    ASSERT_EQ(g.Mensajes().size(), 1);
    EXPECT_TRUE(g.Mensajes()[0].startsWith(QStringLiteral("Esta opción es solamente para contribuyentes del\r\n")));
    EXPECT_EQ(g.Preguntas()[0].estilo, Dlg::vbYesNo | Dlg::vbCritical);
    EXPECT_TRUE(abiertas.empty());
    // The next warning is answered Yes, so Cmd_Cp01 opens its menu. Cmd_IB08 opens after that.
    g.Boton(Dlg::vbYes);
    AccionBoton(p, QStringLiteral("Cmd_Cp01"));
    AccionBoton(p, QStringLiteral("Cmd_IB08"));
    EXPECT_EQ(Abiertas(), (QStringList{QStringLiteral("Frm_CP01Menu"), QStringLiteral("Frm_IB08")}));
}

TEST_F(Modulos_, VentanaSinRegistrarSoloComprueba)
{
    // With the registry empty, Cmd_Cp02 passes every check without a message. No window opens, so
    // the panel stays enabled and the cover stays hidden.
    Modulos::Olvidar();
    const qlonglong id = Contribuyente(QStringLiteral("Uno"));
    Inscripcion(id, QDate(2022, 1, 1));
    p.Seleccionar(id);
    Dlg::Guion g;
    AccionBoton(p, QStringLiteral("Cmd_Cp02"));
    EXPECT_TRUE(g.Mensajes().isEmpty());
    EXPECT_TRUE(p.Picture2->isEnabled());
    EXPECT_FALSE(p.PicTapa->isVisibleTo(&p));
}

TEST(ValorNumerico, DigitosIniciales)
{
    // Only the leading digits count. Text that starts with a non-digit, or empty text, gives 0.
    EXPECT_EQ(AbrirModulos::ValorNumerico(QString()), 0);
    EXPECT_EQ(AbrirModulos::ValorNumerico(QStringLiteral("42")), 42);
    EXPECT_EQ(AbrirModulos::ValorNumerico(QStringLiteral("12ab")), 12);
    EXPECT_EQ(AbrirModulos::ValorNumerico(QStringLiteral("x1")), 0);
}

} // namespace
