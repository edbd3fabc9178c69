// The shared transaction under a failing disk and a lock held by another
// program: a transaction the database rolled back by itself is never taken
// for an open one, so no row is stored outside it and nothing is reported done.
#include "platform/AccesoDatos.h"
#include "platform/Transaccion.h"
#include "shell/Indices.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"

#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

namespace {

QString insertar(AccesoDatos& d, int i)
{
    return d.Ejecutar(QStringLiteral("INSERT INTO Provincias (Provincia) VALUES (?)"), QStringLiteral("OK"),
                      {QStringLiteral("PROVINCIA DE PRUEBA %1 ").arg(i) + QString(200, QLatin1Char('x'))});
}

qlonglong pruebas(BaseTemporal& b)
{
    return b.Crudo().Contar(QStringLiteral("Provincias"), QStringLiteral("Provincia LIKE 'PROVINCIA DE PRUEBA%'"));
}

TEST(TransaccionConFallas, ADiskErrorEndsTheTransactionAndNothingIsStoredAfterIt)
{
    for (auto falla : {DiscoConFallas::Falla::ErrorES, DiscoConFallas::Falla::DiscoLleno}) {
        DiscoConFallas disco;
        BaseTemporal base;
        ASSERT_TRUE(base.Valida()) << base.Error().toStdString();
        AccesoDatos& d = base.Datos();
        // A small page cache makes the rows reach the disk during the run, not only at the commit.
        sqlite3_exec(d.Manejador(), "PRAGMA cache_size = 4", nullptr, nullptr, nullptr);
        {
            Transaccion t(d);
            ASSERT_TRUE(t.Iniciada());
            disco.FallarDespuesDe(3, falla);
            int hechas = 0, fallidas = 0;
            QString primerError;
            for (int i = 0; i < 400; ++i) {
                if (insertar(d, i) == QLatin1String("OK")) {
                    ++hechas;
                } else {
                    if (primerError.isEmpty()) primerError = d.UltimoError();
                    EXPECT_TRUE(d.FalloDeBase()) << d.UltimoError().toStdString();
                    ++fallidas;
                }
            }
            ASSERT_GT(fallidas, 0);
            EXPECT_FALSE(primerError.isEmpty());
            disco.Desarmar();
            // Whatever the database did with its transaction, nothing is committed.
            EXPECT_FALSE(t.Confirmar());
            EXPECT_FALSE(t.Error().isEmpty());
        }
        EXPECT_EQ(pruebas(base), 0);
        // The connection is usable again once the disk is.
        EXPECT_EQ(insertar(d, 1000), QStringLiteral("OK")) << d.UltimoError().toStdString();
        EXPECT_EQ(pruebas(base), 1);
    }
}

TEST(TransaccionConFallas, ARolledBackTransactionRefusesEveryLaterWrite)
{
    DiscoConFallas disco;
    BaseTemporal base;
    ASSERT_TRUE(base.Valida());
    AccesoDatos& d = base.Datos();
    sqlite3_exec(d.Manejador(), "PRAGMA cache_size = 4", nullptr, nullptr, nullptr);
    Transaccion t(d);
    ASSERT_TRUE(t.Iniciada());
    disco.FallarDespuesDe(0, DiscoConFallas::Falla::ErrorES);
    int i = 0;
    while (!t.Terminada() && i < 2000) insertar(d, i++);
    disco.Desarmar();
    ASSERT_TRUE(t.Terminada()) << "the I/O error never rolled the transaction back";
    EXPECT_FALSE(t.Vigente());
    // The disk works again, but the rows would land outside the transaction.
    const QString r = insertar(d, 5000);
    EXPECT_NE(r, QStringLiteral("OK"));
    EXPECT_TRUE(d.FalloDeBase());
    EXPECT_TRUE(d.UltimoError().startsWith(QStringLiteral("La base de datos deshizo la transacción en curso: ")))
        << d.UltimoError().toStdString();
    SentenciaPreparada s(d, QStringLiteral("INSERT INTO Provincias (Provincia) VALUES (?)"));
    ASSERT_TRUE(s.Preparada());
    EXPECT_FALSE(s.Ejecutar({QStringLiteral("PROVINCIA DE PRUEBA SUELTA")}));
    EXPECT_TRUE(s.FalloDeBase());
    EXPECT_FALSE(t.Confirmar());
    EXPECT_TRUE(t.Error().startsWith(QStringLiteral("La base de datos deshizo la transacción en curso")));
    EXPECT_EQ(pruebas(base), 0);
    // Once the transaction is closed the connection writes again.
    EXPECT_EQ(insertar(d, 6000), QStringLiteral("OK"));
}

TEST(TransaccionConFallas, ALockHeldByAnotherProgramIsADatabaseFailure)
{
    BaseTemporal base;
    ASSERT_TRUE(base.Valida());
    AccesoDatos& d = base.Datos();
    BloqueoExterno::AcortarEspera(d.Manejador());
    BloqueoExterno otro(base.Archivo());
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    {
        // A transaction asks for the write lock as it begins: nothing is written half-way.
        Transaccion t(d);
        EXPECT_FALSE(t.Iniciada());
        EXPECT_TRUE(t.Error().contains(QStringLiteral("bloqueado"))) << t.Error().toStdString();
    }
    EXPECT_NE(insertar(d, 1), QStringLiteral("OK"));
    EXPECT_TRUE(d.FalloDeBase());
    EXPECT_TRUE(d.UltimoError().contains(QStringLiteral("bloqueado"))) << d.UltimoError().toStdString();
    // A refused value is not the database's fault.
    otro.Soltar();
    EXPECT_NE(d.Ejecutar(QStringLiteral("INSERT INTO Indices (Fecha) Select Fecha From Indices"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    EXPECT_FALSE(d.FalloDeBase()) << d.UltimoError().toStdString();
    EXPECT_EQ(pruebas(base), 0);
}

// The reason a message adds after its own text is the program's, in Spanish,
// for the faults a user meets; a value the database refuses keeps its words.
TEST(TransaccionConFallas, TheDatabaseReasonIsToldInSpanish)
{
    struct Caso {
        const char* nombre;
        std::function<void(BaseTemporal&, DiscoConFallas&, std::unique_ptr<BloqueoExterno>&)> provocar;
        QString motivo;
    };
    const Caso casos[] = {
        {"disco lleno", [](BaseTemporal&, DiscoConFallas& disco, auto&) { disco.FallarDespuesDe(0); },
         QStringLiteral("El disco está lleno: no hay lugar para guardar los datos")},
        {"error de E/S",
         [](BaseTemporal&, DiscoConFallas& disco, auto&) { disco.FallarDespuesDe(0, DiscoConFallas::Falla::ErrorES); },
         QStringLiteral("Error de entrada/salida al leer o escribir el archivo de datos")},
        {"bloqueo",
         [](BaseTemporal& base, DiscoConFallas&, std::unique_ptr<BloqueoExterno>& otro) {
             BloqueoExterno::AcortarEspera(base.Datos().Manejador());
             otro = std::make_unique<BloqueoExterno>(base.Archivo());
             ASSERT_TRUE(otro->Tomado()) << otro->Error().toStdString();
         },
         QStringLiteral("El archivo de datos está bloqueado: otro programa lo está usando")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DiscoConFallas disco;
        BaseTemporal base;
        ASSERT_TRUE(base.Valida()) << base.Error().toStdString();
        AccesoDatos& d = base.Datos();
        std::unique_ptr<BloqueoExterno> otro;
        c.provocar(base, disco, otro);
        QString error;
        {
            Transaccion t(d);
            if (!t.Iniciada()) {
                error = t.Error();
            } else if (insertar(d, 1) != QLatin1String("OK")) {
                error = d.UltimoError();
            } else if (!t.Confirmar()) {
                error = t.Error();
            }
        }
        disco.Desarmar();
        otro.reset();
        EXPECT_TRUE(error.endsWith(c.motivo)) << error.toStdString();
        EXPECT_EQ(pruebas(base), 0);
    }
    // A value the database refuses is told as the database tells it.
    BaseTemporal base;
    ASSERT_TRUE(base.Valida());
    AccesoDatos& d = base.Datos();
    EXPECT_NE(d.Ejecutar(QStringLiteral("INSERT INTO TablaQueNoExiste (A) VALUES (1)"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    EXPECT_TRUE(d.UltimoError().contains(QStringLiteral("TablaQueNoExiste"))) << d.UltimoError().toStdString();
}

// Multi-row saves with the disk failing at every point in turn: each either
// reports success and stores everything, or reports failure and stores nothing.
TEST(TransaccionConFallas, EverySaveIsWholeOrNothingWhereverTheDiskFails)
{
    struct Guardado {
        const char* nombre;
        std::function<bool()> guardar;
        std::function<qlonglong(BaseTemporal&)> contar;
        qlonglong agrega;
    };
    for (auto falla : {DiscoConFallas::Falla::DiscoLleno, DiscoConFallas::Falla::ErrorES}) {
        DiscoConFallas disco;
        BaseTemporal base;
        ASSERT_TRUE(base.Valida());
        AccesoDatos& d = base.Datos();
        sqlite3_exec(d.Manejador(), "PRAGMA cache_size = 4", nullptr, nullptr, nullptr);
        QStringList sentencias;
        for (int i = 0; i < 300; ++i)
            sentencias << QStringLiteral("INSERT INTO Provincias (Provincia) VALUES ('PROVINCIA DE PRUEBA %1 %2')")
                              .arg(i)
                              .arg(QString(150, QLatin1Char('x')));
        const Indices::Ultimo ultimo = Indices::UltimoDia();
        ASSERT_TRUE(ultimo.hay);
        const QDate mes = ultimo.fecha.addDays(1);
        const Guardado guardados[] = {
            {"varias instrucciones", [&] { return MiModulo::EjecutarEnTransaccion(sentencias); },
             [](BaseTemporal& b) { return pruebas(b); }, 300},
            {"mes de índices",
             [&] { return Indices::GrabarMes(ultimo, 1.5, mes.month(), mes.year()) == Indices::Escritura::Hecha; },
             [](BaseTemporal& b) { return b.Crudo().Contar(QStringLiteral("Indices")); }, mes.daysInMonth()},
        };
        for (const Guardado& g : guardados) {
            SCOPED_TRACE(g.nombre);
            const qlonglong antes = g.contar(base);
            bool hecho = false;
            int fallos = 0;
            for (int n = 0; !hecho && n < 100000; n = n < 8 ? n + 1 : n * 3 / 2) {
                disco.FallarDespuesDe(n, falla);
                hecho = g.guardar();
                disco.Desarmar();
                const qlonglong ahora = g.contar(base);
                if (hecho) {
                    EXPECT_EQ(ahora, antes + g.agrega) << "reported done after " << n << " writes";
                } else {
                    ++fallos;
                    EXPECT_EQ(ahora, antes) << "half-stored after " << n << " writes";
                }
            }
            EXPECT_TRUE(hecho);
            EXPECT_GT(fallos, 3);
        }
    }
}

} // namespace
