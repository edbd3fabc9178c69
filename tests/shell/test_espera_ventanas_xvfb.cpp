// The shell's windows that read or write the data file, while another program
// holds it, driven on a real X server by the user's clicks and keys: the
// main window's list ("Buscar") and taxpayer delete, the taxpayer dialog's
// "Aceptar" over the main window, the index window's "Actualizar Indice".
// Each waits for the file, shows that it waits, and then fails with its
// cause or goes through (tests/support/EsperaEnVentana.h). The list, the
// save and the delete wait the program's own 20 s.
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Ventana.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Indices.h"
#include "shell/Frm_Principal.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/EsperaEnVentana.h"
#include "support/EventosX.h"
#include "support/Modal.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using EsperaEnVentana::Probar;
using EsperaEnVentana::Teclear;

// Shared start of the error text that the list and the taxpayer save show. The test expects it
// followed by MotivoFalla::kBloqueo. The index window's message starts with a shorter text, so
// that test spells its own prefix instead.
const QString kErrorBase = QStringLiteral("Error al acceder a la base de datos...\r\n");

// Each test starts with two taxpayers and a main window that is shown, active and activated. Only
// PEREZ JUAN has a registration row, so only its delete has anything to cascade to.
class EsperaShellX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        // The index history ends with the month of the file's making.
        Entorno::FijarHoy(QDate(2004, 11, 9));
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        SqliteCrudo& c = base->Crudo();
        // PEREZ JUAN is inserted last, so UltimaClave on the next line returns its key rather than
        // GOMEZ ANA's.
        for (const char* nombre : {"GOMEZ ANA", "PEREZ JUAN"})
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente, CMD_Te) VALUES ('%1', '111')")
                                       .arg(QLatin1String(nombre))));
        // The key of PEREZ JUAN. Tests use it to make this taxpayer current, and the row below
        // uses it to hang a registration on the taxpayer.
        perez = c.UltimaClave();
        // This single Form_Cp01 row lets the delete test see a dependent row go along with its
        // taxpayer: the count goes from 1 to 0.
        ASSERT_TRUE(
            c.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FormCP01, CP01_CUIT) VALUES (%1, 1, '20-1')")
                           .arg(perez)));
        // Each test starts from an empty module registry holding only a Frm_Backup that does
        // nothing. TearDown empties the registry again.
        Modulos::Olvidar();
        Modulos::Registrar(QStringLiteral("Frm_Backup"), [](QWidget*) {});
        // The main window is a single instance. TearDown deletes it when it is loaded, so every
        // test gets a new one.
        p = Frm_Principal::Instancia();
        p->show();
        // Clicks and keys are sent through the X server to the active window. The test stops here
        // if the main window cannot be made active, because nothing typed afterwards would reach
        // it.
        ASSERT_TRUE(EventosX::Activa(p));
        p->Form_Activate();
    }
    void TearDown() override
    {
        // The instance is deleted only if it was loaded. A SetUp that stopped before creating it
        // then leaves nothing to delete.
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        Modulos::Olvidar();
        Entorno::FijarHoy(QDate());
        // `base` is still null when SetUp stopped before the temporary base was made. In that case
        // there is nothing for ConBaseTemporal to tear down.
        if (base) ConBaseTemporal::TearDown();
    }
    // Gives the rows of one table as text. State snapshots use it to show whether the data file
    // changed.
    QString Filas(const QString& tabla) { return EsperaEnVentana::Filas(*base, {tabla}); }
    Frm_Principal* p = nullptr;
    qlonglong perez = 0;
};

TEST_F(EsperaShellX, ElBuscarYElBorradoDelContribuyente)
{
    // Answers the program's message boxes and records them. After a failure, Ultima().texto holds
    // the text of the last one shown.
    Dlg::Guion guion;
    // The search text "PER" matches PEREZ JUAN and not GOMEZ ANA. A successful search therefore
    // lists exactly one row.
    Probar({.nombre = "Buscar",
            .ventana = [&] { return p; },
            .antes = [&] { Teclear(p->Txt_Buscar, QStringLiteral("PER")); },
            .hacer = [&] { return EventosX::Clic(p->Cmd_BuscarGrilla); },
            // The window as it was: the search typed, the rows, the taxpayer.
            .estado =
                [&] {
                    // Search text, current taxpayer and grid row count. They are joined with '|'
                    // so that a change in one field cannot read as a change in its neighbour.
                    return p->Txt_Buscar->text() + '|' + p->Cmd_ID->text() + '|' +
                        QString::number(p->TDBGrid1->model()->rowCount());
                },
            .fallida = [&] { EXPECT_EQ(guion.Ultima().texto, kErrorBase + MotivoFalla::kBloqueo); },
            // The list found (a taxpayer already current stays so, as the register's rule says).
            .hecha =
                [&] {
                    // One row, because only PEREZ JUAN begins with "PER".
                    ASSERT_EQ(p->TDBGrid1->model()->rowCount(), 1);
                    EXPECT_EQ(p->TDBGrid1->TextoCelda(0, p->Lista().IndiceCampo(QStringLiteral("CMD_Contribuyente"))),
                              QStringLiteral("PEREZ JUAN"));
                },
            .lectura = true,
            .plazoPropio = true},
           *base);

    // Clears what the search recorded. Ultima() and the scripted answer then refer to the delete
    // alone.
    guion.Olvidar();
    Probar({.nombre = "Borrar contribuyente",
            .ventana = [&] { return p; },
            .antes =
                [&] {
                    // The delete works on the current taxpayer, so PEREZ JUAN is made current.
                    // vbYes answers the confirmation the program asks before deleting.
                    p->PonerCmdID(QString::number(perez));
                    guion.Boton(Dlg::vbYes);
                },
            .hacer = [&] { return EventosX::Clic(p->Cmd_BajaContrib); },
            .estado = [&] { return p->Cmd_ID->text() + Filas("CMD") + Filas("Form_Cp01"); },
            .fallida =
                [&] {
                    EXPECT_EQ(guion.Ultima().texto,
                              QStringLiteral("No se pudo borrar a PEREZ JUAN...\r\nNo se borró ningún dato del "
                                             "contribuyente...\r\n") +
                                  MotivoFalla::kBloqueo);
                },
            .hecha =
                [&] {
                    // GOMEZ ANA remains, the registration row went with PEREZ JUAN, and no
                    // taxpayer is current any more.
                    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), 1);
                    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01")), 0);
                    EXPECT_EQ(p->Cmd_ID->text(), QString());
                },
            .plazoPropio = true},
           *base);
}

// The taxpayer dialog opened by "Modificación", the main window covered behind it.
TEST_F(EsperaShellX, ElAceptarDelContribuyente)
{
    // "Modificación" opens the dialog on the current taxpayer, so PEREZ JUAN is made current
    // before the click.
    p->PonerCmdID(QString::number(perez));
    Dlg::Guion guion;
    bool abierta = false;
    // The whole check runs inside this handler, while the dialog is open and modal over the main
    // window. The click further down is what opens it.
    AlAbrirseModal(
        QStringLiteral("Frm_Id_Contrib"),
        [&](QWidget* w) {
            // Set only when the handler runs. After the click it shows that the dialog really
            // opened.
            abierta = true;
            auto* d = static_cast<Frm_Id_Contrib*>(w);
            ASSERT_TRUE(EventosX::Activa(d));
            Probar({.nombre = "Aceptar",
                    .ventana = [&] { return d; },
                    .detras = [&] { return p; },
                    .antes = [&] { Teclear(d->Text1[2], QStringLiteral("4221100")); },
                    .hacer = [&] { return EventosX::Clic(d->Cmd_Aceptar); },
                    .estado =
                        [&] {
                            // Dialog visibility is part of the state. A failed save must leave the
                            // dialog open and the CMD table as it was.
                            return d->Text1[0]->text() + d->Text1[2]->text() + QString::number(d->isVisible()) +
                                Filas("CMD");
                        },
                    .fallida = [&] { EXPECT_EQ(guion.Ultima().texto, kErrorBase + MotivoFalla::kBloqueo); },
                    .hecha =
                        [&] {
                            // A successful Aceptar closes the dialog, which may happen after the
                            // click has returned, so the test waits for it.
                            EXPECT_TRUE(EventosX::Esperar([&] { return !d->isVisible(); }));
                            EXPECT_EQ(base->Crudo().Valor(
                                          QStringLiteral("SELECT CMD_Te FROM CMD WHERE CMD_ID = %1").arg(perez)),
                                      QStringLiteral("4221100"));
                        },
                    .plazoPropio = true},
                   *base);
            // If the dialog is still open after the check, it is rejected so the modal ends and
            // the click below can return.
            if (d->isVisible()) d->reject();
        },
        EventosX::kEspera);
    ASSERT_TRUE(EventosX::Clic(p->Cmd_ModifContrib));
    EXPECT_TRUE(abierta);
}

TEST_F(EsperaShellX, ElActualizarIndice)
{
    Dlg::Guion guion;
    // The index window is a child of the main window on the stack, so it is destroyed when the
    // test ends.
    Frm_Indices w(p);
    ASSERT_TRUE(w.Activar());
    w.show();
    ASSERT_TRUE(EventosX::Activa(&w));
    // Today is fixed at 9 Nov 2004, and the window proposes the next month, December 2004, in
    // Tasa[1] and Tasa[2].
    ASSERT_EQ(w.Tasa[1]->text() + "/" + w.Tasa[2]->text(), QStringLiteral("12/2004"));
    const QString ultimo = QStringLiteral("SELECT MAX(Fecha) FROM Indices");
    // The last date in Indices before the update. December has 31 days, so a successful update
    // moves this maximum forward by exactly 31.
    const QVariant antes = base->Crudo().Valor(ultimo);
    Probar({.nombre = "Actualizar Indice",
            .ventana = [&] { return &w; },
            .antes = [&] { Teclear(w.Tasa[0], QStringLiteral("2,5"), true); },
            .hacer = [&] { return EventosX::Clic(w.ActualizaIdx); },
            .estado =
                [&] {
                    return w.Tasa[0]->text() + w.Tasa[1]->text() + w.Tasa[2]->text() +
                        base->Crudo().Valor(ultimo).toString();
                },
            .fallida =
                [&] {
                    // This window's message begins with a shorter text than kErrorBase.
                    EXPECT_EQ(guion.Ultima().texto,
                              QStringLiteral("Error al acceder a la base...\r\n") + MotivoFalla::kBloqueo);
                },
            .hecha = [&] { EXPECT_EQ(base->Crudo().Valor(ultimo).toLongLong(), antes.toLongLong() + 31); }},
           *base);
}

} // namespace
