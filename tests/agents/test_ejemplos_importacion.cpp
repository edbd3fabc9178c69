// The example import files the README describes (docs/importacion) import
// cleanly through the registers' own import windows: every preview cell
// valid, every record stored, accents and amounts of ten million included.
#include "agents/Frm_AgenImportar.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "helper_agentes.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Regional.h"
#include "support/BaseTemporal.h"
#include "support/Modal.h"
#include "support/SqliteCrudo.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The examples are read from the source tree named by ORMELA_SOURCE_DIR; when it is unset the path
// starts at the root and the check at 442 names the variable.
QString Ejemplo(const char* nombre)
{
    return qEnvironmentVariable("ORMELA_SOURCE_DIR") + QStringLiteral("/docs/importacion/") + QLatin1String(nombre);
}

class Ejemplos : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        agente = NuevoAgente(base->Datos());
        // Every CMD row gets the collection agent number "4321/0", the one the collection test
        // gives its window.
        base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgentePercepcion = '4321/0'"),
                               QStringLiteral("OK"));
    }
    // A preview cell as shown: row, column caption, text.
    struct Celda {
        // Row counted from zero, column matched by its exact caption, and the expected cell text.
        int fila;
        const char* columna;
        const char* texto;
    };
    // Presses the register's "&Import." and, in the import window, checks the
    // preview and presses "&Ingresar Datos", then "&Cerrar".
    void Importar(VentanaRegistro& registro, const QString& archivo, int filasEsperadas,
                  std::initializer_list<Celda> celdas)
    {
        ASSERT_TRUE(QFile::exists(archivo)) << archivo.toStdString() << " (ORMELA_SOURCE_DIR)";
        registro.show();
        QApplication::processEvents();
        // The script answers the first box with OK and the file picker with the example file.
        guion.Boton(Dlg::vbOK).Archivo(archivo); // the reminder of the backup, then the file
        bool abierta = false;
        // The handler runs while the import window is open, once the click at 471 opens it; if it
        // never opens, 473 fails.
        AlAbrirseModal(QStringLiteral("Frm_AgenImportar"), [&](QWidget* w) {
            abierta = true;
            auto* imp = static_cast<Frm_AgenImportar*>(w);
            // Waits up to Tecleo::kPlazo for the chosen file before reading the preview.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !imp->ArchivoElegido.isEmpty(); }, Tecleo::kPlazo));
            QStringList malas;
            // Only the expected rows are scanned, across every preview column; a cell starting
            // "Error" or reading "Requerido" is listed as row,column=text.
            for (int f = 0; f < filasEsperadas; ++f)
                for (int c = 0; c < imp->ArrayMuestra.Count(2); ++c) {
                    const QString v = imp->ArrayMuestra.Value(f, c).toString();
                    if (v.startsWith(QLatin1String("Error")) || v == QLatin1String("Requerido"))
                        malas << QStringLiteral("%1,%2=%3").arg(f).arg(c).arg(v);
                }
            EXPECT_TRUE(malas.isEmpty()) << malas.join(QLatin1Char(' ')).toStdString();
            // Numbers, the rate included, with two decimals and the grouping.
            for (const Celda& c : celdas) {
                // col stays -1 when no caption matches, which makes that cell's comparison fail.
                int col = -1;
                for (int i = 0; i < imp->TDBGridMuestra->Columnas(); ++i)
                    if (imp->TDBGridMuestra->Columna(i).Caption == QLatin1String(c.columna)) col = i;
                EXPECT_EQ(imp->TDBGridMuestra->TextoCelda(c.fila, col).toStdString(), c.texto)
                    << c.fila << " " << c.columna;
            }
            EXPECT_TRUE(imp->Lab_NumReg->text().startsWith(QStringLiteral("%1 registros...").arg(filasEsperadas)));
            // Incorporates the rows, then closes the window so its modal loop returns.
            QTest::mouseClick(imp->Com_IngresarDatos, Qt::LeftButton);
            QTest::mouseClick(imp->Command2, Qt::LeftButton);
        });
        QTest::mouseClick(registro.Cmd_Importar, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(abierta);
        // Both the read summary with the row count and the storing confirmation must have been
        // shown.
        EXPECT_TRUE(guion.Mensajes().contains(
            QStringLiteral("%1 registros leídos...\r\nLectura de datos finalizada satisfactoriamente...")
                .arg(filasEsperadas)))
            << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(guion.Mensajes().contains(QStringLiteral("Datos Incorporados Satisfactoriamente en la Base...")));
    }
    // A default regional profile is in force for the fixture; the expected texts use its dot
    // grouping and comma decimals.
    Regional::Alcance perfil{Regional::Perfil{}};
    Agente agente;
    Dlg::Guion guion;
};

TEST_F(Ejemplos, LasRetencionesDelEjemploSeImportan)
{
    EntradaAgenRet e;
    e.cmdId = agente.cmd;
    e.numAgente = QStringLiteral("1234/5");
    e.cp01Id = QString::number(agente.cp01);
    Frm_AgenRet f(e);
    f.Form_Activate();
    // Three rows, one with a base of 12.345.678,90, above ten million.
    Importar(f, Ejemplo("agentes_retenciones.txt"), 3,
             {{1, "BaseImp", "12.345.678,90"},
              {1, "Imp Retenido", "370.370,37"},
              {2, "BaseImp", "800,00"},
              {2, "Alicuota", "2,50"},
              {0, "Alicuota", "1,50"}});
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Contar(QStringLiteral("Form_AgentRetencion")), 3);
    // The counterparty's Ñ is stored intact.
    EXPECT_EQ(c.Contar(QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_Contribuyente = 'PEÑA HNOS SRL'")),
              1);
    EXPECT_DOUBLE_EQ(
        c.Valor(QStringLiteral("SELECT AgRet_Imp_Retenido FROM Form_AgentRetencion WHERE AgRet_Contribuyente = "
                               "'GOMEZ ANA'"))
            .toDouble(),
        370370.37);
}

TEST_F(Ejemplos, LasPercepcionesDelEjemploSeImportan)
{
    EntradaAgenPer e;
    e.cmdId = agente.cmd;
    e.numAgente = QStringLiteral("4321/0");
    e.cp01Id = QString::number(agente.cp01);
    Frm_AgenPer f(e);
    f.Form_Activate();
    Importar(f, Ejemplo("agentes_percepciones.txt"), 2,
             {{0, "Alicuota", "3,00"}, {0, "BaseImp", "10.000,00"}, {1, "Alicuota", "2,63"}});
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Contar(QStringLiteral("Form_AgentPercepcion")), 2);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer_Alicuota = 2.625")), 1);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer_Contribuyente = 'PEÑA HNOS SRL'")),
              1);
}

} // namespace
