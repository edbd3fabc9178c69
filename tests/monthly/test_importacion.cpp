// The import of register rows from a text file: the field rules, the run as
// one transaction with its closing messages, and the dialog's panel.
#include "helper_mensual.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/ImportacionRegistros.h"
#include "monthly/PanelImportacion.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "support/BaseTemporal.h"
#include "support/Tecleo.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ImportacionRegistros;

namespace {

const QByteArray kLinea = "17/11/2003\t\"AJUSTE O'BRIEN\"\t2.345,60\tAGENTE NORTE SRL\t30 71234567 1";

TEST(ImportacionRegistros, FieldRules)
{
    const Campos c = Dividir(Limpiar(QString::fromUtf8(kLinea)));
    EXPECT_EQ(c.fecha, QStringLiteral("17/11/2003"));
    EXPECT_EQ(c.concepto, QStringLiteral("AJUSTE O´BRIEN"));
    EXPECT_DOUBLE_EQ(Monto(c.monto), 2345.6);
    EXPECT_EQ(c.nombre, QStringLiteral("AGENTE NORTE SRL"));
    EXPECT_EQ(CUITGuardado(c.cuit), QStringLiteral("30-71234567/1"));
    EXPECT_EQ(CUITGuardado(QStringLiteral("30 71234567 2")), QString());
    EXPECT_EQ(CUITGuardado(QStringLiteral("  -        /")), QString()); // no digits: nobody
    EXPECT_TRUE(CUITCorrecto(QString()));
    EXPECT_DOUBLE_EQ(Monto(QStringLiteral("-10,5")), -10.5);
    EXPECT_DOUBLE_EQ(Monto(QStringLiteral("abc")), 0);
    const Campos corto = Dividir(QStringLiteral("01/03/2003\tSOLO CONCEPTO"));
    EXPECT_TRUE(corto.monto.isEmpty());
    EXPECT_EQ(FilaMuestra(Dividir(QStringLiteral("x\tC\t1,5\tN\t30 71234567 2"))),
              (QStringList{QString(), "C", "1,50", "N", "Error"}));
    // Bytes that are not UTF-8 are read as Windows-1252.
    EXPECT_EQ(Decodificar(QByteArray("PE\xD1"
                                     "A")),
              QStringLiteral("PEÑA"));
    EXPECT_EQ(Decodificar(QByteArray("PE\xC3\x91"
                                     "A")),
              QStringLiteral("PEÑA"));
}

class Importacion : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        AccesoDatos& d = base->Datos();
        const qlonglong cmd = Mensual::Contribuyente(d);
        sid = Mensual::Retorno(d, Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10)), 11, 2003);
        archivo = base->Carpeta() + QStringLiteral("/registros.txt");
    }
    void escribir(const QByteArray& contenido)
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    Resultado importar(const Avance& a = {})
    {
        return Importar(base->Datos(), QStringLiteral("Retenciones"), sid, QStringLiteral("11"), QStringLiteral("2003"),
                        archivo, a);
    }
    qlonglong filas() { return base->Crudo().Contar(QStringLiteral("Retenciones")); }
    qlonglong sid = 0;
    QString archivo;
};

TEST_F(Importacion, ARecordIsStoredAsTheFormWouldStoreIt)
{
    // The blank line and the line of spaces after the record are neither inserted nor rejected:
    // one row goes in and the closing message has no rejection count.
    escribir(kLinea + "\r\n\r\n   \r\n");
    const Resultado r = importar();
    EXPECT_TRUE(r.confirmado);
    EXPECT_EQ(r.insertados, 1);
    // Both closing lines come in one message, joined by "\r\n".
    EXPECT_EQ(Mensajes(r),
              QStringList{QStringLiteral("1 registros ingresados...\r\nImportación de datos finalizada "
                                         "satisfactoriamente...")});
    // The name field is not among the columns read here; the last test finds it in
    // Per_Responsable.
    const auto f = base->Crudo().Filas(QStringLiteral("Select Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, Per_Año, "
                                                      "Per_CUIT, Per_NumAgenteRet, Sid_ID from Retenciones"));
    ASSERT_EQ(f.size(), 1u);
    // The date is stored as a day count from 30/12/1899: 2000 to 2002 add 1096 days to 36526 for
    // 1/1/2000, giving 37622 for 1/1/2003, and 320 more days reach 17/11/2003, so 37942.
    EXPECT_EQ(f[0][0].toLongLong(), 37942);
    EXPECT_EQ(f[0][1].toString(), QStringLiteral("AJUSTE O´BRIEN"));
    EXPECT_DOUBLE_EQ(f[0][2].toDouble(), 2345.6);
    EXPECT_EQ(f[0][3].toInt(), 11);
    EXPECT_EQ(f[0][4].toInt(), 2003);
    EXPECT_EQ(f[0][5].toString(), QStringLiteral("30-71234567/1"));
    // The import leaves the agent-number column empty.
    EXPECT_TRUE(f[0][6].toString().isEmpty());
    // The row is tied to the return made in SetUp.
    EXPECT_EQ(f[0][7].toLongLong(), sid);
}

TEST_F(Importacion, RejectedLinesAreCountedAndListed)
{
    escribir(kLinea + "\n" + "no es fecha\tX\t10\tN\t\n" + "01/11/2003\tX\t0\tN\t\n" +
             "02/11/2003\tMAL CUIT\t5\tN\t30 71234567 2\n" + "03/11/2003\tSOLO CONCEPTO\n" + QByteArray(5000, 'x') +
             "\n");
    const Resultado r = importar();
    EXPECT_TRUE(r.confirmado);
    EXPECT_EQ(r.insertados, 2);
    EXPECT_EQ(r.rechazados, 4);
    EXPECT_EQ(Mensajes(r), QStringList{QStringLiteral("Se rechazaron 4 registros...")});
    QStringList avisos;
    // Line numbers are the file's own, counted from 1.
    for (const Rechazo& x : r.avisos) avisos << QStringLiteral("%1 %2").arg(x.linea).arg(x.motivo);
    EXPECT_EQ(
        avisos,
        (QStringList{"2 fecha no válida: no es fecha", "3 importe no numérico o 0", "4 CUIT erróneo, guardada sin CUIT",
                     "5 importe no numérico o 0", "6 más de 4096 caracteres"}));
    // The line with a bad CUIT is kept with an empty CUIT rather than with the wrong one.
    EXPECT_EQ(base->Crudo()
                  .Valor(QStringLiteral("Select Per_CUIT from Retenciones Where Per_Concepto = 'MAL CUIT'"))
                  .toString(),
              QString());
}

// The limit counts characters, whatever the file's encoding: "Ñ" is two bytes
// in UTF-8 and one in Windows-1252, and a character outside the basic plane
// (four bytes in UTF-8, two UTF-16 units) is one character as well.
TEST_F(Importacion, TheLineLimitCountsCharactersInEitherEncoding)
{
    // The fixed start and end are 11 and 6 characters long, so each line is padded with caracteres
    // - 17 copies of relleno. For 4096 that is 4079 copies.
    const QString inicio = QStringLiteral("01/11/2003\t"), fin = QStringLiteral("\t10\tN\t");
    auto linea = [&](int caracteres, const QString& relleno = QStringLiteral("Ñ")) {
        QString s = inicio;
        // The loop counts characters, not UTF-16 units. With the four-byte filler, each copy adds
        // two units, so a 4096-character line has 17 + 2 × 4079 = 8175 units.
        for (int i = inicio.size() + fin.size(); i < caracteres; ++i) s += relleno;
        return s + fin;
    };
    struct Caso {
        const char* nombre;
        QString texto;
        bool tomada;
        bool soloUtf8 = false;
    };
    const Caso casos[] = {
        {"2.100 Ñ", inicio + QString(2100, QChar(0xD1)) + fin, true},
        {"4.096 caracteres", linea(4096), true},
        {"4.097 caracteres", linea(4097), false},
        {"4.096 caracteres de cuatro bytes", linea(4096, QStringLiteral("\U0001D11E")), true, true},
        {"4.097 caracteres de cuatro bytes", linea(4097, QStringLiteral("\U0001D11E")), false, true},
    };
    for (bool utf8 : {true, false}) {
        for (const Caso& c : casos) {
            // Characters outside the basic plane cannot be written in Windows-1252, so those cases
            // run in UTF-8 only.
            if (c.soloUtf8 && !utf8) continue;
            SCOPED_TRACE(std::string(c.nombre) + (utf8 ? ", UTF-8" : ", Windows-1252"));
            // Each case checks absolute row counts, so the table is emptied first.
            ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Retenciones")));
            const QByteArray bytes = utf8 ? c.texto.toUtf8() : Cp1252::Codificar(c.texto);
            // The bytes must decode back to the same text, or a failure below would say nothing
            // about the limit.
            ASSERT_EQ(Decodificar(bytes), c.texto);
            // A valid line follows, so a refused long line can be shown not to stop the rest of
            // the file.
            escribir(bytes + "\r\n" + kLinea + "\r\n");
            // The preview applies the same limit: it shows one row when the long line is refused.
            EXPECT_EQ(LeerMuestra(archivo).filas.size(), c.tomada ? 2u : 1u);
            const Resultado r = importar();
            EXPECT_TRUE(r.confirmado);
            EXPECT_EQ(r.insertados, c.tomada ? 2 : 1);
            EXPECT_EQ(r.rechazados, c.tomada ? 0 : 1);
            if (!c.tomada) {
                ASSERT_EQ(r.avisos.size(), 1u);
                EXPECT_EQ(r.avisos[0].linea, 1);
                EXPECT_EQ(r.avisos[0].motivo, QStringLiteral("más de 4096 caracteres"));
            }
            EXPECT_EQ(filas(), c.tomada ? 2 : 1);
        }
    }
}

TEST_F(Importacion, ACancelOrANoLeavesTheRegisterAsItWas)
{
    escribir(kLinea + "\n" + kLinea + "\n" + kLinea + "\n");
    Avance cancelar;
    int llamadas = 0;
    // Progress returns false on its second call, which stops the run. The row already inserted is
    // undone with the rest.
    cancelar.progreso = [&](qint64, qint64) { return ++llamadas < 2; };
    Resultado r = importar(cancelar);
    EXPECT_FALSE(r.confirmado);
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(Mensajes(r), QStringList{QStringLiteral("0 registros ingresados...\r\nTransferencia cancelada...")});

    // The trigger makes any insert with amount 5 fail in the database. This gives a row that fails
    // after passing the field rules.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("CREATE TRIGGER NoMonto BEFORE INSERT ON Retenciones WHEN "
                                                      "NEW.Per_Monto = 5 BEGIN SELECT RAISE(ABORT, 'no'); END")));
    escribir(kLinea + "\n" + "01/11/2003\tX\t5\tN\t\n" + kLinea + "\n" + "01/11/2003\tSIN FECHA\t\tN\t\n");
    Avance no;
    no.continuar = [](int, const QString&) { return false; };
    r = importar(no);
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(Mensajes(r), QStringList{QStringLiteral("0 registros ingresados...\r\nTransferencia cancelada...")});
    Avance si;
    si.continuar = [](int, const QString&) { return true; };
    r = importar(si);
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(Mensajes(r), QStringList{QStringLiteral("Se rechazaron 2 registros...")});
    // A second run doubles nothing of a failed one and adds what it reads.
    r = importar(no);
    EXPECT_EQ(filas(), 2);
}

TEST_F(Importacion, StatisticsAndThePanel)
{
    // Two records of 3 and 6 characters average 4.5, which is shown as 4. The file length is
    // 3+2+6+2+2 = 15 bytes, and the blank line is not a record. The size line ends in a space.
    escribir("abc\r\n123456\r\n\r\n");
    EXPECT_EQ(Estadisticas(archivo),
              QStringLiteral("Total de registros = 2\r\nLong. Promedio Reg. = 4 caracteres\r\n"
                             "Long. Archivo = 15 bytes "));
    QByteArray largo;
    for (int i = 0; i < 250; ++i) largo += kLinea + "\n";
    escribir(largo + "no es fecha\tX\t10\tN\t\n");

    QLineEdit monto;
    QLabel cantidad;
    Frm_Registraciones f(EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                          QStringLiteral("11"), QStringLiteral("2003")});
    f.show();
    Tecleo::Quietud();
    // The script answers the open-file dialog with this path and records the questions and
    // messages shown.
    Dlg::Guion guion;
    guion.Archivo(archivo);
    f.Importar_Click();
    ASSERT_TRUE(f.vsImport->isVisible());
    ASSERT_FALSE(guion.Preguntas().empty());
    EXPECT_EQ(guion.Preguntas()[0].contextoAyuda, 500); // the open-file dialog's help
    // Saving stays disabled while the panel is up.
    EXPECT_FALSE(f.Guardar->isEnabled());
    EXPECT_EQ(f.vsImport->Lab_NumReg->text(), QStringLiteral("Primeros 200 registros..."));
    // The preview shows the CUIT as written in the file, not reformatted.
    EXPECT_EQ(f.vsImport->Muestra.Value(0, 4).toString(), QStringLiteral("30 71234567 1"));
    // The panel covers the dialog: Tab goes round the panel's own controls,
    // never into the boxes and the list under it.
    f.activateWindow();
    f.vsImport->Com_IngresarDatos->setFocus();
    // Twelve key presses alternate Backtab and Tab, starting with Backtab. Focus must stay inside
    // the panel after each one.
    for (int i = 0; i < 12; ++i) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        EXPECT_TRUE(f.vsImport->isAncestorOf(foco)) << i << ": " << foco->objectName().toStdString();
        QTest::keyClick(foco, i % 2 ? Qt::Key_Tab : Qt::Key_Backtab);
    }
    f.Com_IngresarDatos_Click();
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Se rechazaron 1 registros...")});
    // The run over, the keyboard is on "Cerrar", not under the panel.
    EXPECT_EQ(QApplication::focusWidget(), f.vsImport->Command2);
    ASSERT_EQ(f.vsImport->Lst_Rechazos->count(), 1);
    EXPECT_EQ(f.vsImport->Lst_Rechazos->item(0)->text(), QStringLiteral("Línea 251: fecha no válida: no es fecha"));
    // Rows count on the form only once the panel is closed, so the label is still empty here.
    EXPECT_EQ(f.Lab_TotalRegistros->text(), QString()); // imported rows appear on closing the panel
    f.Command2_Click();
    EXPECT_TRUE(f.Guardar->isEnabled());
    EXPECT_TRUE(f.TDBGrid1->isEnabled());
    EXPECT_EQ(f.Lab_TotalRegistros->text(), QStringLiteral("250"));
}

} // namespace

namespace {

TEST_F(Importacion, ClosingTheDialogDuringARunRollsItBack)
{
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("CREATE TRIGGER NoMonto BEFORE INSERT ON Retenciones WHEN "
                                                      "NEW.Per_Monto = 5 BEGIN SELECT RAISE(ABORT, 'no'); END")));
    escribir(kLinea + "\n" + "01/11/2003\tX\t5\tN\t\n" + kLinea + "\n");
    QLineEdit monto;
    QLabel cantidad;
    Frm_Registraciones f(EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                          QStringLiteral("11"), QStringLiteral("2003")});
    f.show();
    Tecleo::Quietud();
    Dlg::Guion guion;
    guion.Archivo(archivo);
    f.Importar_Click();
    // The scripted answer is yes, yet closing the form while the question is asked must still undo
    // the run.
    guion.Boton(Dlg::vbYes); // "Desea continuar...", answered while the dialog is being closed
    guion.alPreguntar = [&](const Dlg::Pregunta& p) {
        if (p.texto.startsWith(QLatin1String("Desea continuar..."))) f.reject();
    };
    f.Com_IngresarDatos_Click();
    EXPECT_EQ(filas(), 0);
    // Three messages come in order: the question, the rejection count, and the cancellation.
    ASSERT_EQ(guion.Mensajes().size(), 3);
    // The question says why the row was refused, on the line after it.
    EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral("Desea continuar...\r\n")));
    EXPECT_GT(guion.Mensajes()[0].size(), QStringLiteral("Desea continuar...\r\n").size());
    EXPECT_EQ(guion.Mensajes().mid(1),
              (QStringList{QStringLiteral("Se rechazaron 1 registros..."),
                           QStringLiteral("0 registros ingresados...\r\nTransferencia cancelada...")}));
    // The count label the form was given is set to zero, matching the empty table.
    EXPECT_EQ(cantidad.text(), QStringLiteral("0"));
}

} // namespace

namespace {

// The example file the README describes (docs/importacion/registro_mensual.txt)
// imports cleanly through the registers dialog: nothing refused, accents and an
// amount of ten million and more kept.
TEST_F(Importacion, TheExampleFileImportsCleanly)
{
    // The path is built from the source folder named by an environment variable, so the test needs
    // that variable set.
    const QString ejemplo =
        qEnvironmentVariable("ORMELA_SOURCE_DIR") + QStringLiteral("/docs/importacion/registro_mensual.txt");
    ASSERT_TRUE(QFile::exists(ejemplo)) << ejemplo.toStdString() << " (ORMELA_SOURCE_DIR)";
    QLineEdit monto;
    QLabel cantidad;
    Frm_Registraciones f(EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                          QStringLiteral("11"), QStringLiteral("2003")});
    f.show();
    Tecleo::Quietud();
    Dlg::Guion guion;
    guion.Archivo(ejemplo);
    // Clicks go through the buttons rather than calling the slots, so the signal connections are
    // exercised too.
    QTest::mouseClick(f.Importar, Qt::LeftButton);
    ASSERT_TRUE(f.vsImport->isVisible());
    // The three preview rows show no field as "Error".
    for (int fila = 0; fila < 3; ++fila)
        for (int c = 0; c < 5; ++c) EXPECT_NE(f.vsImport->Muestra.Value(fila, c).toString(), QStringLiteral("Error"));
    QTest::mouseClick(f.vsImport->Com_IngresarDatos, Qt::LeftButton);
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral(
                  "3 registros ingresados...\r\nImportación de datos finalizada satisfactoriamente...")});
    EXPECT_EQ(f.vsImport->Lst_Rechazos->count(), 0);
    EXPECT_EQ(filas(), 3);
    SqliteCrudo& c = base->Crudo();
    // The name with Ñ, the amount over ten million and the formatted CUIT each appear exactly
    // once.
    EXPECT_EQ(c.Contar(QStringLiteral("Retenciones"), QStringLiteral("Per_Responsable = 'PEÑA HNOS SRL'")), 1);
    EXPECT_EQ(c.Contar(QStringLiteral("Retenciones"), QStringLiteral("Per_Monto = 12500000")), 1);
    EXPECT_EQ(c.Contar(QStringLiteral("Retenciones"), QStringLiteral("Per_CUIT = '27-30456789/4'")), 1);
    // A line without a CUIT names no agent's number to lose: stored without one, and not listed.
    EXPECT_EQ(c.Contar(QStringLiteral("Retenciones"),
                       QStringLiteral("Per_Concepto = 'RETENCION SIN CUIT' AND COALESCE(Per_CUIT, '') = ''")),
              1);
}

} // namespace
