// The table of update indices: the month rule, gaps, months not yet published,
// recomputing a stored month and the first month of the history.
#include "support/BaseTemporal.h"
#include "support/FallaProvocada.h"
#include "support/OtroProgramaEntre.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/VB.h"
#include "shell/Frm_Indices.h"
#include "shell/Indices.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(IndicesCalculo, EjemploDelMesDeFebrero)
{
    const std::vector<float> v = Indices::CalcularMes(150.1234f, 2.5, 2, 2023);
    ASSERT_EQ(v.size(), 28u);
    EXPECT_EQ(Indices::TextoIndice(v[0]), QStringLiteral("150.2127"));
    EXPECT_EQ(Indices::TextoIndice(v[1]), QStringLiteral("150.302"));
    EXPECT_EQ(Indices::TextoIndice(v[2]), QStringLiteral("150.3913"));
    EXPECT_EQ(Indices::TextoIndice(v.back()), QStringLiteral("152.6238")) << "the daily rounding accumulates";

    const std::vector<float> w = Indices::CalcularMes(100.0f, 3, 4, 2023);
    ASSERT_EQ(w.size(), 30u);
    EXPECT_EQ(Indices::TextoIndice(w[0]), QStringLiteral("100.1"));
    EXPECT_EQ(Indices::TextoIndice(w.back()), QStringLiteral("103"));
    EXPECT_EQ(Indices::CalcularMes(100.0f, 2.9, 2, 2024).size(), 29u);
}

TEST(IndicesCalculo, MesesDesdeHoy)
{
    const QDate hoy(2023, 12, 20);
    EXPECT_EQ(Indices::MesesDesde(hoy, 12, 2023), 0);
    EXPECT_EQ(Indices::MesesDesde(hoy, 1, 2024), 1);
    EXPECT_EQ(Indices::MesesDesde(hoy, 2, 2024), 2);
    EXPECT_EQ(Indices::MesesDesde(hoy, 11, 2023), -1);
}

// A database whose history ends on the last day of the month of `hoy`.
class Indices_ : public ::testing::Test {
protected:
    void Crear(const QDate& hoy)
    {
        Entorno::FijarHoy(hoy);
        base = std::make_unique<BaseTemporal>();
        ASSERT_TRUE(base->Valida()) << base->Error().toStdString();
    }
    void TearDown() override
    {
        base.reset();
        Entorno::FijarHoy(QDate());
    }
    qlonglong Filas(const QString& condicion = QString())
    {
        return base->Crudo().Contar(QStringLiteral("Indices"), condicion);
    }
    QString Dia(const QDate& d) { return QString::number(QDate(1899, 12, 30).daysTo(d)); }
    QDate Ultimo()
    {
        return QDate(1899, 12, 30)
            .addDays(base->Crudo().Valor(QStringLiteral("SELECT MAX(Fecha) FROM Indices")).toLongLong());
    }

    // Types month, year and rate into the window and presses the button.
    void Actualizar(Frm_Indices& w, const QString& mes, const QString& anio, const QString& tasa)
    {
        w.Tasa[1]->setText(mes);
        w.Tasa[2]->setText(anio);
        w.Tasa[0]->setText(tasa);
        w.ActualizaIdx_Click();
    }

    std::unique_ptr<BaseTemporal> base;
};

TEST_F(Indices_, FebreroComunDelEjemplo)
{
    Crear(QDate(2023, 1, 15));
    ASSERT_TRUE(base->Crudo().Ejecutar(
        QStringLiteral("UPDATE Indices SET Indice = 150.1234 WHERE Fecha = %1").arg(Dia(QDate(2023, 1, 31)))));
    Frm_Indices w;
    ASSERT_TRUE(w.Activar());
    EXPECT_EQ(w.Tasa[1]->text(), QStringLiteral("2")) << "the month after the last stored day is proposed";
    EXPECT_EQ(w.Tasa[2]->text(), QStringLiteral("2023"));

    const qlonglong antes = Filas();
    Dlg::Guion g;
    Actualizar(w, QStringLiteral("2"), QStringLiteral("2023"), QStringLiteral("2,50"));
    EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Filas() - antes, 28);
    EXPECT_EQ(Ultimo(), QDate(2023, 2, 28));
    const auto filas =
        base->Crudo().Filas(QStringLiteral("SELECT Indice, Tasa FROM Indices WHERE Fecha >= %1 ORDER BY Fecha")
                                .arg(Dia(QDate(2023, 2, 1))));
    ASSERT_EQ(filas.size(), 28u);
    EXPECT_NEAR(filas.front()[0].toDouble(), 150.2127, 1e-9);
    EXPECT_NEAR(filas.back()[0].toDouble(), 152.6238, 1e-9);
    for (const auto& f : filas) EXPECT_DOUBLE_EQ(f[1].toDouble(), 2.5);

    // The next month is proposed with the rate just entered; March is not yet due.
    EXPECT_EQ(w.Tasa[1]->text(), QStringLiteral("3"));
    EXPECT_EQ(w.Tasa[0]->text(), QStringLiteral("2,5"));
    EXPECT_EQ(w.FilasGrilla(), Filas());
    EXPECT_EQ(w.TextoGrilla(0, 0), QStringLiteral("28/02/2023")) << "newest day first";
    EXPECT_EQ(w.TextoGrilla(0, 1), QStringLiteral("152,6238"));
    EXPECT_EQ(w.TextoGrilla(0, 2), QStringLiteral("2,50"));
}

TEST_F(Indices_, FebreroBisiestoYAvisoDelMesVencido)
{
    Crear(QDate(2024, 1, 10));
    // Without January the proposed month is due: the reminder follows the update.
    ASSERT_TRUE(
        base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Indices WHERE Fecha >= %1").arg(Dia(QDate(2024, 1, 1)))));
    Entorno::FijarHoy(QDate(2024, 2, 10));
    Frm_Indices w;
    ASSERT_TRUE(w.Activar());
    Dlg::Guion g;
    Actualizar(w, QStringLiteral("1"), QStringLiteral("2024"), QStringLiteral("3,1"));
    ASSERT_EQ(g.Mensajes().size(), 1);
    EXPECT_EQ(g.Mensajes()[0],
              QStringLiteral("Ud. necesita actualizar el índice correspondinte a febrero de 2024\r\n"
                             "Para ello debe ingresar la tasa correspondiente al período y luego hacer "
                             "click en el botón \"Actualizar\""));
    g.Olvidar();
    Actualizar(w, QStringLiteral("2"), QStringLiteral("2024"), QStringLiteral("3,1"));
    EXPECT_TRUE(g.Mensajes().isEmpty());
    EXPECT_EQ(Filas(QStringLiteral("Fecha >= %1").arg(Dia(QDate(2024, 2, 1)))), 29);
    EXPECT_EQ(Ultimo(), QDate(2024, 2, 29));
}

TEST_F(Indices_, MesNoPublicadoNoEscribeNada)
{
    Crear(QDate(2023, 1, 15));
    Frm_Indices w;
    ASSERT_TRUE(w.Activar());
    const qlonglong antes = Filas();
    Dlg::Guion g;
    Actualizar(w, QStringLiteral("3"), QStringLiteral("2023"), QStringLiteral("2,00"));
    EXPECT_EQ(g.Mensajes(),
              QStringList{QStringLiteral("Según la fecha de su sistema Ud. está tratando de actualizar el "
                                         "índice de un més que aún no se ha publicado...")});
    EXPECT_EQ(g.Ultima().estilo, Dlg::vbExclamation);
    EXPECT_EQ(Filas(), antes);
}

TEST_F(Indices_, UnHuecoNombraElPrimerMesQueFalta)
{
    Crear(QDate(2023, 3, 15));
    ASSERT_TRUE(
        base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Indices WHERE Fecha >= %1").arg(Dia(QDate(2023, 2, 1)))));
    Frm_Indices w;
    ASSERT_TRUE(w.Activar());
    const qlonglong antes = Filas();
    Dlg::Guion g;
    Actualizar(w, QStringLiteral("3"), QStringLiteral("2023"), QStringLiteral("2,00"));
    ASSERT_FALSE(g.Mensajes().isEmpty());
    EXPECT_EQ(g.Mensajes()[0], QStringLiteral("Falta ingresar la tasa del mes 2/2023"));
    EXPECT_EQ(Filas(), antes);
}

TEST_F(Indices_, RecalcularUnMesBorraDesdeEseMes)
{
    Crear(QDate(2023, 3, 15));
    Frm_Indices w;
    ASSERT_TRUE(w.Activar());
    Dlg::Guion g;
    g.Boton(Dlg::vbNo);
    Actualizar(w, QStringLiteral("2"), QStringLiteral("2023"), QStringLiteral("2,00"));
    EXPECT_EQ(Ultimo(), QDate(2023, 3, 31)) << "No writes nothing";
    g.Olvidar();
    g.Boton(Dlg::vbYes);
    Actualizar(w, QStringLiteral("2"), QStringLiteral("2023"), QStringLiteral("2,00"));
    ASSERT_FALSE(g.Mensajes().isEmpty());
    EXPECT_EQ(g.Mensajes()[0],
              QStringLiteral("Desea calcular nuevamente la tasa del mes 2/2023 y todos los posteriores..."));
    EXPECT_EQ(Ultimo(), QDate(2023, 1, 31));
    EXPECT_EQ(w.Tasa[1]->text(), QStringLiteral("2")) << "the deleted month is proposed again";
}

// Recomputing a stored month while the file cannot take the delete: the
// window's text and the cause; every day stays, and the month and rate typed
// stay in their boxes to be tried again.
TEST_F(Indices_, RecalcularUnMesQueLaBaseRechazaDiceElMotivoYNoBorraNada)
{
    DiscoConFallas disco; // made before the database: its connection goes through it
    Crear(QDate(2023, 3, 15));
    BloqueoExterno::AcortarEspera(base->Datos().Manejador());
    Frm_Indices w;
    ASSERT_TRUE(w.Activar());
    const qlonglong filas = Filas();
    for (const CasoFalla& c : CasosDeFalla()) {
        SCOPED_TRACE(c.nombre);
        Dlg::Guion g;
        g.Boton(Dlg::vbYes);
        {
            FallaProvocada falla(c.tipo, disco, *base);
            ASSERT_TRUE(falla.Valida()) << falla.Error();
            Actualizar(w, QStringLiteral("2"), QStringLiteral("2023"), QStringLiteral("2,00"));
        }
        ASSERT_EQ(g.Mensajes().size(), 2) << g.Mensajes().join('|').toStdString();
        EXPECT_EQ(g.Mensajes()[1], QStringLiteral("Error al acceder a la base...\r\n") + c.causa);
        EXPECT_EQ(Filas(), filas);
        EXPECT_EQ(w.Tasa[1]->text() + w.Tasa[2]->text() + w.Tasa[0]->text(), QStringLiteral("220232,00"));
    }
    // Held for a moment, the file is waited for and the month is recomputed.
    Dlg::Guion g;
    g.Boton(Dlg::vbYes);
    {
        BloqueoPasajero otro(*base);
        ASSERT_TRUE(otro.Valida()) << otro.Error();
        Actualizar(w, QStringLiteral("2"), QStringLiteral("2023"), QStringLiteral("2,00"));
    }
    for (const QString& m : g.Mensajes()) EXPECT_FALSE(m.startsWith(QStringLiteral("Error"))) << m.toStdString();
    EXPECT_EQ(Ultimo(), QDate(2023, 1, 31));
}

// What entering a month relies on is read again inside its write: the last
// stored day it continues; for a month recomputed, that the month is stored
// and is not the first of the history (its delete would empty the table).
// Another program that changes the history as the write begins makes it
// write nothing at all; the window says so, keeps the month and rate typed
// and shows the history as the file holds it.
TEST_F(Indices_, UnCambioDeOtroProgramaAlEscribirSeDiceYNoSeEscribeNada)
{
    struct Caso {
        const char* nombre;
        QDate hoy;
        bool recalcular;
        QString otro; // the other program's statement, as the write begins
    };
    const QString febrero = Dia(QDate(2023, 2, 1));
    const Caso casos[] = {
        {"February written by the other program", QDate(2023, 1, 15), false,
         QStringLiteral("INSERT INTO Indices (Fecha, Indice, Tasa) VALUES (%1, 200, 3)").arg(febrero)},
        {"February deleted by the other program", QDate(2023, 3, 15), true,
         QStringLiteral("DELETE FROM Indices WHERE Fecha >= %1").arg(febrero)},
        {"the months before February deleted by the other program", QDate(2023, 3, 15), true,
         QStringLiteral("DELETE FROM Indices WHERE Fecha < %1").arg(febrero)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Crear(c.hoy);
        Frm_Indices w;
        ASSERT_TRUE(w.Activar());
        Dlg::Guion g;
        if (c.recalcular) g.Boton(Dlg::vbYes);
        QStringList escrituras;
        {
            OtroProgramaEntre otro(base->Datos().Manejador(), base->Archivo(), OtroProgramaEntre::Paso::Inicio,
                                   QString(), QString(), c.otro);
            Actualizar(w, QStringLiteral("2"), QStringLiteral("2023"), QStringLiteral("2,57"));
            ASSERT_TRUE(otro.Hecho()) << otro.Error().toStdString();
            escrituras = otro.Escrituras();
        }
        EXPECT_EQ(escrituras, QStringList());
        EXPECT_EQ(g.Mensajes().value(g.Mensajes().size() - 1), Indices::HistoricoCambiado(c.recalcular))
            << g.Mensajes().join('|').toStdString();
        EXPECT_EQ(w.Tasa[1]->text() + w.Tasa[2]->text() + w.Tasa[0]->text(), QStringLiteral("220232,57"));
        EXPECT_EQ(w.FilasGrilla(), Filas()) << "the history as the other program left it";
        base.reset();
    }
}

// Each read the write makes again inside its transaction, failing: nothing is
// written or deleted, the cause is said, and the month and rate typed stay.
TEST_F(Indices_, UnaLecturaFallidaDentroDeLaEscrituraNoEscribeNada)
{
    struct Caso {
        const char* nombre;
        QDate hoy;
        bool recalcular;
        const char* columna; // the last day's read takes every column, the first day's only Fecha
        int saltar;
    };
    const Caso casos[] = {
        {"the last day, as February is written", QDate(2023, 1, 15), false, "Tasa", 0},
        {"the last day, as February is recomputed", QDate(2023, 3, 15), true, "Tasa", 0},
        {"the first day, as February is recomputed", QDate(2023, 3, 15), true, "Fecha", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Crear(c.hoy);
        Frm_Indices w;
        ASSERT_TRUE(w.Activar());
        const qlonglong antes = Filas();
        Dlg::Guion g;
        if (c.recalcular) g.Boton(Dlg::vbYes);
        {
            LecturaNegadaEnTransaccion falla(base->Datos().Manejador(), QStringLiteral("Indices"),
                                             QString::fromLatin1(c.columna), c.saltar);
            Actualizar(w, QStringLiteral("2"), QStringLiteral("2023"), QStringLiteral("2,57"));
            ASSERT_EQ(falla.Negadas(), 1);
        }
        const QString ultimo = g.Mensajes().value(g.Mensajes().size() - 1);
        EXPECT_TRUE(ultimo.startsWith(QStringLiteral("Error al acceder a la base...\r\n")) &&
                    ultimo.size() > int(strlen("Error al acceder a la base...\r\n")))
            << ultimo.toStdString();
        EXPECT_EQ(Filas(), antes);
        EXPECT_EQ(w.Tasa[1]->text() + w.Tasa[2]->text() + w.Tasa[0]->text(), QStringLiteral("220232,57"));
        base.reset();
    }
}

TEST_F(Indices_, ElPrimerMesDelHistoricoNoSeBorra)
{
    Crear(QDate(2023, 3, 15));
    const qlonglong antes = Filas();
    const QDate primero =
        QDate(1899, 12, 30).addDays(base->Crudo().Valor(QStringLiteral("SELECT MIN(Fecha) FROM Indices")).toLongLong());
    Frm_Indices w;
    ASSERT_TRUE(w.Activar());
    for (const QDate& mes : {primero, primero.addMonths(-2)}) {
        Dlg::Guion g;
        g.Boton(Dlg::vbYes);
        Actualizar(w, QString::number(mes.month()), QString::number(mes.year()), QStringLiteral("2,00"));
        ASSERT_FALSE(g.Mensajes().isEmpty());
        EXPECT_TRUE(g.Mensajes()[0].contains(QStringLiteral("es el primero del histórico de tasas")))
            << g.Mensajes()[0].toStdString();
        EXPECT_EQ(Filas(), antes);
    }
}

TEST_F(Indices_, CajasVaciasAvisanYNoEscriben)
{
    Crear(QDate(2023, 1, 15));
    Frm_Indices w;
    ASSERT_TRUE(w.Activar());
    const qlonglong antes = Filas();
    for (auto [mes, anio, tasa] :
         {std::tuple{"2", "2023", ""}, std::tuple{"", "2023", "2,5"}, std::tuple{"2", "", "2,5"}}) {
        Dlg::Guion g;
        Actualizar(w, QString::fromLatin1(mes), QString::fromLatin1(anio), QString::fromLatin1(tasa));
        EXPECT_EQ(g.Mensajes().value(0), QStringLiteral("Debe ingresar el mes, el año y la tasa a actualizar..."))
            << mes << anio << tasa;
        EXPECT_EQ(Filas(), antes);
    }
}

TEST_F(Indices_, SalirConMesVencidoPregunta)
{
    Crear(QDate(2023, 1, 15));
    Entorno::FijarHoy(QDate(2023, 2, 3));
    Frm_Indices w;
    ASSERT_TRUE(w.Activar());
    Dlg::Guion g;
    g.Boton(Dlg::vbYes);
    w.Command1_Click();
    ASSERT_EQ(g.Mensajes().size(), 1);
    EXPECT_TRUE(g.Mensajes()[0].endsWith(QStringLiteral("\r\nDesea comenzar el proceso de actualización ahora...")));
    EXPECT_TRUE(g.Mensajes()[0].contains(QStringLiteral("febrero de 2023")));
    EXPECT_EQ(w.result(), 0) << "Yes keeps the window open";
}

TEST_F(Indices_, NormalizacionDeLasCajas)
{
    Crear(QDate(2023, 1, 15));
    Frm_Indices w;
    ASSERT_TRUE(w.Activar());
    struct Caso {
        int caja;
        const char* escrito;
        const char* queda;
    };
    for (const Caso& c : {Caso{2, "3", "2003"}, Caso{2, "1949", ""}, Caso{2, "1950", "1950"}, Caso{2, "", "2000"},
                          Caso{1, "13", ""}, Caso{1, "02", "2"}, Caso{0, "2,5", "2,50"}, Caso{0, "abc", ""}}) {
        w.Tasa[c.caja]->setText(QString::fromLatin1(c.escrito));
        w.Tasa_Validate(c.caja);
        EXPECT_EQ(w.Tasa[c.caja]->text(), QString::fromLatin1(c.queda)) << c.caja << " " << c.escrito;
    }
}

} // namespace

namespace {

QStringList Pantalla(const Frm_Indices& w)
{
    QStringList t{w.Tasa[1]->text() + QLatin1Char('/') + w.Tasa[2]->text() + QLatin1Char(' ') + w.Tasa[0]->text()};
    for (int f = 0; f < w.FilasGrilla(); ++f)
        t << w.TextoGrilla(f, 0) + QLatin1Char(' ') + w.TextoGrilla(f, 1) + QLatin1Char(' ') + w.TextoGrilla(f, 2);
    return t;
}

} // namespace

// A month written, or deleted to be recomputed, and then the month proposed
// or the history cannot be read again: the window shows what the write knows
// (the month written listed and the next one proposed; the days deleted gone
// and the deleted month proposed), the same as a window opened afterwards on
// the file, and says the cause once.
TEST_F(Indices_, TrasEscribirUnaLecturaFallidaMuestraLoEscrito)
{
    struct Caso {
        const char* nombre;
        QDate hoy;
        const char* mes;
        // The read after the write that fails (another program takes the file
        // there): the first to read the rates is the proposal's, the only one to
        // read the indices the history's.
        const char* columna;
    };
    const Caso casos[] = {
        {"month written, proposal unread", QDate(2023, 1, 15), "2", "Tasa"},
        {"month written, history unread", QDate(2023, 1, 15), "2", "Indice"},
        {"month deleted, proposal unread", QDate(2023, 3, 15), "2", "Tasa"},
        {"month deleted, history unread", QDate(2023, 3, 15), "2", "Indice"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Crear(c.hoy);
        Frm_Indices w;
        ASSERT_TRUE(w.Activar());
        Dlg::Guion g;
        g.Boton(Dlg::vbYes); // recompute
        {
            LecturaNegada falla(base->Datos().Manejador(), QStringLiteral("Indices"), QString::fromLatin1(c.columna),
                                true, 1);
            Actualizar(w, QString::fromLatin1(c.mes), QStringLiteral("2023"), QStringLiteral("2,57"));
            ASSERT_EQ(falla.Negadas(), 1);
        }
        int errores = 0;
        for (const QString& m : g.Mensajes())
            if (m.startsWith(QStringLiteral("Error al acceder a la base de datos...\r\n"))) ++errores;
        EXPECT_EQ(errores, 1) << g.Mensajes().join('|').toStdString();

        Frm_Indices leida;
        ASSERT_TRUE(leida.Activar());
        EXPECT_EQ(Pantalla(w), Pantalla(leida));
        base.reset();
    }
}
