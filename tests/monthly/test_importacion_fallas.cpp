// The register import under a failing disk, a lock held by another program
// and hostile lines: a fault of the database ends the run with nothing stored
// and its reason shown; a hostile value is refused with its reason, never
// stored as some other value.
#include "helper_mensual.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/ImportacionRegistros.h"
#include "monthly/PanelImportacion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/Tecleo.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

using namespace ImportacionRegistros;

namespace {

const QByteArray kLinea = "17/11/2003\tAJUSTE\t2.345,60\tAGENTE NORTE SRL\t30 71234567 1";

class ImportacionConFallas : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = std::make_unique<BaseTemporal>(); // opened through the failing layer
        ASSERT_TRUE(base->Valida()) << base->Error().toStdString();
        AccesoDatos& d = base->Datos();
        sid = Mensual::Retorno(d, Mensual::Inscripcion(d, Mensual::Contribuyente(d), QDate(2002, 1, 10)), 11, 2003);
        archivo = base->Carpeta() + QStringLiteral("/registros.txt");
        // A small page cache sends the rows to the disk during the run, not only at the commit.
        sqlite3_exec(d.Manejador(), "PRAGMA cache_size = 4", nullptr, nullptr, nullptr);
        BloqueoExterno::AcortarEspera(d.Manejador());
    }
    void escribir(const QByteArray& contenido)
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    void muchas(int n)
    {
        QByteArray b;
        for (int i = 0; i < n; ++i) b += kLinea + "\r\n";
        escribir(b);
    }
    Resultado importar()
    {
        Avance a;
        a.continuar = [this](qint64, const QString&) {
            ++preguntas;
            return true;
        };
        return Importar(base->Datos(), QStringLiteral("Retenciones"), sid, QStringLiteral("11"), QStringLiteral("2003"),
                        archivo, a);
    }
    qlonglong filas() { return base->Crudo().Contar(QStringLiteral("Retenciones")); }

    DiscoConFallas disco; // before the base: its connection goes through it
    std::unique_ptr<BaseTemporal> base;
    qlonglong sid = 0;
    QString archivo;
    int preguntas = 0;
};

TEST_F(ImportacionConFallas, ADiskFaultEndsTheRunStoresNothingAndNamesTheCause)
{
    struct Caso {
        DiscoConFallas::Falla falla;
        int escrituras; // let through before the disk fails
        int lineas;
        const char* causa;
    };
    const Caso casos[] = {
        {DiscoConFallas::Falla::DiscoLleno, 5, 3000, "disco está lleno"}, // during the run
        {DiscoConFallas::Falla::ErrorES, 5, 3000, "entrada/salida"}, // the database undoes the run itself
        {DiscoConFallas::Falla::DiscoLleno, 0, 3, "disco está lleno"}, // at the commit
    };
    for (const Caso& c : casos) {
        muchas(c.lineas);
        preguntas = 0;
        disco.FallarDespuesDe(c.escrituras, c.falla);
        const Resultado r = importar();
        disco.Desarmar();
        SCOPED_TRACE(c.causa);
        EXPECT_GT(disco.Fallidas(), 0);
        EXPECT_FALSE(r.confirmado);
        EXPECT_EQ(preguntas, 0); // no "Desea continuar..." for a fault of the disk
        EXPECT_EQ(r.insertados, 0);
        EXPECT_EQ(filas(), 0);
        const QStringList m = Mensajes(r);
        ASSERT_FALSE(m.isEmpty());
        EXPECT_TRUE(m[0].startsWith(QStringLiteral("Error al acceder a la base de datos...\r\n")))
            << m[0].toStdString();
        EXPECT_TRUE(m[0].contains(QString::fromUtf8(c.causa))) << m[0].toStdString();
        EXPECT_EQ(m.size(), 1) << m.join(QStringLiteral(" | ")).toStdString();
    }
    // The disk works again: the same file goes in whole.
    muchas(50);
    const Resultado r = importar();
    EXPECT_TRUE(r.confirmado);
    EXPECT_EQ(filas(), 50);
}

TEST_F(ImportacionConFallas, ALockHeldByAnotherProgramStoresNothing)
{
    muchas(20);
    BloqueoExterno otro(base->Archivo());
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    const Resultado r = importar();
    otro.Soltar();
    EXPECT_EQ(preguntas, 0);
    EXPECT_FALSE(r.confirmado);
    EXPECT_TRUE(r.errorBase.contains(QStringLiteral("bloqueado"))) << r.errorBase.toStdString();
    EXPECT_EQ(filas(), 0);
    // One box says it all: nothing was stored, and why. No second one tells
    // it as a transfer the user cancelled.
    const QStringList m = Mensajes(r);
    ASSERT_EQ(m.size(), 1) << m.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("Error al acceder a la base de datos...\r\n"))) << m[0].toStdString();
    EXPECT_TRUE(m[0].endsWith(QStringLiteral("Ningún registro fue ingresado..."))) << m[0].toStdString();
}

// The file gone between the choice and the run: nothing begins, and the
// closing message says why.
TEST_F(ImportacionConFallas, AFileGoneBeforeTheRunSaysWhy)
{
    const Resultado r = importar(); // `archivo` was never written
    EXPECT_FALSE(r.abierto);
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(Mensajes(r),
              QStringList{QStringLiteral("0 registros ingresados...\r\nTransferencia cancelada...\r\n"
                                         "El archivo o la carpeta no existe")});
}

TEST_F(ImportacionConFallas, ThePanelSaysWhyAndListsTheLine)
{
    muchas(3000);
    QLineEdit monto;
    QLabel cantidad;
    Frm_Registraciones f(EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                          QStringLiteral("11"), QStringLiteral("2003")});
    f.show();
    Tecleo::Quietud();
    Dlg::Guion guion;
    guion.Archivo(archivo);
    f.Importar_Click();
    disco.FallarDespuesDe(5);
    f.Com_IngresarDatos_Click();
    disco.Desarmar();
    // The failure alone: nobody cancelled the transfer.
    const QStringList m = guion.Mensajes();
    ASSERT_EQ(m.size(), 1) << m.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("Error al acceder a la base de datos...\r\nEl disco está lleno: no hay lugar para guardar los datos")))
        << m[0].toStdString();
    ASSERT_GE(f.vsImport->Lst_Rechazos->count(), 1);
    EXPECT_TRUE(f.vsImport->Lst_Rechazos->item(f.vsImport->Lst_Rechazos->count() - 1)
                    ->text()
                    .endsWith(QStringLiteral("error de la base de datos")));
    f.Command2_Click();
    EXPECT_EQ(filas(), 0);
}

class ImportacionHostil : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        AccesoDatos& d = base->Datos();
        sid = Mensual::Retorno(d, Mensual::Inscripcion(d, Mensual::Contribuyente(d), QDate(2002, 1, 10)), 11, 2003);
        archivo = base->Carpeta() + QStringLiteral("/registros.txt");
    }
    QString archivo;
    qlonglong sid = 0;
};

TEST_F(ImportacionHostil, EachLineIsStoredExactlyOrRefusedWithItsReason)
{
    struct Caso {
        QByteArray fecha, monto;
        double guardado; // 0: refused
        const char* motivo; // the start of the reason
    };
    // Withholdings of 11/2003 may carry dates up to 15/12/2003.
    const Caso casos[] = {
        {"01/11/2003", "150,50", 150.5, ""},
        {"01/11/2003", "12.345.678,90", 12345678.9, ""},
        {"15/12/2003", "-10,5", -10.5, ""},
        {"01/11/2003", "999.999.999.999,99", 999999999999.99, ""}, // the register's box at its capacity
        {"01/11/2003", "2e3", 0, "importe no válido"},
        {"01/11/2003", "1,5E+06", 0, "importe no válido"},
        {"01/11/2003", "&H20", 0, "importe no válido"},
        {"01/11/2003", "(50)", 0, "importe no válido"},
        {"01/11/2003", "1.5", 0, "importe no válido"},
        {"01/11/2003", "10,505", 0, "importe de más de 2 decimales"},
        {"01/11/2003", "1234567890123", 0, "importe de más de 12 cifras enteras"},
        {"01/11/2003", "0", 0, "importe no numérico o 0"},
        {"16/12/2003", "10", 0, "fecha posterior a 15/12/2003"},
        {"01/11/2100", "10", 0, "fecha fuera de los años 1900 a 2099"},
        {"01/11/1899", "10", 0, "fecha fuera de los años 1900 a 2099"},
        {"31/11/2003", "10", 0, "fecha inexistente"},
        {"2003-11-01", "10", 0, "fecha no válida"},
    };
    QByteArray contenido;
    for (const Caso& c : casos) contenido += c.fecha + "\tX\t" + c.monto + "\tN\t\n";
    contenido += QByteArray("01/11/2003\tCON\0NUL\t10\tN\t\n", 25);
    contenido += QByteArray("01/11/2003\tBYTE \x81 INDEFINIDO\t10\tN\t\n");
    contenido += "01/11/2003\tPE\xC3\x91"
                 "A UTF-8\t10\tN\t\n";
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    const Resultado r = Importar(base->Datos(), QStringLiteral("Retenciones"), sid, QStringLiteral("11"),
                                 QStringLiteral("2003"), archivo, {});
    ASSERT_TRUE(r.confirmado);
    QMap<qint64, QString> motivos;
    for (const Rechazo& x : r.avisos) motivos[x.linea] = x.motivo;
    const auto montos = base->Crudo().Filas(QStringLiteral("Select Per_Monto from Retenciones Order by Per_ID"));
    size_t guardada = 0;
    int linea = 0;
    for (const Caso& c : casos) {
        ++linea;
        SCOPED_TRACE(std::string(c.fecha.constData()) + " " + c.monto.constData());
        if (c.guardado != 0) {
            ASSERT_LT(guardada, montos.size());
            EXPECT_DOUBLE_EQ(montos[guardada++][0].toDouble(), c.guardado);
            EXPECT_FALSE(motivos.contains(linea));
        } else {
            EXPECT_TRUE(motivos.value(linea).startsWith(QString::fromUtf8(c.motivo)))
                << motivos.value(linea).toStdString();
        }
    }
    EXPECT_EQ(motivos.value(linea + 1), QStringLiteral("carácter de control en el registro"));
    EXPECT_EQ(motivos.value(linea + 2), QStringLiteral("carácter de control en el registro"));
    EXPECT_EQ(guardada + 1, montos.size());
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("Select Per_Concepto from Retenciones Where Per_Concepto Like 'PE%'")),
              QVariant(QStringLiteral("PEÑA UTF-8")));
}

} // namespace
