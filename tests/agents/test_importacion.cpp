// The register import without its window: the line checker shared by the
// preview and the import, the file reader, the statistics and the engine with
// its one transaction (both registers).
#include "agents/ImportacionRegistro.h"
#include "helper_agentes.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Dinero.h"
#include "shell/Esquema.h"
#include "support/BaseTemporal.h"

#include <QBuffer>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace Importacion;

namespace {

// Each test gets the temporary base from ConBaseTemporal, a new agent and the retention register's
// structure read from its table. Dialog boxes are answered by the Dlg::Guion that a test declares
// before importing; the buttons are used in the order they are queued.
class Importar : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        // The agent is created first because its cp01 is the key that every Importador built in
        // these tests receives.
        agente = NuevoAgente(base->Datos());
        // ASSERT_TRUE in SetUp stops the test when the structure cannot be read, so the test
        // bodies can index ret.columnas without checking.
        ASSERT_TRUE(
            LeerEstructura(base->Datos(), QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_ID"), ret));
    }
    // Writes the lines to datos.txt in the base's folder and imports that file for the fixture's
    // agent. The boxes raised during the import are answered by whatever Guion the caller has
    // already set up.
    Resultado Correr(const QStringList& lineas, const Estructura& e)
    {
        const QString ruta = EscribirArchivo(base->Carpeta(), QStringLiteral("datos.txt"), lineas);
        Importador imp(base->Datos(), e, agente.cp01);
        return imp.Importar(ruta);
    }
    // Gives the position of a column in ret.columnas, or -1 when no column has that name. Preview
    // cells are indexed by this position.
    int Columna(const QString& nombre) const
    {
        for (size_t i = 0; i < ret.columnas.size(); ++i)
            if (ret.columnas[i].nombre == nombre) return int(i);
        return -1;
    }
    Agente agente;
    Estructura ret;
};

// 23 data columns come first and the 4 mark columns come last. The insert statement has 24
// placeholders, one more than the data columns.
TEST_F(Importar, ColumnsComeFromTheTableWithTheMarksLast)
{
    ASSERT_EQ(ret.columnas.size(), 27u);
    EXPECT_EQ(ret.DatosCount(), 23);
    EXPECT_EQ(ret.columnas[0].nombre, QStringLiteral("AgRet_NumAgReten"));
    EXPECT_TRUE(ret.columnas[2].cuit);
    EXPECT_TRUE(ret.columnas[3].ingBrutos);
    for (int i = 23; i < 27; ++i) EXPECT_TRUE(ret.columnas[i].marca) << i;
    EXPECT_EQ(SentenciaInsercion(ret).count(QLatin1Char('?')), 24);
    Estructura nada;
    // A table name that is not a plain identifier makes LeerEstructura fail and leaves the
    // structure unused.
    EXPECT_FALSE(LeerEstructura(base->Datos(), QStringLiteral("Tabla; DROP"), QStringLiteral("X"), nada));
}

// Each case overrides one field of an otherwise default line and checks the preview cell of the
// matching column. Fields count from 1 and columns from 0, so field 3 is column 2 (AgRet_CUIT) and
// field 21 is column 20 (AgRet_BaseImp).
TEST_F(Importar, PreviewCellsMarkWhatIsWrong)
{
    struct Caso {
        int campo;
        QString valor;
        QString columna;
        QString celda;
    };
    // An empty CUIT is left blank, while an empty IB number is an error. With the default base and
    // rate, 37,50 passes the amount test and 38 does not. A base is shown with a thousands dot and
    // two decimals, and an unparsable base shows "Requerido". A two-digit year becomes 2004.
    // Double quotes are dropped and the apostrophe becomes an acute accent. The address is cut to
    // 50 characters.
    const Caso casos[] = {
        {3, QStringLiteral("27-23456789/1"), QStringLiteral("AgRet_CUIT"), QStringLiteral("27-23456789/1")},
        {3, QStringLiteral("27-23456789/2"), QStringLiteral("AgRet_CUIT"), QStringLiteral("Error")},
        {3, QStringLiteral("00-00000000/0"), QStringLiteral("AgRet_CUIT"), QStringLiteral("Error")},
        {3, QStringLiteral("27234567891"), QStringLiteral("AgRet_CUIT"), QStringLiteral("Error")},
        {3, QString(), QStringLiteral("AgRet_CUIT"), QString()},
        {4, QStringLiteral("904-246810/07"), QStringLiteral("AgRet_IBrutos"), QStringLiteral("904-246810/07")},
        {4, QStringLiteral("021-654321/09"), QStringLiteral("AgRet_IBrutos"), QStringLiteral("021-654321/09")},
        {4, QString(), QStringLiteral("AgRet_IBrutos"), QStringLiteral("Error")},
        {23, QStringLiteral("38"), QStringLiteral("AgRet_Imp_Retenido"), QStringLiteral("Error Cálculo")},
        {23, QStringLiteral("37,50"), QStringLiteral("AgRet_Imp_Retenido"), QStringLiteral("37,50")},
        {21, QStringLiteral("2500"), QStringLiteral("AgRet_BaseImp"), QStringLiteral("2.500,00")},
        {21, QStringLiteral("x"), QStringLiteral("AgRet_BaseImp"), QStringLiteral("Requerido")},
        {17, QStringLiteral("31/02/2004"), QStringLiteral("AgRet_Fecha_Retencion"), QStringLiteral("Requerido")},
        {20, QStringLiteral("mañana"), QStringLiteral("AgRet_Lugar_Fecha"), QStringLiteral("Error")},
        {20, QStringLiteral("5/6/04"), QStringLiteral("AgRet_Lugar_Fecha"), QStringLiteral("05/06/2004")},
        {2, QStringLiteral("CASA \"D'ARTE\" SRL"), QStringLiteral("AgRet_Contribuyente"),
         QStringLiteral("CASA D´ARTE SRL")},
        {5, QString(60, QLatin1Char('A')), QStringLiteral("AgRet_Domicilio"), QString(50, QLatin1Char('A'))},
    };
    for (const Caso& c : casos) {
        // LineaRetencion starts from a complete valid line and replaces only the listed fields.
        const Revision r = RevisarLinea(ret, LineaRetencion({{c.campo, c.valor}}));
        EXPECT_EQ(r.celdas.value(Columna(c.columna)), c.celda) << c.campo << " " << c.valor.toStdString();
    }
    // A rate is stored with four decimals, cut, and shown to the hundredth; the
    // amount test uses the values as written.
    const Revision r =
        RevisarLinea(ret, LineaRetencion({{22, QStringLiteral("2,62599")}, {23, QStringLiteral("65,65")}}));
    EXPECT_FALSE(r.difiere);
    EXPECT_EQ(r.celdas.value(Columna(QStringLiteral("AgRet_Alicuota"))), QStringLiteral("2,63"));
    // valores is indexed like the columns: 21 is the rate and 20 is the base.
    EXPECT_DOUBLE_EQ(r.valores.value(21).toDouble(), 2.6259);
    EXPECT_DOUBLE_EQ(r.valores.value(20).toDouble(), 2500.0);
}

TEST_F(Importar, ALineOfTabsOnlyNamesEveryFailedTestInColumnOrder)
{
    // 22 tabs split into 23 empty fields.
    const Revision r = RevisarLinea(ret, QString(22, QLatin1Char('\t')));
    EXPECT_TRUE(r.rechazado);
    // The amount cannot be computed from empty numbers, so no difference is flagged and only the
    // field checks fail.
    EXPECT_FALSE(r.difiere);
    // Each failed check adds "name reason - ". The empty CUIT passes and is therefore missing from
    // the list.
    EXPECT_EQ(r.mensaje,
              QStringLiteral("N°IB no Válido - Fecha_Retencion Fecha no Válida - Lugar_Fecha Fecha no "
                             "Válida - BaseImp Número no Válido - Alicuota Número no Válido - "
                             "Imp_Retenido Número no Válido - "));
    // Without a flagged difference, MensajeRechazo adds no amount line. Its heading carries the
    // record number it is given.
    EXPECT_FALSE(MensajeRechazo(4, r).contains(QStringLiteral("Cálculo de Importe")));
    EXPECT_TRUE(MensajeRechazo(4, r).startsWith(QStringLiteral("Registro=4 no válido...\r\n\r\nN°IB")));
}

TEST_F(Importar, AcceptedLinesAreStoredAndBadOnesReportedWithTheirLineNumber)
{
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK);
    const Resultado r = Correr({LineaRetencion(), QString(), LineaRetencion({{23, QStringLiteral("37,49")}}),
                                LineaRetencion({{2, QStringLiteral("CASA D'ARTE SRL")}}),
                                LineaRetencion({{5, QString(60, QLatin1Char('B'))}}),
                                LineaRetencion({{22, QStringLiteral("2,625")}, {23, QStringLiteral("65,63")}}),
                                LineaRetencion({{3, QString()}})},
                               ret);
    EXPECT_EQ(r.lineas, 7);
    EXPECT_EQ(r.insertados, 5);
    EXPECT_EQ(r.rechazados, 1);
    EXPECT_TRUE(r.guardado);
    const QStringList m = guion.Mensajes();
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m[0],
              QStringLiteral("Registro=3 no válido...\r\n\r\n...\r\nCálculo de Importe difiere de (Alicuota * "
                             "BaseImp) / 100 "));
    // With rejections, this summary takes the place of the "registros leídos" box.
    EXPECT_EQ(m[1], QStringLiteral("Se rechazaron 1 registros de 7..."));
    EXPECT_EQ(m[2], QStringLiteral("Desea Incorporar Definitivamente los 5 Registros Leídos a la Base...?"));
    EXPECT_EQ(guion.Preguntas()[2].titulo, QStringLiteral("Confirmar Transferencia..."));
    // The confirmation defaults to No, so a stray Enter stores nothing.
    EXPECT_EQ(guion.Preguntas()[2].estilo, Dlg::vbYesNo | Dlg::vbQuestion | Dlg::vbDefaultButton2);
    EXPECT_EQ(m[3], QStringLiteral("Datos Incorporados Satisfactoriamente en la Base..."));

    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Contar(QStringLiteral("Form_AgentRetencion"), QStringLiteral("CP01_ID = %1").arg(agente.cp01)), 5);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_Imp_Retenido = 37.5")), 4);
    EXPECT_EQ(
        c.Contar(QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_Contribuyente = 'CASA D´ARTE SRL'")), 1);
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT max(length(AgRet_Domicilio)) FROM Form_AgentRetencion")).toInt(), 50);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_Alicuota = 2.625")), 1);
    // An empty CUIT is stored as an empty text, not NULL.
    EXPECT_EQ(c.Contar(QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_CUIT = ''")), 1);
    // Dates as day numbers, marks untouched.
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT min(AgRet_Fecha_Retencion) FROM Form_AgentRetencion")).toDouble(),
              38148.0);
    // AgRet_FechaDDJJ is one of the mark columns, which the import leaves NULL.
    EXPECT_EQ(c.Contar(QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_FechaDDJJ IS NOT NULL")), 0);
}

// A record the register's save refuses for a reason of its own (the table's
// keys used up) is asked about with that reason.
TEST_F(Importar, ARecordTheSaveRefusesIsAskedAboutWithItsCause)
{
    // Moves the table's key sequence close to Recordset::MaxEntero. Once the caps are installed,
    // only one more row can get a key, so the second row is refused by the save itself.
    ASSERT_TRUE(base->Crudo().Ejecutar(
        QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('Form_AgentRetencion', %1)")
            .arg(Recordset::MaxEntero - 2)));
    ASSERT_TRUE(Esquema::InstalarTopes(base->Datos().Manejador()));
    Dlg::Guion guion;
    // Buttons: Yes to "Desea continuar" for record 2, OK to the summary, No to the confirmation,
    // OK to the cancellation box.
    guion.Boton(Dlg::vbYes).Boton(Dlg::vbOK).Boton(Dlg::vbNo).Boton(Dlg::vbOK);
    const Resultado r = Correr({LineaRetencion(), LineaRetencion()}, ret);
    EXPECT_EQ(r.insertados, 1);
    EXPECT_EQ(r.rechazados, 1);
    const QStringList m = guion.Mensajes();
    ASSERT_GE(m.size(), 2);
    EXPECT_EQ(m[0].toStdString(),
              (QStringLiteral("Registro=2 Desea continuar...\r\n") + Esquema::MotivoTope("Form_AgentRetencion"))
                  .toStdString());
    EXPECT_EQ(m[1], QStringLiteral("Se rechazaron 1 registros de 2..."));
}

TEST_F(Importar, NoToTheConfirmationStoresNothing)
{
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbNo).Boton(Dlg::vbOK);
    // Both rows are counted as inserted before the confirmation. Answering No then leaves the
    // table empty, so the inserts stay inside the uncommitted transaction.
    const Resultado r = Correr({LineaRetencion(), LineaRetencion()}, ret);
    EXPECT_EQ(r.insertados, 2);
    EXPECT_FALSE(r.guardado);
    EXPECT_EQ(guion.Mensajes().value(0),
              QStringLiteral("2 registros leídos...\r\nLectura de datos finalizada satisfactoriamente..."));
    EXPECT_EQ(guion.Mensajes().value(2), QStringLiteral("Transferencia de datos cancelada..."));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentRetencion")), 0);
}

TEST_F(Importar, AFailedCommitStoresNothingAndSaysSo)
{
    // A deferred foreign key broken by every insert: only the COMMIT fails.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral(
        "CREATE TABLE Padre (id INTEGER PRIMARY KEY);"
        "CREATE TABLE Hijo (p INTEGER REFERENCES Padre(id) DEFERRABLE INITIALLY DEFERRED);"
        "CREATE TRIGGER Romper AFTER INSERT ON Form_AgentRetencion BEGIN INSERT INTO Hijo VALUES (9); END;")))
        << base->Crudo().Error().toStdString();
    // The data layer is refreshed after the raw DDL and before the import runs against the changed
    // schema.
    base->Datos().RefrescarEsquema();
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK);
    const Resultado r = Correr({LineaRetencion()}, ret);
    // The user's Yes is recorded even though the commit fails afterwards.
    EXPECT_TRUE(r.confirmado);
    EXPECT_FALSE(r.guardado);
    EXPECT_TRUE(guion.Mensajes().value(2).startsWith(QStringLiteral("Error al confirmar la transferencia")));
    EXPECT_FALSE(guion.Mensajes().join(QString()).contains(QStringLiteral("Satisfactoriamente")));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentRetencion")), 0);
}

// A device that fails after the bytes it was given, as a disk that stops answering.
class DispositivoRoto : public QIODevice {
public:
    explicit DispositivoRoto(QByteArray datos) : datos_(std::move(datos)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // The extra byte keeps data reported as pending after the real bytes are used up.
    qint64 bytesAvailable() const override { return 1 + QIODevice::bytesAvailable(); }
    // The device never reports end of file, so a reader that stops here has to be reacting to the
    // error.
    bool atEnd() const override { return false; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // -1 after the data is exhausted is QIODevice's error return, not a zero-byte read.
        if (pos_ >= datos_.size()) return -1;
        const qint64 n = std::min<qint64>(max, datos_.size() - pos_);
        memcpy(data, datos_.constData() + pos_, size_t(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray datos_;
    qint64 pos_ = 0;
};

TEST_F(Importar, AReadFailureNamesTheLineAndIsNeverReportedAsFinished)
{
    DispositivoRoto roto(
        (LineaRetencion() + QStringLiteral("\r\n") + LineaRetencion() + QStringLiteral("\r\n")).toUtf8());
    Dlg::Guion guion;
    // Buttons: OK to the read error, OK to the interrupted-reading summary, No to the
    // confirmation, OK to the cancellation. A failed read still asks for confirmation.
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbOK).Boton(Dlg::vbNo).Boton(Dlg::vbOK);
    Importador imp(base->Datos(), ret, agente.cp01);
    const Resultado r = imp.Importar(roto, 1000);
    EXPECT_TRUE(r.falloLectura);
    // Both lines read before the failure were inserted.
    EXPECT_EQ(r.insertados, 2);
    const QStringList m = guion.Mensajes();
    EXPECT_EQ(m.value(0), QStringLiteral("Error al leer el archivo en la línea 3..."));
    EXPECT_TRUE(m.value(1).contains(QStringLiteral("Lectura interrumpida en la línea 3")));
    EXPECT_FALSE(m.join(QString()).contains(QStringLiteral("finalizada satisfactoriamente")));
}

TEST_F(Importar, AMissingFileBeginsNothing)
{
    Dlg::Guion guion;
    Importador imp(base->Datos(), ret, agente.cp01);
    // The import stops before a transaction, and the only box holds the path and the system's
    // reason.
    const Resultado r = imp.Importar(base->Carpeta() + QStringLiteral("/no-esta.txt"));
    EXPECT_FALSE(r.iniciada);
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_EQ(guion.Mensajes()[0],
              QStringLiteral("No se pudo abrir el archivo ") + base->Carpeta() +
                  QStringLiteral("/no-esta.txt...\r\nEl archivo o la carpeta no existe"));
}

TEST_F(Importar, ALineOverTheLimitStopsTheReadingAtThatLine)
{
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbOK).Boton(Dlg::vbNo).Boton(Dlg::vbOK);
    const Resultado r = Correr({LineaRetencion(), QString(70000, QLatin1Char('x')), LineaRetencion()}, ret);
    EXPECT_TRUE(r.falloLectura);
    EXPECT_EQ(r.insertados, 1);
    EXPECT_TRUE(guion.Mensajes().value(0).startsWith(QStringLiteral("La línea 2 del archivo supera")));
}

TEST_F(Importar, CancelInARejectedBoxEndsTheReadingAsRejected)
{
    Dlg::Guion guion;
    guion.Boton(Dlg::vbCancel).Boton(Dlg::vbOK).Boton(Dlg::vbNo).Boton(Dlg::vbOK);
    bool marcado = false;
    const QString ruta = EscribirArchivo(base->Carpeta(), QStringLiteral("c.txt"),
                                         {LineaRetencion({{23, QStringLiteral("1")}}), LineaRetencion()});
    Importador imp(base->Datos(), ret, agente.cp01);
    // The MarcarCancelado hook is called when Cancel is chosen. Reading stops there, so only one
    // line is counted and the valid second line is never read.
    imp.MarcarCancelado = [&] { marcado = true; };
    const Resultado r = imp.Importar(ruta);
    EXPECT_TRUE(marcado);
    EXPECT_EQ(r.lineas, 1);
    EXPECT_EQ(guion.Mensajes().value(1), QStringLiteral("Se rechazaron 1 registros de 1..."));
}

TEST_F(Importar, AnEmptyFileOffersZeroRecords)
{
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbNo).Boton(Dlg::vbOK);
    // An empty file still ends with the success box and a confirmation for 0 records.
    Correr({}, ret);
    EXPECT_EQ(guion.Mensajes().value(0),
              QStringLiteral("0 registros leídos...\r\nLectura de datos finalizada satisfactoriamente..."));
    EXPECT_EQ(guion.Mensajes().value(1),
              QStringLiteral("Desea Incorporar Definitivamente los 0 Registros Leídos a la Base...?"));
}

TEST_F(Importar, TheCollectionRegisterImportsTheSameWay)
{
    Estructura per;
    ASSERT_TRUE(LeerEstructura(base->Datos(), QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer_ID"), per));
    // The perception register has 21 data columns. Its rate and amount are fields 20 and 21.
    EXPECT_EQ(per.DatosCount(), 21);
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK);
    // The middle line is rejected for the amount difference. The apostrophe line and the 2,625 ×
    // 2500 / 100 = 65,625 line are stored.
    const Resultado r = Correr({LineaPercepcion({{2, QStringLiteral("CASA D'ARTE SRL")}}),
                                LineaPercepcion({{21, QStringLiteral("37,49")}}),
                                LineaPercepcion({{20, QStringLiteral("2,625")}, {21, QStringLiteral("65,63")}})},
                               per);
    EXPECT_EQ(r.insertados, 2);
    EXPECT_TRUE(guion.Mensajes().value(0).contains(QStringLiteral("Cálculo de Importe difiere")));
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(
        c.Contar(QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer_Contribuyente = 'CASA D´ARTE SRL'")), 1);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer_Alicuota = 2.625")), 1);
}

// A base, rate or amount may carry a leading "-", as the register windows
// store them (a negative base or rate gives a negative amount): in both
// registers the rows are taken, checked against base x rate / 100 with their
// signs, and stored with them.
TEST_F(Importar, BothRegistersTakeNegativeBaseRateAndAmount)
{
    Estructura per;
    ASSERT_TRUE(LeerEstructura(base->Datos(), QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer_ID"), per));
    struct Caso {
        const char *base, *tasa, *monto;
        double b, t, m;
        const char* celda; // the base as the preview shows it
    };
    // Last case: -2.500,5 × 1,5 / 100 = -37,5075, which is -37,51 to the hundredth and agrees with
    // the written amount.
    const Caso casos[] = {{"-1000", "3", "-30", -1000, 3, -30, "-1.000,00"},
                          {"1.000,00", "-3", "-30,00", 1000, -3, -30, "1.000,00"},
                          {"-1000", "-3", "30", -1000, -3, 30, "-1.000,00"},
                          {"-2.500,5", "1,5", "-37,51", -2500.5, 1.5, -37.51, "-2.500,50"}};
    struct Registro {
        const Estructura& e;
        // Retention uses base 21, rate 22 and amount 23. Perception uses 19, 20 and 21.
        int campoBase; // base, rate and amount are this field and the two after it
        std::function<QString(const QList<QPair<int, QString>>&)> linea;
        const char *tabla, *prefijo, *monto;
    };
    for (const Registro& reg :
         {Registro{ret, 21, LineaRetencion, "Form_AgentRetencion", "AgRet", "AgRet_Imp_Retenido"},
          Registro{per, 19, LineaPercepcion, "Form_AgentPercepcion", "AgPer", "AgPer_Imp_Percibido"}}) {
        QStringList lineas;
        for (const Caso& c : casos) {
            const QString l = reg.linea({{reg.campoBase, QString::fromLatin1(c.base)},
                                         {reg.campoBase + 1, QString::fromLatin1(c.tasa)},
                                         {reg.campoBase + 2, QString::fromLatin1(c.monto)}});
            const Revision r = RevisarLinea(reg.e, l);
            EXPECT_FALSE(r.rechazado) << reg.tabla << " " << c.base << " " << r.mensaje.toStdString();
            EXPECT_FALSE(r.difiere) << reg.tabla << " " << c.base;
            // The preview cell of the base is column campoBase - 1, because fields count from 1.
            EXPECT_EQ(r.celdas.value(reg.campoBase - 1), QString::fromUtf8(c.celda)) << reg.tabla;
            lineas << l;
        }
        Dlg::Guion guion;
        // There are no rejections, so the buttons answer only the read summary, the confirmation
        // and the success box.
        guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK);
        const Resultado r = Correr(lineas, reg.e);
        EXPECT_EQ(r.insertados, 4) << reg.tabla << " " << guion.Mensajes().join('|').toStdString();
        EXPECT_EQ(r.rechazados, 0) << reg.tabla;
        EXPECT_TRUE(r.guardado) << reg.tabla;
        // Reading the rows in key order gives the cases back in the order they were written in the
        // file.
        Recordset rs;
        ASSERT_EQ(
            base->Datos().AbrirConsulta(QStringLiteral("Select %1_BaseImp, %1_Alicuota, %2 From %3 Order by %1_ID")
                                            .arg(QString::fromLatin1(reg.prefijo), QString::fromLatin1(reg.monto),
                                                 QString::fromLatin1(reg.tabla)),
                                        rs),
            1);
        for (const Caso& c : casos) {
            ASSERT_FALSE(rs.Eof()) << reg.tabla;
            EXPECT_DOUBLE_EQ(rs.Campo(0).toDouble(), c.b) << reg.tabla << " " << c.base;
            EXPECT_DOUBLE_EQ(rs.Campo(1).toDouble(), c.t) << reg.tabla << " " << c.tasa;
            EXPECT_DOUBLE_EQ(rs.Campo(2).toDouble(), c.m) << reg.tabla << " " << c.monto;
            rs.MoveNext();
        }
    }
}

TEST_F(Importar, AUtf8FileIsReadAfterItsByteOrderMark)
{
    const QString ruta = base->Carpeta() + QStringLiteral("/utf8.txt");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The UTF-8 byte order mark comes before the line.
    f.write("\xEF\xBB\xBF");
    f.write(LineaRetencion({{2, QStringLiteral("ÑANDÚ SRL")}}).toUtf8());
    f.close();
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK);
    Importador imp(base->Datos(), ret, agente.cp01);
    EXPECT_EQ(imp.Importar(ruta).insertados, 1);
    // The name comes back intact, so the mark is not kept as part of the first field.
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT AgRet_Contribuyente FROM Form_AgentRetencion")).toString(),
              QStringLiteral("ÑANDÚ SRL"));
}

TEST_F(Importar, StatisticsCountRecordsAndRoundTheAverageToEven)
{
    struct Caso {
        QStringList lineas;
        qint64 registros, promedio;
    };
    // Averages of halves round to the even neighbour: 13 and 14 give 13,5 and then 14, while 10
    // and 11 give 10,5 and then 10. Lines that are empty or hold only spaces are not records.
    const Caso casos[] = {
        {{QStringLiteral("1234567"), QString(), QStringLiteral("\"12345678\""), QStringLiteral("123456789")}, 3, 8},
        {{QString(13, QLatin1Char('a')), QString(14, QLatin1Char('b'))}, 2, 14},
        {{QString(10, QLatin1Char('a')), QString(11, QLatin1Char('b'))}, 2, 10},
        {{QStringLiteral("   "), QString()}, 0, 0},
    };
    for (const Caso& c : casos) {
        const QString ruta = EscribirArchivo(base->Carpeta(), QStringLiteral("e.txt"), c.lineas);
        const Estadisticas e = CalcularEstadisticas(ruta);
        ASSERT_TRUE(e.ok);
        EXPECT_EQ(e.registros, c.registros);
        EXPECT_EQ(e.promedio, c.promedio);
        // tamano is the file's size in bytes.
        EXPECT_EQ(e.tamano, QFile(ruta).size());
    }
    EXPECT_EQ(
        MensajeEstadisticas(CalcularEstadisticas(EscribirArchivo(
            base->Carpeta(), QStringLiteral("f.txt"), {QStringLiteral("1234567"), QStringLiteral("123456789")}))),
        QStringLiteral("Total de registros = 2\r\nLong. Promedio Reg. = 8 caracteres\r\nLong. Archivo = 18 bytes "));
    EXPECT_FALSE(CalcularEstadisticas(base->Carpeta() + QStringLiteral("/no-existe.txt")).ok);
    // Seconds under 10 are padded to two digits.
    EXPECT_EQ(TextoTiempo(7), QStringLiteral("07 seg."));
    EXPECT_EQ(TextoTiempo(125), QStringLiteral("125 seg."));
}

} // namespace

namespace {
TEST(ImporteRedondeado, HundredthsAgreeWithTheRegionalFormat)
{
    // Halves, binary near-halves, negatives, big and tiny values.
    std::vector<double> valores = {0,
                                   0.005,
                                   0.015,
                                   1.005,
                                   2.675,
                                   37.5,
                                   37.495,
                                   -0.005,
                                   -1.125,
                                   1234567.895,
                                   0.0049999,
                                   99999999.995,
                                   1e-9,
                                   2500 * 1.5 / 100,
                                   2345.67 * 2.5 / 100};
    // Adds 20000 values in thousandths between 0 and 1000,002, with alternating signs.
    for (int i = 0; i < 20000; ++i) valores.push_back((i * 7919 % 1000003) / 1000.0 * (i % 2 ? 1 : -1));
    for (double v : valores) {
        const QString texto = FormatoImporte(v);
        QString digitos = texto;
        // Removing the thousands dots and the decimal comma turns "1.234,57" into 123457. Any
        // leading minus stays, so toLongLong keeps the sign.
        digitos.remove(QLatin1Char('.')).remove(QLatin1Char(','));
        // The formatted text and Dinero::Centesimos have to round every value to the same
        // hundredth.
        EXPECT_EQ(Dinero::Centesimos(v), digitos.toLongLong()) << v << " " << texto.toStdString();
    }
}
} // namespace
