// The main window: button states from the registration state, the taxpayer
// list with its search, hover hints, blinking, help and closing.
#include "shell/Frm_Principal.h"

#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/Modal.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include "platform/GrillaEnlazada.h"
#include "support/Tecleo.h"
#include <QHeaderView>
#include <QTest>
#include <QTimer>

namespace {

// The window's buttons, by object name. Habilitados lists the enabled ones in this order, so every
// expected list must follow it.
const QStringList Trece = {
    "Salir",    "Com_Help", "Cmd_Alta", "Cmd_ModifContrib", "Cmd_BajaContrib", "Cmd_BuscarGrilla", "Cmd_Cp01",
    "Cmd_Sid3", "Cmd_Cp02", "Cmd_ARP",  "Cmd_PFP",          "Cmd_IB08",        "Cmd_Indices"};

// Before each test, Frm_Backup is registered as a module whose only effect is to count how often
// it is opened, so the closing test can check that maintenance ran once. Modulos::Olvidar on both
// sides keeps registrations from passing between tests.
class Principal : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        ASSERT_TRUE(base->Valida()) << qPrintable(base->Error());
        Modulos::Olvidar();
        Modulos::Registrar("Frm_Backup", [this](QWidget*) { ++backups; });
    }

    void TearDown() override
    {
        // The window is a single instance. Deleting it here makes the next test's Instancia build
        // a new one on its own database.
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        Modulos::Olvidar();
        ConBaseTemporal::TearDown();
    }

    // Every taxpayer gets the same telephone number and address, and the name and reference go
    // through SqlTexto. The new row's key is returned.
    qlonglong Contribuyente(const QString& nombre, const QString& numRef = QString())
    {
        EXPECT_TRUE(
            base->Crudo().Ejecutar("INSERT INTO CMD (CMD_Contribuyente, CMD_NumRef, CMD_Te, CMD_Domicilio) VALUES (" +
                                   SqlTexto(nombre) + ", " + SqlTexto(numRef) + ", '4411-2233', 'San Martín 120')"))
            << qPrintable(base->Crudo().Error());
        return base->Crudo().UltimaClave();
    }

    // The state is put into the SQL text without quotes, so "NULL" stores a null and "0" or "1"
    // stores a number.
    void Inscripcion(qlonglong cmdId, const QString& formCp01)
    {
        EXPECT_TRUE(base->Crudo().Ejecutar("INSERT INTO Form_Cp01 (CMD_ID, CP01_FormCP01) VALUES (" +
                                           QString::number(cmdId) + ", " + formCp01 + ")"))
            << qPrintable(base->Crudo().Error());
    }

    // Form_Activate after show is what loads the list and picks the current taxpayer, as the tests
    // below rely on.
    Frm_Principal* Abrir()
    {
        Frm_Principal* p = Frm_Principal::Instancia();
        p->show();
        p->Form_Activate();
        return p;
    }

    // A button that cannot be found is reported as a failure and left out of the list.
    static QStringList Habilitados(Frm_Principal* p)
    {
        QStringList r;
        for (const QString& n : Trece) {
            auto* b = p->findChild<QPushButton*>(n);
            EXPECT_NE(b, nullptr) << qPrintable(n);
            if (b && b->isEnabled()) r << n;
        }
        return r;
    }

    static QStringList Nombres(Frm_Principal* p)
    {
        QStringList r;
        for (int i = 0; i < p->TDBGrid1->model()->rowCount(); ++i) r << p->TDBGrid1->TextoCelda(i, 0);
        return r;
    }

    int backups = 0;
};

// With no taxpayers only four buttons stay usable, and the status strip says so without any dialog
// appearing.
TEST_F(Principal, EmptyRegisterLeavesOnlyFourButtons)
{
    Dlg::Guion guion;
    Frm_Principal* p = Abrir();
    EXPECT_EQ(Habilitados(p), (QStringList{"Salir", "Com_Help", "Cmd_Alta", "Cmd_Indices"}));
    EXPECT_EQ(p->Cmd_ID->text(), "");
    EXPECT_EQ(p->CP01_FormCP01->text(), "");
    EXPECT_EQ(p->MiMsg->text(), "  No hay registros...");
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(Principal, RegistrationStateDecidesTheButtons)
{
    // The cases are the four registration states: a stored 0, no Form_Cp01 row, a stored 1, and a
    // null.
    const qlonglong agente = Contribuyente("Agente Uno");
    Inscripcion(agente, "0");
    const qlonglong sinInscripcion = Contribuyente("Bodega Dos");
    const qlonglong inscripto = Contribuyente("Comercio Tres");
    Inscripcion(inscripto, "1");
    const qlonglong vacio = Contribuyente("Dulces Cuatro");
    Inscripcion(vacio, "NULL");

    Frm_Principal* p = Abrir();
    // Four columns bound by name, in the list's order; the key is not shown.
    QStringList visibles;
    QHeaderView* cabecera = p->TDBGrid1->horizontalHeader();
    // Walks the header in the order the columns are shown, skips hidden ones, and pairs each title
    // with the first row's cell.
    for (int v = 0; v < cabecera->count(); ++v) {
        const int c = cabecera->logicalIndex(v);
        if (!p->TDBGrid1->isColumnHidden(c))
            visibles << p->TDBGrid1->model()->headerData(c, Qt::Horizontal).toString() + "=" +
                    p->TDBGrid1->TextoCelda(0, c);
    }
    EXPECT_EQ(visibles,
              (QStringList{"Identificación=Agente Uno", "N° Ref.=", "Teléfono=4411-2233", "Domicilio=San Martín 120"}));
    // The first in name order is current.
    EXPECT_EQ(p->Cmd_ID->text(), QString::number(agente));
    EXPECT_EQ(p->Lab_Contribuyente_Selecc->text(), "  Agente Uno");
    EXPECT_EQ(p->CP01_FormCP01->text(), "0");
    // A taxpayer in state "0" gets the filing buttons except Cp01, Sid3, Cp02, PFP and IB08, and
    // keeps Cmd_ARP.
    EXPECT_EQ(Habilitados(p),
              (QStringList{"Salir", "Com_Help", "Cmd_Alta", "Cmd_ModifContrib", "Cmd_BajaContrib", "Cmd_BuscarGrilla",
                           "Cmd_ARP", "Cmd_Indices"}));

    struct {
        qlonglong id;
        const char* estado;
    } casos[] = {{sinInscripcion, "2"}, {inscripto, "1"}, {vacio, "2"}};
    for (const auto& c : casos) {
        p->PonerCmdID(QString::number(c.id));
        EXPECT_EQ(p->CP01_FormCP01->text(), c.estado) << c.id;
        EXPECT_EQ(Habilitados(p), Trece) << c.id;
    }

    // Moving through the grid changes the current taxpayer and the buttons.
    p->TDBGrid1->SetBookmark(2);
    p->TDBGrid1->SetBookmark(0);
    EXPECT_EQ(p->Cmd_ID->text(), QString::number(agente));
    EXPECT_FALSE(p->Cmd_Cp01->isEnabled());
    p->TDBGrid1->SetBookmark(1);
    EXPECT_EQ(p->Cmd_ID->text(), QString::number(sinInscripcion));
    EXPECT_EQ(p->Lab_Contribuyente_Selecc->text(), "  Bodega Dos");
    EXPECT_TRUE(p->Cmd_Cp01->isEnabled());

    // A caption written directly by another window is caught up with.
    p->Cmd_ID->setText(QString::number(agente));
    p->Timer1_Timer();
    EXPECT_FALSE(p->Cmd_Cp01->isEnabled());
    EXPECT_TRUE(p->Cmd_ARP->isEnabled());
}

TEST_F(Principal, SearchFindsNamesAsTyped)
{
    Contribuyente("José D'Alessandro", "20-12345678-9");
    Contribuyente("ÑANDÚ S.R.L.", "901-123456-07");
    Contribuyente("Pérez Hermanos", "30-55555555-1");
    Contribuyente("Gómez, Ana");
    Frm_Principal* p = Abrir();
    EXPECT_EQ(Nombres(p).size(), 4);

    struct {
        const char* texto;
        QStringList esperados;
    } casos[] = {
        {"D'Alessandro", {"José D'Alessandro"}},
        {"José", {"José D'Alessandro"}},
        {"ÑANDÚ", {"ÑANDÚ S.R.L."}},
        {"Pérez", {"Pérez Hermanos"}},
        {"pérez hermanos", {"Pérez Hermanos"}},
        {"José Alessandro", {"José D'Alessandro"}}, // a blank matches any run of characters
        {"123456", {"José D'Alessandro", "ÑANDÚ S.R.L."}}, // the reference number as well
        {"   ", {"Gómez, Ana", "José D'Alessandro", "Pérez Hermanos", "ÑANDÚ S.R.L."}},
    };
    for (const auto& c : casos) {
        p->Txt_Buscar->setText(QString::fromUtf8(c.texto));
        p->Cmd_BuscarGrilla_Click();
        QStringList nombres = Nombres(p);
        QStringList esperados = c.esperados;
        // Both lists are sorted because only which names are found is checked here, not their
        // order.
        nombres.sort();
        esperados.sort();
        EXPECT_EQ(nombres, esperados) << c.texto;
    }
}

TEST_F(Principal, SearchWithoutResultsLeavesNoTaxpayer)
{
    const qlonglong uno = Contribuyente("Alfa");
    const qlonglong dos = Contribuyente("Beta");
    Dlg::Guion guion;
    Frm_Principal* p = Abrir();
    p->PonerCmdID(QString::number(dos));

    // Reloading keeps the current taxpayer even when the search no longer lists it.
    p->Txt_Buscar->setText("Alf");
    p->CargarGrilla();
    EXPECT_EQ(Nombres(p), QStringList{"Alfa"});
    EXPECT_EQ(p->Cmd_ID->text(), QString::number(dos));
    // No row is highlighted: the grid does not point at a taxpayer the buttons do not act on.
    EXPECT_EQ(p->TDBGrid1->Bookmark(), -1);
    EXPECT_TRUE(p->TDBGrid1->selectionModel()->selectedIndexes().isEmpty());

    // The quotes in this text are matched as ordinary characters, so no taxpayer is found. After
    // that the box is emptied and nobody is current.
    p->Txt_Buscar->setText("x' OR '1'='1");
    p->CargarGrilla();
    EXPECT_TRUE(Nombres(p).isEmpty());
    EXPECT_EQ(p->MiMsg->text(), "  No hay registros...");
    EXPECT_EQ(p->Txt_Buscar->text(), "");
    EXPECT_EQ(p->Cmd_ID->text(), "");
    EXPECT_EQ(Habilitados(p), (QStringList{"Salir", "Com_Help", "Cmd_Alta", "Cmd_Indices"}));
    // The header strip no longer names a taxpayer the buttons do not act on.
    EXPECT_EQ(p->Lab_Contribuyente_Selecc->text(), "");
    EXPECT_TRUE(guion.Mensajes().isEmpty());

    // The emptied box lists everybody again, and the first becomes current.
    p->CargarGrilla();
    EXPECT_EQ(Nombres(p), (QStringList{"Alfa", "Beta"}));
    EXPECT_EQ(p->Cmd_ID->text(), QString::number(uno));
}

// After the splash the focus is on "Salir", and it shows: drawn as the button
// Enter presses, with the keyboard focus frame.
TEST_F(Principal, TheInitialFocusOnSalirIsDrawn)
{
    Contribuyente("Alfa");
    Frm_Principal* p = Abrir();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    // Activating again once the window really is active is what puts the focus on Salir.
    p->Form_Activate();
    EXPECT_EQ(QApplication::focusWidget(), p->Salir);
    // Drawn with its focus frame, as the button Enter presses because it has
    // the focus; no button is the window's default.
    EXPECT_FALSE(p->Salir->isDefault());
    // This attribute is what makes the focused button draw its focus frame.
    EXPECT_TRUE(p->testAttribute(Qt::WA_KeyboardFocusChange));
}

// A panel button pressed from the keyboard keeps the focus when it opens no
// window: the panel is locked while the button works (which takes the focus
// off its buttons) and the focus comes back to the button once it is free, so
// the user's next Enter or Tab goes on from there.
TEST_F(Principal, APanelButtonPressedByKeysKeepsTheFocus)
{
    // Alfa is registered but has no CUIT, so pressing Cmd_Cp02 is refused with exactly one message
    // and no window opens.
    Inscripcion(Contribuyente("Alfa"), "1"); // no CUIT: the annual return is refused
    Dlg::Guion guion;
    Ayuda::Registro ayuda;
    Frm_Principal* p = Abrir();
    QApplication::setActiveWindow(p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    const std::pair<QPushButton*, Qt::Key> casos[] = {
        {p->Cmd_Cp02, Qt::Key_Return}, {p->Cmd_Cp02, Qt::Key_Space}, {p->Com_Help, Qt::Key_Return}};
    for (const auto& [boton, tecla] : casos) {
        SCOPED_TRACE(boton->objectName().toStdString() + (tecla == Qt::Key_Space ? " Space" : " Enter"));
        boton->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), boton);
        guion.Olvidar();
        // The number of help requests before the key, so the check after it sees exactly one more.
        const size_t pedidos = ayuda.pedidos.size();
        QTest::keyClick(p->windowHandle(), tecla);
        QApplication::processEvents();
        if (boton == p->Com_Help)
            EXPECT_EQ(ayuda.pedidos.size(), pedidos + 1);
        else
            EXPECT_EQ(guion.Mensajes().size(), 1);
        // The panel must be enabled again after the press; the focus check only passes if the
        // focus returned to the same button.
        EXPECT_TRUE(p->Picture2->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), boton);
    }
}

TEST_F(Principal, EnterInTheSearchBoxRunsTheSearch)
{
    Contribuyente("Alfa");
    Contribuyente("Beta");
    Frm_Principal* p = Abrir();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    p->Txt_Buscar->setFocus();
    QTest::keyClicks(p->Txt_Buscar, "Bet");
    EXPECT_EQ(p->Txt_Buscar->text(), "Bet");
    QTest::keyClick(p->Txt_Buscar, Qt::Key_Return);
    // Enter runs the search and moves the focus out of the box.
    EXPECT_NE(QApplication::focusWidget(), p->Txt_Buscar);
    EXPECT_EQ(Nombres(p), QStringList{"Beta"});
}

TEST_F(Principal, HoverTextsShowInTheStatusStripAndClearOnTheBackground)
{
    Frm_Principal* p = Abrir();
    const std::pair<const char*, const char*> textos[] = {
        {"Cmd_Alta", "  Ingresar un nuevo Nick en el programa - Presione F1 para ayuda..."},
        {"Cmd_ModifContrib", "  Modificar el Nick seleccionado en la grilla...."},
        {"Cmd_BajaContrib", "  Borrar el Nick seleccionado en la grilla y todos sus registros...."},
        {"Cmd_Cp01", "  Inscripción - Modificación de I.S.I.B. - Presione F1 para ayuda..."},
        {"Cmd_Sid3", "  Ingresar a la Declaración Mensual de Ingresos Brutos - Presione F1 para ayuda..."},
        {"Cmd_ARP", "  Formulario de Agente Retención/Percepción - Presione F1 para ayuda..."},
        {"Cmd_PFP", "  Solicitud de plan de facilidades de pago - Presione F1 para ayuda..."},
        {"Cmd_IB08", "  Formulario IB08 - Presione F1 para ayuda..."},
        {"Cmd_Indices", "  Ingresar las Tasas publicadas por la Tesca - Presione F1 para ayuda..."},
        {"Com_Help", "  Ingresar a la ayuda - Presione F1 ..."},
        {"Salir", "  Salir del Programa..."},
        {"Cmd_BuscarGrilla", ""},
        {"Cmd_Cp02", ""},
    };
    // MiMsg is set to "antes" first, so an empty expected text shows that entering the button
    // clears the strip rather than leaving it as it was. A mouse move over Picture2 must then
    // clear the strip for every button.
    for (const auto& [nombre, texto] : textos) {
        p->MiMsg->setText("antes");
        auto* b = p->findChild<QPushButton*>(nombre);
        ASSERT_NE(b, nullptr) << nombre;
        QEvent entrar(QEvent::Enter);
        QApplication::sendEvent(b, &entrar);
        EXPECT_EQ(p->MiMsg->text(), QString::fromUtf8(texto)) << nombre;

        QMouseEvent mover(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), p->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(p->Picture2, &mover);
        EXPECT_EQ(p->MiMsg->text(), "") << nombre;
    }
    // Tooltips come with the design.
    EXPECT_EQ(p->Cmd_Cp02->toolTip(), "Presentación Anual");
    EXPECT_EQ(p->Cmd_Indices->toolTip(), "Ingresar las tasas publicadas mensualmente por la Tesca");
}

TEST_F(Principal, FrameCaptionBlinkingAndHelp)
{
    Frm_Principal* p = Abrir();
    EXPECT_EQ(p->windowTitle(),
              QString("Tarvex - Versión %1.%2.0 -").arg(ORMELA_VERSION_MAJOR).arg(ORMELA_VERSION_MINOR));
    // The eyes blink every 350 ms: each tick swaps which of the two pictures is visible.
    EXPECT_EQ(p->Timer1()->interval(), 350);
    EXPECT_TRUE(p->Timer1()->isActive());
    ASSERT_TRUE(p->Pict_Ojos[0]->isVisible());
    EXPECT_FALSE(p->Pict_Ojos[1]->isVisible());
    p->Timer1_Timer();
    EXPECT_FALSE(p->Pict_Ojos[0]->isVisible());
    EXPECT_TRUE(p->Pict_Ojos[1]->isVisible());
    // Hidden, the timer stops until the next activation.
    p->hide();
    p->Timer1_Timer();
    EXPECT_FALSE(p->Timer1()->isActive());
    p->show();
    p->Form_Activate();
    EXPECT_TRUE(p->Timer1()->isActive());

    Ayuda::Registro ayuda;
    p->Com_Help->click();
    ASSERT_EQ(ayuda.pedidos.size(), 1u);
    EXPECT_EQ(ayuda.pedidos[0].orden, Ayuda::Orden::Contenido);
    EXPECT_TRUE(p->Picture2->isEnabled());
    p->activateWindow();
    p->Salir->setFocus();
    // F1 on Salir asks for help context 10; the Help button asks for the contents instead.
    QTest::keyClick(p->Salir, Qt::Key_F1);
    EXPECT_EQ(ayuda.Contextos(), std::vector<int>{10});
}

TEST_F(Principal, ClosingClosesListHelpAndDatabaseThenOpensMaintenance)
{
    Contribuyente("Alfa");
    Frm_Principal* p = Abrir();
    ASSERT_EQ(p->Lista().State(), Recordset::adStateOpen);
    Ayuda::Registro ayuda;
    // The QPointer turns null once the window is really deleted, which happens only after the
    // deferred deletes below are sent.
    QPointer<Frm_Principal> vigilada(p);
    p->Salir->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigilada.isNull());
    EXPECT_FALSE(Frm_Principal::Cargada());
    ASSERT_EQ(ayuda.pedidos.size(), 1u);
    EXPECT_EQ(ayuda.pedidos[0].orden, Ayuda::Orden::Cerrar);
    // Closing also asks help to close, closes the database and opens the backup module once.
    EXPECT_FALSE(MiModulo::Datos().EstaAbierta());
    EXPECT_EQ(backups, 1);
}

} // namespace

namespace {

// The first taxpayer of an empty register, added with the keyboard alone:
// Tab to "Alta", Space; in the dialog the name, Enter from field to field, the
// password, Space on "Aceptar" and the confirmation. The list then holds the
// new taxpayer, current, and no longer says it has none.
TEST_F(Principal, FirstAltaByKeysListsTheNewTaxpayer)
{
    // Adds the password column that the dialog stores; the test's database does not have it.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20)")));
    Dlg::Guion guion;
    // Answers the dialog's request to type the password again with the same "abc".
    guion.Texto(QStringLiteral("abc")); // the password again
    Frm_Principal* p = Abrir();
    QApplication::setActiveWindow(p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    Tecleo::Quietud();
    ASSERT_EQ(p->MiMsg->text(), QStringLiteral("  No hay registros..."));
    auto* alta = p->findChild<QPushButton*>(QStringLiteral("Cmd_Alta"));
    // Presses Tab at most 20 times until Alta has the focus, so a focus order that never reaches
    // it fails the test instead of looping forever.
    for (int i = 0; i < 20 && QApplication::focusWidget() != alta; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), alta);

    bool guardado = false;
    AlAbrirseModal(QStringLiteral("Frm_Id_Contrib"), [&](QWidget* w) {
        QApplication::setActiveWindow(w);
        Tecleo::Quietud();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PEREZ JUAN"));
        auto* clave = w->findChild<QLineEdit*>(QStringLiteral("Text1_4"));
        // Enter moves from field to field; at most six presses are allowed to reach the password
        // field Text1_4.
        for (int i = 0; i < 6 && QApplication::focusWidget() != clave; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Cmd_Aceptar"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // A dialog that is hidden after Space on Aceptar has saved. Otherwise it is rejected so
        // the modal returns and the test fails instead of waiting.
        guardado = !w->isVisible();
        if (!guardado) static_cast<QDialog*>(w)->reject();
    });
    QTest::keyClick(alta, Qt::Key_Space);
    ASSERT_TRUE(guardado) << guion.Mensajes().join(QStringLiteral("|")).toStdString();
    Tecleo::Quietud();

    // The new taxpayer is the only row in CMD, so this read gets its key.
    const QString id = base->Crudo().Valor(QStringLiteral("SELECT CMD_ID FROM CMD")).toString();
    EXPECT_EQ(p->Cmd_ID->text(), id);
    EXPECT_EQ(Nombres(p), QStringList{QStringLiteral("PEREZ JUAN")});
    EXPECT_EQ(p->Lab_Contribuyente_Selecc->text(), QStringLiteral("  PEREZ JUAN"));
    EXPECT_NE(p->MiMsg->text(), QStringLiteral("  No hay registros..."));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral("|")).toStdString();
}

} // namespace
